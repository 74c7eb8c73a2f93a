// The game hall's texts without sockets: every text's limit and the refusal's code and text, and
// the lobby chat room's rate, members and last lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"
#include "tools/testserver/Md5.h"

using testing_bytes::be32;
using testserver::Accounts;
using testserver::Delivery;
using testserver::Hall;
using testserver::Packet;
using testserver::ReceivedParam;

namespace {

using Fixture = testing_hall::HallFixture;
constexpr const char* kKey = testing_hall::kHallKey;

}  // namespace
TEST(Hall, TextsOverTheirLimitsAreRefusedWithACodeAndAText) {
    Fixture f;
    const std::string token = f.player(1, "limit_one");
    f.ask(1, 30, {{0, token}, {32, be32(1202001)}});
    const auto registration = [](const std::string& name, std::vector<ReceivedParam> extra) {
        std::vector<ReceivedParam> params = {
            {4, name}, {5, testserver::md5Hex("pass_1")}, {10, Hall::signature(name, kKey)}};
        params.insert(params.end(), extra.begin(), extra.end());
        return params;
    };
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<ReceivedParam> params;
        int64_t reply;     // -1: answered but not refused
        std::string text;  // of the refusal
    };
    const Case cases[] = {
        {"an e-mail address at the limit", 4, registration("mail_ok_1", {{17, std::string(254, 'm')}}), 5,
         ""},
        {"an e-mail address over it", 4, registration("mail_long", {{17, std::string(1 << 20, 'm')}}), 5,
         "The e-mail address is too long: 1048576 bytes, at most 254."},
        {"a full name over its limit", 4, registration("name_long", {{15, std::string(61, 'f')}}), 5,
         "The full name is too long: 61 bytes, at most 60."},
        {"a sign-in user name over its limit",
         0,
         {{4, std::string(31, 'u')}},
         1,
         "The user name is too long: 31 bytes, at most 30."},
        {"any other text over the general limit",
         0,
         {{4, "limit_one"}, {6, std::string(1025, 'd')}},
         1,
         "The text is too long: 1025 bytes, at most 1024."},
        {"a chat line at the limit goes to the table", 80, {{0, token}, {64, std::string(500, 'c')}}, 80, ""},
        {"a chat line over it",
         80,
         {{0, token}, {64, std::string(501, 'c')}},
         Hall::kNotice,
         "The chat line is too long: 501 bytes, at most 500."},
        {"a table chat line with a control byte",
         80,
         {{0, token}, {64, std::string("red\x1b[0m", 8)}},
         Hall::kNotice,
         "The chat line holds a control character."},
        {"a lobby chat line with a zero byte",
         223,
         {{0, token}, {64, std::string("hi\0admin", 8)}},
         Hall::kNotice,
         "The chat line holds a control character."},
        {"a keep-alive with a long token",
         32,
         {{0, std::string(2000, 't')}},
         Hall::kNotice,
         "The text is too long: 2000 bytes, at most 1024."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packet reply = f.ask(1, c.type, c.params);
        EXPECT_EQ(reply.type(), c.reply);
        if (c.text.empty()) {
            EXPECT_EQ(Fixture::number(reply, 1), 0u);
            continue;
        }
        EXPECT_EQ(Fixture::number(reply, 1), Hall::kContentInvalid);
        EXPECT_EQ(Fixture::value(reply, c.reply == Hall::kNotice ? 64 : 2), c.text);
    }
    // Nothing refused was stored.
    Accounts stored(f.folder.path() + "hall");
    EXPECT_NE(stored.find("mail_ok_1"), nullptr);
    EXPECT_EQ(stored.find("mail_long"), nullptr);
}

TEST(Hall, TheLobbyChatRoomRefusesLinesFasterThanItsRate) {
    Fixture f;
    const std::string a = f.player(1, "room_ann"), b = f.player(2, "room_bob");
    f.ask(1, 224, {{0, a}});
    f.ask(2, 224, {{0, b}});
    const testserver::HallSettings defaults;
    for (uint32_t i = 0; i < defaults.chatLines; ++i)
        EXPECT_EQ(f.send(1, 223, {{0, a}, {64, "flood " + std::to_string(i)}}).size(), 2u);
    // The next line reaches nobody; the sender is told, and the history does not keep it.
    std::vector<Delivery> refused = f.send(1, 223, {{0, a}, {64, "one too many"}});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].connection, 1);
    const Packet notice = Fixture::decode(refused[0]);
    EXPECT_EQ(notice.type(), Hall::kNotice);
    EXPECT_EQ(Fixture::number(notice, 1), Hall::kChatTooFast);
    EXPECT_EQ(Fixture::value(notice, 64), "You are chatting too fast; wait a moment.");
    EXPECT_EQ(Fixture::value(f.ask(2, 224, {{0, b}}), 64).find("one too many"), std::string::npos);
    // Another sender is not held back, and once the window has passed neither is the first.
    EXPECT_EQ(f.send(2, 223, {{0, b}, {64, "me too"}}).size(), 2u);
    f.now += defaults.chatWindow;
    EXPECT_EQ(f.send(1, 223, {{0, a}, {64, "calm now"}}).size(), 2u);
}

