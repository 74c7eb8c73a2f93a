// The game hall's lobby services over loopback: raw requests written with the hall's own writer,
// answers checked by their tags, their exact record bytes and the client's own list readers:
// profiles, rankings, the season of events with its check point and exchange, friends, the
// database that keeps them across restarts, and older files that do not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "mplib/MpMessage.h"
#include "mplib/MpViews.h"
#include "support/HallProcess.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/HallLobby.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/Residents.h"

using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallLobby;
using testserver::HallStore;
using testserver::Packet;
using testserver::Resident;
using testserver::Residents;

namespace {

const char kKey[] = "lobby-test-key";
// 1 January 2025, 10:00 in the hall's time zone (UTC+7).
constexpr int64_t kStart = 1735700400;
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kSeason = 30 * kDay;

std::string be(uint64_t value, int width) {
    return testserver::bigEndian(value, width);
}

std::string str(const std::string& text) {
    return text + '\0';
}

constexpr auto tags = &WirePeer::tags;

uint32_t number(const Packet& packet, int64_t tag) {
    return WirePeer::number(packet, tag);
}

std::string value(const Packet& packet, int64_t tag) {
    return WirePeer::value(packet, tag);
}

// The answer as the client receives it, for the client's own readers.
std::unique_ptr<mp::protocol::MpMessage> asReceived(const Packet& packet) {
    auto message = std::make_unique<mp::protocol::MpMessage>(static_cast<unsigned>(packet.type()));
    for (const auto& param : packet.params())
        message->addString(static_cast<unsigned>(param.tag), param.value);
    return message;
}

// The ranking rows of answer 17, 19 or 21, through the client's view of its type.
std::vector<StructTopInfo> topRows(const Packet& packet) {
    std::vector<StructTopInfo> rows;
    auto message = asReceived(packet);
    if (packet.type() == 17)
        mp::views::readAs<MpLoadTopBalanceResponseMessage>(*message).getLstTop(rows);
    else if (packet.type() == 19)
        mp::views::readAs<MpLoadTopLevelResponseMessage>(*message).getLstTop(rows);
    else
        mp::views::readAs<MpLoadTopGameResponseMessage>(*message).getLstTop(rows);
    return rows;
}

// The players of answer 109 or 116.
std::vector<StructFriend> friendRows(const Packet& packet) {
    std::vector<StructFriend> rows;
    auto message = asReceived(packet);
    if (packet.type() == 116)
        mp::views::readAs<MpFindFriendResponseMessage>(*message).getLstFriend(rows);
    else
        mp::views::readAs<MpLoadFriendResponseMessage>(*message).getLstFriend(rows);
    return rows;
}

const Resident& resident(const std::string& name) {
    static const std::vector<Resident> roster = Residents::roster();
    for (const Resident& r : roster) {
        if (r.name == name)
            return r;
    }
    ADD_FAILURE() << "no resident " << name;
    return roster.front();
}

// A hall on loopback with its calendar in the test's hands and its log kept.
struct Lobby {
    std::atomic<int64_t> now{kStart};
    std::mutex logMutex;
    std::vector<std::string> log;
    testing_hall::ServedHall served{
        kKey, [this](testserver::HallSettings& settings) {
            settings.wallClock = [this] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(now.load()));
            };
            settings.logLevel = testserver::LogLevel::Requests;
            settings.log = [this](const std::string& line) {
                std::lock_guard<std::mutex> lock(logMutex);
                log.push_back(line);
            };
        }};

    std::string path(const std::string& file) const { return served.folder.path() + "data/" + file; }
    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex);
        return std::any_of(log.begin(), log.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

// One signed-in player on a connection of its own.
struct Client {
    WirePeer peer;
    std::string token;

    Client(Lobby& lobby, const std::string& name, const std::string& password, bool registering)
        : peer(lobby.served.server.port()) {
        token =
            registering ? peer.registerAndSignIn(name, password, kKey) : peer.signIn(name, password, kKey);
    }
    Packet request(uint32_t type) const { return Packet(type).text(0, token); }
    Packet ask(const Packet& request) {
        peer.send(request);
        return peer.nextOfType(HallLobby::replyOf(static_cast<uint32_t>(request.type())));
    }
};

// A request that must be refused in its reply, with the code and the text.
struct Refusal {
    const char* what;
    Packet request;
    uint32_t code;
    std::string text;
};

void expectRefused(Client& from, const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const Packet reply = from.ask(refusal.request);
        EXPECT_EQ(reply.type(), HallLobby::replyOf(static_cast<uint32_t>(refusal.request.type())));
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 2}));
        EXPECT_EQ(number(reply, 1), refusal.code);
        EXPECT_EQ(value(reply, 2), refusal.text);
    }
}

