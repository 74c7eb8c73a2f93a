// The game hall over real sockets: the program as the desktop client starts it (free ports, its
// data folder, the signing key from a file), played through the polled protocol client; the hall
// inside a test server, where one player's actions reach the other's connection; and the account
// screens' requests sent raw over loopback, their answers' tags and records read byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "mplib/MpMessage.h"
#include "mplib/support/Bytes.h"
#include "support/HallPlayer.h"
#include "support/HallProcess.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/Md5.h"
#include "tools/testserver/TestServer.h"

using mp::protocol::MpMessage;
using testing_hall::HallPlayer;
using testing_hall::HallProcess;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::Packet;

namespace {

// The hall and the clients must hold the same key: a request signed with another one is refused
// even when its password is right.
const char kKey[] = "a-generated-key-0123456789abcdef";

// Reads the result code in tag 1, where 0 is success. The value starts at 0 and the getter's own
// result is not looked at.
uint32_t code(const MpMessage& reply) {
    uint32_t value = 0;
    reply.getUInt32(1, value);
    return value;
}

// Gives an empty string as the start value, so callers that need the tag check that the text is
// not empty or compare it with what they expect.
std::string text(const MpMessage& reply, unsigned tag) {
    std::string value;
    reply.getString(tag, value);
    return value;
}

using testing_bytes::be32;

constexpr int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC

// A hall on loopback on a calendar the test moves, paying scratch cards at once.
struct AccountHall {
    // Declared before the hall, so it exists when the hall first asks for the time and outlives it
    // at the end. It is atomic because the test moves it while the served hall may be reading it.
    // The clock below keeps a pointer to this object, which therefore must stay in place; the
    // atomic member already rules out copies and moves.
    std::atomic<int64_t> calendar{kNoon};
    testing_hall::ServedHall served{
        kKey, [this](testserver::HallSettings& s) {
            s.wallClock = [this] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(calendar.load()));
            };
            // One percent, taken from what the receiver gets: of 10000 sent, 9900 arrive and the
            // sender pays the full 10000.
            s.transferFee = 1;
        }};
};

// A player on a connection of his own, signed in; the sign-in reply kept.
struct Player {
    WirePeer peer;
    // Type -1 is a placeholder until the constructor stores the real reply.
    Packet signedIn{-1};
    std::string token;

    // Registers the name first and then signs in with it, so each name can be used once in a hall.
    // The checks are EXPECT because the fatal ASSERT macros return from the function, which
    // GoogleTest does not support in a constructor.
    Player(AccountHall& hall, const std::string& name) : peer(hall.served.server.port()) {
        peer.send(WirePeer::registration(name, "secret1", kKey));
        EXPECT_EQ(WirePeer::number(peer.nextOfType(5), 1), 0u);
        peer.send(WirePeer::signInRequest(name, "secret1", kKey));
        signedIn = peer.nextOfType(1);
        token = WirePeer::value(signedIn, 0);
        EXPECT_FALSE(token.empty());
    }
    // Starts a request with the session token in tag 0; the caller adds the other tags to the
    // returned packet.
    Packet request(uint32_t type) const { return Packet(type).text(0, token); }
    // Sends and then waits for a packet of the answer's type, which the caller must name, since
    // the answer's number is not always the request's plus one (535 and 536, but 80 answers 80
    // elsewhere).
    Packet ask(const Packet& request, int64_t answer) {
        peer.send(request);
        return peer.nextOfType(answer);
    }
};

// Texts inside packed records end with a zero byte. It is added as a character, because adding the
// literal "\0" would add nothing.
std::string zeroEnded(const std::string& text) {
    return text + '\0';
}

}  // namespace

