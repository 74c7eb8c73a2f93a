// The hall's dice tables without sockets, on a clock the test moves, with given coins: stages,
// bets, payouts, refusals, time-outs, the host and newcomers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/views/JoinReplies.h"
#include "support/GameDesk.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/games/TaiXiuGame.h"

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
    DeskPlayer ann, bob, carl;
    uint32_t annBefore = 0, bobBefore = 0, carlBefore = 0;

    // `third` names a third player who sits and is ready with them.
    DiceTable(const testserver::games::GameSettings& settings, std::vector<uint8_t> faces,
              uint32_t tableId = kXocDia, const std::string& third = "")
        : desk(settings) {
        desk.hall().fixNextDice(tableId, faces);
        ann = desk.player("ann_player");
        bob = desk.player("bob_player");
        annBefore = desk.freeBalance(ann.name);
        bobBefore = desk.freeBalance(bob.name);
        desk.sit(ann, tableId);
        desk.sit(bob, tableId);
        if (!third.empty()) {
            carl = desk.player(third);
            carlBefore = desk.freeBalance(third);
            desk.sit(carl, tableId);
            desk.send(carl, 40);
        }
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

namespace {

constexpr uint32_t kTaiXiu = 14201001;

void taiXiuBet(GameDesk& desk, const DeskPlayer& player, uint8_t type, uint8_t index, uint32_t amount) {
    desk.send(player, 51, {{54, byte(type)}, {34, byte(index)}, {18, be32(amount)}});
}

}  // namespace

TEST(HallDice, TaiXiuAreasWinByTheDice) {
    using testserver::games::TaiXiuGame;
    struct Case {
        std::string dice;  // faces 0 to 5
        int type, index;
        uint32_t times;
    };
    const std::vector<Case> cases = {
        {"\1\1\1", 3, 1, 150},
        {"\1\1\1", 4, 0, 24},
        {"\1\1\1", 5, 2, 14},
        {"\1\1\1", 7, 1, 3},
        {"\1\1\1", 2, 1, 0},
        {"\1\1\1", 1, 0, 0},
        {"\1\1\1", 1, 1, 0},
        {std::string("\0\0\2", 3), 2, 0, 8},
        {std::string("\0\0\2", 3), 5, 1, 18},
        {std::string("\0\0\2", 3), 1, 0, 1},
        {std::string("\0\0\2", 3), 6, 13, 5},
        {std::string("\0\0\2", 3), 7, 0, 2},
        {std::string("\0\0\2", 3), 7, 2, 1},
        {std::string("\0\0\2", 3), 6, 12, 0},
        {"\5\5\4", 1, 1, 1},
        {"\5\5\4", 5, 13, 50},
        {"\5\5\4", 5, 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaiXiuGame::winMultiple(c.type, c.index, c.dice), c.times) << c.type << "/" << c.index;
    EXPECT_FALSE(TaiXiuGame::isArea(6, 11));
    EXPECT_FALSE(TaiXiuGame::isArea(8, 0));
    EXPECT_FALSE(TaiXiuGame::isArea(5, 14));
}

TEST(HallDice, TaiXiuPeriodsPayEachPlayerAndTakeBackCancelledBets) {
    auto settings = diceSettings(3);
    settings.dice.taiXiuBetSeconds = 20;
    GameDesk desk(settings);
    desk.hall().fixNextDice(kTaiXiu, {0, 0, 2});  // 1, 1, 3: small, double of 1, faces 1 and 3
    DeskPlayer ann = desk.player("ann_player");
    DeskPlayer bob = desk.player("bob_player");
    const uint32_t annBefore = desk.freeBalance(ann.name), bobBefore = desk.freeBalance(bob.name);
    desk.sit(ann, kTaiXiu);
    desk.sit(bob, kTaiXiu);
    ASSERT_EQ(GameDesk::ofType(desk.take(ann), 178).size(), 1u);
    std::vector<Packet> heard = until(desk, ann, 260, 2);
    ASSERT_EQ(GameDesk::ofType(heard, 260).size(), 1u);
    EXPECT_EQ(GameDesk::number(GameDesk::ofType(heard, 260)[0], 47), 20u);
    taiXiuBet(desk, ann, 1, 0, 1000);  // small: +1000
    taiXiuBet(desk, ann, 2, 0, 100);   // double of 1: +800
    taiXiuBet(desk, ann, 7, 5, 300);   // face 6: -300
    taiXiuBet(desk, bob, 1, 1, 500);   // big, then cancelled
    const auto mine = GameDesk::ofType(desk.take(ann), 269);
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(GameDesk::value(mine[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(mine[0], 34), byte(0));
    desk.take(bob);
    desk.send(bob, 217);
    const auto cancelled = GameDesk::ofType(desk.take(bob), 218);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(GameDesk::number(cancelled[0], 18), bobBefore);
    // Every second the others' bets: the codes, the players and the table's total.
    desk.advance(1000ms);
    const auto others = GameDesk::ofType(desk.take(ann), 269);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_FALSE(GameDesk::has(others[0], 4));
    const std::string codes = GameDesk::value(others[0], 18);
    ASSERT_GE(codes.size(), 12u);
    EXPECT_EQ(codes.substr(0, 4), std::string("\xe8\x03\0\0", 4));  // 1000: small, little-endian
    EXPECT_GE(GameDesk::number(others[0], 92), 3u);

    heard = until(desk, ann, 265, 30);
    const auto results = GameDesk::ofType(heard, 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(GameDesk::value(results[0], 117), std::string("\0\0\2", 3));
    auto money = moneyOf(results[0]);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money.at("ann_player").change, 1500);
    const auto bobResults = GameDesk::ofType(desk.take(bob), 265);
    ASSERT_EQ(bobResults.size(), 1u);
    EXPECT_EQ(moneyOf(bobResults[0]).at("bob_player").change, 0);
    EXPECT_EQ(desk.freeBalance("ann_player"), annBefore + 1500);
    EXPECT_EQ(desk.freeBalance("bob_player"), bobBefore);

    // Outside the betting a cancel is refused; the next period follows the pause.
    desk.takeLog();
    desk.send(bob, 217);
    EXPECT_TRUE(GameDesk::ofType(desk.take(bob), 218).empty());
    EXPECT_EQ(refusals(desk), 1);
    heard = until(desk, bob, 260, 9);
    ASSERT_EQ(GameDesk::ofType(heard, 260).size(), 1u);
    desk.hall().fixNextDice(kTaiXiu, {5, 5, 5});
    taiXiuBet(desk, bob, 1, 1, 200);        // big loses on a triple
    taiXiuBet(desk, bob, 1, 1, bobBefore);  // over the balance
    taiXiuBet(desk, bob, 6, 11, 100);       // no such pair
    EXPECT_EQ(GameDesk::ofType(desk.take(bob), 269).size(), 1u);
    EXPECT_EQ(refusals(desk), 2);
    heard = until(desk, bob, 265, 30);
    money = moneyOf(GameDesk::ofType(heard, 265)[0]);
    EXPECT_EQ(money.at("bob_player").change, -200);
    EXPECT_EQ(desk.freeBalance("bob_player"), bobBefore - 200);
    // A newcomer between periods sees the last roll and the history of both.
    DeskPlayer carl = desk.player("carl_player");
    desk.sit(carl, kTaiXiu);
    const auto joined = GameDesk::ofType(desk.take(carl), 178);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(GameDesk::value(joined[0], 76), "\5\5\5");
    EXPECT_EQ(GameDesk::value(joined[0], 117), std::string("\3\0\0\2\3\5\5\5", 8));
}

TEST(HallDice, TheChoosersTaiXiuTablesPlayForTheirCurrency) {
    GameDesk desk(diceSettings(0));
    desk.hall().fixNextDice(50000001, {0, 1, 2});  // total 6: small
    DeskPlayer ann = desk.player("ann_player");
    const testserver::Account before = desk.hall().accountNamed("ann_player");
    ASSERT_GE(before.goldBalance, 100u);
    // The chooser names its tables with a one-byte kind 1.
    desk.send(ann, 30, {{32, be32(50000001)}, {54, byte(1)}});
    until(desk, ann, 260, 2);
    taiXiuBet(desk, ann, 1, 0, 100);
    const auto results = GameDesk::ofType(until(desk, ann, 265, 40), 265);
    ASSERT_EQ(results.size(), 1u);
    const testserver::Account after = desk.hall().accountNamed("ann_player");
    EXPECT_EQ(after.goldBalance, before.goldBalance + 100);
    EXPECT_EQ(after.freeBalance, before.freeBalance);
}

namespace {

constexpr uint32_t kSelling = 21201001;

void deal(GameDesk& desk, const DeskPlayer& player, uint8_t kind, uint8_t door, uint32_t amount = 0) {
    std::vector<testserver::ReceivedParam> params = {{34, byte(kind)}, {54, byte(door)}};
    if (kind != 2)
        params.push_back({18, be32(amount)});
    desk.send(player, 51, params);
}

}  // namespace

TEST(HallDice, DoorSellingSettlesTheBuyersShareOfTheDoor) {
    DiceTable table(diceSettings(0, false), {1, 1, 0, 0}, kSelling, "carl_player");  // even wins
    GameDesk& desk = table.desk;
    const DeskPlayer& carl = table.carl;
    const uint32_t carlBefore = table.carlBefore;
    desk.send(table.ann, 145);
    deal(desk, table.bob, 0, 0, 800);
    deal(desk, table.bob, 0, 1, 100);
    desk.take(table.bob);
    desk.advance(15000ms);
    auto stages = GameDesk::ofType(desk.take(table.bob), 280);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(GameDesk::value(stages[0], 105), byte(4));
    EXPECT_EQ(GameDesk::number(stages[0], 47), 8u);
    desk.takeLog();
    deal(desk, table.bob, 1, 0, 400);  // not the host
    deal(desk, table.ann, 1, 3, 100);  // no bets there
    deal(desk, table.ann, 1, 0, 300);  // no quarter, half or all
    EXPECT_EQ(refusals(desk), 3);
    deal(desk, table.ann, 1, 0, 400);
    deal(desk, table.ann, 1, 0, 800);  // sold already
    EXPECT_EQ(refusals(desk), 1);
    auto told = GameDesk::ofType(desk.take(table.bob), 269);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(GameDesk::value(told[0], 34), byte(1));
    EXPECT_EQ(GameDesk::number(told[0], 18), 400u);
    desk.advance(8000ms);
    stages = GameDesk::ofType(desk.take(table.bob), 280);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(GameDesk::value(stages[0], 105), byte(5));
    deal(desk, table.ann, 2, 0);  // the host
    deal(desk, carl, 2, 1);       // not on sale
    EXPECT_EQ(refusals(desk), 2);
    // The join reply while buying: the state, the share on sale and no buyer yet.
    DeskPlayer dan = desk.player("dan_player");
    desk.sit(dan, kSelling);
    const auto joined = GameDesk::ofType(desk.take(dan), 179);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(GameDesk::value(joined[0], 37), byte(5));
    EXPECT_EQ(GameDesk::value(joined[0], 94).substr(0, 4), std::string("\x90\x01\0\0", 4));
    deal(desk, carl, 2, 0);
    deal(desk, table.bob, 2, 0);  // bought already
    EXPECT_EQ(refusals(desk), 1);
    told = GameDesk::ofType(desk.take(table.bob), 269);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(GameDesk::value(told[0], 4), "carl_player");
    EXPECT_EQ(GameDesk::value(told[0], 34), byte(2));
    desk.advance(8000ms);
    stages = GameDesk::ofType(desk.take(table.bob), 280);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(GameDesk::value(stages[0], 105), byte(6));
    EXPECT_EQ(GameDesk::value(stages[0], 117), std::string("\1\1\0\0", 4));
    desk.send(table.ann, 147);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    // Bob wins 800 on even and loses 100 on odd; carl banks half of even: he pays 400.
    const auto money = moneyOf(results[0]);
    EXPECT_EQ(money.at("bob_player").change, 700);
    EXPECT_EQ(money.at("ann_player").change, -300);
    EXPECT_EQ(desk.freeBalance("carl_player"), carlBefore - 400);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore - 300);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore + 700);
}

TEST(HallDice, DoorSellingWithABotHostSellsADoorAndLeavesPeopleTheFirstHalfOfTheBuying) {
    DiceTable table(diceSettings(2), {0, 0, 0, 1}, kSelling);
    GameDesk& desk = table.desk;
    until(desk, table.bob, 145);
    deal(desk, table.bob, 0, 5, 200);
    std::vector<Packet> heard = until(desk, table.bob, 280);
    desk.advance(1000ms);
    heard = desk.take(table.bob);
    std::vector<Packet> sales;
    for (const Packet& told : GameDesk::ofType(heard, 269)) {
        if (GameDesk::value(told, 34) == byte(1))
            sales.push_back(told);
    }
    ASSERT_EQ(sales.size(), 1u);
    // Bots buy only from the middle of the buying on: the whole first half is the people's.
    heard = until(desk, table.bob, 280, 10);
    ASSERT_EQ(GameDesk::value(GameDesk::ofType(heard, 280)[0], 105), byte(5));
    desk.advance(3000ms);
    for (const Packet& told : GameDesk::ofType(desk.take(table.bob), 269))
        EXPECT_NE(GameDesk::value(told, 34), byte(2));
    const auto results = GameDesk::ofType(until(desk, table.bob, 265, 30), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(sumOf(moneyOf(results[0])), 0);
    EXPECT_EQ(moneyOf(results[0]).at("bob_player").change, 600);  // three black pays 3 to 1
}

namespace {

// A reply of the hall as the client decodes it.
std::unique_ptr<mp::protocol::MpMessage> asClient(const Packet& packet) {
    std::string bytes = testserver::writeBer(packet);
    char* buffer = bytes.data();
    int length = static_cast<int>(bytes.size());
    return std::unique_ptr<mp::protocol::MpMessage>(mp::protocol::MpMessage::create(buffer, length));
}

Packet joinOf(GameDesk& desk, const DeskPlayer& player, uint32_t tableId, int64_t type) {
    desk.sit(player, tableId);
    const auto replies = GameDesk::ofType(desk.take(player), type);
    return replies.empty() ? Packet(-1) : replies.back();
}

}  // namespace

TEST(HallDice, JoinRepliesOfARunningGameReadBackThroughTheClientsViews) {
    {
        // Xoc Dia while betting, then while the coins show: a newcomer sits with play state 0.
        DiceTable table(diceSettings(0, false), {0, 1, 1, 1});
        GameDesk& desk = table.desk;
        desk.send(table.ann, 145);
        bet(desk, table.bob, 3, 300);
        DeskPlayer carl = desk.player("carl_player");
        auto m = asClient(joinOf(desk, carl, kXocDia, 150));
        ASSERT_TRUE(m);
        MpJoinTableXocDiaResponseMessage::Reader view(*m);
        uint8_t state = 0;
        uint32_t time = 0;
        std::vector<int> doors;
        std::vector<StructTaLaPlayer> players;
        ASSERT_TRUE(view.getStateRoom(state) && view.getTime(time) && view.getListBet(doors) &&
                    view.getLstPlayer(players));
        EXPECT_EQ(state, 3);
        EXPECT_EQ(time, 15u);
        EXPECT_EQ(doors, (std::vector<int>{0, 0, 0, 300, 0, 0}));
        ASSERT_EQ(players.size(), 3u);
        for (const StructTaLaPlayer& player : players)
            EXPECT_EQ(player.state, player.userName == "carl_player" ? 0 : 1) << player.userName;
        desk.advance(15000ms);
        DeskPlayer dan = desk.player("dan_player");
        m = asClient(joinOf(desk, dan, kXocDia, 150));
        MpJoinTableXocDiaResponseMessage::Reader opening(*m);
        std::vector<int> coins;
        ASSERT_TRUE(opening.getStateRoom(state) && opening.getListResult(coins));
        EXPECT_EQ(state, 4);
        EXPECT_EQ(coins, (std::vector<int>{0, 1, 1, 1}));
    }
    {
        // Tom Cua Ca while shaking: the door cap and the game's number.
        DiceTable table(diceSettings(0, false), {3, 3, 3}, kTomCuaCa);
        DeskPlayer carl = table.desk.player("carl_player");
        const Packet reply = joinOf(table.desk, carl, kTomCuaCa, 146);
        auto m = asClient(reply);
        MpJoinTableBauCuaResponseMessage::Reader view(*m);
        uint8_t state = 0;
        uint32_t cap = 0;
        ASSERT_TRUE(view.getStateRoom(state) && view.getMaxBalance(cap));
        EXPECT_EQ(state, 2);
        EXPECT_EQ(cap, 100u);
        EXPECT_EQ(GameDesk::number(reply, 32), 1u);
    }
    {
        // Door selling while buying: the shares on sale and their buyers.
        DiceTable table(diceSettings(0, false), {0, 0, 0, 0}, kSelling, "carl_player");
        GameDesk& desk = table.desk;
        desk.send(table.ann, 145);
        deal(desk, table.bob, 0, 2, 400);
        desk.advance(15000ms);
        deal(desk, table.ann, 1, 2, 100);
        desk.advance(8000ms);
        deal(desk, table.carl, 2, 2);
        DeskPlayer dan = desk.player("dan_player");
        auto m = asClient(joinOf(desk, dan, kSelling, 179));
        MpJoinTableXocDia2ResponseMessage::Reader view(*m);
        uint8_t state = 0;
        std::vector<int> onSale;
        std::vector<StructPlayerGaming> buyers;
        ASSERT_TRUE(view.getStateRoom(state) && view.getListSell(onSale) && view.getListPlayerBuy(buyers));
        EXPECT_EQ(state, 5);
        EXPECT_EQ(onSale, (std::vector<int>{0, 0, 100, 0, 0, 0}));
        ASSERT_EQ(buyers.size(), 1u);
        EXPECT_EQ(buyers[0].userName, "carl_player");
        EXPECT_EQ(buyers[0].value, 2);
    }
    {
        // Tai Xiu while betting, after one roll: the asker's own bets and the history.
        auto settings = diceSettings(0);
        settings.dice.taiXiuBetSeconds = 5;
        GameDesk desk(settings);
        desk.hall().fixNextDice(kTaiXiu, {0, 1, 2});
        DeskPlayer ann = desk.player("ann_player");
        desk.sit(ann, kTaiXiu);
        until(desk, ann, 265, 10);
        until(desk, ann, 260, 10);
        taiXiuBet(desk, ann, 5, 2, 300);
        auto m = asClient(joinOf(desk, ann, kTaiXiu, 178));
        MpJoinTableSicboResponseMessage::Reader view(*m);
        uint8_t state = 0;
        uint32_t players = 0;
        std::vector<StructBetSicbo> own;
        std::vector<std::vector<int>> history;
        ASSERT_TRUE(view.getState(state) && view.getPlayerCounter(players) && view.getListBet(own) &&
                    view.getGameHistory(history));
        EXPECT_EQ(state, 2);
        EXPECT_GE(players, 1u);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].position, 5002u);
        EXPECT_EQ(own[0].amount, 300u);
        EXPECT_EQ(history, (std::vector<std::vector<int>>{{0, 1, 2}}));
        EXPECT_GE(view.getTotalBalance(), 300u);
    }
}

TEST(HallDice, DoorSellingStagesEndByTheirTimeOutsWhenNobodySellsBuysOrOpens) {
    DiceTable table(diceSettings(0, false), {1, 1, 0, 0}, kSelling);  // even wins
    GameDesk& desk = table.desk;
    desk.send(table.ann, 145);
    deal(desk, table.bob, 0, 0, 300);
    desk.take(table.bob);
    struct Step {
        std::chrono::milliseconds wait;
        uint8_t stage;  // of the 280 that ends the wait
    };
    for (const Step& step : {Step{15000ms, 4}, Step{8000ms, 5}, Step{8000ms, 6}}) {
        desk.advance(step.wait - 1000ms);
        EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 280).empty()) << int{step.stage};
        desk.advance(1000ms);
        const auto stages = GameDesk::ofType(desk.take(table.bob), 280);
        ASSERT_EQ(stages.size(), 1u) << int{step.stage};
        EXPECT_EQ(GameDesk::value(stages[0], 105), byte(step.stage));
    }
    desk.advance(10000ms);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).at("bob_player").change, 300);
    EXPECT_EQ(moneyOf(results[0]).at("ann_player").change, -300);
    EXPECT_EQ(desk.freeBalance("bob_player"), table.bobBefore + 300);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore - 300);
    EXPECT_EQ(refusals(desk), 0);
}