Client demo(Lobby& lobby) {
    return Client(lobby, Accounts::kDemoName, lobby.served.demoPassword, false);
}

// The demo account's own numbers: a new account's.
constexpr uint32_t kDemoFree = Accounts::kStartFree;
constexpr uint32_t kDemoGold = Accounts::kStartGold;

}  // namespace

TEST(HallLobby, CategoriesAndRankingsTopFiftyInOrderWithTheTypeEchoed) {
    Lobby lobby;
    Client player = demo(lobby);
    ASSERT_FALSE(player.token.empty());

    const Packet categories = player.ask(player.request(22).u8(54, 0));
    EXPECT_EQ(tags(categories), (std::vector<int64_t>{1, 33, 54}));
    EXPECT_EQ(number(categories, 1), 0u);
    EXPECT_EQ(value(categories, 54), be(0, 1));
    EXPECT_EQ(value(categories, 33).substr(0, 10), "\x64Top Chip" + std::string(1, '\0'));
    std::vector<StructTop_Header> headers;
    auto received = asReceived(categories);
    ASSERT_TRUE(mp::views::readAs<MpLoadTopHeaderResponseMessage>(*received).getLstTop(headers));
    std::vector<int> codes, expectedCodes = {100, 101, 102, 103};
    for (const StructTop_Header& header : headers) {
        codes.push_back(header.code);
        EXPECT_FALSE(header.name.empty());
    }
    for (const auto& game : testserver::HallCatalogue::games())
        expectedCodes.push_back(game.id);
    EXPECT_EQ(codes, expectedCodes);

    // Every player with the number a ranking is by, to know who must be in its top 50.
    struct Ranking {
        const char* what;
        Packet request;
        uint32_t type;
        std::function<uint32_t(const Resident&)> ranked;   // the record's first number
        std::function<uint32_t(const Resident&)> balance;  // its second
        bool byBalance;
        uint32_t demoRanked, demoBalance;
    };
    const auto level = [](const Resident& r) { return r.numbers.level; };
    const auto coins = [](const Resident& r) { return r.freeBalance; };
    const Ranking rankings[] = {
        {"chips", player.request(16).u8(54, 0), 0, level, [](const Resident& r) { return r.goldBalance; },
         true, 1, kDemoGold},
        {"coins", player.request(16).u8(54, 1), 1, level, coins, true, 1, kDemoFree},
        {"level", player.request(18).u8(54, 0), 0, level, coins, false, 1, kDemoFree},
        {"play time", player.request(18).u8(54, 1), 1, [](const Resident& r) { return r.numbers.playTime; },
         coins, false, 0, kDemoFree},
        {"Tien len", player.request(20).u8(27, 16).u8(54, 0), 0,
         [](const Resident& r) { return r.numbers.score(16); }, coins, false, 0, kDemoFree},
    };
    for (const Ranking& ranking : rankings) {
        SCOPED_TRACE(ranking.what);
        const Packet reply = player.ask(ranking.request);
        EXPECT_EQ(reply.type(), ranking.request.type() + 1);
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 33, 54}));
        EXPECT_EQ(value(reply, 54), be(ranking.type, 1));
        const std::vector<StructTopInfo> rows = topRows(reply);
        ASSERT_EQ(rows.size(), HallLobby::kRankingRows);  // 60 residents and the demo account
        const auto sortValue = [&](const StructTopInfo& row) {
            return ranking.byBalance ? row.secondValue : row.firstValue;
        };
        std::vector<std::string> shown;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].userName);
            if (i > 0) {
                EXPECT_GE(sortValue(rows[i - 1]), sortValue(rows[i]));
            }
            shown.push_back(rows[i].userName);
            if (rows[i].userName == Accounts::kDemoName) {
                EXPECT_EQ(rows[i].firstValue, ranking.demoRanked);
                EXPECT_EQ(rows[i].secondValue, ranking.demoBalance);
                continue;
            }
            const Resident& r = resident(rows[i].userName);
            EXPECT_EQ(rows[i].displayName, r.fullName);
            EXPECT_EQ(rows[i].avatarId, r.numbers.avatar);
            EXPECT_EQ(rows[i].firstValue, ranking.ranked(r));
            EXPECT_EQ(rows[i].secondValue, ranking.balance(r));
        }
        // The cut: nobody left out ranks above the last row shown.
        const uint32_t last = sortValue(rows.back());
        for (const Resident& r : Residents::roster()) {
            if (std::find(shown.begin(), shown.end(), r.name) == shown.end()) {
                EXPECT_LE(ranking.byBalance ? ranking.balance(r) : ranking.ranked(r), last) << r.name;
            }
        }
        // The first row byte for byte.
        const Resident& top = resident(rows[0].userName);
        EXPECT_EQ(value(reply, 33).substr(0, top.name.size() + top.fullName.size() + 15),
                  str(top.name) + str(top.fullName) + str("") + be(top.numbers.avatar, 4) +
                      be(ranking.ranked(top), 4) + be(ranking.balance(top), 4));
    }

    const std::vector<Refusal> refusals = {
        {"a balance ranking of type 2", player.request(16).u8(54, 2), HallLobby::kBadField,
         "The request has no valid ranking type (0 chips, 1 coins)."},
        {"a level ranking without a type", player.request(18), HallLobby::kBadField,
         "The request has no valid ranking type."},
        {"a type of two bytes", player.request(16).u16(54, 0), HallLobby::kBadField,
         "The request has no valid ranking type."},
        {"a game the hall lacks", player.request(20).u8(27, 3).u8(54, 0), HallLobby::kNoGame,
         "This hall has no such game."},
        {"the event ranking of a game without an event", player.request(20).u8(27, 1).u8(54, 1),
         HallLobby::kNoGame, "No event of this season is played at that game."},
        {"a game ranking without a game", player.request(20).u8(54, 0), HallLobby::kBadField,
         "The request has no valid game id."},
        {"categories without a type", player.request(22), HallLobby::kBadField,
         "The request has no valid ranking type."},
    };
    expectRefused(player, refusals);
    EXPECT_TRUE(lobby.logged("<- 16 (top balances)"));
    EXPECT_TRUE(lobby.logged("-> 17 (top balances reply) 1=00000000 33=<"));  // the list as its length
}