// Follows one player through the program: sign-in on the lobby port, the lists, then a second
// connection to the game port with the same token to sit and chat. The hall is then stopped for
// its exit code and log, and started again over the same data.
TEST(HallProgram, SignsInListsGamesAndSeatsAPlayer) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    // The file ends with a newline while the clients sign with the bare key, so the sign-ins below
    // work only if the program leaves the newline out of the key.
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile);
    ASSERT_TRUE(hall.started()) << hall.errors();
    const std::string password = hall.demoPassword();
    ASSERT_EQ(password.size(), 12u) << hall.errors();

    HallPlayer player;
    ASSERT_TRUE(player.connect(hall.lobbyPort()));
    struct Refusal {
        const char* what;
        std::string password;
        std::string key;
        uint32_t code;
        const char* text;
    };
    // Each case has one thing wrong: the first is signed properly, the second has the right
    // password. Both go over the connection that signs in afterwards, so a refusal must leave it
    // usable.
    const Refusal refusals[] = {
        {"a wrong password", "not-the-password", kKey, Hall::kWrongPassword, "Wrong user name or password."},
        {"a wrong signature", password, "another-key", Hall::kBadSignature,
         "The request signature does not match this server's signing key."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(player.send(*HallPlayer::signIn(Accounts::kDemoName, r.password, r.key)));
        auto reply = player.await(1);
        ASSERT_TRUE(reply);
        EXPECT_EQ(code(*reply), r.code);
        EXPECT_EQ(text(*reply, 2), r.text);
        // A refusal must not carry a session token, not even an empty one.
        std::string none;
        EXPECT_FALSE(reply->getString(0, none));
    }

    ASSERT_TRUE(player.send(*HallPlayer::signIn(Accounts::kDemoName, password, kKey)));
    auto signedIn = player.await(1);
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(code(*signedIn), 0u);
    const std::string token = text(*signedIn, 0);
    ASSERT_FALSE(token.empty());

    ASSERT_TRUE(player.send(*HallPlayer::request(10, token)));
    auto games = player.await(11);
    ASSERT_TRUE(games);
    EXPECT_NE(text(*games, 26).find('\x10'), std::string::npos);  // Tien len is offered

    auto betRooms = HallPlayer::request(184, token);
    betRooms->addUInt8(27, 16);
    betRooms->addUInt8(28, 2);
    ASSERT_TRUE(player.send(*betRooms));
    auto rooms = player.await(185);
    ASSERT_TRUE(rooms);
    // The game port is a free one chosen at each start, so the client can learn it only from this
    // reply.
    ASSERT_EQ(text(*rooms, 14), std::to_string(hall.gamePort()));

    // The client moves to the game server the rooms named, keeping its session.
    HallPlayer atTable;
    ASSERT_TRUE(atTable.connect(hall.gamePort()));
    auto room = std::make_unique<MpMessage>(186);
    room->addUInt32(12, 16202000);
    room->addString(0, token);
    ASSERT_TRUE(atTable.send(*room));
    // The client names a room and the hall picks the table; its number in tag 32 is what the sit
    // request must send back.
    auto picked = atTable.await(187);
    ASSERT_TRUE(picked);
    uint32_t table = 0;
    ASSERT_TRUE(picked->getUInt32(32, table));
    auto sit = HallPlayer::request(30, token);
    sit->addUInt32(32, table);
    ASSERT_TRUE(atTable.send(*sit));
    auto joined = atTable.await(52);
    ASSERT_TRUE(joined);
    EXPECT_EQ(code(*joined), 0u);
    uint32_t bet = 0;
    EXPECT_TRUE(joined->getUInt32(18, bet));
    // 16202000 is a room with a bet of 500, so this also shows that the table picked belongs to
    // the room asked for.
    EXPECT_EQ(bet, 500u);

    auto chat = HallPlayer::request(80, token);
    chat->addString(64, "good luck");
    ASSERT_TRUE(atTable.send(*chat));
    auto line = atTable.await(80);
    ASSERT_TRUE(line);
    EXPECT_EQ(text(*line, 4), Accounts::kDemoName);
    EXPECT_EQ(text(*line, 64), "good luck");

    std::string log;
    EXPECT_EQ(hall.stop(&log), 0) << hall.errors();
    // Finding the sit-down line first proves that the log covers this session; without it, the
    // search for secrets below would pass on an empty log.
    EXPECT_NE(log.find("(sit down)"), std::string::npos);
    for (const std::string& secret : {token, password, std::string(kKey)})
        EXPECT_EQ(log.find(secret), std::string::npos);

    // A second start over the same folder keeps the account and makes none.
    HallProcess again(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile);
    ASSERT_TRUE(again.started()) << again.errors();
    EXPECT_EQ(again.errors().find("made the demo account"), std::string::npos) << again.errors();
    HallPlayer back;
    ASSERT_TRUE(back.connect(again.lobbyPort()));
    // The password read from the first run still has to open the account, which shows that the
    // stored account was loaded and not made anew.
    ASSERT_TRUE(back.send(*HallPlayer::signIn(Accounts::kDemoName, password, kKey)));
    auto reply = back.await(1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(code(*reply), 0u);
}

TEST(HallProgram, RefusesToStartWithoutASigningKey) {
    testsupport::TempFolder folder;
    HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", folder.path() + "missing.key");
    EXPECT_FALSE(hall.started());
    EXPECT_NE(hall.errors().find("no signing key"), std::string::npos) << hall.errors();
    // A missing key ends the program with 2, while a damaged accounts file or an unusable password
    // file ends it with 1.
    EXPECT_EQ(hall.stop(), 2);
}

TEST(HallProgram, RefusesADamagedAccountsFileAndLeavesItAlone) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    const std::string accounts = folder.path() + "data/accounts.txt";
    ASSERT_TRUE(engine::Files::makeFolders(folder.path() + "data", 0700));
    // The third line stops in the middle of the name and has no newline, as after a write that
    // broke off. The error must name that line.
    const std::string damaged = "# tablora settings\nname:ann_player=ann_player\npassword:ann_pl";
    ASSERT_TRUE(engine::Files::writeAll(accounts, damaged, 0600));

    HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile);
    EXPECT_FALSE(hall.started());
    EXPECT_EQ(hall.stop(), 1);
    EXPECT_NE(hall.errors().find(accounts + " line 3: the line is cut off"), std::string::npos)
        << hall.errors();
    // The file must be the same byte for byte, so that what is left of the accounts can still be
    // rescued. If it is missing, the comparison fails with "(gone)".
    EXPECT_EQ(engine::Files::readFile(accounts).value_or("(gone)"), damaged);
}

