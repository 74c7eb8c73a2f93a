// The game hall's lobby and tables without sockets: the lobby lists, join replies, sitting down
// and leaving, and the seated players' records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/ListForms.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"

using testing_bytes::be32;
using testserver::Accounts;
using testserver::Delivery;
using testserver::Hall;
using testserver::HallCatalogue;
using testserver::Packet;

namespace {

using Fixture = testing_hall::HallFixture;

}  // namespace
TEST(Hall, LobbyListsNameTheGameServer) {
    Fixture f;
    const std::string token = f.player(0, "lister_1");

    Packet games = f.ask(0, 10, {{0, token}});
    ASSERT_EQ(games.type(), 11);
    EXPECT_EQ(Fixture::number(games, 1), 0u);
    EXPECT_EQ(Fixture::value(games, 26).size(), HallCatalogue::games().size());
    // Its order and jackpot games: HallHomeThreadedTest.

    Packet bets = f.ask(0, 184, {{0, token}, {27, "\x10"}, {28, "\x02"}});
    ASSERT_EQ(bets.type(), 185);
    const std::string rooms = Fixture::value(bets, 30);
    ASSERT_EQ(rooms.size(), 13u * HallCatalogue::kRooms);
    EXPECT_EQ(rooms.substr(0, 13), be32(16201000) + be32(100) + be32(0) + std::string(1, '\0'));
    EXPECT_EQ(Fixture::value(bets, 13), "127.0.0.1");
    EXPECT_EQ(Fixture::value(bets, 14), "4321");

    Packet roomList = f.ask(0, 12, {{0, token}, {27, "\x0f"}, {28, "\x03"}});
    EXPECT_EQ(roomList.type(), 13);
    EXPECT_EQ(Fixture::value(roomList, 30).size(), 12u * HallCatalogue::kRooms);
    Packet noGame = f.ask(0, 12, {{0, token}, {27, "\x03"}, {28, "\x03"}});
    EXPECT_EQ(Fixture::number(noGame, 1), Hall::kNoGame);
    EXPECT_EQ(Fixture::value(noGame, 14), "4321");  // the game server comes whatever the code

    Packet tables = f.ask(0, 14, {{0, token}, {12, be32(16202000)}});
    ASSERT_EQ(tables.type(), 15);
    const std::string list = Fixture::value(tables, 31);
    ASSERT_EQ(list.size(), 18u * HallCatalogue::kTablesPerRoom);
    EXPECT_EQ(list.substr(0, 18), be32(16202001) + be32(500) + be32(0) + be32(4) + std::string(2, '\0'));
    EXPECT_EQ(Fixture::number(f.ask(0, 14, {{0, token}, {12, be32(16202001)}}), 1), Hall::kNoRoom);
    EXPECT_EQ(Fixture::number(f.ask(0, 186, {{0, token}, {12, be32(99)}}), 1), Hall::kNoRoom);

    // A table left asks for room 0, the room the client keeps when it came by a bet room: the
    // list of the room last joined, and an empty list before any.
    Packet none = f.ask(0, 14, {{0, token}, {12, be32(0)}});
    EXPECT_EQ(Fixture::number(none, 1), 0u);
    EXPECT_EQ(Fixture::value(none, 31), "");
    ASSERT_EQ(Fixture::number(f.ask(0, 186, {{0, token}, {12, be32(16202000)}}), 1), 0u);
    Packet left = f.ask(0, 14, {{0, token}, {12, be32(0)}});
    EXPECT_EQ(Fixture::number(left, 1), 0u);
    EXPECT_EQ(Fixture::value(left, 31), list);
}

TEST(Hall, JoinRepliesFollowEachGamesForm) {
    struct Case {
        uint32_t table;
        int64_t reply;
        size_t fixed;  // bytes of a seated player after its three texts
        bool hasTableId;
    };
    const Case cases[] = {
        {16201001, 52, 19, true},  {15201001, 31, 19, true},  {1201001, 46, 24, true},
        {11201001, 75, 25, true},  {12201001, 76, 20, true},  {10201001, 57, 20, true},
        {2201001, 146, 23, true},  {13201001, 150, 23, true}, {21201001, 179, 23, true},
        {14201001, 178, 0, false}, {20201001, 177, 19, true}, {22201001, 181, 19, true},
    };
    Fixture f;
    const std::string token = f.player(0, "sitter_1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Packet reply = f.ask(0, 30, {{0, token}, {32, be32(c.table)}});
        ASSERT_EQ(reply.type(), c.reply);
        EXPECT_EQ(Fixture::number(reply, 1), 0u);
        EXPECT_EQ(Fixture::number(reply, c.hasTableId ? 18 : 53), 100u);  // the bet of room 1
        EXPECT_EQ(Fixture::has(reply, 32), c.hasTableId);
        if (c.fixed) {
            const std::string player = std::string("sitter_1\0sitter_1\0\0", 19);
            EXPECT_EQ(Fixture::value(reply, 39).size(), player.size() + c.fixed);
            EXPECT_EQ(Fixture::value(reply, 39).substr(0, player.size()), player);
        } else {
            EXPECT_EQ(Fixture::number(reply, 92), 1u);
        }
        f.send(0, 42, {{0, token}});
    }
    // The Tien len reply whole: the mini games kept open, bets, a waiting table, the one player
    // (host, seat 0, free balance, not ready), the table and its jackpot.
    Packet reply = f.ask(0, 30, {{0, token}, {32, be32(16201001)}});
    std::string player = std::string("sitter_1\0sitter_1\0\0", 19);
    player += std::string("\x01\x00\x01", 3) + be32(Accounts::kStartFree) +
              std::string("\x00\x01\x00\x00", 4) + be32(0) + be32(0);
    Packet expected(52);
    expected.u32(1, 0)
        .u8(2166, 1)
        .u32(18, 100)
        .u32(55, 100)
        .u8(37, 1)
        .u32(47, 0)
        .bytes(39, player)
        .u32(32, 16201001);
    expected.u32(53, 5000000);
    EXPECT_EQ(testserver::writeBer(reply), testserver::writeBer(expected));
}

