// The game hall's handlers without sockets: sign-in and its signature, registration, forgotten
// passwords, the lobby lists, sitting down and leaving, chat, log-out, the stored accounts and
// the masked log.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "mplib/ListForms.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/support/Bytes.h"
#include "tools/testserver/BerReader.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/Md5.h"

using testserver::Accounts;
using testserver::Delivery;
using testserver::Hall;
using testserver::HallCatalogue;
using testserver::HallSettings;
using testserver::Packet;
using testserver::Received;
using testserver::ReceivedParam;

namespace {

// The bytes of the database and its write-ahead log, where a change stands until it is copied over.
std::string storedBytes(const std::string& path) {
    return engine::Files::readFile(path).value_or("") + engine::Files::readFile(path + "-wal").value_or("");
}

const char kKey[] = "hall-test-key";

// A hall over a fresh data folder, its log kept in memory and its clock in the test's hands.
struct Fixture {
    testsupport::TempFolder folder;
    std::vector<std::string> log;
    std::unique_ptr<Hall> hall;
    testserver::LogLevel level = testserver::LogLevel::Requests;
    std::chrono::steady_clock::time_point now{};
    std::string hotline;
    uint32_t registrationsInAll = HallSettings().registrationsInAll;
    std::function<void(HallSettings&)> tune;  // settings a test changes before the next start
    // The hall's calendar; the system clock while it is the epoch.
    std::chrono::system_clock::time_point calendar{};

    Fixture() { start(); }
    void start() {
        HallSettings settings;
        settings.dataFolder = folder.path() + "hall";
        settings.signingKey = kKey;
        settings.gamePort = 4321;
        settings.log = [this](const std::string& line) { log.push_back(line); };
        settings.logLevel = level;
        settings.clock = [this] { return now; };
        settings.hotline = hotline;
        settings.registrationsInAll = registrationsInAll;
        if (calendar.time_since_epoch().count() != 0)
            settings.wallClock = [this] { return calendar; };
        if (tune)
            tune(settings);
        hall = std::make_unique<Hall>(settings);
    }

    std::vector<Delivery> send(int connection, uint32_t type, std::vector<ReceivedParam> params) {
        Received message;
        message.connection = connection;
        message.type = type;
        message.params = std::move(params);
        return hall->handle(message);
    }
    // The one reply to the sender; an empty packet of type -1 when there was not exactly one.
    Packet ask(int connection, uint32_t type, std::vector<ReceivedParam> params) {
        std::vector<Delivery> out = send(connection, type, std::move(params));
        return out.size() == 1 && out[0].connection == connection ? decode(out[0]) : Packet(-1);
    }
    static Packet decode(const Delivery& delivery) {
        Packet packet(-1);
        size_t used = 0;
        const std::string bytes = delivery.output.writes().at(0).bytes;
        EXPECT_EQ(testserver::readBer(bytes, packet, used), testserver::ReadStatus::Complete);
        return packet;
    }

    Packet signIn(int connection, const std::string& name, const std::string& password,
                  const std::string& key = kKey) {
        return ask(connection, 0,
                   {{4, name},
                    {5, testserver::md5Hex(password)},
                    {6, "device"},
                    {7, "tablora"},
                    {8, "6.1"},
                    {9, "a"},
                    {10, Hall::signature(name, key)},
                    {121, "security"},
                    {121, "quillmar"}});
    }
    Packet registerAccount(const std::string& name, const std::string& password,
                           const std::string& key = kKey, int connection = 0) {
        return ask(connection, 4,
                   {{4, name},
                    {17, "mail@example.org"},
                    {5, testserver::md5Hex(password)},
                    {6, "device"},
                    {10, Hall::signature(name, key)}});
    }
    // Registers on the connection (each may register five accounts a minute) and signs in; the
    // token.
    std::string player(int connection, const std::string& name) {
        registerAccount(name, "secret1", kKey, connection);
        return value(signIn(connection, name, "secret1"), 0);
    }

    static std::string value(const Packet& packet, int64_t tag) {
        for (const auto& param : packet.params()) {
            if (param.tag == tag)
                return param.value;
        }
        return std::string();
    }
    static bool has(const Packet& packet, int64_t tag) {
        for (const auto& param : packet.params()) {
            if (param.tag == tag)
                return true;
        }
        return false;
    }
    static uint32_t number(const Packet& packet, int64_t tag) {
        uint32_t out = 0;
        for (unsigned char c : value(packet, tag))
            out = out << 8 | c;
        return out;
    }
};

// An account's row as the database holds it: both balances and the PIN hash (-1 and empty when
// it cannot be read). Read beside the running hall, as the sqlite3 shell would.
struct StoredAccount {
    int64_t coins = -1;
    int64_t gold = -1;
    std::string pin;
};
StoredAccount storedAccount(const Fixture& f, const std::string& key) {
    StoredAccount out;
    sqlite3* db = nullptr;
    sqlite3_stmt* row = nullptr;
    const std::string path = f.folder.path() + "hall/" + testserver::HallStore::kFileName;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT free, gold, pin FROM accounts WHERE key = ?", -1, &row, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(row) == SQLITE_ROW) {
            out.coins = sqlite3_column_int64(row, 0);
            out.gold = sqlite3_column_int64(row, 1);
            out.pin = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        }
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return out;
}

using testing_bytes::be32;

}  // namespace

TEST(HallDigest, Md5AndSignatures) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},  // one block with the length
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},  // the length needs a second block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(testserver::md5Hex(c.text), c.digest);
    }
    // Capitals are made small before hashing, bytes from 128 up are hashed as they are.
    EXPECT_EQ(Hall::signature("Demo_Player", "KeY"), testserver::md5Hex("demo_playerkey"));
    EXPECT_EQ(Hall::signature("\xC3\x80nh", "k"), testserver::md5Hex("\xC3\x80nhk"));
}

