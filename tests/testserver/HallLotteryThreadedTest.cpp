// The hall's lottery over loopback, its players wire peers, on a calendar the test moves: the
// hall's days from midnight UTC+7, results only of days drawn, bets until the closing time and
// then for the next day, the refusals, the draw paying each kind with a balance push, the switch
// in the sign-in reply, the bets and the days paid kept across restarts, and the program's options.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/support/TempFolder.h"
#include "support/HallProcess.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallLottery.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallLottery;
using testserver::Packet;

namespace {

const char kKey[] = "lottery-test-key";
const char kPassword[] = "secret1";
constexpr int64_t kDaySeconds = 24 * 3600;
// Day 20,000 of the hall's calendar, and a time of it (the hall's hours, UTC+7).
constexpr uint32_t kDay = 20000;
constexpr int64_t at(uint32_t day, int hours, int minutes = 0, int seconds = 0) {
    return int64_t{day} * kDaySeconds - 7 * 3600 + hours * 3600 + minutes * 60 + seconds;
}

constexpr auto tags = &WirePeer::tags;
constexpr auto number = &WirePeer::number;
constexpr auto value = &WirePeer::value;

// A hall on loopback whose calendar (and clock) the test sets; closing 18:00, draw 18:30.
struct Fixture {
    explicit Fixture(bool open = true)
        : calendar{at(kDay, 10)}, served{kKey, [this, open](testserver::HallSettings& settings) {
                                             settings.wallClock = [this] {
                                                 return std::chrono::system_clock::time_point(
                                                     std::chrono::seconds(calendar.load()));
                                             };
                                             settings.clock = [this] {
                                                 return std::chrono::steady_clock::time_point(
                                                     std::chrono::seconds(calendar.load()));
                                             };
                                             settings.lottery.open = open;
                                         }} {}

    // The calendar moves to the second and the hall does what fell due.
    void moveTo(int64_t second) {
        calendar = second;
        served.server.post(served.hall->tick());
    }
    uint32_t gold(const std::string& name) { return served.hall->accountNamed(name).goldBalance; }

    std::atomic<int64_t> calendar;
    ServedHall served;
};

// One player on a connection of his own, registered and signed in.
struct Player {
    WirePeer peer;
    std::string name;
    std::string token;
    Packet signedIn{-1};

    Player(Fixture& f, const std::string& userName) : peer(f.served.server.port()), name(userName) {
        peer.send(WirePeer::registration(name, kPassword, kKey));
        peer.nextOfType(5);
        signIn();
    }
    void signIn() {
        peer.send(WirePeer::signInRequest(name, kPassword, kKey));
        signedIn = peer.nextOfType(1);
        token = value(signedIn, 0);
    }
    Packet request(uint32_t type) const { return Packet(type).text(0, token); }
    Packet ask(const Packet& request, int64_t reply) {
        peer.send(request);
        return peer.nextOfType(reply);
    }
    Packet result(int64_t second) { return ask(request(254).u32(47, static_cast<uint32_t>(second)), 255); }
    Packet bet(uint8_t kind, const std::vector<uint8_t>& numbers, uint32_t stake) {
        Packet bet = request(514);
        for (size_t i = 0; i < numbers.size(); ++i)
            bet.u8(static_cast<int32_t>(158 + i), numbers[i]);
        return ask(bet.u8(54, kind).u32(18, stake), 515);
    }
    std::string bets(uint8_t kind) { return value(ask(request(512).u8(54, kind), 513), 85); }
    // The next message, which a keep-alive's answer follows: nothing else was pushed before it.
    Packet nextBeforeKeepAlive() {
        peer.send(request(32));
        return peer.next();
    }
};

// A number that ends none of the day's prizes.
uint8_t losingNumber(const std::vector<uint8_t>& endings) {
    uint8_t n = 0;
    while (std::find(endings.begin(), endings.end(), n) != endings.end())
        ++n;
    return n;
}

// The first `count` different numbers among the day's prize endings.
std::vector<uint8_t> winningNumbers(const std::vector<uint8_t>& endings, size_t count) {
    std::vector<uint8_t> numbers;
    for (uint8_t ending : endings) {
        if (numbers.size() < count && std::find(numbers.begin(), numbers.end(), ending) == numbers.end())
            numbers.push_back(ending);
    }
    return numbers;
}

}  // namespace