TEST(Hall, PlayersSitTogetherChatAndLeave) {
    Fixture f;
    const std::string first = f.player(1, "first_one");
    const std::string second = f.player(2, "second_one");

    // Both are sent to the same table of the room: the fullest one with a free seat.
    const uint32_t table = Fixture::number(f.ask(1, 186, {{0, first}, {12, be32(9201000)}}), 32);
    EXPECT_EQ(table, 9201001u);
    f.ask(1, 30, {{0, first}, {32, be32(table)}});
    EXPECT_EQ(Fixture::number(f.ask(2, 186, {{0, second}, {12, be32(9201000)}}), 32), table);

    std::vector<Delivery> joined = f.send(2, 30, {{0, second}, {32, be32(table)}});
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].connection, 1);  // the seat push to the player already there
    Packet notice = Fixture::decode(joined[0]);
    EXPECT_EQ(notice.type(), 256);
    EXPECT_EQ(Fixture::value(notice, 4), "second_one");
    EXPECT_EQ(Fixture::value(notice, 44), std::string(1, '\x01'));
    EXPECT_EQ(Fixture::value(notice, 105), std::string(1, '\x00'));
    Packet sat = Fixture::decode(joined[1]);
    EXPECT_EQ(joined[1].connection, 2);
    EXPECT_EQ(sat.type(), 50);
    EXPECT_NE(Fixture::value(sat, 39).find(std::string("first_one\0first_one\0\0", 21)), std::string::npos);

    // Sitting again where one sits repeats the table; another table is refused.
    EXPECT_EQ(f.ask(2, 30, {{0, second}, {32, be32(table)}}).type(), 50);
    EXPECT_EQ(Fixture::number(f.ask(2, 30, {{0, second}, {32, be32(9201002)}}), 1), Hall::kAtAnotherTable);

    std::vector<Delivery> line = f.send(2, 80, {{0, second}, {64, "hello table"}});
    ASSERT_EQ(line.size(), 2u);
    for (const Delivery& d : line) {
        Packet chat = Fixture::decode(d);
        EXPECT_EQ(chat.type(), 80);
        EXPECT_EQ(Fixture::value(chat, 64), "hello table");
        EXPECT_EQ(Fixture::value(chat, 4), "second_one");
        EXPECT_EQ(Fixture::value(chat, 15), "second_one");
    }
    // A sender says at most a few lines in a window; the next is refused to him alone.
    for (uint32_t i = 1; i < testserver::HallSettings().chatLines; ++i)
        EXPECT_EQ(f.send(2, 80, {{0, second}, {64, "again"}}).size(), 2u);
    std::vector<Delivery> tooFast = f.send(2, 80, {{0, second}, {64, "and again"}});
    ASSERT_EQ(tooFast.size(), 1u);
    EXPECT_EQ(tooFast[0].connection, 2);
    EXPECT_EQ(Fixture::number(Fixture::decode(tooFast[0]), 1), Hall::kChatTooFast);
    f.now += testserver::HallSettings().chatWindow;
    EXPECT_EQ(f.send(2, 80, {{0, second}, {64, "later"}}).size(), 2u);

    // The host leaves: the other hears the leave and becomes the host.
    std::vector<Delivery> left = f.send(1, 134, {{0, first}});
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(Fixture::decode(left[0]).type(), 257);
    EXPECT_EQ(Fixture::value(Fixture::decode(left[0]), 4), "first_one");
    EXPECT_EQ(Fixture::decode(left[1]).type(), 258);
    EXPECT_EQ(Fixture::value(Fixture::decode(left[1]), 4), "second_one");
    EXPECT_EQ(left[2].connection, 1);
    EXPECT_EQ(Fixture::decode(left[2]).type(), 135);
    EXPECT_TRUE(f.send(1, 80, {{0, first}, {64, "nobody hears"}}).empty());

    // A dropped connection gives up its seat; the sessions stay.
    f.ask(1, 30, {{0, first}, {32, be32(table)}});
    std::vector<Delivery> dropped = f.hall->connectionEnded(2);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(Fixture::decode(dropped[0]).type(), 257);
    EXPECT_EQ(Fixture::decode(dropped[1]).type(), 258);
    EXPECT_EQ(Fixture::number(f.ask(3, 10, {{0, second}}), 1), 0u);

    // Log-out leaves the table and ends the session.
    f.send(1, 34, {{0, first}});
    EXPECT_EQ(Fixture::number(f.ask(1, 10, {{0, first}}), 1), Hall::kNotSignedIn);
    EXPECT_EQ(Fixture::number(f.ask(3, 186, {{0, second}, {12, be32(9201000)}}), 32), table);
}