TEST(Hall, SignInChecksTheSignatureThenTheAccount) {
    Fixture f;
    ASSERT_TRUE(f.hall->ok()) << f.hall->error();
    const std::string demo = f.hall->takeDemoPassword();
    ASSERT_EQ(demo.size(), 12u);
    struct Case {
        const char* what;
        std::string name;
        std::string password;
        std::string key;
        uint32_t code;
    };
    const Case cases[] = {
        {"the demo account", Accounts::kDemoName, demo, kKey, 0},
        {"the name in other capitals", "Demo_Player", demo, kKey, 0},
        {"a wrong password", Accounts::kDemoName, demo + "x", kKey, Hall::kWrongPassword},
        {"an unknown name", "nobody_here", demo, kKey, Hall::kWrongPassword},
        {"a signature with another key", Accounts::kDemoName, demo, "other-key", Hall::kBadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packet reply = f.signIn(0, c.name, c.password, c.key);
        ASSERT_EQ(reply.type(), 1);
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
        EXPECT_EQ(Fixture::has(reply, 0), c.code == 0);  // the token only on success
        EXPECT_EQ(Fixture::value(reply, 2).empty(), c.code == 0);
        if (c.code == 0) {
            EXPECT_EQ(Fixture::value(reply, 4), Accounts::kDemoName);
            EXPECT_EQ(Fixture::value(reply, 15), "Demo Player");
            EXPECT_EQ(Fixture::number(reply, 18), Accounts::kStartFree);
            EXPECT_EQ(Fixture::number(reply, 80), Accounts::kStartGold);
            EXPECT_EQ(Fixture::value(reply, 21), std::string("\x00\x01", 2));
        }
    }
    EXPECT_EQ(Fixture::value(f.signIn(0, Accounts::kDemoName, "bad-one"), 2), "Wrong user name or password.");
    EXPECT_EQ(Fixture::value(f.signIn(0, Accounts::kDemoName, demo, "bad"), 2),
              "The request signature does not match this server's signing key.");
}

TEST(Hall, RegistrationForgottenPasswordsAndTheStoredFile) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    struct Case {
        const char* what;
        std::string name;
        std::string key;
        uint32_t code;
    };
    const Case cases[] = {
        {"a new name", "new_player", kKey, 0},
        {"the same name in capitals", "NEW_player", kKey, Hall::kRegisterFailed},
        {"a name of 5 bytes", "short", kKey, Hall::kRegisterFailed},
        {"a name of 31 bytes", std::string(31, 'n'), kKey, Hall::kRegisterFailed},
        {"a name with a zero byte", std::string("bad\0name", 8), kKey, Hall::kRegisterFailed},
        {"a bad signature", "other_player", "wrong", Hall::kBadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packet reply = f.registerAccount(c.name, "pass_1", c.key);
        EXPECT_EQ(reply.type(), 5);
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
    }
    Packet badDigest = f.ask(
        0, 4, {{4, "digest_player"}, {5, "plain password"}, {10, Hall::signature("digest_player", kKey)}});
    EXPECT_EQ(Fixture::number(badDigest, 1), Hall::kRegisterFailed);

    EXPECT_EQ(Fixture::number(f.signIn(0, "new_player", "pass_1"), 1), 0u);
    EXPECT_EQ(Fixture::number(f.ask(0, 6, {{4, "new_player"}}), 1), 0u);
    EXPECT_EQ(Fixture::number(f.ask(0, 6, {{4, "never_made"}}), 1), Hall::kUnknownUser);

    // The database holds neither passwords nor the digests the client sends, and only its owner
    // reads it.
    const std::string path = f.folder.path() + "hall/" + testserver::HallStore::kFileName;
    const std::string bytes = storedBytes(path);
    EXPECT_NE(bytes.find("new_player"), std::string::npos);
    for (const std::string& secret :
         {demo, testserver::md5Hex(demo), std::string("pass_1"), testserver::md5Hex("pass_1")})
        EXPECT_EQ(bytes.find(secret), std::string::npos);
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }

    // A restart keeps the accounts and shows no new demo password.
    f.start();
    EXPECT_TRUE(f.hall->takeDemoPassword().empty());
    EXPECT_EQ(Fixture::number(f.signIn(0, "new_player", "pass_1"), 1), 0u);
    EXPECT_EQ(Fixture::number(f.signIn(0, Accounts::kDemoName, demo), 1), 0u);
}

TEST(Hall, RequestsWithoutASessionAreRefused) {
    Fixture f;
    struct Case {
        uint32_t type;
        uint32_t reply;
    };
    const Case cases[] = {{10, 11},   {12, 13}, {14, 15}, {184, 185},
                          {186, 187}, {98, 99}, {30, 46}, {134, 135}};
    for (const std::string& token : {std::string(), std::string("not-a-token")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            Packet reply = f.ask(0, c.type, {{0, token}});
            EXPECT_EQ(reply.type(), c.reply);
            EXPECT_EQ(Fixture::number(reply, 1), Hall::kNotSignedIn);
            EXPECT_EQ(Fixture::value(reply, 2), "Sign in first.");
        }
    }
    // Requests without replies stay unanswered; the keep-alive's answer only says the hall is there.
    for (uint32_t type : {34u, 42u, 80u})
        EXPECT_TRUE(f.send(0, type, {{0, "not-a-token"}}).empty());
    const Packet answer = f.ask(0, 32, {{0, "not-a-token"}});
    EXPECT_EQ(answer.type(), 33);
    EXPECT_TRUE(answer.params().empty());
}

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

TEST(Hall, TheLogHasOneLinePerMessageAndNoSecrets) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    f.log.clear();
    Packet reply = f.signIn(7, Accounts::kDemoName, demo);
    const std::string token = Fixture::value(reply, 0);
    f.send(7, 10, {{0, token}});
    f.signIn(7, Accounts::kDemoName, "wrong");
    ASSERT_EQ(f.log.size(), 6u);
    EXPECT_EQ(f.log[0].rfind("#7 <- 0 (sign-in) 4=\"demo_player\" 5=<hidden>", 0), 0u) << f.log[0];
    EXPECT_EQ(f.log[1].rfind("#7 -> 1 (sign-in reply) 1=00000000 4=\"demo_player\" 0=<hidden>", 0), 0u)
        << f.log[1];
    const std::string secrets[] = {token, demo, testserver::md5Hex(demo),
                                   Hall::signature(Accounts::kDemoName, kKey), kKey};
    for (const std::string& line : f.log) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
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