// The demo password's file: made once, 0600, with a password that only that file holds (the
// program's output never shows it); a file the user wrote gives its own password; a file that
// holds no single word stops the program.
TEST(HallProgram, TheDemoAccountTakesItsPasswordFromItsFileMadeOnceForThisUserAlone) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    const std::string passwordFile = folder.path() + "demo.password";
    const std::vector<std::string> options = {"--demo-password-file", passwordFile};
    std::string made;
    {
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "made", keyFile, options);
        ASSERT_TRUE(hall.started()) << hall.errors();
        made = hall.demoPassword();
        ASSERT_EQ(made.size(), 12u);
        // The message gives the path of the password file and not the password itself.
        EXPECT_NE(
            hall.errors().find("made the demo account \"demo_player\" with the password in " + passwordFile),
            std::string::npos)
            << hall.errors();
        // The word struct is needed here, because stat is also the name of the function called
        // below.
        struct stat info {};
        ASSERT_EQ(::stat(passwordFile.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        HallPlayer player;
        ASSERT_TRUE(player.connect(hall.lobbyPort()));
        ASSERT_TRUE(player.send(*HallPlayer::signIn(Accounts::kDemoName, made, kKey)));
        auto reply = player.await(1);
        ASSERT_TRUE(reply);
        EXPECT_EQ(code(*reply), 0u);
        std::string log;
        EXPECT_EQ(hall.stop(&log), 0);
        // Checked after the stop, so that the log and the error output of the whole run are
        // searched.
        EXPECT_EQ((log + hall.errors()).find(made), std::string::npos);
    }
    // Made once: a later start over a new folder takes the same password from the file.
    {
        // The data folder is new, so there is no stored account to fall back on: the same password
        // can come only from the file.
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "again", keyFile, options);
        ASSERT_TRUE(hall.started()) << hall.errors();
        EXPECT_EQ(hall.demoPassword(), made);
        EXPECT_EQ(hall.errors().find(made), std::string::npos);
    }

    struct Case {
        const char* what;
        const char* content;
        mode_t mode;
        bool starts;
        const char* message;
    };
    // A null message means that the case checks no output. A file open to others brings a warning
    // but does not stop the program; a file without exactly one word does.
    const Case cases[] = {
        {"the user's own password", "my-own-demo-pass\n", 0600, true, nullptr},
        {"a file others can read", "shared-demo-pass\n", 0644, true,
         "warning: other users can read or change the demo password file "},
        {"an empty file", "\n", 0600, false, "must hold one word of printable characters"},
        {"two words", "two words\n", 0600, false, "must hold one word of printable characters"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own password file and data folder, so no account from an earlier case
        // can decide how this one starts.
        const std::string file = folder.path() + "case" + std::to_string(++n) + ".password";
        ASSERT_TRUE(engine::Files::writeAll(file, c.content, c.mode));
        HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "case" + std::to_string(n), keyFile,
                         {"--demo-password-file", file});
        EXPECT_EQ(hall.started(), c.starts) << hall.errors();
        if (c.message) {
            EXPECT_NE(hall.errors().find(c.message), std::string::npos) << hall.errors();
        }
        // With no hall running there is nobody to sign in to, so the case ends with the exit code.
        if (!c.starts) {
            EXPECT_EQ(hall.stop(), 1);
            continue;
        }
        // The password is the line without its newline: 17 bytes in the first case give a password
        // of 16.
        const std::string password = std::string(c.content).substr(0, std::strlen(c.content) - 1);
        HallPlayer player;
        ASSERT_TRUE(player.connect(hall.lobbyPort()));
        ASSERT_TRUE(player.send(*HallPlayer::signIn(Accounts::kDemoName, password, kKey)));
        auto reply = player.await(1);
        ASSERT_TRUE(reply);
        EXPECT_EQ(code(*reply), 0u);
    }
}