TEST(HallLobby, TheSeasonCountsDownOnTheHallsClockAndEndsItsCheckPoints) {
    Lobby lobby;
    Client player = demo(lobby);
    const Packet events = player.ask(player.request(22).u8(54, 1));
    EXPECT_EQ(tags(events), (std::vector<int64_t>{1, 33, 54, 104, 47, 105}));
    EXPECT_EQ(value(events, 33),
              "\x10" + str("Đua top Tiến lên") + "\x0c" + str("Vua Sâm") + "\x0f" + str("Cao thủ Tá lả"));
    EXPECT_EQ(value(events, 54), be(1, 1));
    EXPECT_EQ(value(events, 104), "https://tablora.example/events");
    EXPECT_EQ(number(events, 47), static_cast<uint32_t>(kSeason));
    EXPECT_EQ(value(events, 105), be(1, 1));

    lobby.now += 1000;
    EXPECT_EQ(number(player.ask(player.request(22).u8(54, 1)), 47), static_cast<uint32_t>(kSeason - 1000));
    EXPECT_EQ(number(player.ask(player.request(167)), 47), static_cast<uint32_t>(kSeason - 1000));

    // An event's ranking is the ranking of its game, with the type echoed.
    const Packet eventTop = player.ask(player.request(20).u8(27, 12).u8(54, 1));
    EXPECT_EQ(value(eventTop, 54), be(1, 1));
    const std::vector<StructTopInfo> rows = topRows(eventTop);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].firstValue, resident(rows[0].userName).numbers.score(12));

    lobby.now = kStart + kSeason;
    const Packet over = player.ask(player.request(22).u8(54, 1));
    EXPECT_EQ(number(over, 47), 0u);
    EXPECT_EQ(value(over, 105), be(2, 1));
    const Packet late = player.ask(player.request(169));
    EXPECT_EQ(number(late, 1), HallLobby::kSeasonOver);
    EXPECT_EQ(value(late, 2), "The season is over: there are no more check points.");
}