TEST(Hall, NoNameCanPoseAsAnotherPlayer) {
    Fixture f;
    const std::string victim = f.player(1, "real_victim");
    ASSERT_EQ(Fixture::number(f.ask(1, 8, {{0, victim}, {15, "Real Victim"}}), 1), 0u);
    const std::string poser = f.player(2, "the_poser");
    // User names by the register screen's rule, and full names that another account, a
    // resident, a bot or the operator shows.
    const std::string rule =
        "A user name has 6 to 30 letters, digits or underscores and begins with a letter.";
    const struct {
        bool fullName;  // else a registration
        const char* name;
        std::string text;  // empty: accepted
    } cases[] = {
        {false, "with blank", rule},
        {false, "trailing_", ""},
        {false, "trailing ", rule},
        {false, "9lives_x", rule},
        {false, "dash-name", rule},
        {false, "bot_12", "That name is reserved."},
        {false, "REAL_victim", "That user name is taken."},
        {true, "Real Victim", "Another player has that name."},
        {true, "  real   VICTIM ", "Another player has that name."},
        {true, "Real_Victim", "Another player has that name."},
        {true, "resident01", "Another player has that name."},
        {true, "Bot 3", "That name is reserved."},
        {true, "admin", "That name is reserved."},
        {true, "The_Poser", ""},
        {true, "A Fresh Name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Packet reply =
            c.fullName ? f.ask(2, 8, {{0, poser}, {15, c.name}}) : f.registerAccount(c.name, "secret1");
        const uint32_t refused = c.fullName ? Hall::kContentInvalid : Hall::kRegisterFailed;
        EXPECT_EQ(Fixture::number(reply, 1), c.text.empty() ? 0u : refused);
        EXPECT_EQ(Fixture::value(reply, 2), c.text);
    }
    // A transfer finds its receiver by user name alone: the poser's full name is not his.
    EXPECT_EQ(Fixture::number(f.ask(1, 8, {{0, victim}, {15, "Gold Taker"}}), 1), 0u);
    const auto transfer = [&](const std::string& receiver) {
        return Fixture::number(f.ask(2, 249,
                                     {{15, receiver},
                                      {18, be32(10000)},
                                      {64, ""},
                                      {5, testserver::md5Hex("secret1")},
                                      {0, poser}}),
                               1);
    };
    EXPECT_EQ(transfer("Gold Taker"), testserver::topup::kNoSuchReceiver);
}

TEST(Hall, RegistrationsAreLimitedPerConnectionAndInAll) {
    Fixture f;
    f.registrationsInAll = 7;
    f.start();
    const uint32_t perConnection = HallSettings().registrationsPerConnection;
    int made = 0;
    const auto code = [&](int connection, std::string* text = nullptr) {
        const Packet reply =
            f.registerAccount("maker_" + std::to_string(made++), "secret1", kKey, connection);
        if (text)
            *text = Fixture::value(reply, 2);
        return Fixture::number(reply, 1);
    };
    for (uint32_t i = 0; i < perConnection; ++i)
        EXPECT_EQ(code(1), 0u);
    std::string text;
    EXPECT_EQ(code(1, &text), Hall::kTooManyTries);
    EXPECT_EQ(text, "Too many new accounts from this connection: wait a minute and try again.");
    // Another connection may go on until the hall's minute is full.
    for (uint32_t i = perConnection; i < f.registrationsInAll; ++i)
        EXPECT_EQ(code(2), 0u);
    EXPECT_EQ(code(3, &text), Hall::kTooManyTries);
    EXPECT_EQ(text, "The hall is making too many new accounts just now: wait a minute and try again.");
    // A refused registration made no account; a minute later the first connection may again.
    EXPECT_NE(Fixture::number(f.signIn(4, "maker_5", "secret1"), 1), 0u);
    f.now += std::chrono::minutes(1);
    EXPECT_EQ(code(1), 0u);
}

TEST(Hall, FailedSignInsAreSlowedDownForTheAccountAndTheConnection) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    const auto code = [&](int connection, const std::string& name, const std::string& password) {
        return Fixture::number(f.signIn(connection, name, password), 1);
    };
    for (int i = 0; i < Hall::kFreeTries; ++i)
        EXPECT_EQ(code(1, Accounts::kDemoName, "wrong"), Hall::kWrongPassword);
    // The right password does not help now, nor another connection; the wait is told.
    Packet refused = f.signIn(2, Accounts::kDemoName, demo);
    EXPECT_EQ(Fixture::number(refused, 1), Hall::kTooManyTries);
    EXPECT_EQ(Fixture::value(refused, 2), "Too many failed sign-ins: wait 1 s and try again.");
    // The connection is slowed down for any name it tries.
    EXPECT_EQ(code(1, "nobody_here", "x"), Hall::kTooManyTries);

    // Each further failure doubles the wait.
    f.now += std::chrono::seconds(1);
    EXPECT_EQ(code(3, Accounts::kDemoName, "wrong"), Hall::kWrongPassword);
    EXPECT_EQ(Fixture::value(f.signIn(3, Accounts::kDemoName, demo), 2),
              "Too many failed sign-ins: wait 2 s and try again.");
    f.now += std::chrono::seconds(2);

    // A success clears the account's count.
    EXPECT_EQ(code(4, Accounts::kDemoName, demo), 0u);
    EXPECT_EQ(code(4, Accounts::kDemoName, "wrong"), Hall::kWrongPassword);
    EXPECT_EQ(code(4, Accounts::kDemoName, demo), 0u);
    // Unknown names count for the connection, and the count ends with it.
    for (int i = 0; i < Hall::kFreeTries; ++i)
        EXPECT_EQ(code(5, "nobody_here", "x"), Hall::kWrongPassword);
    EXPECT_EQ(code(5, Accounts::kDemoName, demo), Hall::kTooManyTries);
    f.hall->connectionEnded(5);
    EXPECT_EQ(code(5, Accounts::kDemoName, demo), 0u);
}

