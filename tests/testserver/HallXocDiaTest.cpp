// The hall's Xoc Dia table without sockets, on a clock the test moves, with given coins: bets
// paid at their rates, stages and their time-outs, refusals, the host and newcomers.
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
using testing_hall::kXocDia;
using testing_hall::moneyOf;
using testing_hall::refusals;
using testing_hall::sumOf;
using testing_hall::until;
using testserver::Packet;
using namespace std::chrono_literals;

// Drives a table through its stages and checks what each one lets through: 145 opens the betting,
// an accepted bet is announced as 269, 280 closes the betting and shows the coins, and 265 brings
// the result. DiceTable seats Ann and Bob with the coins fixed and keeps their earlier balances.
// Without bots Ann is the host, who pays the wins and takes the losses. The until helper runs up
// to a given message, while advance moves the clock by a set time; a take empties a player's
// queue, so its place decides which messages a check sees.
TEST(HallDice, XocDiaWithABotHostPaysEveryDoorAtItsRate) {
    // Three white coins: odd (door 1) and three white (door 4) win, the others lose.
    DiceTable table(diceSettings(2), {1, 1, 0, 1});
    GameDesk& desk = table.desk;
    std::vector<Packet> heard = until(desk, table.ann, 145);
    ASSERT_EQ(GameDesk::ofType(heard, 260).size(), 1u);
    ASSERT_EQ(GameDesk::ofType(heard, 145).size(), 1u);
    EXPECT_EQ(GameDesk::number(GameDesk::ofType(heard, 145)[0], 47), 15u);
    // Ann bets first, before the clock moves on, so hers leads the 269s that Bob reads. The count
    // is checked as at least four, which leaves room for bets by the bots.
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
    // Odd pays the stake once and three white pays it three times: 100 + 600 = 700. Bob's 300 and
    // 100 are both lost.
    EXPECT_EQ(money.at("ann_player").change, 100 + 3 * 200);
    EXPECT_EQ(money.at("bob_player").change, -400);
    // The host's side is part of the result, so the changes of the two players and two bots cancel
    // out.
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
    // Shaking ends at ten seconds: nothing at 9, the betting at 10. The opening stage below is
    // pinned the same way, and the betting between them is over after 15.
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
    // Ann pays 12 * 100 although she never acted, because the time-outs carried the game to its
    // end.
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
    // The repeat must not start the betting again, so Bob hears a single 145.
    desk.send(table.ann, 145);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 145).size(), 1u);
    bet(desk, table.bob, 1, 500);
    desk.send(table.ann, 147);  // not yet: the betting runs
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
    desk.advance(15000ms);
    // The betting has closed, so the opening counts now; the second one must not pay the bets
    // twice.
    desk.send(table.ann, 147);
    desk.send(table.ann, 147);
    const auto results = GameDesk::ofType(desk.take(table.bob), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).at("bob_player").change, 500);
    // Longer than the ten seconds allowed for opening, so a time-out left running after the host's
    // own opening would show up as a second result.
    desk.advance(30000ms);
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.bob), 265).empty());
}

TEST(HallDice, XocDiaRefusesBetsItCannotTake) {
    DiceTable table(diceSettings(0, false), {0, 0, 0, 0});
    GameDesk& desk = table.desk;
    // The refusal itself is cleared by the takeLog below, so that each case counts exactly one.
    // Had this bet been taken, its 269 would still be in Bob's queue and fail the first case.
    bet(desk, table.bob, 0, 100);  // still shaking
    desk.send(table.ann, 145);
    desk.takeLog();
    // Read before any bet is accepted, so the limits in the cases follow from the full balances.
    const uint32_t bobHas = desk.freeBalance("bob_player");
    const uint32_t annHas = desk.freeBalance("ann_player");
    struct Case {
        const char* what;
        const DeskPlayer* who;
        std::vector<testserver::ReceivedParam> params;
    };
    // Each case breaks one rule. For the host's limit, a win on door 2 pays twelve times the
    // stake: with 1000 the host could cover 1000 / 12 = 83, and 84 would need 1008.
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

// Bob's bet is placed before Ann leaves, so her account must still pay it when the coins are
// shown.
TEST(HallDice, XocDiaHostWhoLeavesStillBanksTheGame) {
    DiceTable table(diceSettings(0, false), {1, 1, 1, 1});
    GameDesk& desk = table.desk;
    desk.send(table.ann, 145);
    bet(desk, table.bob, 0, 100);  // four white is even
    // Clears Ann's queue so that the answer to her leaving is read on its own.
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
    // Carl sits down once the betting has begun, too late to belong to this game.
    until(desk, table.ann, 145);
    DeskPlayer carl = desk.player("carl_player");
    desk.sit(carl, kXocDia);
    const auto joined = GameDesk::ofType(desk.take(carl), 150);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(GameDesk::value(joined[0], 37), byte(3));
    EXPECT_NE(GameDesk::value(joined[0], 39).find("carl_player"), std::string::npos);
    EXPECT_EQ(GameDesk::ofType(desk.take(table.ann), 256).size(), 1u);
    // Carl has a seat and the betting is open, yet his bet is not announced and he has no entry in
    // the result.
    bet(desk, carl, 0, 100);  // not in this game
    EXPECT_TRUE(GameDesk::ofType(desk.take(table.ann), 269).empty());
    const auto results = GameDesk::ofType(until(desk, table.ann, 265), 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(moneyOf(results[0]).count("carl_player"), 0u);
    // The next game waits for the pause after the result, then for everyone's ready.
    for (const DeskPlayer* player : {&table.ann, &table.bob, &carl})
        desk.send(*player, 40);
    // All are ready, but the deal must not come at once; it follows only when the clock has moved
    // on, and then its records include Carl.
    EXPECT_TRUE(GameDesk::ofType(desk.take(carl), 260).empty());
    const auto next = GameDesk::ofType(until(desk, carl, 260, 8), 260);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(GameDesk::value(next[0], 39).find("carl_player"), std::string::npos);
}