TEST(HallLobby, OneCheckPointADayAndCoinsExchangedForChipsAtTheRate) {
    Lobby lobby;
    Client player = demo(lobby);
    const Packet first = player.ask(player.request(169));
    EXPECT_EQ(tags(first), (std::vector<int64_t>{1, 18, 97, 80, 102}));
    EXPECT_EQ(number(first, 1), 0u);
    EXPECT_EQ(number(first, 97), 20000u);
    EXPECT_EQ(number(first, 102), 5u);
    EXPECT_EQ(number(first, 18), kDemoFree + 20000);
    EXPECT_EQ(number(first, 80), kDemoGold + 5);

    lobby.now += 13 * 3600;  // 23:00 of the same day
    const Packet again = player.ask(player.request(169));
    EXPECT_EQ(tags(again), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(number(again, 1), HallLobby::kCheckedInToday);
    lobby.now += 3600;  // midnight
    EXPECT_EQ(number(player.ask(player.request(169)), 1), 0u);
    uint32_t free = kDemoFree + 40000, gold = kDemoGold + 10;

    const Packet market = player.ask(player.request(167));
    EXPECT_EQ(tags(market), (std::vector<int64_t>{1, 47, 80, 36}));
    EXPECT_EQ(number(market, 80), gold);
    EXPECT_EQ(number(market, 36), 30000u);

    const Packet bought = player.ask(player.request(171).u32(80, 10));
    EXPECT_EQ(tags(bought), (std::vector<int64_t>{1, 18, 97, 80, 102}));
    EXPECT_EQ(number(bought, 1), 0u);
    EXPECT_EQ(number(bought, 97), 300000u);
    EXPECT_EQ(number(bought, 102), 10u);
    free -= 300000;
    gold += 10;
    EXPECT_EQ(number(bought, 18), free);
    EXPECT_EQ(number(bought, 80), gold);

    const std::vector<Refusal> refusals = {
        {"more than the coins pay for", player.request(171).u32(80, 25), HallLobby::kTooFewCoins,
         "25 chips cost 750000 coins; you have 740000."},
        {"more than the day's cap", player.request(171).u32(80, 41), HallLobby::kOverDailyCap,
         "You may buy 40 more chips today (at most 50 a day)."},
        {"no chips", player.request(171).u32(80, 0), HallLobby::kBadField,
         "The request has no valid chip amount (at least 1)."},
        {"no amount", player.request(171), HallLobby::kBadField, "The request has no valid chip amount."},
    };
    expectRefused(player, refusals);
    // Nothing was charged by the refusals; the next day the cap starts anew.
    lobby.now += kDay;
    const Packet nextDay = player.ask(player.request(171).u32(80, 24));
    EXPECT_EQ(number(nextDay, 1), 0u);
    EXPECT_EQ(number(nextDay, 18), free - 24 * 30000);
    EXPECT_EQ(number(nextDay, 80), gold + 24);
}

TEST(HallLobby, ProfilesShowTheFieldsTheFriendFlagAndTheOwnContactsOnly) {
    Lobby lobby;
    Client player = demo(lobby);
    const Resident& r = resident("resident07");
    const Packet profile = player.ask(player.request(28).text(4, "Resident07").u8(54, 1).u8(27, 16));
    EXPECT_EQ(tags(profile),
              (std::vector<int64_t>{1, 19, 15, 4, 20, 16, 18, 80, 21, 84, 83, 82, 81, 88, 47, 78, 54}));
    const std::string expected[][2] = {
        {"19", be(r.numbers.avatar, 1)},
        {"15", r.fullName},
        {"4", "resident07"},
        {"20", be(r.numbers.gender, 1)},
        {"16", be(0, 4)},
        {"18", be(r.freeBalance, 4)},
        {"80", be(r.goldBalance, 4)},
        {"21", be(r.numbers.level, 2)},
        {"84", be(r.numbers.wins, 4)},
        {"83", be(r.numbers.losses, 4)},
        {"82", be(0, 1)},
        {"81", be(0, 1)},
        {"88", be(r.numbers.vipLevel, 4)},
        {"47", be(r.numbers.playTime, 4)},
        {"78", be(r.numbers.biggestWin, 4)},
        {"54", be(1, 1)},
    };
    for (const auto& [tag, bytes] : expected)
        EXPECT_EQ(value(profile, std::stoi(tag)), bytes) << "tag " << tag;

    ASSERT_EQ(number(player.ask(player.request(110).text(4, "resident07")), 1), 0u);
    EXPECT_EQ(value(player.ask(player.request(28).text(4, "resident07").u8(54, 0).u8(27, 0)), 81), be(1, 1));

    // The own profile carries the phone and e-mail; another account's does not.
    const Packet own = player.ask(player.request(28).text(4, Accounts::kDemoName).u8(54, 0).u8(27, 0));
    EXPECT_EQ(value(own, 25), "0900000000");
    EXPECT_EQ(value(own, 15), "Demo Player");
    Client other(lobby, "profile_other", "secret1", true);
    const Packet seen = other.ask(other.request(28).text(4, Accounts::kDemoName).u8(54, 1).u8(27, 0));
    EXPECT_EQ(number(seen, 1), 0u);
    EXPECT_EQ(value(seen, 4), Accounts::kDemoName);
    EXPECT_EQ(value(seen, 25), "");
    EXPECT_EQ(value(seen, 17), "");

    // A table asks without a type: the plain profile.
    const Packet untyped = player.ask(player.request(28).text(4, "resident07").u8(27, 12));
    EXPECT_EQ(number(untyped, 1), 0u);
    EXPECT_EQ(value(untyped, 54), be(0, 1));

    const std::vector<Refusal> refusals = {
        {"an unknown user", player.request(28).text(4, "nobody_at_all").u8(54, 1).u8(27, 0),
         HallLobby::kNoPlayer, "No player has that user name."},
        {"no user", player.request(28).u8(54, 1).u8(27, 0), HallLobby::kBadField,
         "The request has no valid user name."},
        {"a type of two bytes", player.request(28).text(4, "resident07").u16(54, 1).u8(27, 0),
         HallLobby::kBadField, "The request has no valid profile type."},
        {"a game the hall lacks", player.request(28).text(4, "resident07").u8(54, 1).u8(27, 3),
         HallLobby::kNoGame, "This hall has no such game."},
        {"a user name too long", player.request(28).text(4, std::string(31, 'a')).u8(54, 1).u8(27, 0),
         Hall::kContentInvalid, "The user name is too long: 31 bytes, at most 30."},
    };
    expectRefused(player, refusals);
}

TEST(HallLobby, TwoAccountsBefriendEachOtherAndEitherSideEndsIt) {
    Lobby lobby;
    Client ann(lobby, "ann_player", "secret1", true);
    Client bob(lobby, "Bob_Player", "secret2", true);
    ASSERT_FALSE(ann.token.empty());
    ASSERT_FALSE(bob.token.empty());

    const Packet asked = ann.ask(ann.request(110).text(4, "bob_player"));
    EXPECT_EQ(tags(asked), (std::vector<int64_t>{1}));
    EXPECT_EQ(number(asked, 1), 0u);
    // Bob sees Ann waiting for his answer; Ann's own list has no entry yet.
    const Packet waiting = bob.ask(bob.request(108).u8(54, 0).u32(70, 0));
    EXPECT_EQ(tags(waiting), (std::vector<int64_t>{1, 39}));
    const std::string annRecord = str("ann_player") + str("ann_player") + str("") + be(1, 1) + be(1, 2) +
                                  be(Accounts::kStartFree, 4) + be(Accounts::kStartGold, 4);
    EXPECT_EQ(value(waiting, 39), annRecord + be(0, 1) + be(1, 1));
    EXPECT_EQ(value(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // The answer has no reply: the next answer Bob gets is that of his next request.
    ASSERT_TRUE(bob.peer.send(bob.request(114).text(4, "Ann_Player").u8(54, 1)));
    const Packet bobsList = bob.ask(bob.request(108).u8(54, 0).u32(70, 0));
    EXPECT_EQ(value(bobsList, 39), annRecord + be(1, 1) + be(1, 1));
    const std::vector<StructFriend> annsList = friendRows(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)));
    ASSERT_EQ(annsList.size(), 1u);
    EXPECT_EQ(annsList[0].userName, "Bob_Player");
    EXPECT_EQ(annsList[0].friendStatus, 1);
    EXPECT_EQ(annsList[0].onlineStatus, 1);

    const std::vector<Refusal> refusals = {
        {"asking oneself", ann.request(110).text(4, "ANN_player"), HallLobby::kToYourself,
         "You cannot ask yourself to be your friend."},
        {"asking an unknown user", ann.request(110).text(4, "nobody_at_all"), HallLobby::kNoPlayer,
         "No player has that user name."},
        {"asking a friend", ann.request(110).text(4, "bob_player"), HallLobby::kAlreadyFriends,
         "You are friends already."},
        {"asking without a name", ann.request(110), HallLobby::kBadField,
         "The request has no valid user name."},
        {"removing an unknown user", ann.request(112).text(4, "nobody_at_all"), HallLobby::kNoPlayer,
         "No player has that user name."},
        {"removing a stranger", ann.request(112).text(4, "resident01"), HallLobby::kNoRelation,
         "That player is not your friend and no request waits between you."},
        {"a list of type 1", ann.request(108).u8(54, 1).u32(70, 0), HallLobby::kBadField,
         "The request has no valid list type (0 friends)."},
        {"a list without a page", ann.request(108).u8(54, 0), HallLobby::kBadField,
         "The request has no valid page."},
    };
    expectRefused(ann, refusals);

    // Removed from Bob's side, the relation is gone on both.
    const Packet removed = bob.ask(bob.request(112).text(4, "ann_player"));
    EXPECT_EQ(tags(removed), (std::vector<int64_t>{1}));
    EXPECT_EQ(value(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)), 39), "");
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // A request asked twice, declined; asked again and withdrawn by the asker.
    ASSERT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), 0u);
    EXPECT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), HallLobby::kAlreadyAsked);
    ASSERT_TRUE(bob.peer.send(bob.request(114).text(4, "ann_player").u8(54, 0)));
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");
    ASSERT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), 0u);
    EXPECT_EQ(number(ann.ask(ann.request(112).text(4, "bob_player")), 1), 0u);
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // Bob asks back while Ann's request waits: the two are friends at once; Ann then ends it.
    ASSERT_EQ(number(ann.ask(ann.request(110).text(4, "bob_player")), 1), 0u);
    ASSERT_EQ(number(bob.ask(bob.request(110).text(4, "ann_player")), 1), 0u);
    EXPECT_EQ(friendRows(ann.ask(ann.request(108).u8(54, 0).u32(70, 0))).at(0).friendStatus, 1);
    EXPECT_EQ(number(ann.ask(ann.request(112).text(4, "bob_player")), 1), 0u);
    EXPECT_EQ(value(bob.ask(bob.request(108).u8(54, 0).u32(70, 0)), 39), "");
    EXPECT_EQ(value(ann.ask(ann.request(108).u8(54, 0).u32(70, 0)), 39), "");

    // An answer that is wrong goes back as the server notice, since 114 has no reply.
    struct Notice {
        const char* what;
        Packet request;
        uint32_t code;
        const char* text;
    };
    const Notice notices[] = {
        {"no request waits", bob.request(114).text(4, "ann_player").u8(54, 1), HallLobby::kNoRelation,
         "That player has not asked to be your friend."},
        {"an answer of 2", bob.request(114).text(4, "ann_player").u8(54, 2), HallLobby::kBadField,
         "The request has no valid answer (1 yes, 0 no)."},
        {"an unknown asker", bob.request(114).text(4, "nobody_at_all").u8(54, 1), HallLobby::kNoPlayer,
         "No player has that user name."},
    };
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.what);
        ASSERT_TRUE(bob.peer.send(notice.request));
        const Packet reply = bob.peer.next();
        EXPECT_EQ(reply.type(), HallLobby::kNotice);
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 64}));
        EXPECT_EQ(number(reply, 1), notice.code);
        EXPECT_EQ(value(reply, 64), notice.text);
    }
}