TEST(Hall, LogLinesAreBoundedAndFollowTheLevel) {
    using testserver::LogLevel;
    struct Case {
        LogLevel level;
        size_t lines;  // for a keep-alive, a refused registration and a table list, each with its answer
        bool keepAlive;
        const char* listBody;
    };
    const Case cases[] = {
        {LogLevel::Off, 0, false, nullptr},
        {LogLevel::Requests, 4, false, " 31=<360 bytes>"},
        {LogLevel::Full, 6, true, " 31=00f73911"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        Fixture f;
        f.level = c.level;
        f.start();
        const std::string token = f.player(1, "log_reader");
        f.log.clear();
        f.send(1, 32, {{0, token}});
        f.ask(1, 4,
              {{4, "huge_name"}, {15, std::string(1 << 20, 'n')}, {10, Hall::signature("huge_name", kKey)}});
        f.ask(1, 14, {{0, token}, {12, be32(16202000)}});
        ASSERT_EQ(f.log.size(), c.lines);
        if (c.lines == 0)
            continue;
        EXPECT_EQ(f.log[0].find("(keep-alive)") != std::string::npos, c.keepAlive);
        if (c.keepAlive) {
            EXPECT_NE(f.log[1].find("-> 33"), std::string::npos) << f.log[1];
        }
        const std::string& huge = f.log[c.keepAlive ? 2 : 0];
        EXPECT_LT(huge.size(), 400u);
        EXPECT_NE(huge.find("...(1048576 bytes)"), std::string::npos) << huge;
        EXPECT_NE(f.log.back().find(c.listBody), std::string::npos) << f.log.back();
    }
}

TEST(HallAccounts, ADamagedFileStopsTheStartAndIsLeftAsItWas) {
    testsupport::TempFolder folder;
    const std::string hash = Accounts::hash(testserver::md5Hex("pass_1"));
    ASSERT_FALSE(hash.empty());
    const std::string good = "# tablora settings\nname:ann_player=ann_player\npassword:ann_player=" + hash +
                             "\nfree:ann_player=10\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // after the path; empty: the file is sound
    };
    const Case cases[] = {
        {"a sound file", good, ""},
        {"an empty file", "", " line 1: the file ends before its first account"},
        {"the header alone", "# tablora settings\n", " line 2: the file ends before its first account"},
        {"cut inside its last line", good.substr(0, good.size() - 3),
         " line 4: the line is cut off (the file does not end with a line end)"},
        {"cut before a password", "# tablora settings\nname:ann_player=ann_player\n",
         " line 2: the account \"ann_player\" has no password hash (the file may be cut)"},
        {"a password hash cut short",
         "name:ann_player=ann_player\npassword:ann_player=" + hash.substr(0, 40) + "\n",
         " line 1: the account \"ann_player\" has no password hash (the file may be cut)"},
        {"a record without its name", "password:bob_player=" + hash + "\n",
         " line 1: the account \"bob_player\" has no name of its own (the file may be cut)"},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\n",
                     8) +
             good,
         " line 1: \"?ELF???\" is no \"field:name=value\" line"},
        {"a field the hall does not know", good + "colour:ann_player=red\n",
         " line 5: \"colour\" is no field of an account"},
        {"a balance that is no number", good + "gold:ann_player=12abc\n", " line 5: \"12abc\" is no balance"},
        {"a key without an account", good + "name=ann\n", " line 5: \"name\" names no account"},
        {"the lobby's numbers and daily marks",
         good + "level:ann_player=12\nscore16:ann_player=300\ncheckpoint:ann_player=20089\n", ""},
        {"a level beyond 16 bits", good + "level:ann_player=70000\n", " line 5: \"70000\" is no valid level"},
        {"a score that is no number", good + "score16:ann_player=-3\n",
         " line 5: \"-3\" is no valid score16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = folder.path() + std::to_string(&c - cases);
        const std::string path = data + "/accounts.txt";
        ASSERT_TRUE(engine::Files::makeFolders(data, 0700));
        ASSERT_TRUE(engine::Files::writeAll(path, c.text, 0600));
        HallSettings settings;
        settings.dataFolder = data;
        settings.signingKey = kKey;
        Hall hall(settings);
        if (*c.error == '\0') {
            EXPECT_TRUE(hall.ok()) << hall.error();
            continue;
        }
        EXPECT_EQ(hall.error().rfind(path + c.error, 0), 0u) << hall.error();
        // Even a registration the hall is asked for leaves the file alone.
        Received registration;
        registration.type = 4;
        registration.params = {
            {4, "new_player"}, {5, testserver::md5Hex("p")}, {10, Hall::signature("new_player", kKey)}};
        hall.handle(registration);
        EXPECT_EQ(engine::Files::readFile(path).value_or("(gone)"), c.text);
    }
}

TEST(Hall, TheSignInReplyCarriesTheSwitchesByTheSettingsAndTheStoredAvatar) {
    Fixture f;
    f.registerAccount("lan_pham", "secret1");
    struct Case {
        uint8_t reward, giftCode, purchase;
    };
    const Case kCases[] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.reward) << int(c.giftCode) << int(c.purchase));
        f.tune = [c](HallSettings& s) {
            s.rewardStatus = c.reward;
            s.giftCodeStatus = c.giftCode;
            s.purchaseStatus = c.purchase;
        };
        f.start();
        const Packet reply = f.signIn(0, "lan_pham", "secret1");
        EXPECT_EQ(Fixture::value(reply, 108), std::string(1, char(c.reward)));
        EXPECT_EQ(Fixture::value(reply, 111), std::string(1, char(c.giftCode)));
        EXPECT_EQ(Fixture::value(reply, 112), std::string(1, char(c.purchase)));
    }
    // The avatar taken into use is the one the next sign-in shows, also after a restart; the gift
    // counter is the card turns left today.
    f.calendar = std::chrono::system_clock::time_point(std::chrono::seconds(1767268800));
    f.start();
    const Packet first = f.signIn(0, "lan_pham", "secret1");
    EXPECT_EQ(Fixture::value(first, 19), "\x01");
    EXPECT_EQ(Fixture::number(first, 86), testserver::HallRewards::kCardTurnsADay);
    EXPECT_EQ(Fixture::number(f.ask(0, 104, {{0, Fixture::value(first, 0)}, {34, be32(5)}}), 1), 0u);
    EXPECT_EQ(Fixture::number(f.ask(0, 156, {{0, Fixture::value(first, 0)}}), 1), 0u);
    f.start();
    const Packet again = f.signIn(0, "lan_pham", "secret1");
    EXPECT_EQ(Fixture::value(again, 19), "\x05");
    EXPECT_EQ(Fixture::number(again, 86), testserver::HallRewards::kCardTurnsADay - 1);
}

TEST(Hall, TheSignInReplyCarriesTheHotlineAndSocialSignInsAreTurnedDown) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    EXPECT_FALSE(Fixture::has(f.signIn(0, Accounts::kDemoName, demo), 183));
    f.hotline = "1900 1234";
    f.start();
    EXPECT_EQ(Fixture::value(f.signIn(0, Accounts::kDemoName, demo), 183), "1900 1234");

    struct Case {
        uint32_t type;
        const char* text;
    };
    const Case kCases[] = {
        {2, "This hall does not offer sign-in with Facebook; sign in with a user name and password."},
        {537, "This hall does not offer sign-in with Google; sign in with a user name and password."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        Packet reply = f.ask(0, c.type, {{24, "access-token"}, {4, "1234567890"}, {10, "sig"}});
        EXPECT_EQ(reply.type(), 3);
        EXPECT_EQ(Fixture::number(reply, 1), Hall::kSocialNotOffered);
        EXPECT_EQ(Fixture::value(reply, 2), c.text);
        EXPECT_FALSE(Fixture::has(reply, 0));
    }
    for (const std::string& line : f.log)
        EXPECT_EQ(line.find("access-token"), std::string::npos) << line;
}