TEST(HallProgram, KeepsItsLogPrivateAndWarnsOfAnOpenKeyFile) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    const std::string logFile = folder.path() + "hall.log";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0644));
    // The log exists already, readable by others and with a line in it. The program must narrow
    // its mode to 0600 and add to it without losing the old line.
    ASSERT_TRUE(engine::Files::writeAll(logFile, "an older run\n", 0644));
    HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile, {"--log", logFile});
    ASSERT_TRUE(hall.started()) << hall.errors();
    EXPECT_NE(hall.errors().find("warning: other users can read or change the signing key file " + keyFile),
              std::string::npos)
        << hall.errors();
    struct stat info {};
    ASSERT_EQ(::stat(logFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(hall.stop(), 0);
    // A backward search that starts at position 0 can match only there, so this checks how the log
    // begins: the old line first, this run's first line right after it.
    EXPECT_EQ(
        engine::Files::readFile(logFile).value_or("").rfind("an older run\ntablora-testserver listening", 0),
        0u);
}

TEST(HallInServer, OnePlayersActionsReachTheOther) {
    testsupport::TempFolder folder;
    testserver::TestServer server;
    ASSERT_TRUE(server.ok());
    testserver::HallSettings settings;
    settings.dataFolder = folder.path() + "data";
    settings.signingKey = kKey;
    // The server comes first, because the hall has to be told which port its listener got before
    // it can send clients there.
    settings.gamePort = server.port(testserver::Listener::Game);
    Hall hall(settings);
    ASSERT_TRUE(hall.ok()) << hall.error();
    const std::string demo = hall.takeDemoPassword();
    hall.serveOn(server);

    // Held by pointer so that the test can end this connection in the middle, while the second
    // player stays.
    auto first = std::make_unique<HallPlayer>();
    HallPlayer second;
    ASSERT_TRUE(first->connect(server.port()));
    ASSERT_TRUE(second.connect(server.port()));
    auto registration = std::make_unique<MpMessage>(4);
    registration->addString(4, "second_player");
    // The registration carries the MD5 of the password, and the signature is made over the user
    // name.
    registration->addString(5, testserver::md5Hex("pass_2"));
    registration->addString(10, Hall::signature("second_player", kKey));
    ASSERT_TRUE(second.send(*registration));
    auto registered = second.await(5);
    ASSERT_TRUE(registered);
    ASSERT_EQ(code(*registered), 0u);

    std::string tokens[2];
    HallPlayer* players[2] = {first.get(), &second};
    const std::string names[2] = {Accounts::kDemoName, "second_player"};
    const std::string passwords[2] = {demo, "pass_2"};
    // The order matters: the first player is seated before the second arrives, so he is the host
    // and the one who gets the push about the newcomer.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(players[i]->send(*HallPlayer::signIn(names[i], passwords[i], kKey)));
        auto reply = players[i]->await(1);
        ASSERT_TRUE(reply);
        tokens[i] = text(*reply, 0);
        auto sit = HallPlayer::request(30, tokens[i]);
        sit->addUInt32(32, 1202001);  // Ba Cay, six seats
        ASSERT_TRUE(players[i]->send(*sit));
        ASSERT_TRUE(players[i]->await(46));
    }
    auto seated = first->await(256);
    ASSERT_TRUE(seated);
    EXPECT_EQ(text(*seated, 4), "second_player");

    auto chat = HallPlayer::request(80, tokens[1]);
    chat->addString(64, "hi");
    ASSERT_TRUE(second.send(*chat));
    auto heard = first->await(80);
    ASSERT_TRUE(heard);
    EXPECT_EQ(text(*heard, 64), "hi");

    // The first player's connection ends: the second hears the seat freed and becomes the host.
    first.reset();
    // The leave comes before the new host, and each names a different player: 257 the one who
    // left, 258 the one who takes over.
    auto left = second.await(257);
    ASSERT_TRUE(left);
    EXPECT_EQ(text(*left, 4), Accounts::kDemoName);
    auto host = second.await(258);
    ASSERT_TRUE(host);
    EXPECT_EQ(text(*host, 4), "second_player");
    EXPECT_TRUE(server.problems().empty());
}

