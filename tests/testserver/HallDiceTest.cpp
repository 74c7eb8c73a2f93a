// The hall's dice tables without sockets, on a clock the test moves, with given coins: stages,
// bets, payouts, refusals, time-outs, the host and newcomers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/GameDesk.h"

using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kXocDia = 13201001;
constexpr uint32_t kTomCuaCa = 2201001;

testserver::games::GameSettings diceSettings(int bots, bool botHosts = true) {
    testserver::games::GameSettings settings;
    settings.botsPerNewTable = bots;
    settings.botThink = 1000ms;
    settings.seed = 11;
    settings.dice.shakeSeconds = 10;
    settings.dice.betSeconds = 15;
    settings.dice.openSeconds = 10;
    settings.dice.botHosts = botHosts;
    return settings;
}

std::string be32(uint32_t value) {
    return testserver::bigEndian(value, 4);
}

std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

uint32_t be32At(const std::string& bytes, size_t at) {
    uint32_t out = 0;
    for (size_t i = 0; i < 4; ++i)
        out = out << 8 | static_cast<uint8_t>(bytes[at + i]);
    return out;
}

// The money records of a result: user name, then balance and signed change.
struct Money {
    uint32_t balance = 0;
    int32_t change = 0;
};
std::map<std::string, Money> moneyOf(const Packet& result) {
    std::map<std::string, Money> out;
    const std::string records = GameDesk::value(result, 49);
    size_t at = 0;
    while (at < records.size()) {
        const size_t end = records.find('\0', at);
        if (end == std::string::npos || end + 9 > records.size())
            break;
        out[records.substr(at, end - at)] =
            Money{be32At(records, end + 1), static_cast<int32_t>(be32At(records, end + 5))};
        at = end + 9;
    }
    return out;
}

// The clock moves a second at a time until the player hears the type, at most `limit` seconds.
std::vector<Packet> until(GameDesk& desk, const DeskPlayer& player, int64_t type, int limit = 120) {
    std::vector<Packet> heard;
    for (int second = 0; second <= limit; ++second) {
        for (Packet& packet : desk.take(player))
            heard.push_back(packet);
        if (!GameDesk::ofType(heard, type).empty())
            return heard;
        desk.advance(1000ms);
    }
    return heard;
}

void bet(GameDesk& desk, const DeskPlayer& player, uint8_t door, uint32_t amount) {
    desk.send(player, 51, {{54, byte(door)}, {18, be32(amount)}});
}

int refusals(GameDesk& desk) {
    int count = 0;
    for (const std::string& line : desk.takeLog())
        count += line.find("refused") != std::string::npos ? 1 : 0;
    return count;
}

int64_t sumOf(const std::map<std::string, Money>& money) {
    int64_t sum = 0;
    for (const auto& [name, record] : money)
        sum += record.change;
    return sum;
}

// Two players at a bowl table with the coins or dice of its next game given, both ready.
struct DiceTable {
    GameDesk desk;
    DeskPlayer ann, bob;
    uint32_t annBefore = 0, bobBefore = 0;

    DiceTable(const testserver::games::GameSettings& settings, std::vector<uint8_t> faces,
              uint32_t tableId = kXocDia)
        : desk(settings) {
        desk.hall().fixNextDice(tableId, faces);
        ann = desk.player("ann_player");
        bob = desk.player("bob_player");
        annBefore = desk.freeBalance(ann.name);
        bobBefore = desk.freeBalance(bob.name);
        desk.sit(ann, tableId);
        desk.sit(bob, tableId);
        desk.send(ann, 40);
        desk.send(bob, 40);
    }
};

}  // namespace

TEST(HallDice, XocDiaWithABotHostPaysEveryDoorAtItsRate) {
    // Three white coins: odd (door 1) and three white (door 4) win, the others lose.
    DiceTable table(diceSettings(2), {1, 1, 0, 1});
    GameDesk& desk = table.desk;
    std::vector<Packet> heard = until(desk, table.ann, 145);
    ASSERT_EQ(GameDesk::ofType(heard, 260).size(), 1u);
    ASSERT_EQ(GameDesk::ofType(heard, 145).size(), 1u);
    EXPECT_EQ(GameDesk::number(GameDesk::ofType(heard, 145)[0], 47), 15u);
    bet(desk, table.ann, 1, 100);
    bet(desk, table.ann, 4, 200);
    bet(desk, table.bob, 0, 300);
    bet(desk, table.bob, 2, 100);
    heard = until(desk, table.bob, 280);
    const auto bets = GameDesk::ofType(heard, 269);
    ASSERT_GE(bets.size(), 4u);
    EXPECT_EQ(GameDesk::value(bets[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(bets[0], 54), byte(1));
    EXPECT_EQ(GameDesk::number(bets[0], 18), 100u);
    EXPECT_EQ(GameDesk::value(GameDesk::ofType(heard, 280)[0], 117), std::string("\1\1\0\1", 4));

    heard = until(desk, table.bob, 265);
    const auto results = GameDesk::ofType(heard, 265);
    ASSERT_EQ(results.size(), 1u);
    const auto money = moneyOf(results[0]);
    EXPECT_EQ(money.at("ann_player").change, 100 + 3 * 200);
    EXPECT_EQ(money.at("bob_player").change, -400);
    EXPECT_EQ(sumOf(money), 0);
    EXPECT_EQ(money.size(), 4u);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore + 700);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore - 400);
    EXPECT_EQ(money.at("ann_player").balance, table.annBefore + 700);
    EXPECT_EQ(refusals(desk), 0);
}

