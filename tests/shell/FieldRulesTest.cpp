// The hub's field rules, a table of cases each.
#include <gtest/gtest.h>

#include "shell/FieldRules.h"

namespace {

// One row for the rules that take nothing but a text. The user name, email, password and character
// tables share it, while the number and birthday tests declare wider rows of their own.
struct TextCase {
    const char* text;
    bool expected;
};

// The first character must be a letter, so "1player" and "_player" fail although digits and
// underscores pass further on.
TEST(FieldRules, UserNames) {
    const TextCase kCases[] = {
        {"", false},        {"a", true},        {"Player_01", true}, {"pLAYER", true}, {"1player", false},
        {"_player", false}, {"play-er", false}, {"play er", false},  {"người", false}, {"abc_DEF_123", true},
    };
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldRules::checkUserNameValid(c.text), c.expected);
    }
}

// An empty text passes with either flag, and so does a lone "+" when the plus is allowed, so a
// true result does not prove there is a digit.
TEST(FieldRules, Numbers) {
    struct Case {
        const char* text;
        bool allowPlus;
        bool expected;
    };
    const Case kCases[] = {
        {"", false, true},
        {"", true, true},
        {"0123456789", false, true},
        {"+84123456789", true, true},
        {"+84123456789", false, false},
        {"84+1", true, false},
        {"++1", true, false},
        {"12 3", false, false},
        {"+", true, true},
    };
    for (const Case& c : kCases) {
        // "+84123456789" stands in the table twice, and the suffix tells which of the two rows
        // failed.
        SCOPED_TRACE(std::string(c.text) + (c.allowPlus ? " with +" : ""));
        EXPECT_EQ(FieldRules::isNumber(c.text, c.allowPlus), c.expected);
    }
}

TEST(FieldRules, EmailAddresses) {
    const TextCase kCases[] = {
        {"", false},
        {"lan@mail.vn", true},
        {"Lan.Pham_1@mail.example.vn", true},
        {"lan@mail.", false},      // ends with the full stop
        {"lan.pham@mail", false},  // the last full stop stands before the at sign
        {"lanmail.vn", false},
        {"lan@", false},
        {"lan pham@mail.vn", false},
        {"lan+x@mail.vn", false},
        {"a@b@c.d", true},
    };
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldRules::isValidEmailAddress(c.text), c.expected);
    }
}

TEST(FieldRules, BirthdaysAndThePendingValue) {
    struct Case {
        const char* text;
        bool expected;
        // Year * 372 + month * 31 + day, where 372 is 12 * 31, so later dates give larger values:
        // 31/12/2026 gives 754075 and 1/1/2027 would give 754076.
        int32_t value;  // when expected
    };
    // A two-digit year counts from 1900: "1/1/90" gives 1990 * 372 + 31 + 1 = 740312.
    const Case kCases[] = {
        {"29/2/2000", true, 2000 * 372 + 2 * 31 + 29},  // 744091
        {"29/2/1900", true, 1900 * 372 + 2 * 31 + 29},  // 1900 divides by 4
        {"1/1/90", true, 740312},
        {"31/12/2026", true, 2026 * 372 + 12 * 31 + 31},
        {"1/2/1995/", true, 1995 * 372 + 2 * 31 + 1},  // a third "/" is allowed
        {"31/4/2000", false, 0},
        {"29/2/2001", false, 0},
        {"30/2/2000", false, 0},
        {"1/1/5", false, 0},  // a one-digit year
        {"1/1/", false, 0},   // no year at all
        {"1/1/1899", false, 0},
        {"1/1/2027", false, 0},  // after the current year
        {"1/13/2000", false, 0},
        {"1/0/2000", false, 0},
        {"0/1/2000", false, 0},     // day 0 does not exist
        {"1/1/2000/1/", false, 0},  // a fourth "/"
        {"1-1-2000", false, 0},
        {"1/1", false, 0},
        {"10/10/20000", false, 0},  // more than 10 characters
        {"1/1/67436", false, 0},    // 67436 would narrow to 1900 in 16 bits
        {"1/65537/99", false, 0},   // a month of 65537 would narrow to 1
        {"65566/1/99", false, 0},   // a day of 65566 would narrow to 30
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // No accepted date gives a negative value, so a -7 still there afterwards shows that a
        // refused text left the caller's pending value alone.
        int32_t pending = -7;
        // The current year is passed in as 2026, which keeps the upper limit in the table
        // independent of the clock.
        EXPECT_EQ(FieldRules::isValidDateOfBirth(c.text, 2026, pending), c.expected);
        EXPECT_EQ(pending, c.expected ? c.value : -7);
    }
}

// True means the password is easy: it lacks a letter or a digit. Length plays no part in these
// rows, as "ABC1" is not easy but "abcdef" is.
TEST(FieldRules, PasswordsCharactersAndTwoDigitNumbers) {
    const TextCase kEasy[] = {{"", true},        {"abcdef", true}, {"123456", true},
                              {"abc123", false}, {"ABC1", false},  {"__1__", true}};
    for (const TextCase& c : kEasy) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldRules::checkPasswordEasy(c.text), c.expected);
    }
    const TextCase kCharacters[] = {{"", true}, {"Lan Pham", true}, {"Lan_Pham", false}, {"Lan1", false}};
    for (const TextCase& c : kCharacters) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldRules::isCharacter(c.text), c.expected);
    }
    // Pads to two characters: 7 gains a zero, while 123 stays whole and -3 already fills both
    // places with its sign.
    EXPECT_EQ(FieldRules::itos(0), "00");
    EXPECT_EQ(FieldRules::itos(7), "07");
    EXPECT_EQ(FieldRules::itos(12), "12");
    EXPECT_EQ(FieldRules::itos(123), "123");
    EXPECT_EQ(FieldRules::itos(-3), "-3");
}

}  // namespace