TEST(Hall, TheLobbyChatRoomPassesLinesToItsMembersAndKeepsTheLastThirty) {
    Fixture f;
    const std::string a = f.player(1, "room_ann"), b = f.player(2, "room_bob"), c = f.player(3, "room_cat");
    Packet joined = f.ask(1, 224, {{0, a}});
    EXPECT_EQ(joined.type(), 225);
    EXPECT_EQ(Fixture::number(joined, 1), 0u);
    EXPECT_TRUE(Fixture::has(joined, 64));
    EXPECT_EQ(Fixture::value(joined, 64), "");
    f.ask(2, 224, {{0, b}});

    // A line goes to every member, the sender too, in the sender's name and colour.
    std::vector<Delivery> said = f.send(2, 223, {{0, b}, {64, "hi; all|"}});
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].connection + said[1].connection, 3);
    for (const Delivery& d : said) {
        const Packet line = Fixture::decode(d);
        EXPECT_EQ(line.type(), 289);
        EXPECT_EQ(Fixture::value(line, 4), "room_bob");
        EXPECT_EQ(Fixture::value(line, 64), "hi; all|");
        EXPECT_EQ(Fixture::value(line, 100), "255,255,255");
        EXPECT_EQ(Fixture::value(line, 105), std::string(1, '\0'));
    }
    EXPECT_EQ(f.send(1, 223, {{0, a}, {64, std::string(Hall::kMaxRoomLine, 'x')}}).size(), 2u);

    // Lines the room does not pass on, each with a log line.
    const struct {
        const char* what;
        int connection;
        std::string token;
        std::string text;
    } refused[] = {
        {"an empty line", 1, a, ""},
        {"a line over the limit", 1, a, std::string(Hall::kMaxRoomLine + 1, 'x')},
        {"a sender outside the room", 3, c, "let me in"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.what);
        const size_t logged = f.log.size();
        EXPECT_TRUE(f.send(k.connection, 223, {{0, k.token}, {64, k.text}}).empty());
        ASSERT_GT(f.log.size(), logged + 1);
        EXPECT_NE(f.log.back().find("lobby chat line not passed on"), std::string::npos) << f.log.back();
    }

    // After 226 the leaver hears nothing; joining again brings the history with what he missed:
    // the last 30 lines, oldest first, the separators inside them blanked.
    f.send(2, 226, {{0, b}});
    for (int i = 0; i < 30; ++i) {
        f.now += std::chrono::seconds(1);  // slowly enough for the room's rate
        std::vector<Delivery> out = f.send(1, 223, {{0, a}, {64, "line " + std::to_string(i)}});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].connection, 1);
    }
    std::string history = Fixture::value(f.ask(2, 224, {{0, b}}), 64);
    EXPECT_EQ(history.substr(0, 27), "room_ann;line 0;255,255,255") << history;
    EXPECT_EQ(history.substr(history.size() - 29), "|room_ann;line 29;255,255,255");
    EXPECT_EQ(std::count(history.begin(), history.end(), '|'), 29);
    f.now += std::chrono::seconds(5);
    f.send(1, 223, {{0, a}, {64, "bye"}});
    f.send(1, 223, {{0, a}, {64, "for now"}});
    f.send(2, 223, {{0, b}, {64, "a;b|c"}});
    history = Fixture::value(f.ask(3, 224, {{0, c}}), 64);
    EXPECT_EQ(history.substr(0, 27), "room_ann;line 3;255,255,255") << history;
    EXPECT_EQ(history.substr(history.size() - 27), "|room_bob;a b c;255,255,255");

    // A new sign-in of the account elsewhere leaves the room: its old connection hears no more.
    f.signIn(5, "room_cat", "secret1");  // the old connection hears why (257), beside the reply
    std::vector<Delivery> pair = f.send(1, 223, {{0, a}, {64, "just us"}});
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].connection + pair[1].connection, 3);

    // A log-out and a dropped connection leave the room; the session of 224 must be known.
    f.send(2, 34, {{0, b}});
    f.hall->connectionEnded(3);
    std::vector<Delivery> alone = f.send(1, 223, {{0, a}, {64, "anyone?"}});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].connection, 1);
    f.hall->connectionEnded(1);
    EXPECT_TRUE(f.send(4, 223, {{0, a}, {64, "from elsewhere"}}).empty());
    const Packet refusedJoin = f.ask(2, 224, {{0, b}});
    EXPECT_EQ(refusedJoin.type(), 225);
    EXPECT_EQ(Fixture::number(refusedJoin, 1), Hall::kNotSignedIn);
}