TEST(HallLobby, ResidentsSayYesAtOnceAndTheListGoesByPagesOfFifty) {
    Lobby lobby;
    Client player = demo(lobby);
    Client friendly(lobby, "online_friend", "secret1", true);
    for (int i = 1; i <= 59; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "resident%02d", i);
        ASSERT_EQ(number(player.ask(player.request(110).text(4, name)), 1), 0u) << name;
    }
    ASSERT_EQ(number(friendly.ask(friendly.request(110).text(4, Accounts::kDemoName)), 1), 0u);
    ASSERT_TRUE(player.peer.send(player.request(114).text(4, "online_friend").u8(54, 1)));

    std::vector<StructFriend> all;
    for (uint32_t page : {0u, 1u, 2u}) {
        const std::vector<StructFriend> rows =
            friendRows(player.ask(player.request(108).u8(54, 0).u32(70, page)));
        EXPECT_EQ(rows.size(), page == 0 ? 50u : page == 1 ? 10u : 0u) << page;
        all.insert(all.end(), rows.begin(), rows.end());
    }
    ASSERT_EQ(all.size(), 60u);
    for (const StructFriend& row : all) {
        SCOPED_TRACE(row.userName);
        EXPECT_EQ(row.friendStatus, 1);
        EXPECT_EQ(row.onlineStatus, row.userName == "online_friend" ? 1 : 0);
        if (row.userName == "online_friend")
            continue;
        const Resident& r = resident(row.userName);
        EXPECT_EQ(row.fullName, r.fullName);
        EXPECT_EQ(row.level, r.numbers.level);
        EXPECT_EQ(row.balanceGold, r.goldBalance);
    }
    // Signed out, the friend shows offline.
    ASSERT_TRUE(friendly.peer.send(friendly.request(34)));
    // The log-out has no reply; the next request on its connection shows it was handled.
    ASSERT_EQ(number(friendly.ask(friendly.request(167)), 1), Hall::kNotSignedIn);
    const std::vector<StructFriend> page0 = friendRows(player.ask(player.request(108).u8(54, 0).u32(70, 0)));
    const auto online = std::find_if(page0.begin(), page0.end(),
                                     [](const StructFriend& row) { return row.userName == "online_friend"; });
    ASSERT_NE(online, page0.end());
    EXPECT_EQ(online->onlineStatus, 0);
}