TEST(Hall, SittingDownIsRefusedWithTheRightCode) {
    Fixture f;
    // A Xi Dzach table has six seats and no watchers: a newcomer to a full table is refused (at a
    // full table of another card game he watches it instead).
    for (int n = 1; n <= 6; ++n)
        f.ask(n, 30, {{0, f.player(n, "player_" + std::to_string(n))}, {32, be32(19101001)}});
    const int late = 7;
    const std::string c = f.player(late, "player_c");
    struct Case {
        const char* what;
        uint32_t table;
        int64_t type;
        uint32_t code;
        std::string text;
    };
    const Case cases[] = {
        {"a full table", 19101001, 79, Hall::kTableFull, "This table is full."},
        {"a table number past the room", 9101021, 50, Hall::kNoTable, "This hall has no such table."},
        {"a game the hall lacks", 3201001, 46, Hall::kNoTable, "This hall has no such table."},
        {"a gold bet above the balance", 9106001, 50, Hall::kBalanceTooLow, "50000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Packet reply = f.ask(late, 30, {{0, c}, {32, be32(k.table)}});
        EXPECT_EQ(reply.type(), k.type);
        EXPECT_EQ(Fixture::number(reply, 1), k.code);
        EXPECT_EQ(Fixture::value(reply, 2), k.text);
    }
    // The full room sends a newcomer to the next table; quick play picks in the last room asked.
    EXPECT_EQ(Fixture::number(f.ask(late, 186, {{0, c}, {12, be32(19101000)}}), 32), 19101002u);
    EXPECT_EQ(Fixture::number(f.ask(late, 98, {{0, c}}), 32), 19101002u);
}

template <class Form>
std::vector<StructTaLaPlayer> readPlayers(const std::string& bytes) {
    std::vector<StructTaLaPlayer> out;
    mp::wire::readList<Form>(bytes, out);
    return out;
}

// The hall packs seated players with code of its own; the client's readers must see the same.
TEST(HallCatalogue, PlayerRecordsReadBackThroughTheClientsForms) {
    testserver::SeatedPlayer player;
    player.fullName = "Full Name";
    player.userName = "user_name";
    player.facebookId = "fb";
    player.avatar = 7;
    player.level = 300;
    player.balance = 123456;
    player.seat = 3;
    player.host = true;
    player.vipLevel = 9;
    struct Case {
        testserver::PlayerForm form;
        std::vector<StructTaLaPlayer> (*read)(const std::string&);
    };
    const Case cases[] = {
        {testserver::PlayerForm::Betting, &readPlayers<mp::wire::BettingPlayerForm>},
        {testserver::PlayerForm::Poker, &readPlayers<mp::wire::PokerPlayerForm>},
        {testserver::PlayerForm::Hand, &readPlayers<mp::wire::HandPlayerForm>},
        {testserver::PlayerForm::Shedding, &readPlayers<mp::wire::SheddingPlayerForm>},
        {testserver::PlayerForm::Dice, &readPlayers<mp::wire::DicePlayerForm>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        // Two records back to back: the second starts where the first's form ends.
        const std::string one = HallCatalogue::packPlayer(player, c.form);
        const std::vector<StructTaLaPlayer> read = c.read(one + one);
        ASSERT_EQ(read.size(), 2u);
        for (const StructTaLaPlayer& p : read) {
            EXPECT_EQ(p.fullName, "Full Name");
            EXPECT_EQ(p.userName, "user_name");
            EXPECT_EQ(p.facebookId, "fb");
            EXPECT_EQ(p.avatarId, 7);
            EXPECT_EQ(p.level, 300);
            EXPECT_EQ(p.balance, 123456u);
            EXPECT_EQ(p.position, 3);
            EXPECT_EQ(p.roomMaster, 1);
            EXPECT_EQ(p.vipLevel, 9u);
            EXPECT_EQ(p.cardCount, 0);
        }
    }
}
