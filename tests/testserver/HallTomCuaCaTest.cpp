// The hall's Tom Cua Ca table without sockets, on a clock the test moves, with given dice: the
// payouts with a bot or a player host and the bets it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DiceTable.h"

using testing_hall::be32;
using testing_hall::bet;
using testing_hall::byte;
using testing_hall::DeskPlayer;
using testing_hall::diceSettings;
using testing_hall::DiceTable;
using testing_hall::GameDesk;
using testing_hall::kTomCuaCa;
using testing_hall::moneyOf;
using testing_hall::refusals;
using testing_hall::sumOf;
using testing_hall::until;
using testserver::Packet;
using namespace std::chrono_literals;

// The bots' own bets are not given, so only Ann and Bob are checked against fixed amounts; the
// others enter through the zero sum.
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
    // A bet wins its stake once for each matching die: face 2 shows twice, so +200, and the 200
    // lost on face 0 brings Ann's change to 0.
    bet(desk, table.ann, 2, 100);  // two dice: wins 200
    bet(desk, table.ann, 0, 200);  // none: lost
    bet(desk, table.bob, 5, 500);  // one die: wins 500
    heard = until(desk, table.bob, 280);
    EXPECT_EQ(GameDesk::value(GameDesk::ofType(heard, 280)[0], 117), std::string("\2\2\5", 3));
    // The result must be absent two seconds after the throw and there one second later. Taking
    // Bob's packets in between proves that the 265 found next came in that last second.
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
    // Ann, Bob and two bots. The bots' bets are not fixed, so the host's change is read from the
    // result and compared with her balance.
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
    // 150 is not a multiple of the stake of 100.
    bet(desk, table.bob, 0, 150);
    EXPECT_EQ(refusals(desk), 1);
    // The cap applies to the sum on a door: 2000 fills it exactly and is taken, 100 more would
    // make 2100. The count below starts afresh after each call, so it is 1 again, not 2.
    bet(desk, table.bob, 0, 2000);
    bet(desk, table.bob, 0, 100);
    EXPECT_EQ(refusals(desk), 1);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 269).size(), 1u);
    desk.advance(15000ms);
    // The host's 147 is refused even after 15 seconds, and Bob must get no result from it.
    desk.send(table.ann, 147);  // the bowl opens by itself here
    EXPECT_EQ(refusals(desk), 1);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
}