TEST(Hall, TheProfileChangeKeepsItsFieldsInTheAccountsFile) {
    Fixture f;
    EXPECT_EQ(Fixture::number(f.ask(0, 8, {{0, "no-session"}, {15, "Lan Pham"}}), 1), Hall::kNotSignedIn);
    std::string token = f.player(0, "lan_pham");
    // What the next sign-in reads back: full name, phone, e-mail, gender and birthday.
    struct Stored {
        const char* fullName;
        const char* phone;
        const char* email;
        char gender;
        uint32_t birthday;
    };
    struct Case {
        const char* what;
        std::vector<ReceivedParam> params;
        uint32_t code;
        Stored stored;
    };
    const Stored kProfile{"Lan Pham", "0912345678", "lan@mail.vn", 1, 744091};
    const Case kCases[] = {
        {"a full name", {{15, "Lan Pham"}}, 0, {"Lan Pham", "", "mail@example.org", 0, 0}},
        {"a phone", {{25, "+84912345678"}}, 0, {"Lan Pham", "+84912345678", "mail@example.org", 0, 0}},
        {"the profile's fields",
         {{20, "\x01"}, {16, be32(744091)}, {25, "0912345678"}, {17, "lan@mail.vn"}},
         0,
         kProfile},
        {"an empty full name", {{15, ""}}, Hall::kContentInvalid, kProfile},
        {"a full name with a control byte", {{15, "Lan\nPham"}}, Hall::kContentInvalid, kProfile},
        {"a phone of 9 digits", {{25, "091234567"}}, Hall::kContentInvalid, kProfile},
        {"a phone with a letter", {{25, "09123x5678"}}, Hall::kContentInvalid, kProfile},
        {"an e-mail without an at sign", {{17, "lan.mail.vn"}}, Hall::kContentInvalid, kProfile},
        {"a gender of two bytes", {{20, "\x01\x01"}}, Hall::kContentInvalid, kProfile},
        {"a birthday of two bytes", {{16, "\x01\x01"}}, Hall::kContentInvalid, kProfile},
        {"an emptied phone and e-mail", {{25, ""}, {17, ""}}, 0, {"Lan Pham", "", "", 1, 744091}},
        {"only a gender", {{20, std::string(1, '\0')}}, 0, {"Lan Pham", "", "", 0, 744091}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<ReceivedParam> params = c.params;
        params.insert(params.begin(), {0, token});
        Packet reply = f.ask(0, 8, params);
        EXPECT_EQ(reply.type(), 9);
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
        f.start();  // read back from the file
        Packet signedIn = f.signIn(1, "lan_pham", "secret1");
        EXPECT_EQ(Fixture::value(signedIn, 15), c.stored.fullName);
        EXPECT_EQ(Fixture::value(signedIn, 25), c.stored.phone);
        EXPECT_EQ(Fixture::value(signedIn, 17), c.stored.email);
        EXPECT_EQ(Fixture::value(signedIn, 20), std::string(1, c.stored.gender));
        EXPECT_EQ(Fixture::value(signedIn, 16), be32(c.stored.birthday));
        token = Fixture::value(signedIn, 0);
    }
}

TEST(Hall, ThePasswordChangeChecksTheOldDigestAndKeepsOnlyTheNewHash) {
    Fixture f;
    const std::string token = f.player(0, "lan_pham");
    const std::string oldDigest = testserver::md5Hex("secret1");
    const std::string newDigest = testserver::md5Hex("better_2");
    const auto change = [&](const std::string& session, const std::string& from, const std::string& to) {
        return f.ask(0, 38, {{0, session}, {42, from}, {43, to}});
    };
    const struct {
        const char* what;
        Packet reply;
        uint32_t code;
    } kRefusals[] = {
        {"no session", change("no-session", oldDigest, newDigest), Hall::kNotSignedIn},
        {"plain passwords", change(token, "secret1", "better_2"), Hall::kContentInvalid},
        {"a wrong old password", change(token, testserver::md5Hex("secret2"), newDigest),
         Hall::kWrongPassword},
    };
    for (const auto& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(refusal.reply.type(), 39);
        EXPECT_EQ(Fixture::number(refusal.reply, 1), refusal.code);
    }
    const Packet changed = change(token, oldDigest, newDigest);
    EXPECT_EQ(changed.type(), 39);
    EXPECT_EQ(Fixture::number(changed, 1), 0u);
    // Only the slow hash of the new digest is kept, and it outlives a restart.
    {
        Accounts stored(f.folder.path() + "hall");
        ASSERT_NE(stored.find("lan_pham"), nullptr);
        EXPECT_EQ(stored.find("lan_pham")->passwordHash.rfind("$argon2id$", 0), 0u);
    }
    EXPECT_EQ(storedBytes(f.folder.path() + "hall/" + testserver::HallStore::kFileName).find(newDigest),
              std::string::npos);
    f.start();
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "better_2"), 1), 0u);
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "secret1"), 1), Hall::kWrongPassword);
    // Neither digest reaches the log.
    bool seen = false;
    for (const std::string& line : f.log) {
        EXPECT_EQ(line.find(oldDigest), std::string::npos) << line;
        EXPECT_EQ(line.find(newDigest), std::string::npos) << line;
        if (line.find("<- 38 (password change)") != std::string::npos) {
            seen = true;
            EXPECT_NE(line.find("42=<hidden> 43=<hidden>"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(seen);
}

TEST(Hall, TheLinkRewardIsPaidOnceAndTheShareLinkShowsTheLinks) {
    Fixture f;
    const std::string lan = f.player(0, "lan_pham");
    const std::string minh = f.player(1, "minh_tran");
    const auto share = [&](int connection, const std::string& token) {
        return f.ask(connection, 173, {{0, token}});
    };
    const auto link = [&](const std::string& name) { return f.ask(1, 175, {{0, minh}, {15, name}}); };
    Packet first = share(0, lan);
    EXPECT_EQ(first.type(), 174);
    EXPECT_EQ(Fixture::value(first, 54), std::string(1, '\0'));
    EXPECT_EQ(Fixture::value(first, 104), "https://pages.tablora.invalid/invite/lan_pham");
    EXPECT_EQ(Fixture::value(first, 21), std::string(1, '\0'));

    const struct {
        const char* what;
        const char* name;
        uint32_t code;
    } kRefusals[] = {
        {"an unknown account", "nobody_here", testserver::profile::kNoSuchAccount},
        {"the own account", "MINH_TRAN", testserver::profile::kLinkRefused},
    };
    for (const auto& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        const Packet reply = link(refusal.name);
        EXPECT_EQ(reply.type(), 176);
        EXPECT_EQ(Fixture::number(reply, 1), refusal.code);
        EXPECT_FALSE(Fixture::has(reply, 97));
    }
    const Packet paid = link("Lan_Pham");
    EXPECT_EQ(Fixture::number(paid, 1), 0u);
    EXPECT_EQ(Fixture::number(paid, 97), testserver::profile::kLinkReward);
    EXPECT_EQ(Fixture::number(paid, 18), Accounts::kStartFree + testserver::profile::kLinkReward);

    // Once only, also after a restart; the balance and the link were kept.
    f.start();
    Packet signedIn = f.signIn(2, "minh_tran", "secret1");
    EXPECT_EQ(Fixture::number(signedIn, 18), Accounts::kStartFree + testserver::profile::kLinkReward);
    const std::string token = Fixture::value(signedIn, 0);
    EXPECT_EQ(Fixture::number(f.ask(2, 175, {{0, token}, {15, "lan_pham"}}), 1),
              testserver::profile::kLinkRefused);
    EXPECT_EQ(Fixture::value(share(2, token), 54), std::string(1, '\1'));
    const std::string lanAgain = Fixture::value(f.signIn(0, "lan_pham", "secret1"), 0);
    EXPECT_EQ(Fixture::value(share(0, lanAgain), 21),
              std::string(1, char(testserver::profile::kProgressPerLink)));
}

TEST(Hall, TheTopUpPageNamesItsKindAndTheCarrier) {
    Fixture f;
    const std::string token = f.player(0, "lan_pham");
    const Packet page = f.ask(0, 182, {{0, token}, {54, "\x02"}, {89, "Viettel Mobile"}});
    EXPECT_EQ(page.type(), 183);
    EXPECT_EQ(Fixture::number(page, 1), 0u);
    EXPECT_EQ(Fixture::value(page, 79), std::string("Scratch cards\0SMS\0Bank card\0", 28));
    EXPECT_EQ(Fixture::value(page, 104), "https://pages.tablora.invalid/top-up/2?telco=Viettel%20Mobile");
    EXPECT_EQ(Fixture::number(f.ask(0, 182, {{0, token}}), 1), Hall::kContentInvalid);
    for (uint32_t type : {173u, 175u, 182u}) {
        SCOPED_TRACE(type);
        const Packet refused = f.ask(0, type, {{0, "no-session"}, {54, "\x01"}});
        EXPECT_EQ(refused.type(), type + 1);
        EXPECT_EQ(Fixture::number(refused, 1), Hall::kNotSignedIn);
    }
}

TEST(Hall, AScratchCardsPushComesAfterTheTopUpDelayOnTheHallsClock) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    const auto topUp = [&](const std::string& serial) {
        return f.send(1, 89, {{0, token}, {78, card.number}, {77, serial}, {89, card.telco}});
    };
    const auto onlyPush = [&](std::vector<Delivery> out) {
        EXPECT_EQ(out.size(), 1u);
        return out.size() == 1 && out[0].connection == 1 ? Fixture::decode(out[0]) : Packet(-1);
    };
    for (const std::string& serial : {card.serial, std::string("00000000000")}) {
        SCOPED_TRACE(serial);
        std::vector<Delivery> out = topUp(serial);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(Fixture::decode(out[0]).type(), 90);
        EXPECT_TRUE(f.hall->tick().empty());
        f.now += std::chrono::milliseconds(1999);
        EXPECT_TRUE(f.hall->tick().empty());
        f.now += std::chrono::milliseconds(1);
        const Packet push = onlyPush(f.hall->tick());
        EXPECT_EQ(push.type(), 275);
        EXPECT_EQ(Fixture::value(push, 4), "lan_pham");
        if (serial == card.serial) {
            EXPECT_EQ(Fixture::value(push, 54), std::string(1, '\0'));
            EXPECT_EQ(Fixture::number(push, 80), Accounts::kStartGold + card.gold);
            EXPECT_EQ(Fixture::number(push, 18), Accounts::kStartFree);
        } else {
            // A refused card changes no balance, and its push carries none.
            EXPECT_EQ(Fixture::value(push, 54), "\x01");
            EXPECT_FALSE(Fixture::has(push, 80));
            EXPECT_FALSE(Fixture::has(push, 18));
        }
    }
    for (const std::string& line : f.log)
        EXPECT_EQ(line.find(card.number), std::string::npos) << line;
}

TEST(Hall, AnExchangeTakesGoldAndAddsCoins) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    using testserver::topup::kExchangeOffers;
    const Packet offers = f.ask(1, 158, {{0, token}, {54, "\x01"}});
    std::string rows;
    for (const auto& offer : kExchangeOffers)
        rows += std::string(offer.id) + '\0' + be32(offer.price) + be32(offer.value);
    EXPECT_EQ(Fixture::value(offers, 79), rows);
    EXPECT_EQ(kExchangeOffers[0].price, 1000u);
    EXPECT_EQ(kExchangeOffers[0].value, 100000u);
    struct Case {
        const char* offer;
        uint32_t code, coins, gold;
    };
    const Case kCases[] = {
        {"X100K", 0, Accounts::kStartFree + 100000, Accounts::kStartGold - 1000},
        {"X1200K", 0, Accounts::kStartFree + 1300000, Accounts::kStartGold - 11000},
        {"X1200K", testserver::topup::kBalanceTooLow, 0, 0},  // 9,000 gold left
        {"X550K", 0, Accounts::kStartFree + 1850000, Accounts::kStartGold - 16000},
        {"NONE", testserver::topup::kNoSuchOffer, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.offer);
        const Packet reply = f.ask(1, 160, {{0, token}, {34, c.offer}});
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
        if (c.code == 0) {
            EXPECT_EQ(Fixture::number(reply, 18), c.coins);
            EXPECT_EQ(Fixture::number(reply, 80), c.gold);
        }
    }
    f.start();
    const Packet again = f.signIn(1, "lan_pham", "secret1");
    EXPECT_EQ(Fixture::number(again, 18), Accounts::kStartFree + 1850000);
    EXPECT_EQ(Fixture::number(again, 80), Accounts::kStartGold - 16000);
}

TEST(Hall, AResidentsGoodsAreAFixedList) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const Packet avatars = f.ask(1, 102, {{0, token}, {54, std::string(1, '\0')}, {4, "resident01"}});
    const Packet items = f.ask(1, 102, {{0, token}, {54, "\x04"}, {4, "resident01"}});
    ASSERT_EQ(Fixture::number(avatars, 1), 0u);
    const std::string rows = Fixture::value(avatars, 85);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.substr(4), be32(0) + be32(0) + "\x01");
    EXPECT_EQ(Fixture::value(items, 85), be32(201) + be32(7) + be32(0) + std::string(1, '\0'));
    EXPECT_NE(Fixture::number(f.ask(1, 102, {{0, token}, {54, "\x04"}, {4, "nobody_at_all"}}), 1), 0u);
}