TEST(HallInServer, TheShopRewardsAndCardsAnswerAsTheScreensReadThem) {
    AccountHall hall;
    Player lan(hall, "lan_pham");
    // The switches, the stored avatar and the card turns left in the sign-in reply.
    for (int64_t tag : {108, 111, 112})
        EXPECT_EQ(WirePeer::value(lan.signedIn, tag), "\x01") << tag;
    EXPECT_EQ(WirePeer::value(lan.signedIn, 19), "\x01");
    EXPECT_EQ(WirePeer::number(lan.signedIn, 86), 3u);

    // In the currency byte 0 is coins and 1 is gold. It is read with a length of 1, because "\x00"
    // taken as a plain C string would be empty.
    const struct {
        uint32_t id, price, days;
        const char* currency;
    } kDetails[] = {{9, 10000, 30, "\x00"}, {10, 100, 30, "\x01"}, {201, 50, 7, "\x01"}};
    for (const auto& d : kDetails) {
        SCOPED_TRACE(d.id);
        const Packet detail = lan.ask(lan.request(24).u32(34, d.id), 25);
        EXPECT_EQ(WirePeer::number(detail, 36), d.price);
        EXPECT_EQ(WirePeer::number(detail, 35), d.days);
        EXPECT_EQ(WirePeer::value(detail, 54), std::string(d.currency, 1));
    }
    // Avatar 10 for gold, then 9 for coins, which is in use from then on.
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(26).u32(34, 10), 27), 1), 0u);
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(26).u32(34, 9), 27), 1), 0u);
    // An avatar already owned cannot be bought again; the balances checked below show that the
    // refused try cost nothing.
    EXPECT_NE(WirePeer::number(lan.ask(lan.request(26).u32(34, 9), 27), 1), 0u);
    // Ten records of 13 bytes: the id, two numbers that are 0 and a byte that is 1 for the avatar
    // in use. That is 9, the last one bought; 10 is owned but has given way to it.
    std::string owned;
    for (uint32_t id = 1; id <= 10; ++id)
        owned += be32(id) + be32(0) + be32(0) + (id == 9 ? "\x01" : std::string(1, '\0'));
    EXPECT_EQ(WirePeer::value(lan.ask(lan.request(102).u8(54, 0), 103), 85), owned);
    const Packet profile = lan.ask(lan.request(28).text(4, "lan_pham").u8(27, 0), 29);
    EXPECT_EQ(WirePeer::value(profile, 19), "\x09");
    // Tag 18 is the coins and tag 80 the gold, each lowered by one avatar's price.
    EXPECT_EQ(WirePeer::number(profile, 18), Accounts::kStartFree - 10000);
    EXPECT_EQ(WirePeer::number(profile, 80), Accounts::kStartGold - 100);
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(104).u32(34, 11), 105), 1), 11u);
    // With a name in tag 4 the request shows another player's things. Kind 4 holds items such as
    // 201, here for 7 days and not in use.
    EXPECT_EQ(WirePeer::value(lan.ask(lan.request(102).u8(54, 4).text(4, "resident01"), 103), 85),
              be32(201) + be32(7) + be32(0) + std::string(1, '\0'));

    // VIP card offers in thousands, under the hall's pages; two claims an hour apart in the history.
    const std::string offers = WirePeer::value(lan.ask(lan.request(126).u8(54, 0), 127), 85);
    // Only the first offer is compared: three zero-ended texts, then the value in thousands, 20
    // for 20.000, and the price of 200.
    EXPECT_EQ(
        offers.rfind(zeroEnded("CARD20") + zeroEnded("Viettel 20.000") +
                         zeroEnded("https://pages.tablora.invalid/rewards/CARD20.png") + be32(20) + be32(200),
                     0),
        0u);
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(128).u8(54, 0).text(34, "CARD20"), 129), 1), 0u);
    hall.calendar += 3600;
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(128).u8(54, 0).text(34, "CARD50"), 129), 1), 0u);
    // The records run from the oldest claim to the newest, each with its price, two texts, a 0 and
    // the time. The hour moved between the claims tells the two times apart.
    EXPECT_EQ(WirePeer::value(lan.ask(lan.request(251), 252), 85),
              be32(200) + zeroEnded("CARD20") + zeroEnded("Viettel 20.000") + be32(0) + be32(kNoon) +
                  be32(500) + zeroEnded("CARD50") + zeroEnded("MOBIPHONE 50.000") + be32(0) +
                  be32(kNoon + 3600));
    const std::string agents = WirePeer::value(lan.ask(lan.request(535), 536), 79);
    // Two semicolons and nine commas fit three agents of four fields each.
    EXPECT_EQ(std::count(agents.begin(), agents.end(), ';'), 2);
    EXPECT_EQ(std::count(agents.begin(), agents.end(), ','), 9);

    // Three card turns: coins, gold, then item 201 in the inventory; a fourth is refused.
    const struct {
        const char* kind;
        uint32_t amount;
    } kCards[] = {{"\x01", 2000}, {"\x02", 5}, {"\x03", 1}};
    for (const auto& card : kCards) {
        const Packet drawn = lan.ask(lan.request(156), 157);
        EXPECT_EQ(WirePeer::number(drawn, 1), 0u);
        EXPECT_EQ(WirePeer::value(drawn, 54), card.kind);
        EXPECT_EQ(WirePeer::number(drawn, 18), card.amount);
    }
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(154), 155), 86), 0u);
    const Packet refused = lan.ask(lan.request(156), 157);
    EXPECT_NE(WirePeer::number(refused, 1), 0u);
    EXPECT_FALSE(WirePeer::value(refused, 2).empty());
    // Only the id and the 7 days are searched for; the rest of the record is left open.
    EXPECT_NE(WirePeer::value(lan.ask(lan.request(102).u8(54, 4), 103), 85).find(be32(201) + be32(7)),
              std::string::npos);
    // A day later on the hall's calendar the three turns are back, with no new sign-in.
    hall.calendar += 24 * 3600;
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(154), 155), 86), 3u);
}