TEST(HallDice, DoorSellingRefusesAPurchaseTheBuyerCouldNotPayAtTheWorstCoins) {
    // Bob's own bets leave him 50: three white on the door sold would cost him 300 more.
    DiceTable table(diceSettings(0, false), {1, 1, 1, 0}, kSelling, "carl_player");
    GameDesk& desk = table.desk;
    desk.send(table.ann, 145);
    deal(desk, table.bob, 0, 0, table.bobBefore - 50);
    deal(desk, table.carl, 0, 4, 100);
    desk.advance(15000ms);
    deal(desk, table.ann, 1, 4, 100);
    desk.advance(8000ms);
    desk.take(table.bob);
    desk.takeLog();
    deal(desk, table.bob, 2, 4);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 269).empty());
    EXPECT_EQ(refusals(desk), 1);
    // Carl could pay it: the door is still his to buy, and he banks his own bet.
    deal(desk, table.carl, 2, 4);
    ASSERT_EQ(GameDesk::ofType(desk.take(table.bob), 269).size(), 1u);
    desk.advance(8000ms);
    desk.send(table.ann, 147);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    const auto money = moneyOf(results[0]);
    EXPECT_EQ(money.at("bob_player").change, -static_cast<int32_t>(table.bobBefore - 50));
    EXPECT_EQ(money.at("carl_player").change, 0);
    EXPECT_EQ(sumOf(money), 0);
    EXPECT_EQ(desk.freeBalance("ann_player"), table.annBefore + table.bobBefore - 50);
}