TEST(HallLobby, SearchFindsUserAndDisplayNamesIgnoringAsciiCaseAndLeavesTheAskerOut) {
    Lobby lobby;
    Client player = demo(lobby);
    Client other(lobby, "search_other", "secret1", true);
    ASSERT_EQ(number(player.ask(player.request(110).text(4, "resident03")), 1), 0u);

    const Packet nine = player.ask(player.request(115).text(4, "RESIDENT0"));
    EXPECT_EQ(tags(nine), (std::vector<int64_t>{1, 39}));
    const std::vector<StructFriend> found = friendRows(nine);
    ASSERT_EQ(found.size(), 9u);
    for (const StructFriend& row : found) {
        EXPECT_EQ(row.userName.compare(0, 9, "resident0"), 0);
        EXPECT_EQ(row.friendStatus, row.userName == "resident03" ? 1 : 0);
    }
    const Resident& first = resident("resident01");
    const std::string firstRecord = str(first.fullName) + str("resident01") + str("") +
                                    be(first.numbers.avatar, 1) + be(first.numbers.level, 2) +
                                    be(first.freeBalance, 4) + be(first.goldBalance, 4) + be(0, 1) + be(0, 1);
    EXPECT_EQ(value(nine, 39).substr(0, firstRecord.size()), firstRecord);
    const Resident& r = resident("resident03");
    EXPECT_EQ(friendRows(player.ask(player.request(115).text(4, "resident"))).size(),
              HallLobby::kFoundPlayers);

    // A display name's part; the asker is left out of what it finds and found by another.
    const std::string family = r.fullName.substr(0, r.fullName.find(' '));
    const std::vector<StructFriend> byName = friendRows(player.ask(player.request(115).text(4, family)));
    EXPECT_TRUE(std::any_of(byName.begin(), byName.end(),
                            [](const StructFriend& f) { return f.userName == "resident03"; }));
    EXPECT_TRUE(friendRows(player.ask(player.request(115).text(4, "Demo_P"))).empty());
    const std::vector<StructFriend> demoFound =
        friendRows(other.ask(other.request(115).text(4, "demo PLAYER")));
    ASSERT_EQ(demoFound.size(), 1u);
    EXPECT_EQ(demoFound[0].onlineStatus, 1);

    const Packet empty = player.ask(player.request(115));
    EXPECT_EQ(number(empty, 1), HallLobby::kBadField);
    EXPECT_EQ(value(empty, 2), "The request has no valid text to search for.");
}

