// The field rules.
#include "shell/FieldRules.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/Clock.h"
#include "kit/WSupport.h"

namespace {

// Compares plain ASCII ranges, so the answer does not depend on the locale and accented letters
// are refused.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits as a number of at most 16 bits; false for anything longer or larger.
bool readPart(const std::string& part, uint32_t& value) {
    // The limit is tested after each digit, so the product stays below 655360 and cannot wrap.
    // "70000" fails at its last digit; an empty part reads as 0.
    value = 0;
    for (char c : part) {
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 65535)
            return false;
    }
    return true;
}

int daysInMonth(uint32_t month, uint32_t year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return year % 4 == 0 ? 29 : 28;
        default:
            return 31;
    }
}

}  // namespace

// The first character has its own test because the loop would also let a digit or "_" through
// there.
bool FieldRules::checkUserNameValid(const std::string& text) {
    if (text.empty() || !isLetter(text[0]))
        return false;
    for (char c : text) {
        if (!isLetter(c) && !isDigit(c) && c != '_')
            return false;
    }
    return true;
}

bool FieldRules::isNumber(const std::string& text, bool allowPlus) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]) || (allowPlus && i == 0 && text[i] == '+'))
            continue;
        return false;
    }
    return true;
}

bool FieldRules::isValidEmailAddress(const std::string& text) {
    if (text.empty())
        return false;
    const size_t at = text.rfind('@');
    const size_t dot = text.rfind('.');
    if (at == std::string::npos || dot == std::string::npos || dot < at)
        return false;
    if (WSupport::isSpecialCharacterInString(text, true, "_.@"))
        return false;
    return dot != text.size() - 1;
}

bool FieldRules::isValidDateOfBirth(const std::string& text, int currentYear, int32_t& birthday) {
    // Ten characters are the length of a full dd/mm/yyyy.
    if (text.size() > 10)
        return false;
    // Starts with one empty part, so that back() is valid for the first digit; a slash opens the
    // next part.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '/') {
            parts.emplace_back();
            if (parts.size() > 4)
                return false;
        } else if (isDigit(c)) {
            parts.back() += c;
        } else {
            return false;
        }
    }
    if (parts.size() < 3)
        return false;
    uint32_t day = 0, month = 0, year = 0;
    if (!readPart(parts[0], day) || !readPart(parts[1], month) || !readPart(parts[2], year))
        return false;
    // The count of typed digits, not the value, picks the rule: "88" becomes 1988, while "088" is
    // tested as the year 88 and refused.
    const size_t yearDigits = parts[2].size();
    if (yearDigits > 2) {
        if (year < 1900 || static_cast<int>(year) > currentYear)
            return false;
    } else if (yearDigits == 2) {
        year += 1900;
    } else {
        return false;
    }
    if (month < 1 || month > 12)
        return false;
    // Day 0 would fold into the month before; no calendar has it.
    if (day < 1 || static_cast<int>(day) > daysInMonth(month, year))
        return false;
    // For 15/8/1990 this is 740280 + 248 + 15 = 740543. Month and day add 32 to 403, a span of 372
    // values, so different dates get different numbers and later dates larger ones.
    birthday = static_cast<int32_t>(year * 372 + month * 31 + day);
    return true;
}

// "abc1" is not easy; "1234", "abcd" and an empty text are.
bool FieldRules::checkPasswordEasy(const std::string& text) {
    bool digit = false, letter = false;
    for (char c : text) {
        digit = digit || isDigit(c);
        letter = letter || isLetter(c);
    }
    return !(digit && letter);
}

bool FieldRules::isCharacter(const std::string& text) {
    for (char c : text) {
        if (!isLetter(c) && c != ' ')
            return false;
    }
    return true;
}

std::string FieldRules::itos(int number) {
    // Sixteen bytes hold the longest 32-bit number with its sign and the closing zero. 7 becomes
    // "07" and 123 stays "123".
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

int FieldRules::currentLocalYear() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::timeOfDay().seconds);
    // localtime_r fills this local struct instead of a shared one; tm_year counts from 1900.
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}
