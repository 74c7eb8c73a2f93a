// The hall's door selling table without sockets, on a clock the test moves, with given coins: a
// door sold and bought, the bot host's sale, stages ending by their time-outs, a purchase refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DiceTable.h"

using testing_hall::be32;
using testing_hall::bet;
using testing_hall::byte;
using testing_hall::deal;
using testing_hall::DeskPlayer;
using testing_hall::diceSettings;
using testing_hall::DiceTable;
using testing_hall::GameDesk;
using testing_hall::kSelling;
using testing_hall::moneyOf;
using testing_hall::refusals;
using testing_hall::sumOf;
using testing_hall::until;
using testserver::Packet;
using namespace std::chrono_literals;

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