TEST(HallDice, XocDiaStagesEndByTheirTimeOutsWhenThePlayerHostDoesNothing) {
    // No bots: ann hosts, shakes nothing and opens nothing.
    DiceTable table(diceSettings(0, false), {0, 0, 0, 0});
    GameDesk& desk = table.desk;
    desk.take(table.ann);
    desk.advance(9000ms);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 145).empty());
    desk.advance(1000ms);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 145).size(), 1u);
    bet(desk, table.bob, 3, 100);  // four black pays twelve
    desk.advance(15000ms);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 280).size(), 1u);
    desk.advance(9000ms);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
    desk.advance(1000ms);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).at("ann_player").change, -1200);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore + 1200);
}

TEST(HallDice, XocDiaTakesTheHostsShakeAndOpeningOnce) {
    DiceTable table(diceSettings(0, false), {1, 0, 0, 0});
    GameDesk& desk = table.desk;
    desk.take(table.bob);
    desk.send(table.bob, 145);  // every client sends it; only the host's counts
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 145).empty());
    desk.send(table.ann, 145);
    desk.send(table.ann, 145);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 145).size(), 1u);
    bet(desk, table.bob, 1, 500);
    desk.send(table.ann, 147);  // not yet: the betting runs
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
    desk.advance(15000ms);
    desk.send(table.ann, 147);
    desk.send(table.ann, 147);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).at("bob_player").change, 500);
    desk.advance(30000ms);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
}

TEST(HallDice, XocDiaRefusesBetsItCannotTake) {
    DiceTable table(diceSettings(0, false), {0, 0, 0, 0});
    GameDesk& desk = table.desk;
    bet(desk, table.bob, 0, 100);  // still shaking
    desk.send(table.ann, 145);
    desk.takeLog();
    const uint32_t bobHas = desk.freeBalance("bob_player");
    const uint32_t annHas = desk.freeBalance("ann_player");
    struct Case {
        const char* what;
        const DeskPlayer* who;
        std::vector<testserver::ReceivedParam> params;
    };
    const std::vector<Case> cases = {
        {"over the balance", &table.bob, {{54, byte(0)}, {18, be32(bobHas + 1)}}},
        {"on no door", &table.bob, {{54, byte(6)}, {18, be32(100)}}},
        {"without a door", &table.bob, {{18, be32(100)}}},
        {"by the host", &table.ann, {{54, byte(0)}, {18, be32(100)}}},
        {"the host could not pay", &table.bob, {{54, byte(2)}, {18, be32(annHas / 12 + 1)}}},
        {"of nothing", &table.bob, {{54, byte(0)}, {18, be32(0)}}},
    };
    for (const Case& c : cases) {
        desk.send(*c.who, 51, c.params);
        EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 269).empty()) << c.what;
        EXPECT_EQ(refusals(desk), 1) << c.what;
    }
    // A stake change during a game.
    desk.send(table.ann, 47, {{18, be32(500)}});
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 266).empty());
    EXPECT_EQ(refusals(desk), 1);
    // Two bets that together go over the balance: the second is refused.
    bet(desk, table.bob, 0, bobHas / 2 + 1);
    bet(desk, table.bob, 1, bobHas / 2 + 1);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 269).size(), 1u);
    EXPECT_EQ(refusals(desk), 1);
    desk.advance(15000ms);
    desk.take(table.bob);
    bet(desk, table.bob, 0, 100);  // the betting is over
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 269).empty());
    EXPECT_EQ(refusals(desk), 1);
}