TEST(HallLobby, EveryRequestNeedsASignIn) {
    Lobby lobby;
    WirePeer stranger(lobby.served.server.port());
    const uint32_t types[] = {16, 18, 20, 22, 28, 108, 110, 112, 114, 115, 167, 169, 171};
    for (uint32_t type : types) {
        for (const char* token : {"", "not-a-token"}) {
            SCOPED_TRACE(std::to_string(type) + " with the token \"" + token + "\"");
            ASSERT_TRUE(stranger.send(Packet(type).text(0, token).text(4, "resident01").u8(54, 0)));
            const Packet reply = stranger.next();
            EXPECT_EQ(reply.type(), type == 114 ? int64_t{HallLobby::kNotice} : int64_t{type} + 1);
            EXPECT_EQ(number(reply, 1), Hall::kNotSignedIn);
            EXPECT_EQ(value(reply, type == 114 ? 64 : 2), "Sign in first.");
        }
    }
}

TEST(HallLobby, ResidentsRelationsDaysAndBalancesSurviveARestart) {
    Lobby lobby;
    {
        Client player = demo(lobby);
        ASSERT_EQ(number(player.ask(player.request(110).text(4, "resident10")), 1), 0u);
        ASSERT_EQ(number(player.ask(player.request(169)), 1), 0u);
        ASSERT_EQ(number(player.ask(player.request(171).u32(80, 3)), 1), 0u);
    }
    for (const std::string file : {HallStore::kFileName, "hall.db-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat(lobby.path(file).c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }

    lobby.now += 3600;
    lobby.served.restart();
    Client player = demo(lobby);
    // The roster stored on the first start is the one served.
    const Packet resident = player.ask(player.request(28).text(4, "resident07").u8(54, 0).u8(27, 0));
    EXPECT_EQ(value(resident, 21), be(testserver::Residents::roster()[6].numbers.level, 2));
    const std::vector<StructFriend> friends =
        friendRows(player.ask(player.request(108).u8(54, 0).u32(70, 0)));
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].userName, "resident10");
    EXPECT_EQ(number(player.ask(player.request(169)), 1), HallLobby::kCheckedInToday);
    const Packet market = player.ask(player.request(167));
    EXPECT_EQ(number(market, 80), kDemoGold + 5 + 3);
    // The season's end stays where the first run put it.
    EXPECT_EQ(number(player.ask(player.request(22).u8(54, 1)), 47), static_cast<uint32_t>(kSeason - 3600));
    const Packet bought = player.ask(player.request(171).u32(80, 1));
    EXPECT_EQ(number(bought, 18), kDemoFree + 20000 - 4 * 30000);
}

