// The rules the hub checks account fields by before it sends them: user names, phone numbers,
// e-mail addresses, birthdays and passwords. The hub's validators of the same names answer
// through these; they hold no state.
#pragma once

#include <cstdint>
#include <string>

class FieldRules {
public:
    // A first letter a-z or A-Z, then only letters, digits and "_"; an empty text is false.
    static bool checkUserNameValid(const std::string& text);
    // Digits only; with allowPlus the first character may also be "+". An empty text is true.
    static bool isNumber(const std::string& text, bool allowPlus);
    // An at sign, a later full stop that is not the last character, and nothing but letters,
    // digits, "_", "." and "@".
    static bool isValidEmailAddress(const std::string& text);
    // day/month/year (a two-digit year is of the 1900s, a longer one from 1900 to currentYear).
    // On success `birthday` becomes year x 372 + month x 31 + day; on failure it is unchanged.
    // Every part is read whole before it is checked, so that a part of more than 16 bits is
    // refused rather than cut down to some valid-looking date.
    static bool isValidDateOfBirth(const std::string& text, int currentYear, int32_t& birthday);
    // True ("easy") unless the text holds both a digit and a letter.
    static bool checkPasswordEasy(const std::string& text);
    // Letters a-z, A-Z and blanks only.
    static bool isCharacter(const std::string& text);
    // At least two digits ("%02d").
    static std::string itos(int number);
    // The calendar year now, in local time (for isValidDateOfBirth).
    static int currentLocalYear();
};
