// The game hall's traffic around the tables over loopback, with raw requests and exact tags: a
// second sign-in and an idle session pushing the older connection off, the locked table of a
// room, the floating mini game's tables, invitations to a table and of social-network friends,
// kicks, reports and the notice after each sign-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mplib/support/Bytes.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallCatalogue.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::Packet;

namespace {

const char kKey[] = "invites-test-key";
const char kPassword[] = "secret1";
// A betting table of the hall's own (game 9, level 2, room 1): its join reply, its bet.
constexpr uint32_t kTable = 9201001;
constexpr uint32_t kLocked = 9201000 + Hall::kLockedTable;
constexpr int64_t kJoinReply = 50;
// The calendar: an hour into day 20,000.
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kToday = 20000 * kDay;

using testing_bytes::be32;

constexpr auto tags = &WirePeer::tags;
constexpr auto number = &WirePeer::number;
constexpr auto value = &WirePeer::value;

// A hall on loopback with its clock in the test's hands and its log kept.
struct Fixture {
    std::atomic<int64_t> seconds{1000};
    std::mutex logMutex;
    std::vector<std::string> log;
    ServedHall served{
        kKey, [this](testserver::HallSettings& settings) {
            settings.clock = [this] {
                return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.load()));
            };
            settings.wallClock = [] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(kToday + 3600));
            };
            settings.idleLimit = std::chrono::seconds(60);
            settings.logLevel = testserver::LogLevel::Requests;
            settings.lockedTablePassword = "door42";
            settings.signInNotice = "Welcome, %s";
            settings.signInNoticeColour = 255000000;
            settings.log = [this](const std::string& line) {
                std::lock_guard<std::mutex> lock(logMutex);
                log.push_back(line);
            };
        }};

    void pass(int64_t by) {
        seconds += by;
        served.server.post(served.hall->tick());
    }
    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex);
        return std::any_of(log.begin(), log.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

// One signed-in player on a connection of its own.
struct Player {
    WirePeer peer;
    std::string name;
    std::string token;

    Player(Fixture& f, const std::string& userName, bool registering = true)
        : peer(f.served.server.port()), name(userName) {
        token =
            registering ? peer.registerAndSignIn(name, kPassword, kKey) : peer.signIn(name, kPassword, kKey);
        // The sign-in notice follows the reply.
        notice = peer.next();
    }
    Packet request(uint32_t type) const { return Packet(type).text(0, token); }
    Packet ask(const Packet& request, int64_t reply) {
        peer.send(request);
        return peer.nextOfType(reply);
    }
    Packet sitAt(uint32_t table, const std::string& password = std::string()) {
        Packet join = request(30).u32(32, table);
        if (!password.empty())
            join.text(5, password);
        return ask(join, kJoinReply);
    }

    Packet notice{-1};
};

}  // namespace

TEST(HallInvites, ANewSignInOrAnIdleSessionPushesTheOlderConnectionOff) {
    Fixture f;
    Player first(f, "twice_player");
    ASSERT_FALSE(first.token.empty());
    // Each sign-in is followed by the notice, in its colour.
    EXPECT_EQ(first.notice.type(), Hall::kNotice);
    EXPECT_EQ(tags(first.notice), (std::vector<int64_t>{64, 100, 54}));
    EXPECT_EQ(value(first.notice, 64), "Welcome, %s");
    EXPECT_EQ(number(first.notice, 100), 255000000u);

    Player second(f, "twice_player", false);
    ASSERT_FALSE(second.token.empty());
    EXPECT_EQ(second.notice.type(), Hall::kNotice);
    const Packet pushed = first.peer.next();
    EXPECT_EQ(pushed.type(), Hall::kLeftPush);
    EXPECT_EQ(tags(pushed), (std::vector<int64_t>{4, 45}));
    EXPECT_EQ(value(pushed, 4), "twice_player");
    EXPECT_EQ(value(pushed, 45), std::string(1, Hall::kSignedInElsewhere));
    EXPECT_EQ(number(first.ask(first.request(142), 143), 1), Hall::kNotSignedIn);

    // Keep-alives do not keep a session; any other request does.
    f.pass(50);
    EXPECT_EQ(number(second.ask(second.request(142), 143), 1), 0u);
    f.pass(50);
    second.peer.send(second.request(32));
    EXPECT_EQ(second.peer.next().type(), 33);
    f.pass(11);
    const Packet idle = second.peer.next();
    EXPECT_EQ(idle.type(), Hall::kLeftPush);
    EXPECT_EQ(value(idle, 4), "twice_player");
    EXPECT_EQ(value(idle, 45), std::string(1, Hall::kIdleTooLong));
    EXPECT_EQ(number(second.ask(second.request(142), 143), 1), Hall::kNotSignedIn);
}