TEST(HallLobby, DamagedOlderFilesStopTheFirstStartAndAreLeftAsTheyAre) {
    struct Damage {
        const char* file;
        std::string text;
        const char* error;
    };
    const Damage damages[] = {
        {testserver::Events::kFileName, "season_end=soon\n", " line 1: \"season_end=soon\" holds no time"},
        {testserver::Friends::kFileName, "demo_player\tresident10=maybe\n", " line 1: "},
        {Residents::kFileName, "name:resident01=resident01\nlevel:resident01=x\n", " line 2: "},
    };
    testsupport::TempFolder folder;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.file);
        const std::string data = folder.path() + damage.file + "-data";
        const std::string path = data + "/" + damage.file;
        ASSERT_TRUE(engine::Files::makeFolders(data, 0700));
        ASSERT_TRUE(engine::Files::writeAll(path, damage.text, 0600));
        testserver::HallSettings settings;
        settings.dataFolder = data;
        settings.signingKey = kKey;
        {
            Hall hall(settings);
            EXPECT_EQ(hall.error().rfind(path + damage.error, 0), 0u) << hall.error();
        }
        EXPECT_EQ(engine::Files::readFile(path), damage.text);
        // Nothing was imported: the start leaves no database behind.
        EXPECT_FALSE(engine::Files::readFile(data + "/" + HallStore::kFileName));
    }
}

TEST(HallLobby, ResidentNamesCannotBeRegistered) {
    Lobby lobby;
    WirePeer peer(lobby.served.server.port());
    ASSERT_TRUE(peer.send(WirePeer::registration("Resident05", "secret1", kKey)));
    const Packet reply = peer.nextOfType(5);
    EXPECT_EQ(number(reply, 1), Hall::kRegisterFailed);
    EXPECT_EQ(value(reply, 2), "That user name is taken.");
}

TEST(HallLobbyProgram, KeepsFriendsAndBalancesAcrossARestart) {
    testsupport::TempFolder folder;
    const std::string data = folder.path() + "data";
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    std::string password;
    {
        testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
        ASSERT_TRUE(hall.started()) << hall.errors();
        password = hall.demoPassword();
        WirePeer peer(hall.lobbyPort());
        const std::string token = peer.signIn(Accounts::kDemoName, password, kKey);
        ASSERT_FALSE(token.empty());
        ASSERT_TRUE(peer.send(Packet(110).text(0, token).text(4, "resident10")));
        ASSERT_EQ(number(peer.nextOfType(111), 1), 0u);
        ASSERT_TRUE(peer.send(Packet(169).text(0, token)));
        ASSERT_EQ(number(peer.nextOfType(170), 1), 0u);
        EXPECT_EQ(hall.stop(), 0);
    }

    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, data, keyFile);
    ASSERT_TRUE(hall.started()) << hall.errors();
    WirePeer peer(hall.lobbyPort());
    const std::string token = peer.signIn(Accounts::kDemoName, password, kKey);
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(peer.send(Packet(108).text(0, token).u8(54, 0).u32(70, 0)));
    const std::vector<StructFriend> friends = friendRows(peer.nextOfType(109));
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].userName, "resident10");
    ASSERT_TRUE(peer.send(Packet(167).text(0, token)));
    EXPECT_EQ(number(peer.nextOfType(168), 80), kDemoGold + 5);
    ASSERT_TRUE(peer.send(Packet(22).text(0, token).u8(54, 1)));
    const Packet events = peer.nextOfType(23);
    EXPECT_EQ(value(events, 33).substr(0, 1), "\x10");  // the default season's first event
    EXPECT_EQ(value(events, 105), be(1, 1));
    EXPECT_EQ(hall.stop(), 0);
}
