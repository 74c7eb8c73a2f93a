// The hall's Tai Xiu tables without sockets, on a clock the test moves, with given dice: the areas,
// the periods and their cancelled bets, and the chooser's tables in either currency.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DiceTable.h"
#include "tools/testserver/games/TaiXiuGame.h"

using testing_hall::be32;
using testing_hall::bet;
using testing_hall::byte;
using testing_hall::DeskPlayer;
using testing_hall::diceSettings;
using testing_hall::DiceTable;
using testing_hall::GameDesk;
using testing_hall::kTaiXiu;
using testing_hall::moneyOf;
using testing_hall::refusals;
using testing_hall::sumOf;
using testing_hall::taiXiuBet;
using testing_hall::until;
using testserver::Packet;
using namespace std::chrono_literals;

// Each case names an area by type and index, and times is the win per unit staked, so 0 is a lost
// bet. Type 1 is small or big, 2 a double, 3 a given triple, 4 any triple, 5 a total, 6 a pair of
// different faces and 7 a single face.
TEST(HallDice, TaiXiuAreasWinByTheDice) {
    using testserver::games::TaiXiuGame;
    struct Case {
        std::string dice;  // faces 0 to 5
        int type, index;
        uint32_t times;
    };
    // In type 5 the index is the total less 4: dice 0, 0, 2 show 1, 1, 3, total 5, index 1; dice
    // 5, 5, 4 total 17, index 13. In type 6 the index is the two shown faces as decimal digits, so
    // 13 is a 1 with a 3. Type 7 pays once for each die with the face. On a triple small, big and
    // the double lose. Rolls with a 0 give their length, since a plain literal would end at the
    // first zero byte.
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
    // A face makes no pair with itself, there is no type 8, and the totals end at 17, index 13, so
    // 18 has no area.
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
    // Read before any bet, so the later checks measure changes and do not depend on the starting
    // sum.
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
    // An accepted bet comes back to its player as a 269 with the name in tag 4. Taking the three
    // here also empties ann's queue, so the next 269 she gets is the table's summary.
    const auto mine = GameDesk::ofType(desk.take(ann), 269);
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(GameDesk::value(mine[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(mine[0], 34), byte(0));
    desk.take(bob);
    desk.send(bob, 217);
    const auto cancelled = GameDesk::ofType(desk.take(bob), 218);
    ASSERT_EQ(cancelled.size(), 1u);
    // The whole stake of 500 is back as soon as the bets are cancelled, before the dice roll.
    EXPECT_EQ(GameDesk::number(cancelled[0], 18), bobBefore);
    // Every second the others' bets: the codes (not his own: bob's big first, though taken
    // back), the players and the table's total.
    desk.advance(1000ms);
    const auto others = GameDesk::ofType(desk.take(ann), 269);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_FALSE(GameDesk::has(others[0], 4));
    const std::string codes = GameDesk::value(others[0], 18);
    ASSERT_GE(codes.size(), 12u);
    EXPECT_EQ(codes.substr(0, 4), std::string("\xe9\x03\0\0", 4));  // 1001: big, little-endian
    // A code is the type times 1000 plus the index, so 1000 is ann's own small. Steps of four
    // compare whole codes and never bytes of two neighbours.
    for (size_t at = 0; at + 4 <= codes.size(); at += 4)
        EXPECT_NE(codes.substr(at, 4), std::string("\xe8\x03\0\0", 4)) << at;
    EXPECT_GE(GameDesk::number(others[0], 92), 3u);

    heard = until(desk, ann, 265, 30);
    const auto results = GameDesk::ofType(heard, 265);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(GameDesk::value(results[0], 117), std::string("\0\0\2", 3));
    auto money = moneyOf(results[0]);
    ASSERT_EQ(money.size(), 1u);
    // 1000 x 1 for small, 100 x 8 for the double, less the 300 lost on face 6.
    EXPECT_EQ(money.at("ann_player").change, 1500);
    const auto bobResults = GameDesk::ofType(desk.take(bob), 265);
    ASSERT_EQ(bobResults.size(), 1u);
    // Bob has no bet left, yet he still gets a result, with a change of 0.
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
    // The dice can still be fixed once the betting is open, because the roll comes after it.
    desk.hall().fixNextDice(kTaiXiu, {5, 5, 5});
    taiXiuBet(desk, bob, 1, 1, 200);        // big loses on a triple
    // With 200 already staked, this is 200 more than he has left.
    taiXiuBet(desk, bob, 1, 1, bobBefore);  // over the balance
    taiXiuBet(desk, bob, 6, 11, 100);       // no such pair
    EXPECT_EQ(GameDesk::ofType(desk.take(bob), 269).size(), 1u);
    // One refusal for the sum and one for the pair; the cancel counted above is not counted again.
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
    // The history puts a length byte before each roll, oldest first: 3, then 0 0 2, then 3, then 5
    // 5 5. In a result the same tag holds the bare dice of one roll.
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
    // Small pays 1 to 1, so the 100 staked wins 100 gold. The free balance must stay as it was, or
    // the table would be playing for the wrong currency.
    EXPECT_EQ(after.goldBalance, before.goldBalance + 100);
    EXPECT_EQ(after.freeBalance, before.freeBalance);
}