TEST(Hall, AClaimedRewardCardsNumberAndSerialAreNotLogged) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    const Packet claimed = f.ask(1, 128, {{0, token}, {54, std::string(1, '\0')}, {34, "CARD20"}});
    ASSERT_EQ(Fixture::number(claimed, 1), 0u);
    const std::string number = Fixture::value(claimed, 78);
    const std::string serial = Fixture::value(claimed, 77);
    ASSERT_FALSE(number.empty());
    ASSERT_FALSE(serial.empty());
    bool logged = false;
    for (const std::string& line : f.log) {
        logged = logged || line.find("129") != std::string::npos;
        EXPECT_EQ(line.find(number), std::string::npos) << line;
        EXPECT_EQ(line.find(serial), std::string::npos) << line;
    }
    EXPECT_TRUE(logged);
}

TEST(Hall, TransfersKeepToTheirLimitsAndTheReceiverGetsTheAmountLessTheFee) {
    Fixture f;
    const std::string token = f.player(1, "lan_pham");
    f.player(2, "minh_tran");
    const auto transfer = [&](const std::string& receiver, uint32_t amount, const std::string& password) {
        return f.send(
            1, 249,
            {{15, receiver}, {18, be32(amount)}, {64, ""}, {5, testserver::md5Hex(password)}, {0, token}});
    };
    const auto code = [&](const std::string& receiver, uint32_t amount, const std::string& password) {
        std::vector<Delivery> out = transfer(receiver, amount, password);
        return out.empty() ? 999u : Fixture::number(Fixture::decode(out[0]), 1);
    };
    using namespace testserver::topup;
    EXPECT_EQ(code("nobody_here", 10000, "secret1"), kNoSuchReceiver);
    EXPECT_EQ(code("LAN_PHAM", 10000, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", 9999, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", Accounts::kStartGold + 1, "secret1"), kTransferRefused);
    EXPECT_EQ(code("minh_tran", 10000, "wrong1"), kWrongPassword);
    const std::vector<Delivery> out = transfer("Minh_Tran", Accounts::kStartGold, "secret1");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Fixture::number(Fixture::decode(out[0]), 1), 0u);
    const Packet own = Fixture::decode(out[1]);
    const Packet other = Fixture::decode(out[2]);
    EXPECT_EQ(out[1].connection, 1);
    EXPECT_EQ(out[2].connection, 2);
    EXPECT_EQ(Fixture::number(own, 80), 0u);
    EXPECT_EQ(Fixture::number(other, 80),
              Accounts::kStartGold + afterFee(Accounts::kStartGold, kDefaultTransferFee));
    EXPECT_EQ(afterFee(10000, 2), 9800u);
    EXPECT_EQ(afterFee(10000, 0), 10000u);
    EXPECT_EQ(afterFee(10001, 1), 9900u);  // the share is rounded down, as the client shows it
    EXPECT_EQ(afterFee(4294967295u, 100), 0u);
    // A resident (an agent) receives: the sender pays and alone is told; the roster stays.
    const std::string minh = Fixture::value(f.signIn(2, "minh_tran", "secret1"), 0);
    const auto residentGold = [&] {
        return Fixture::number(f.ask(2, 28, {{0, minh}, {4, "resident01"}, {27, std::string(1, '\0')}}), 80);
    };
    const uint32_t before = residentGold();
    const std::vector<Delivery> toResident = f.send(
        2, 249,
        {{15, "resident01"}, {18, be32(10000)}, {64, ""}, {5, testserver::md5Hex("secret1")}, {0, minh}});
    ASSERT_EQ(toResident.size(), 2u);
    EXPECT_EQ(Fixture::number(Fixture::decode(toResident[0]), 1), 0u);
    EXPECT_EQ(toResident[1].connection, 2);
    EXPECT_EQ(Fixture::number(Fixture::decode(toResident[1]), 80),
              Accounts::kStartGold + afterFee(Accounts::kStartGold, kDefaultTransferFee) - 10000);
    EXPECT_EQ(residentGold(), before);
    // The balances are in the database.
    f.start();
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "secret1"), 80), 0u);
}