TEST(HallInvites, TheLockedTableAsksForItsPasswordAndTheMiniGameTablesAnswerAsTaiXiu) {
    Fixture f;
    Player player(f, "locked_player");
    struct Case {
        const char* what;
        std::string password;
        uint32_t code;
    };
    const Case cases[] = {
        {"no password", "", Hall::kWrongTablePassword},
        {"a wrong one", "door43", Hall::kWrongTablePassword},
        {"a longer one", "door42x", Hall::kWrongTablePassword},
        {"the password", "door42", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(number(player.sitAt(kLocked, c.password), 1), c.code);
    }
    EXPECT_FALSE(f.logged("door42"));
    // Sitting there again needs no password.
    EXPECT_EQ(number(player.sitAt(kLocked), 1), 0u);
    // Quick play never picks the locked table, the fullest of the room.
    Player other(f, "quick_player");
    other.ask(other.request(184).u8(27, 9).u8(28, 2), 185);
    other.ask(other.request(186).u32(12, 9201000), 187);
    for (int i = 0; i < 3; ++i) {
        const Packet quick = other.ask(other.request(98), 99);
        EXPECT_NE(number(quick, 32), kLocked);
    }

    // The chooser's tables are joined from the home screen, by a player at no table (the locked
    // table's player is seated at a table of cards).
    Player chooser(f, "chooser_player");
    for (uint32_t table : Hall::kMiniGameTables) {
        SCOPED_TRACE(table);
        const Packet joined = chooser.ask(chooser.request(30).u8(54, 1).u32(32, table), 178);
        // A Tai Xiu table between its periods: state, time, totals, players and the history.
        const std::vector<int64_t> carried = tags(joined);
        for (int64_t tag : {37, 47, 53, 71, 92, 117})
            EXPECT_NE(std::count(carried.begin(), carried.end(), tag), 0) << tag;
        EXPECT_EQ(number(joined, 1), 0u);
        EXPECT_EQ(number(joined, 92), 1u);
    }
    // Without tag 54 = 1 they are no tables of the hall.
    const Packet plain = player.ask(player.request(30).u32(32, Hall::kMiniGameTables[0]),
                                    testserver::HallCatalogue::games().front().joinReply);
    EXPECT_EQ(number(plain, 1), Hall::kNoTable);
}

TEST(HallInvites, APlayerAtATableInvitesOneWhoSitsAtNone) {
    Fixture f;
    Player host(f, "inviting_host");
    Player guest(f, "invited_guest");
    // Both are free: each sees the other, not himself.
    const Packet list = host.ask(host.request(95).u8(54, 0), 96);
    EXPECT_EQ(tags(list), (std::vector<int64_t>{1, 39}));
    const std::string guestRecord = std::string("invited_guest\0invited_guest\0\0", 29) + '\x01' +
                                    testserver::bigEndian(1, 2) + be32(Accounts::kStartFree);
    EXPECT_EQ(value(list, 39), guestRecord);

    // Away from a table there is nothing to invite to.
    const Packet refused = guest.ask(guest.request(97).text(4, "inviting_host"), Hall::kNotice);
    EXPECT_EQ(number(refused, 1), Hall::kNoTable);

    ASSERT_EQ(number(host.sitAt(kTable), 1), 0u);
    EXPECT_EQ(value(guest.ask(guest.request(95).u8(54, 0), 96), 39), "");
    host.peer.send(host.request(97).text(4, "invited_guest"));
    const Packet invitation = guest.peer.nextOfType(97);
    EXPECT_EQ(tags(invitation), (std::vector<int64_t>{4, 15, 53, 32, 13, 14}));
    EXPECT_EQ(value(invitation, 4), "inviting_host");
    EXPECT_EQ(value(invitation, 15), "inviting_host");
    EXPECT_EQ(number(invitation, 53), 100u);
    EXPECT_EQ(number(invitation, 32), kTable);
    EXPECT_EQ(value(invitation, 13), "127.0.0.1");

    for (const char* name : {"nobody_at_all", "inviting_host"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(number(host.ask(host.request(97).text(4, name), Hall::kNotice), 1), Hall::kUnknownUser);
    }
    // The invitee accepts.
    EXPECT_EQ(number(guest.sitAt(number(invitation, 32)), 1), 0u);
}

TEST(HallInvites, KicksReportsAndSocialInvitations) {
    Fixture f;
    Player host(f, "kicking_host");
    Player guest(f, "kicked_guest");
    ASSERT_EQ(number(host.sitAt(kTable), 1), 0u);
    ASSERT_EQ(number(guest.sitAt(kTable), 1), 0u);

    // Only the host may kick, and only a player of his table.
    for (const char* name : {"kicking_host", "nobody_at_all"}) {
        SCOPED_TRACE(name);
        const Packet ignored = guest.ask(guest.request(121).text(4, name), Hall::kKickRefused);
        EXPECT_EQ(tags(ignored), (std::vector<int64_t>{4}));
        EXPECT_EQ(value(ignored, 4), name);
    }
    host.peer.send(host.request(121).text(4, "kicked_guest"));
    const Packet gone = guest.peer.nextOfType(Hall::kLeftPush);
    EXPECT_EQ(value(gone, 4), "kicked_guest");
    EXPECT_EQ(host.peer.nextOfType(Hall::kLeftPush).type(), Hall::kLeftPush);
    // The guest sits at no table any more: he may sit down elsewhere.
    EXPECT_EQ(number(guest.sitAt(kTable + 1), 1), 0u);

    // A report is logged and not answered: the next message is the reply to what follows it.
    host.peer.send(host.request(151).text(4, "kicked_guest").u8(54, 2));
    EXPECT_EQ(host.ask(host.request(142), 143).type(), 143);
    EXPECT_TRUE(f.logged("report: \"kicking_host\" reports \"kicked_guest\" for reason 2"));

    struct Case {
        std::string ids;
        uint32_t reward;
        uint32_t counted;
    };
    const Case cases[] = {
        {std::string("f1\0f2\0", 6), 2000, 2},
        {std::string("f2\0f3\0f4\0f5\0f6\0f7", 17), 3000, 5},  // f2 again; the last one unended
        {std::string("f8", 2), 0, 5},
    };
    uint32_t balance = Accounts::kStartFree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        const Packet reply = host.ask(host.request(136).bytes(39, c.ids), 137);
        balance += c.reward;
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 18, 97, 98, 99}));
        EXPECT_EQ(number(reply, 18), balance);
        EXPECT_EQ(number(reply, 97), c.reward);
        EXPECT_EQ(number(reply, 98), c.counted);
        EXPECT_EQ(number(reply, 99), Hall::kRewardedInvitations);
    }
    EXPECT_EQ(number(host.ask(host.request(136), 137), 1), Hall::kContentInvalid);
}

