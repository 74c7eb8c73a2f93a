// The hall's floating Tai Xiu over loopback on the hall's clock: a round for two players in two
// currencies, one of them seated at a Sam table; the bet and join statuses; a game's details; the
// history after 25 games; the top list; a round whose players all left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Hall.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::Packet;

namespace {

const char kKey[] = "mini-taixiu-test-key";
const char kPassword[] = "secret1";
constexpr uint8_t kXu = 0;
constexpr uint8_t kGold = 1;
constexpr uint8_t kTai = 0;
constexpr uint8_t kXiu = 1;
// The times of a game: betting, the wait for the dice, the pause after them.
constexpr int kBet = 47;
constexpr int kClosed = 3;
constexpr int kPause = 15;
constexpr int kGame = kBet + kClosed + kPause;
// A Sam table (level 2, room 1) and its join reply.
constexpr uint32_t kSamTable = 12201001;
constexpr int64_t kSamJoinReply = 76;
// The calendar: 10:00 of the hall's day (UTC+7) on day 20,000.
constexpr int64_t kCalendar = 20000LL * 86400 + 3 * 3600;
constexpr uint32_t kSecondOfDay = 10 * 3600;

constexpr auto number = &WirePeer::number;
constexpr auto value = &WirePeer::value;

struct Fixture {
    std::atomic<int64_t> seconds{1000};
    ServedHall served;

    explicit Fixture(const std::function<void(testserver::HallSettings&)>& adjust = {})
        : served(kKey, [this, adjust](testserver::HallSettings& settings) {
              settings.clock = [this] {
                  return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.load()));
              };
              settings.wallClock = [] {
                  return std::chrono::system_clock::time_point(std::chrono::seconds(kCalendar));
              };
              settings.logLevel = testserver::LogLevel::Off;
              settings.minis.taiXiuBetSeconds = kBet;
              settings.minis.taiXiuClosedSeconds = kClosed;
              settings.minis.taiXiuResultSeconds = kPause;
              settings.minis.taiXiuBots = 3;
              settings.minis.taiXiuBigWin = 5000;
              if (adjust)
                  adjust(settings);
          }) {}

    // The clock moves and the hall does what fell due.
    void pass(int64_t by) {
        seconds += by;
        served.server.post(served.hall->tick());
    }
    uint32_t balance(const std::string& name, uint8_t currency) {
        const testserver::Account account = served.hall->accountNamed(name);
        return currency == kGold ? account.goldBalance : account.freeBalance;
    }
};

// A signed-in player; at a table his requests go on a connection to the game port.
struct Player {
    std::string name;
    std::unique_ptr<WirePeer> peer;
    std::string token;

    Player(Fixture& f, const std::string& userName)
        : name(userName), peer(std::make_unique<WirePeer>(f.served.server.port())) {
        token = peer->registerAndSignIn(name, kPassword, kKey);
    }
    void sitAtSam(Fixture& f) {
        peer = std::make_unique<WirePeer>(f.served.server.port(testserver::Listener::Game));
        peer->send(Packet(30).text(0, token).u32(32, kSamTable));
        ASSERT_EQ(number(peer->nextOfType(kSamJoinReply), 1), 0u);
    }
    Packet ask(const Packet& request, int64_t reply) {
        peer->send(request);
        return peer->nextOfType(reply);
    }
    Packet join(uint8_t currency) { return ask(Packet(196).text(0, token).u8(54, currency), 197); }
    Packet info(uint8_t currency) { return ask(Packet(188).text(0, token).u8(54, currency), 189); }
    Packet bet(uint8_t currency, uint8_t side, uint32_t amount) {
        return ask(Packet(190).text(0, token).u8(54, currency).u8(94, side).u32(53, amount), 191);
    }
    Packet detail(uint8_t currency, uint32_t game) {
        return ask(Packet(531).text(0, token).u8(54, currency).u32(27, game), 532);
    }
    Packet top(uint8_t currency) { return ask(Packet(206).text(0, token).u8(54, currency), 207); }
};