TEST(Hall, MoneyMovesWithinTheBalancesAndTheStoredAccountsFollowEachStep) {
    Fixture f;
    f.tune = [](HallSettings& s) {
        s.transferFee = 1;
        s.transferLimit = 30000;
        s.topUpDelay = std::chrono::milliseconds(0);
    };
    f.start();
    std::string tokens[3];
    tokens[1] = f.player(1, "lan_pham");
    tokens[2] = f.player(2, "minh_tran");
    const std::string pin = "Lan_pin_2026";
    using testserver::md5Hex;
    const auto transfer = [&](int from, const std::string& to, uint32_t amount, const std::string& secret) {
        return [&, from, to, amount, secret] {
            return f.send(
                from, 249,
                {{15, to}, {18, be32(amount)}, {64, "thanks"}, {5, md5Hex(secret)}, {0, tokens[from]}});
        };
    };
    const auto lan = [&](uint32_t type, std::vector<testserver::ReceivedParam> params) {
        return [&, type, params] {
            std::vector<testserver::ReceivedParam> all = params;
            all.push_back({0, tokens[1]});
            return f.send(1, type, all);
        };
    };
    // Lan's coins at the most a balance holds, as only a new start can put them.
    const auto atTheTop = [&] {
        f.hall.reset();
        {
            Accounts accounts(f.folder.path() + "hall");
            EXPECT_TRUE(
                accounts.update("lan_pham", [](testserver::Account& a) { a.freeBalance = UINT32_MAX; }));
            EXPECT_TRUE(accounts.finishStart());
        }
        f.start();
        tokens[1] = Fixture::value(f.signIn(1, "lan_pham", "secret1"), 0);
        return lan(156, {})();
    };
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    constexpr int64_t kCoins = Accounts::kStartFree;
    constexpr uint32_t kRefused = testserver::topup::kTransferRefused;
    const struct {
        const char* what;
        std::function<std::vector<Delivery>()> act;
        uint32_t code;
        int64_t lanCoins, lanGold, minhGold;
    } kSteps[] = {
        {"a test card", lan(89, {{78, card.number}, {77, card.serial}, {89, card.telco}}), 0, kCoins, 70000,
         20000},
        {"10,000 to another", transfer(1, "minh_tran", 10000, "secret1"), 0, kCoins, 60000, 29900},
        {"10,001 at 1 % pays 9,900", transfer(2, "lan_pham", 10001, "secret1"), 0, kCoins, 69900, 19899},
        {"over the limit", transfer(1, "minh_tran", 30001, "secret1"), kRefused, kCoins, 69900, 19899},
        {"over the gold", transfer(2, "lan_pham", 19900, "secret1"), kRefused, kCoins, 69900, 19899},
        {"to oneself in other letter case", transfer(1, "LAN_PHAM", 10000, "secret1"), kRefused, kCoins,
         69900, 19899},
        {"to a resident", transfer(1, "resident01", 10000, "secret1"), 0, kCoins, 59900, 19899},
        {"the PIN before it is set", transfer(1, "minh_tran", 10000, pin), testserver::topup::kWrongPassword,
         kCoins, 59900, 19899},
        {"the PIN set up", lan(245, {{5, pin}}), 0, kCoins, 59900, 19899},
        {"the PIN once set", transfer(1, "minh_tran", 10000, pin), 0, kCoins, 49900, 29799},
        {"the limit itself", transfer(1, "minh_tran", 30000, "secret1"), 0, kCoins, 19900, 59499},
        {"an exchange", lan(160, {{34, "X1200K"}}), 0, kCoins + 1200000, 9900, 59499},
        {"an exchange above the gold", lan(160, {{34, "X1200K"}}), testserver::topup::kBalanceTooLow,
         kCoins + 1200000, 9900, 59499},
        {"a card's coins at the top", atTheTop, 0, UINT32_MAX, 9900, 59499},
    };
    ASSERT_EQ(testserver::HallRewards::cardPrizes().front().kind, testserver::HallRewards::CardKind::Coins);
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.what);
        const std::vector<Delivery> out = step.act();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(Fixture::number(Fixture::decode(out[0]), 1), step.code);
        const StoredAccount lanRow = storedAccount(f, "lan_pham");
        EXPECT_EQ(lanRow.coins, step.lanCoins);
        EXPECT_EQ(lanRow.gold, step.lanGold);
        EXPECT_EQ(storedAccount(f, "minh_tran").gold, step.minhGold);
    }
}