TEST(HallDice, XocDiaHostWhoLeavesStillBanksTheGame) {
    DiceTable table(diceSettings(0, false), {1, 1, 1, 1});
    GameDesk& desk = table.desk;
    desk.send(table.ann, 145);
    bet(desk, table.bob, 0, 100);  // four white is even
    desk.take(table.ann);
    desk.send(table.ann, 134);  // no penalty at a dice table
    const auto left = GameDesk::ofType(desk.take(table.ann), 135);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(GameDesk::number(left[0], 1), 0u);
    const auto results = GameDesk::ofType(until(desk, table.bob, 265), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).at("ann_player").change, -100);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore - 100);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore + 100);
}

TEST(HallDice, XocDiaNewcomerSitsDuringAGameAndPlaysTheNext) {
    DiceTable table(diceSettings(1), {0, 1, 0, 1});
    GameDesk& desk = table.desk;
    until(desk, table.ann, 145);
    DeskPlayer carl = desk.player("carl_player");
    desk.sit(carl, kXocDia);
    const auto joined = GameDesk::ofType(desk.take(carl), 150);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(GameDesk::value(joined[0], 37), byte(3));
    EXPECT_NE(GameDesk::value(joined[0], 39).find("carl_player"), std::string::npos);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.ann), 256).size(), 1u);
    bet(desk, carl, 0, 100);  // not in this game
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.ann), 269).empty());
    const auto results = GameDesk::ofType(until(desk, table.ann, 265), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).count("carl_player"), 0u);
    // The next game waits for the pause after the result, then for everyone's ready.
    for (const DeskPlayer* player : {&table.ann, &table.bob, &carl})
        desk.send(*player, 40);
    EXPECT_TRUE(GameDesk::ofType(desk.take(carl), 260).empty());
    const auto next = GameDesk::ofType(until(desk, carl, 260, 8), 260);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(GameDesk::value(next[0], 39).find("carl_player"), std::string::npos);
}

TEST(HallDice, TomCuaCaWithABotHostPaysOneBetForEachDieShowingTheFace) {
    DiceTable table(diceSettings(2), {2, 2, 5}, kTomCuaCa);
    GameDesk& desk = table.desk;
    std::vector<Packet> heard = until(desk, table.ann, 145);
    const auto joined = GameDesk::ofType(heard, 146);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(GameDesk::number(joined[0], 118), 100u);
    const auto started = GameDesk::ofType(heard, 260);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(GameDesk::number(started[0], 32), 1u);
    bet(desk, table.ann, 2, 100);  // two dice: wins 200
    bet(desk, table.ann, 0, 200);  // none: lost
    bet(desk, table.bob, 5, 500);  // one die: wins 500
    heard = until(desk, table.bob, 280);
    EXPECT_EQ(GameDesk::value(GameDesk::ofType(heard, 280)[0], 117), std::string("\2\2\5", 3));
    desk.advance(2000ms);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
    desk.advance(1000ms);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    const auto money = moneyOf(results[0]);
    EXPECT_EQ(money.at("ann_player").change, 0);
    EXPECT_EQ(money.at("bob_player").change, 500);
    EXPECT_EQ(sumOf(money), 0);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore + 500);
    EXPECT_EQ(refusals(desk), 0);
}

TEST(HallDice, TomCuaCaWithAPlayerHostBanksTheBotsAndThePlayer) {
    DiceTable table(diceSettings(2, false), {0, 0, 0}, kTomCuaCa);
    GameDesk& desk = table.desk;
    desk.send(table.ann, 145);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 145).size(), 1u);
    bet(desk, table.bob, 0, 300);  // three dice: wins 900
    const auto results = GameDesk::ofType(until(desk, table.bob, 265), 265);
    ASSERT_EQ(results.size(), 1u);
    const auto money = moneyOf(results[0]);
    ASSERT_EQ(money.size(), 4u);
    EXPECT_EQ(money.at("bob_player").change, 900);
    EXPECT_EQ(sumOf(money), 0);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore + money.at("ann_player").change);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore + 900);
}

TEST(HallDice, TomCuaCaRefusesBetsOffTheStakeOrBeyondADoorsCap) {
    auto settings = diceSettings(0, false);
    settings.dice.doorCapFactor = 20;  // 2000 a door at a stake of 100
    DiceTable table(settings, {1, 1, 1}, kTomCuaCa);
    GameDesk& desk = table.desk;
    desk.send(table.ann, 145);
    desk.takeLog();
    bet(desk, table.bob, 0, 150);
    EXPECT_EQ(refusals(desk), 1);
    bet(desk, table.bob, 0, 2000);
    bet(desk, table.bob, 0, 100);
    EXPECT_EQ(refusals(desk), 1);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 269).size(), 1u);
    desk.advance(15000ms);
    desk.send(table.ann, 147);  // the bowl opens by itself here
    EXPECT_EQ(refusals(desk), 1);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
}
