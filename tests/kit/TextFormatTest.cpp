// The safe formatter fills placeholders by position and kind and never reads past its arguments.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "kit/TextFormat.h"

// Every row's arguments agree in kind and count with its placeholders, so the whole table runs
// inside one log capture, and the empty text at the end shows that no row was reported as a
// mismatch.
TEST(TextFormat, FillsPlaceholdersLikePrintfWhenTheyMatch) {
    struct Case {
        const char* pattern;
        std::vector<TextFormat::Arg> args;
        const char* expected;
    };
    const Case kCases[] = {
        {"You won %s Gold", {"1.000"}, "You won 1.000 Gold"},
        {"%d of %d players", {3, 6}, "3 of 6 players"},
        {"%u/%u (+%u)", {1u, 5u, 4294967295u}, "1/5 (+4294967295)"},
        {"100%% sure", {}, "100% sure"},
        {"[%5s|%-4d|%03d]", {"ab", 7, 5}, "[   ab|7   |005]"},
        {"%.2f %x %X %c", {2.5, 255, 255, 'A'}, "2.50 ff FF A"},
        {"%ld and %lld", {12L, -13LL}, "12 and -13"},
        {"%.3s", {"abcdef"}, "abc"},
        {"no placeholders", {}, "no placeholders"},
        {"Ti\xe1\xba\xbfn %s", {"l\xc3\xaan"}, "Ti\xe1\xba\xbfn l\xc3\xaan"},
    };
    engine::Log::startCapture();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(TextFormat::format(c.pattern, c.args), c.expected);
    }
    EXPECT_EQ(engine::Log::stopCapture(), "");
    // The capture is already closed here, so this checks the resulting text and says nothing about
    // logging.
    EXPECT_EQ(TextFormat::fill("%s has %d", std::string("Lan"), 2), "Lan has 2");
}

TEST(TextFormat, MismatchesNeverReadPastTheArgumentsAndAreLogged) {
    struct Case {
        const char* pattern;
        std::vector<TextFormat::Arg> args;
        const char* expected;
    };
    // A placeholder that is left as written uses up no argument: in "%n%s" the %n stays and x
    // still goes to %s.
    const Case kCases[] = {
        {"%s and %s", {"one"}, "one and %s"},  // missing argument: left as written
        {"%d", {"12abc"}, "12abc"},            // text where a number was asked: the text itself
        {"%s", {42}, "42"},                    // number where a text was asked: its decimal form
        {"%d", {2.5}, "2.5"},
        {"%n%s", {"x"}, "%nx"},  // never interpreted
        {"%*d", {5}, "%*d"},
        {"%y%s", {"x"}, "%yx"},
        {"end %", {"x"}, "end %"},
        {"%d", {1, 2}, "1"},  // left over: ignored
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pattern);
        // The capture is opened and closed for each row, so every mismatch has to log by itself;
        // one capture around the loop would pass if a single row did.
        engine::Log::startCapture();
        EXPECT_EQ(TextFormat::format(c.pattern, c.args), c.expected);
        EXPECT_NE(engine::Log::stopCapture().find("do not match"), std::string::npos);
    }
}

TEST(TextFormat, ListsPlaceholdersForCheckingTheTextTable) {
    using W = TextFormat::Wants;
    // Seven percent signs give five entries: %% asks for no argument, %d and %u both count as
    // Integer, and the precision in %.1f leaves it a Real.
    EXPECT_EQ(TextFormat::placeholders("%s won %d (%.1f%%) %c %u"),
              (std::vector<W>{W::Text, W::Integer, W::Real, W::Character, W::Integer}));
    EXPECT_TRUE(TextFormat::placeholders("100%% %n").empty());
}