TEST(Hall, TheOlderTopUpScreenSetsUpAPinOnceAndOnlyItsHashIsKept) {
    const struct {
        const char* pin;
        bool valid;
    } kRules[] = {
        {"Ab1_x", false},
        {"Ab1_xy", true},
        {"A1234567890123456789012345678901", true},
        {"A12345678901234567890123456789012", false},
        {"Lan 2026", false},
        {"Lan.2026", false},
        {"L\xc3\xa1n_2026", false},
        {"", false},
    };
    for (const auto& rule : kRules)
        EXPECT_EQ(testserver::topup::isPin(rule.pin), rule.valid) << rule.pin;

    Fixture f;
    std::string token = f.player(1, "lan_pham");
    const auto info = [&] { return f.ask(1, 237, {{0, token}}); };
    const Packet before = info();
    EXPECT_EQ(before.type(), 238);
    EXPECT_EQ(Fixture::number(before, 1), 0u);
    EXPECT_EQ(Fixture::number(before, 80), Accounts::kStartFree);
    EXPECT_EQ(Fixture::value(before, 5), std::string(1, '\0'));

    const std::string pin = "Lan_2026";
    const struct {
        const char* what;
        std::string pin;
        uint32_t code;
    } kSetUps[] = {
        {"5 characters", "Lan_2", testserver::topup::kPinRefused},
        {"33 characters", "L" + std::string(32, '7'), testserver::topup::kPinRefused},
        {"a space", "Lan 2026", testserver::topup::kPinRefused},
        {"a valid PIN", pin, 0},
        {"a second set-up", "Other_2026", testserver::topup::kPinRefused},
    };
    for (const auto& setUp : kSetUps) {
        SCOPED_TRACE(setUp.what);
        const Packet reply = f.ask(1, 245, {{0, token}, {5, setUp.pin}});
        EXPECT_EQ(reply.type(), 246);
        EXPECT_EQ(Fixture::number(reply, 1), setUp.code);
        EXPECT_EQ(Fixture::has(reply, 2), setUp.code != 0);
    }
    EXPECT_EQ(Fixture::value(info(), 5), "\x01");

    // The database holds a slow hash of the PIN's digest, as transfers send it, and nothing else of it.
    const StoredAccount row = storedAccount(f, "lan_pham");
    EXPECT_EQ(row.pin.rfind("$argon2id$", 0), 0u) << row.pin;
    testserver::Account kept;
    kept.pinHash = row.pin;
    EXPECT_TRUE(Accounts::matchesPin(kept, testserver::md5Hex(pin)));
    EXPECT_FALSE(Accounts::matchesPin(kept, testserver::md5Hex("Other_2026")));
    const std::string bytes = storedBytes(f.folder.path() + "hall/" + testserver::HallStore::kFileName);
    EXPECT_EQ(bytes.find(pin), std::string::npos);
    EXPECT_EQ(bytes.find(testserver::md5Hex(pin)), std::string::npos);

    // A new start keeps it.
    f.start();
    token = Fixture::value(f.signIn(1, "lan_pham", "secret1"), 0);
    EXPECT_EQ(Fixture::value(info(), 5), "\x01");
    EXPECT_EQ(Fixture::number(f.ask(1, 245, {{0, token}, {5, pin}}), 1), testserver::topup::kPinRefused);

    // No PIN, tried or kept, nor its digest reaches the log.
    bool logged = false;
    for (const std::string& line : f.log) {
        logged = logged || line.find("245 (PIN set-up)") != std::string::npos;
        for (const auto& setUp : kSetUps) {
            EXPECT_EQ(line.find(setUp.pin), std::string::npos) << line;
            EXPECT_EQ(line.find(testserver::md5Hex(setUp.pin)), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(logged);
}

TEST(Hall, ATestReceiptCreditsItsPackageOnceAlsoAfterARestart) {
    Fixture f;
    f.player(1, "lan_pham");
    using testserver::topup::kCardPackages;
    ASSERT_STREQ(kCardPackages[0].code, "CARD_1");
    // A store's receipt comes on a connection of its own, without a sign-in.
    const auto receipt = [&](const std::string& id, const std::string& product, const std::string& user) {
        return f.send(9, 144,
                      {{9, "a"}, {113, id}, {4, user}, {115, product}, {106, "org.tablora"}, {6, "device"}});
    };
    const std::vector<Delivery> credited = receipt("TEST-1001", "CARD_1", "lan_pham");
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0].connection, 1);
    const Packet push = Fixture::decode(credited[0]);
    EXPECT_EQ(push.type(), 275);
    EXPECT_EQ(Fixture::value(push, 4), "lan_pham");
    EXPECT_EQ(Fixture::value(push, 54), std::string(1, '\0'));
    EXPECT_EQ(Fixture::number(push, 80), Accounts::kStartGold + kCardPackages[0].gold);
    EXPECT_EQ(Fixture::number(push, 18), Accounts::kStartFree);

    const int64_t gold = Accounts::kStartGold + kCardPackages[0].gold;
    const struct {
        const char* what;
        const char* id;
        const char* product;
        const char* user;
    } kDropped[] = {
        {"the same id again", "TEST-1001", "CARD_1", "lan_pham"},
        {"a real store's id", "GPA.3312-4455-6677-88990", "CARD_1", "lan_pham"},
        {"a prefix without digits", "TEST-", "CARD_1", "lan_pham"},
        {"an unknown product", "TEST-1002", "CARD_9", "lan_pham"},
        {"an unknown user", "TEST-1003", "CARD_1", "nobody_at_all"},
    };
    for (const auto& drop : kDropped) {
        SCOPED_TRACE(drop.what);
        f.log.clear();
        EXPECT_TRUE(receipt(drop.id, drop.product, drop.user).empty());
        EXPECT_EQ(storedAccount(f, "lan_pham").gold, gold);
        ASSERT_FALSE(f.log.empty());
        EXPECT_NE(f.log.back().find("dropped"), std::string::npos) << f.log.back();
    }
    // A new start knows the used ids; a new one credits an owner who is not signed in (no push).
    f.start();
    EXPECT_TRUE(receipt("TEST-1001", "CARD_1", "lan_pham").empty());
    EXPECT_EQ(storedAccount(f, "lan_pham").gold, gold);
    EXPECT_TRUE(receipt("TEST-1002", "CARD_5", "LAN_PHAM").empty());
    EXPECT_EQ(storedAccount(f, "lan_pham").gold, gold + kCardPackages[1].gold);
    EXPECT_NE(f.log.back().find("credited"), std::string::npos) << f.log.back();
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