TEST(HallLottery, ADayIsTheHallsFromMidnightAtUtcPlusSevenAndShowsOnceDrawn) {
    Fixture f;
    Player player(f, "result_player");
    const struct {
        const char* what;
        int64_t now;
        int64_t asked;
        uint32_t day;  // whose result comes; 0: code 106
    } cases[] = {
        {"the day before, at its first second", at(kDay, 10), at(kDay - 1, 0), kDay - 1},
        {"the day before, at its last second", at(kDay, 10), at(kDay, 0) - 1, kDay - 1},
        {"today's first second, before the draw", at(kDay, 10), at(kDay, 0), 0},
        {"UTC midnight is seven in the morning of today", at(kDay, 10), kDay * kDaySeconds, 0},
        {"today, a second before the draw", at(kDay, 18, 29, 59), at(kDay, 12), 0},
        {"today, at the draw", at(kDay, 18, 30), at(kDay, 12), kDay},
        {"tomorrow, after today's draw", at(kDay, 23, 59), at(kDay + 1, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.moveTo(c.now);
        const Packet reply = player.result(c.asked);
        if (c.day == 0) {
            EXPECT_EQ(number(reply, 1), HallLottery::kNoResultYet);
            continue;
        }
        EXPECT_EQ(tags(reply), (std::vector<int64_t>{1, 117}));
        EXPECT_EQ(value(reply, 117), HallLottery::result(c.day));
    }

    // Ten prizes of five digits, ten of four, three of three and four of two, drawn from the day
    // alone: the same after a restart, another on another day.
    const std::string drawn = value(player.result(at(kDay, 12)), 117);
    std::vector<size_t> lengths;
    for (size_t start = 0, end; (end = drawn.find(';', start)) != std::string::npos; start = end + 1)
        lengths.push_back(end - start);
    const std::vector<size_t> expected = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4,
                                          4, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(drawn.back(), ';');
    EXPECT_NE(value(player.result(at(kDay - 1, 12)), 117), drawn);
    f.served.restart();
    player.signIn();
    EXPECT_EQ(value(player.result(at(kDay, 12)), 117), drawn);
}

TEST(HallLottery, BetsGoToTodayUntilTheClosingTimeAndToTomorrowAfterTheDraw) {
    Fixture f;
    Player player(f, "timed_player");
    const uint32_t start = f.gold(player.name);
    EXPECT_EQ(value(player.bet(0, {7}, 1000), 85), "07,1000;");
    EXPECT_EQ(number(player.bet(3, {1, 22, 99}, 2000), 1), 0u);
    EXPECT_EQ(player.bets(0), "07,1000;");
    EXPECT_EQ(player.bets(3), "01,22,99,2000;");
    EXPECT_EQ(player.bets(4), "");

    // From the closing time to the draw nothing is taken; the day's bets still show.
    for (const int64_t closed : {at(kDay, 18), at(kDay, 18, 29, 59)}) {
        f.moveTo(closed);
        const Packet refused = player.bet(1, {5}, 1000);
        EXPECT_EQ(number(refused, 1), HallLottery::kClosed);
        EXPECT_FALSE(value(refused, 2).empty());
        EXPECT_EQ(player.bets(0), "07,1000;");
    }
    EXPECT_EQ(f.gold(player.name), start - 3000);

    // After the draw the lists show the next day's bets, and a bet goes to that day.
    f.moveTo(at(kDay, 18, 30));
    EXPECT_EQ(player.bets(0), "");
    EXPECT_EQ(value(player.bet(0, {8}, 1000), 85), "08,1000;");
    f.moveTo(at(kDay + 1, 9));
    EXPECT_EQ(player.bets(0), "08,1000;");
    EXPECT_EQ(f.gold(player.name), start - 4000);
}

TEST(HallLottery, RefusedBetsTakeNothing) {
    Fixture f;
    Player player(f, "refused_player");
    const uint32_t gold = f.gold(player.name);
    ASSERT_EQ(gold % 1000, 0u);
    const struct {
        const char* what;
        uint8_t kind;
        std::vector<uint8_t> numbers;
        uint32_t stake;
        uint32_t code;
    } cases[] = {
        {"no stake", 0, {7}, 0, HallLottery::kStakeInvalid},
        {"below a thousand", 0, {7}, 500, HallLottery::kStakeInvalid},
        {"no whole thousand", 1, {7}, 1500, HallLottery::kStakeInvalid},
        {"above the gold", 2, {7, 8}, gold + 1000, HallLottery::kStakeInvalid},
        {"a number of three digits", 0, {100}, 1000, Hall::kContentInvalid},
        {"fewer numbers than the kind takes", 3, {1, 22}, 1000, Hall::kContentInvalid},
        {"a number twice", 2, {5, 5}, 1000, Hall::kContentInvalid},
        {"no such kind", 5, {1, 2, 3, 4, 5}, 1000, Hall::kContentInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Packet reply = player.bet(c.kind, c.numbers, c.stake);
        EXPECT_EQ(number(reply, 1), c.code);
        EXPECT_EQ(value(reply, 85), "");
    }
    EXPECT_EQ(f.gold(player.name), gold);
    // All the gold can be bet, not a thousand more.
    EXPECT_EQ(number(player.bet(4, {1, 2, 3, 4}, gold), 1), 0u);
    EXPECT_EQ(number(player.bet(0, {1}, 1000), 1), HallLottery::kStakeInvalid);
    EXPECT_EQ(f.gold(player.name), 0u);
}

TEST(HallLottery, TheDrawPaysEachKindAndPushesTheNewBalancesToTheWinner) {
    Fixture f;
    Player winner(f, "lucky_player");
    Player loser(f, "unlucky_player");
    const std::vector<uint8_t> endings = HallLottery::endings(kDay);
    const uint8_t miss = losingNumber(endings);
    const uint8_t first = endings[0];
    const uint64_t firstCount = static_cast<uint64_t>(std::count(endings.begin(), endings.end(), first));
    const struct {
        uint8_t kind;
        std::vector<uint8_t> numbers;
        uint64_t paid;  // for a stake of 1,000
    } bets[] = {
        {0, {first}, 3000 * firstCount},
        {0, {miss}, 0},
        {1, {first}, 70000},
        {1, {endings[1] == first ? miss : endings[1]}, 0},
        {2, winningNumbers(endings, 2), 12000},
        {3, {winningNumbers(endings, 2)[0], winningNumbers(endings, 2)[1], miss}, 0},
        {4, winningNumbers(endings, 4), 200000},
    };
    uint64_t paid = 0;
    for (const auto& bet : bets) {
        ASSERT_EQ(bet.numbers.size(), HallLottery::numbersOf(bet.kind));
        ASSERT_EQ(number(winner.bet(bet.kind, bet.numbers, 1000), 1), 0u);
        paid += bet.paid;
    }
    ASSERT_EQ(number(loser.bet(0, {miss}, 2000), 1), 0u);
    const uint32_t before = f.gold(winner.name);
    const uint32_t loserBefore = f.gold(loser.name);

    f.moveTo(at(kDay, 18, 29, 59));
    EXPECT_EQ(winner.nextBeforeKeepAlive().type(), 33);
    f.moveTo(at(kDay, 18, 30));
    const Packet push = winner.peer.nextOfType(275);
    EXPECT_EQ(tags(push), (std::vector<int64_t>{4, 54, 64, 18, 80}));
    EXPECT_EQ(value(push, 4), winner.name);
    EXPECT_EQ(value(push, 54), std::string(1, '\3'));
    EXPECT_NE(value(push, 64).find("won"), std::string::npos) << value(push, 64);
    EXPECT_EQ(f.gold(winner.name), before + paid);
    EXPECT_EQ(number(push, 80), f.gold(winner.name));
    EXPECT_EQ(number(push, 18), f.served.hall->accountNamed(winner.name).freeBalance);
    // The loser hears nothing and keeps what he had left.
    EXPECT_EQ(loser.nextBeforeKeepAlive().type(), 33);
    EXPECT_EQ(f.gold(loser.name), loserBefore);
    // Paid once: a later tick pays nothing more.
    f.moveTo(at(kDay, 19));
    EXPECT_EQ(winner.nextBeforeKeepAlive().type(), 33);
    EXPECT_EQ(f.gold(winner.name), before + paid);
}

TEST(HallLottery, ARestartKeepsTheBetsAndTheDaysPaidAndPaysNoBetTwice) {
    Fixture f;
    Player player(f, "kept_player");
    const std::vector<uint8_t> endings = HallLottery::endings(kDay);
    ASSERT_EQ(number(player.bet(1, {endings[0]}, 1000), 1), 0u);
    ASSERT_EQ(number(player.bet(2, {endings[3], losingNumber(endings)}, 3000), 1), 0u);
    const uint32_t afterBets = f.gold(player.name);

    f.served.restart();
    player.signIn();
    EXPECT_EQ(player.bets(1), std::to_string(100 + endings[0]).substr(1) + ",1000;");
    EXPECT_EQ(f.gold(player.name), afterBets);

    // The draw falls while the hall is down: the next start pays it at its first tick.
    f.calendar = at(kDay, 20);
    f.served.restart();
    EXPECT_EQ(f.gold(player.name), afterBets);
    f.moveTo(at(kDay, 20));
    EXPECT_EQ(f.gold(player.name), afterBets + 70000);

    // Started again, even with the calendar set back before the draw, the day stays paid and takes
    // no bet.
    f.served.restart();
    f.moveTo(at(kDay, 21));
    EXPECT_EQ(f.gold(player.name), afterBets + 70000);
    player.signIn();
    f.moveTo(at(kDay, 9));
    EXPECT_EQ(number(player.bet(0, {1}, 1000), 1), HallLottery::kClosed);
    EXPECT_EQ(player.bets(1), "");
    EXPECT_EQ(f.gold(player.name), afterBets + 70000);
}

TEST(HallLottery, TheSignInReplyOpensTheLotteryAndTheSettingClosesIt) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        Fixture f(open);
        Player player(f, "switch_player");
        EXPECT_EQ(value(player.signedIn, 180), std::string(1, open ? '\1' : '\0'));
        EXPECT_EQ(number(player.bet(0, {1}, 1000), 1), open ? 0u : HallLottery::kOutOfService);
        // The results are there either way.
        EXPECT_EQ(number(player.result(at(kDay - 1, 12)), 1), 0u);
    }
}

TEST(HallLotteryProgram, ItsOptionsSetTheDrawTheClosingAndTheCalendar) {
    engine::Log::setSilenced(true);
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, std::string(kKey) + "\n", 0600));
    // The program's calendar stands at 19:45 of day 20,000: after its closing time, before its draw.
    const int64_t system =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string offset = std::to_string(at(kDay, 19, 45) - system);
    testing_hall::HallProcess program(
        TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile,
        {"--calendar-offset-seconds", offset, "--lottery-closing", "19:30", "--lottery-draw", "20:00"});
    ASSERT_TRUE(program.started()) << program.errors();
    WirePeer peer(program.lobbyPort());
    const std::string token = peer.registerAndSignIn("program_player", kPassword, kKey);
    ASSERT_FALSE(token.empty());
    const auto ask = [&](const Packet& request, int64_t reply) {
        peer.send(request);
        return peer.nextOfType(reply);
    };
    EXPECT_EQ(number(ask(Packet(254).text(0, token).u32(47, static_cast<uint32_t>(at(kDay, 12))), 255), 1),
              HallLottery::kNoResultYet);
    EXPECT_EQ(
        number(ask(Packet(254).text(0, token).u32(47, static_cast<uint32_t>(at(kDay - 1, 12))), 255), 1), 0u);
    EXPECT_EQ(number(ask(Packet(514).text(0, token).u8(158, 1).u8(54, 0).u32(18, 1000), 515), 1),
              HallLottery::kClosed);
    engine::Log::setSilenced(false);
    EXPECT_EQ(program.stop(), 0);

    // A closing time after the draw is refused, with the usage.
    testing_hall::HallProcess refused(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", keyFile,
                                      {"--lottery-closing", "19:00", "--lottery-draw", "18:00"});
    EXPECT_FALSE(refused.started());
    EXPECT_NE(refused.errors().find("--lottery-draw"), std::string::npos) << refused.errors();
}