std::string dice(const Packet& packet) {
    return std::to_string(number(packet, 131)) + std::to_string(number(packet, 132)) +
           std::to_string(number(packet, 133));
}

TEST(HallMiniTaiXiu, ARoundForTwoPlayersInTwoCurrenciesOneOfThemAtASamTable) {
    Fixture f;
    Player ann(f, "ann_taixiu");
    Player sam(f, "sam_taixiu");
    sam.sitAtSam(f);
    f.served.hall->fixNextMiniDice(kXu, {1, 2, 3});
    f.served.hall->fixNextMiniDice(kGold, {4, 4, 3});

    // The first game is betting: its full time left, number 1, no history yet.
    const Packet joined = ann.join(kGold);
    EXPECT_EQ(number(joined, 1), 0u);
    EXPECT_EQ(number(joined, 105), 0u);
    EXPECT_EQ(number(joined, 47), static_cast<uint32_t>(kBet));
    EXPECT_EQ(number(joined, 175), 1u);
    EXPECT_EQ(value(joined, 179), "");
    EXPECT_EQ(value(joined, 117), "");
    EXPECT_EQ(value(joined, 54), "");  // no bet of his own
    EXPECT_EQ(number(sam.join(kXu), 1), 0u);

    EXPECT_EQ(number(ann.bet(kGold, kTai, 10000), 1), 0u);
    EXPECT_EQ(number(sam.bet(kXu, kTai, 5000), 1), 0u);
    EXPECT_EQ(f.balance("ann_taixiu", kGold), Accounts::kStartGold - 10000);
    EXPECT_EQ(f.balance("sam_taixiu", kXu), Accounts::kStartFree - 5000);
    // His own side and bet come back with a join; the sides' totals count it.
    const Packet again = ann.join(kGold);
    EXPECT_EQ(number(again, 54), kTai);
    EXPECT_EQ(number(again, 18), 10000u);
    const Packet info = ann.info(kGold);
    EXPECT_GE(number(info, 127), 10000u);
    EXPECT_GE(number(info, 129), 1u);

    // The bots bet on both currencies' games while betting lasts.
    f.pass(kBet - 1);
    const Packet later = sam.info(kXu);
    EXPECT_GT(number(later, 127) + number(later, 128), 5000u);
    EXPECT_GT(number(later, 129) + number(later, 130), 1u);

    f.pass(1);
    for (Player* p : {&ann, &sam})
        EXPECT_EQ(p->peer->nextOfType(285).type(), 285) << p->name;
    const Packet closed = ann.bet(kGold, kTai, 1000);
    EXPECT_EQ(number(closed, 1), 81u);
    EXPECT_FALSE(value(closed, 2).empty());
    EXPECT_EQ(number(ann.join(kGold), 105), 1u);

    f.pass(kClosed);
    struct Heard {
        Player* player;
        uint8_t won;
        uint32_t amount;
        uint8_t currency;
    };
    for (const Heard& h : {Heard{&ann, 1, 10000, kGold}, Heard{&sam, 0, 5000, kXu}}) {
        SCOPED_TRACE(h.player->name);
        WirePeer& peer = *h.player->peer;
        // Both hear both games' dice, the Xu game's first.
        EXPECT_EQ(dice(peer.nextOfType(283)), "123");
        EXPECT_EQ(dice(peer.nextOfType(284)), "443");
        const Packet own = peer.nextOfType(286);
        EXPECT_EQ(number(own, 54), h.won);
        EXPECT_EQ(number(own, 97), h.amount);
        const Packet balances = peer.nextOfType(275);
        EXPECT_EQ(value(balances, 4), h.player->name);
        EXPECT_EQ(number(balances, 54), 5u);
        EXPECT_FALSE(value(balances, 64).empty());
        EXPECT_EQ(number(balances, 18), f.balance(h.player->name, kXu));
        EXPECT_EQ(number(balances, 80), f.balance(h.player->name, kGold));
    }
    EXPECT_EQ(f.balance("ann_taixiu", kGold), Accounts::kStartGold + 10000);
    EXPECT_EQ(f.balance("sam_taixiu", kXu), Accounts::kStartFree - 5000);
    // The result: each currency's dice in the join reply.
    const Packet result = sam.join(kXu);
    EXPECT_EQ(number(result, 105), 2u);
    EXPECT_EQ(dice(result), "123");
    EXPECT_EQ(value(result, 179), "1");
    EXPECT_EQ(value(result, 117), "1");
    EXPECT_EQ(value(ann.join(kGold), 117), "0");

    // The details of the game played: every bet with what it paid at the second of the hall's day.
    const Packet gold = ann.detail(kGold, 1);
    EXPECT_EQ(number(gold, 1), 0u);
    EXPECT_EQ(number(gold, 27), 1u);
    EXPECT_EQ(number(gold, 48), kTai);
    EXPECT_EQ(value(gold, 117), "4;4;3");
    const std::string own = "ann_taixiu,10000,20000," + std::to_string(kSecondOfDay) + ";";
    EXPECT_NE(value(gold, 127).find(own), std::string::npos);
    const Packet xu = sam.detail(kXu, 1);
    EXPECT_EQ(number(xu, 48), kXiu);
    EXPECT_NE(value(xu, 127).find("sam_taixiu,5000,0,"), std::string::npos);
    EXPECT_EQ(number(ann.detail(kGold, 2), 1), 123u);
    EXPECT_EQ(number(ann.detail(kGold, 77), 1), 123u);

    f.pass(kPause);
    for (Player* p : {&ann, &sam}) {
        const Packet started = p->peer->nextOfType(282);
        EXPECT_EQ(number(started, 47), static_cast<uint32_t>(kBet)) << p->name;
        EXPECT_EQ(number(started, 175), 2u) << p->name;
    }
    // A new game: no bet of his own, so he may take the other side.
    EXPECT_EQ(number(ann.bet(kGold, kXiu, 1000), 1), 0u);
}