namespace {

// A join reply's stage, seconds left and coins or dice, read through the table's own view.
struct Restored {
    uint8_t state = 0;
    uint32_t seconds = 0;
    std::vector<int> faces;
};

template <class View>
Restored restoredBy(const Packet& reply) {
    Restored out;
    auto m = asClient(reply);
    if (!m)
        return out;
    typename View::Reader view(*m);
    view.getStateRoom(out.state);
    view.getTime(out.seconds);
    if constexpr (std::is_same_v<View, MpJoinTableBauCuaResponseMessage>)
        view.getResultInt(out.faces);
    else
        view.getListResult(out.faces);
    return out;
}

}  // namespace

TEST(HallDice, JoinRepliesNameEveryStageOfARunningGame) {
    struct Stage {
        uint8_t state;
        int seconds;  // the stage's time, which ends it when the host does nothing
    };
    struct Case {
        uint32_t table;
        int64_t reply;
        Restored (*read)(const Packet&);
        std::vector<uint8_t> faces;
        std::vector<Stage> stages;
    };
    const std::vector<Case> cases = {
        {kXocDia,
         150,
         restoredBy<MpJoinTableXocDiaResponseMessage>,
         {1, 0, 0, 0},
         {{2, 10}, {3, 15}, {4, 10}}},
        {kSelling,
         179,
         restoredBy<MpJoinTableXocDia2ResponseMessage>,
         {0, 0, 0, 1},
         {{2, 10}, {3, 15}, {4, 8}, {5, 8}, {6, 10}}},
        {kTomCuaCa, 146, restoredBy<MpJoinTableBauCuaResponseMessage>, {4, 5, 0}, {{2, 10}, {3, 15}, {4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        DiceTable table(diceSettings(0, false), c.faces, c.table);
        GameDesk& desk = table.desk;
        DeskPlayer dan = desk.player("dan_player");
        for (const Stage& stage : c.stages) {
            SCOPED_TRACE(int{stage.state});
            const Restored restored = c.read(joinOf(desk, dan, c.table, c.reply));
            EXPECT_EQ(restored.state, stage.state);
            EXPECT_EQ(restored.seconds, static_cast<uint32_t>(stage.seconds));
            // The coins or dice once they show, and not before.
            const bool shown = &stage == &c.stages.back();
            EXPECT_EQ(restored.faces,
                      shown ? std::vector<int>(c.faces.begin(), c.faces.end()) : std::vector<int>{});
            desk.send(dan, 134);
            desk.advance(std::chrono::seconds(stage.seconds));
        }
        EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 265).size(), 1u);
        const Restored between = c.read(joinOf(desk, dan, c.table, c.reply));
        EXPECT_EQ(between.state, 1);
        EXPECT_EQ(refusals(desk), 0);
    }
}