TEST(HallInServer, ThePinConfirmsATransferAndATestReceiptCreditsOnItsOwnConnection) {
    AccountHall hall;
    Player lan(hall, "lan_pham");
    Player minh(hall, "minh_tran");
    const Packet before = lan.ask(lan.request(237), 238);
    // In this reply tag 80 holds the coins, while in the profile and in the balance push 275 it
    // holds the gold.
    EXPECT_EQ(WirePeer::number(before, 80), Accounts::kStartFree);
    EXPECT_EQ(WirePeer::value(before, 5), std::string(1, '\0'));
    const std::string pin = "Lan_2026";
    // The PIN is sent as its MD5 here, whereas the request that sets it, 245, sends it as plain
    // text.
    const auto transfer = [&](const std::string& secret) {
        return lan.ask(lan.request(249)
                           .text(15, "minh_tran")
                           .u32(18, 10000)
                           .text(64, "")
                           .text(5, testserver::md5Hex(secret)),
                       250);
    };
    // No PIN is set yet, so even the one chosen later is refused, and no gold may move.
    EXPECT_EQ(WirePeer::number(transfer(pin), 1), testserver::topup::kWrongPassword);
    // A PIN with a space is refused and must not be stored, or the next line could not set the
    // right one.
    EXPECT_NE(WirePeer::number(lan.ask(lan.request(245).text(5, "Lan 2026"), 246), 1), 0u);
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(245).text(5, pin), 246), 1), 0u);
    EXPECT_EQ(WirePeer::value(lan.ask(lan.request(237), 238), 5), "\x01");
    // Once set, the PIN cannot be replaced by this request; the transfer below still goes through
    // with the first.
    EXPECT_NE(WirePeer::number(lan.ask(lan.request(245).text(5, "Other_2026"), 246), 1), 0u);
    EXPECT_EQ(WirePeer::number(transfer(pin), 1), 0u);
    EXPECT_EQ(WirePeer::number(lan.peer.nextOfType(275), 80), Accounts::kStartGold - 10000);
    EXPECT_EQ(WirePeer::number(minh.peer.nextOfType(275), 80), Accounts::kStartGold + 9900);

    // A store's receipt on a connection of its own, with no sign-in: the owner hears of it.
    WirePeer store(hall.served.server.port());
    // The receipt has no token: tag 4 names the player to credit, tag 113 is the receipt's id and
    // tag 115 the product, here worth 20000 gold.
    const auto receipt = [](const std::string& id) {
        return Packet(144)
            .text(9, "a")
            .text(113, id)
            .text(4, "lan_pham")
            .text(115, "CARD_1")
            .text(106, "org.tablora")
            .text(6, "device");
    };
    ASSERT_TRUE(store.send(receipt("TEST-77")));
    EXPECT_EQ(WirePeer::number(lan.peer.nextOfType(275), 80), Accounts::kStartGold - 10000 + 20000);
    // The same receipt again credits nothing. The store's sender hears nothing of either: the
    // refusal of a request without a sign-in, asked on that connection after it, comes first.
    ASSERT_TRUE(store.send(receipt("TEST-77")));
    ASSERT_TRUE(store.send(Packet(10)));
    // This takes the very next packet whatever its type, where nextOfType would not show that
    // something else had come first.
    EXPECT_EQ(store.next().type(), 11);
    // The answer just read shows that the hall is past the second receipt, so the balance asked
    // for now would include a double credit if there were one.
    EXPECT_EQ(WirePeer::number(lan.ask(lan.request(28).text(4, "lan_pham").u8(27, 0), 29), 80),
              Accounts::kStartGold - 10000 + 20000);
}