TEST(HallMiniTaiXiu, BetsAreRefusedByTheirStatusAndNoBalanceGoesBelowZero) {
    Fixture f;
    Player ann(f, "ann_refused");
    ann.join(kGold);
    ASSERT_EQ(number(ann.bet(kGold, kTai, 1000), 1), 0u);
    struct Case {
        const char* what;
        uint8_t currency, side;
        uint32_t amount, status;
    };
    const Case cases[] = {
        {"the other side of his bet", kGold, kXiu, 1000, 79},
        {"more than his gold", kGold, kTai, Accounts::kStartGold, 26},
        {"no such currency", 2, kTai, 1000, 78},
        {"no amount", kGold, kTai, 0, Hall::kContentInvalid},
        {"no such side", kGold, 2, 1000, Hall::kContentInvalid},
        {"the rest of his gold", kGold, kTai, Accounts::kStartGold - 1000, 0},
        {"a coin more", kGold, kTai, 1, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(number(ann.bet(c.currency, c.side, c.amount), 1), c.status);
    }
    EXPECT_EQ(f.balance("ann_refused", kGold), 0u);
    EXPECT_EQ(number(ann.join(2), 1), 78u);
    EXPECT_EQ(number(ann.top(2), 1), 78u);
    // Without a session nothing is taken.
    WirePeer stranger(f.served.server.port());
    stranger.send(Packet(190).text(0, "no-token").u8(54, kGold).u8(94, kTai).u32(53, 1000));
    EXPECT_EQ(number(stranger.nextOfType(191), 1), Hall::kNotSignedIn);
}

TEST(HallMiniTaiXiu, ASettingSwitchesACurrencysGameOff) {
    // Gold off: its join is answered 78 (the window turns to Xu), its bets 81 with a text.
    Fixture goldOff([](testserver::HallSettings& s) { s.minis.taiXiu.gold = false; });
    Player ann(goldOff, "ann_switched");
    EXPECT_EQ(number(ann.join(kGold), 1), 78u);
    EXPECT_EQ(number(ann.join(kXu), 1), 0u);
    const Packet refused = ann.bet(kGold, kTai, 1000);
    EXPECT_EQ(number(refused, 1), 81u);
    EXPECT_FALSE(value(refused, 2).empty());
    EXPECT_EQ(number(ann.bet(kXu, kTai, 1000), 1), 0u);
    EXPECT_EQ(goldOff.balance("ann_switched", kGold), Accounts::kStartGold);

    // Xu off: a join there is refused with 81, so the window's turn to Xu ends.
    Fixture xuOff([](testserver::HallSettings& s) { s.minis.taiXiu.xu = false; });
    Player bob(xuOff, "bob_switched");
    EXPECT_EQ(number(bob.join(kXu), 1), 81u);
    EXPECT_EQ(number(bob.bet(kXu, kXiu, 1000), 1), 81u);
    EXPECT_EQ(number(bob.join(kGold), 1), 0u);
}

TEST(HallMiniTaiXiu, TheHistoryHoldsTheLastTwentyGamesOldestFirst) {
    Fixture f;
    f.pass(0);  // the first game starts
    std::string digits;
    for (uint32_t game = 1; game <= 25; ++game) {
        // Every third game Tai (4+4+3), the others Xiu (1+4+5 = 10 is Xiu).
        const bool tai = game % 3 == 0;
        f.served.hall->fixNextMiniDice(kGold, tai ? testserver::games::MiniTaiXiu::Dice{4, 4, 3}
                                                  : testserver::games::MiniTaiXiu::Dice{1, 4, 5});
        f.pass(kBet + kClosed);
        digits += tai ? '0' : '1';
        f.pass(kPause);
    }
    Player late(f, "late_taixiu");
    const Packet joined = late.join(kGold);
    std::string numbers;
    for (int game = 6; game <= 25; ++game)
        numbers += (numbers.empty() ? "" : ",") + std::to_string(game);
    EXPECT_EQ(value(joined, 179), numbers);
    EXPECT_EQ(value(joined, 117), digits.substr(5));
    EXPECT_EQ(number(joined, 175), 26u);
    // Details are kept for the last hundred games.
    EXPECT_EQ(number(late.detail(kGold, 1), 1), 0u);
    EXPECT_EQ(value(late.detail(kGold, 3), 117), "4;4;3");
}

TEST(HallMiniTaiXiu, BigWinsMakeTheTopListNewestFirstAndARoundWithoutItsPlayersStillEnds) {
    Fixture f;
    Player ann(f, "ann_winner");
    Player bob(f, "bob_winner");
    ann.join(kGold);
    // Game 1: Ann wins 10,000 gold on Tai, Bob 6,000 Xu on Tai, both above the big-win mark.
    f.served.hall->fixNextMiniDice(kGold, {6, 6, 6});
    f.served.hall->fixNextMiniDice(kXu, {6, 5, 4});
    ASSERT_EQ(number(ann.bet(kGold, kTai, 10000), 1), 0u);
    ASSERT_EQ(number(bob.bet(kXu, kTai, 6000), 1), 0u);
    f.pass(kGame);
    // Game 2: Bob wins 8,000 gold on Xiu, and then leaves: his game still ends and pays.
    f.served.hall->fixNextMiniDice(kGold, {1, 1, 2});
    ASSERT_EQ(number(bob.bet(kGold, kXiu, 8000), 1), 0u);
    ASSERT_EQ(number(ann.bet(kGold, kTai, 1000), 1), 0u);  // a loss makes no big win
    bob.peer.reset();
    ann.peer.reset();
    f.pass(kGame);
    EXPECT_EQ(f.balance("bob_winner", kGold), Accounts::kStartGold + 8000);

    Player carl(f, "carl_winner");
    EXPECT_EQ(number(carl.join(kGold), 175), 3u);
    const std::string when = std::to_string(kCalendar);
    const Packet gold = carl.top(kGold);
    EXPECT_EQ(number(gold, 54), kGold);
    EXPECT_EQ(value(gold, 64), when + "|bob_winner|8000|1|2!" + when + "|ann_winner|10000|0|1");
    EXPECT_EQ(value(carl.top(kXu), 64), when + "|bob_winner|6000|0|1");
}

}  // namespace