// The host's password (47, tag 5) locks his table for newcomers until he opens it again or the
// table empties; only the host sets it, and never more than ten bytes.
TEST(HallInvites, TheHostsTablePasswordLocksTheTableForNewcomers) {
    Fixture f;
    Player host(f, "locking_host");
    Player guest(f, "locked_out_guest");
    // A request of the host's answered: what he sent before it has been handled.
    auto handled = [](Player& p) { p.ask(p.request(95).u8(54, 0), 96); };
    ASSERT_EQ(number(host.sitAt(kTable), 1), 0u);
    host.peer.send(host.request(47).text(5, "twelve_bytes"));
    EXPECT_EQ(number(host.peer.nextOfType(Hall::kNotice), 1), Hall::kContentInvalid);
    host.peer.send(host.request(47).text(5, "door7"));
    handled(host);
    EXPECT_EQ(number(guest.sitAt(kTable), 1), Hall::kWrongTablePassword);
    EXPECT_EQ(number(guest.sitAt(kTable, "door8"), 1), Hall::kWrongTablePassword);
    EXPECT_EQ(number(guest.sitAt(kTable, "door7"), 1), 0u);
    EXPECT_FALSE(f.logged("door7"));
    EXPECT_TRUE(f.logged("table 9201001 locked by its host"));
    // A guest is no host.
    guest.peer.send(guest.request(47).text(5, ""));
    EXPECT_EQ(number(guest.peer.nextOfType(Hall::kNotice), 1), Hall::kNoTable);

    // An empty password opens the table, and so does the table emptying.
    Player third(f, "third_guest");
    host.peer.send(host.request(47).text(5, ""));
    handled(host);
    EXPECT_EQ(number(third.sitAt(kTable), 1), 0u);
    host.peer.send(host.request(47).text(5, "door9"));
    handled(host);
    for (Player* p : {&host, &guest, &third}) {
        p->peer.send(p->request(42));
        handled(*p);
    }
    Player late(f, "late_guest");
    EXPECT_EQ(number(late.sitAt(kTable), 1), 0u);
}

// The table's invite button (97 with the token only) asks for the players one may invite.
TEST(HallInvites, TheTablesInviteButtonGetsThePlayersToInvite) {
    Fixture f;
    Player host(f, "button_host");
    Player free(f, "button_guest");
    ASSERT_EQ(number(host.sitAt(kTable), 1), 0u);
    const Packet list = host.ask(host.request(97), 96);
    EXPECT_EQ(number(list, 1), 0u);
    EXPECT_EQ(value(list, 39).rfind(std::string("button_guest\0button_guest\0", 26), 0), 0u);
}
