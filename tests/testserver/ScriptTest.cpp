// Script expectations: which recorded messages a step takes, by type, tag, first value and port.
#include <gtest/gtest.h>

#include "tools/testserver/Script.h"

using testserver::Expect;
using testserver::Listener;
using testserver::Received;

namespace {

TEST(Expect, MatchesByTypeTagsFirstValuesAndPort) {
    Received message;
    message.type = 12;
    message.listener = Listener::Lobby;
    // Tag 7 comes twice, empty first, to tell a look at the first parameter from a search through
    // them all. The value with zero bytes needs its length given, since a plain literal would end
    // at the first zero.
    message.params = {{0, "tok"}, {7, ""}, {7, "x"}, {9, std::string("\x00\x01", 2)}};
    struct Case {
        const char* name;
        Expect expect;
        bool matches;
    };
    // The conditions chained onto an Expect must all hold, and what it leaves out is not checked:
    // the type alone matches whatever the port or parameters.
    const Case cases[] = {
        {"the type alone", Expect(12), true},
        {"another type", Expect(13), false},
        {"a present tag", Expect(12).has(0).has(9), true},
        {"a present tag with an empty value", Expect(12).has(7), true},
        {"a missing tag", Expect(12).has(1), false},
        {"an equal value", Expect(12).value(0, "tok"), true},
        {"a value with zero bytes", Expect(12).value(9, std::string("\x00\x01", 2)), true},
        {"another value", Expect(12).value(0, "tok2"), false},
        {"only the first parameter of a tag counts", Expect(12).value(7, "x"), false},
        {"the first of a tag, empty", Expect(12).value(7, ""), true},
        {"the right port", Expect(12).on(Listener::Lobby), true},
        {"the wrong port", Expect(12).on(Listener::Game), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are described on failure, as a bare true or false would not show which
        // condition differed.
        EXPECT_EQ(c.expect.matches(message), c.matches) << c.expect.describe() << " / " << message.describe();
    }
}

}  // namespace
