// The hall's betting tables without sockets, on a clock the test moves: Lieng dealt from fixed
// decks, the betting rounds, the pots, refusals, time-outs and the money.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/BettingDesk.h"
#include "support/GameDesk.h"
#include "tools/testserver/games/BettingGame.h"
#include "tools/testserver/games/BettingHands.h"
#include "tools/testserver/games/Deck.h"

using testing_hall::cards;
using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::BettingGame;
using testserver::games::Card;
using testserver::games::Cards;
using testserver::games::HandValue;
using namespace std::chrono_literals;
using namespace betting_desk;

// Looks at the messages right after the deal. Ann was seated first and deals, so the opening
// message, which reports no bet yet, gives the turn to Bob.
TEST(HallBetting, LiengDealsOwnCardsOnlyAndOpensTheRoundAfterTheDealer) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    const auto annHeard = game.desk.take(game.ann);
    const auto deals = GameDesk::ofType(annHeard, 260);
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(words(cardsOf(deals[0])), "1/1 1/2 1/3");
    // Each record is a name of 10 characters and two zero bytes, 12 in all and 24 for two. The
    // length is passed because the string would otherwise end at the first zero byte. No cards
    // stand in these records.
    EXPECT_EQ(GameDesk::value(deals[0], 39), std::string("ann_player\0\0bob_player\0\0", 24));
    EXPECT_EQ(GameDesk::number(deals[0], 32), kLieng);
    const auto opens = GameDesk::ofType(annHeard, 269);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_FALSE(GameDesk::has(opens[0], 4));
    // No action either: an action 4 would read as a raise at the tables.
    EXPECT_FALSE(GameDesk::has(opens[0], 54));
    // Field 52 names the player whose turn is next. It is missing once a round is over.
    EXPECT_EQ(GameDesk::value(opens[0], 52), "bob_player");
    const auto bobDeal = GameDesk::ofType(game.desk.take(game.bob), 260);
    ASSERT_EQ(bobDeal.size(), 1u);
    EXPECT_EQ(words(cardsOf(bobDeal[0])), "2/1 7/2 9/3");
}

TEST(HallBetting, LiengRaiseAndCallGoToTheShowdownAndTheAccountsFollowTheResult) {
    // Ann's three aces beat bob's eight points.
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    // The 300 comes on top of the 100 each has already paid as the ante, so either player ends
    // with 400 in the pot.
    bet(game.desk, game.bob, BettingGame::kRaise, 300);
    bet(game.desk, game.ann, BettingGame::kCall);
    const auto heard = game.desk.take(game.ann);
    const auto bets = GameDesk::ofType(heard, 269);
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(GameDesk::value(bets[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::number(bets[0], 18), 300u);
    EXPECT_EQ(GameDesk::value(bets[0], 52), "ann_player");
    // Field 18 is what the player has put in during this round, without the ante: 300 for the
    // raise and 300 for the call that matches it.
    EXPECT_EQ(GameDesk::number(bets[1], 18), 300u);
    EXPECT_FALSE(GameDesk::has(bets[1], 52));
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    const auto lines = results(result[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "ann_player");
    // Ann's gain is what Bob put in, 100 + 300 = 400. Her own 400 comes back and is no gain.
    EXPECT_EQ(lines[0].change, 400);
    EXPECT_EQ(lines[1].change, -400);
    for (const Result& line : lines)
        EXPECT_EQ(game.desk.freeBalance(line.name), line.balance);
    // Both hands still in are shown.
    EXPECT_NE(GameDesk::value(result[0], 39).find("bob_player"), std::string::npos);
    // The same two names without cards take 26 bytes, as the hand that ends in a fold shows. The
    // 18 bytes more are the two hands of three cards.
    EXPECT_EQ(GameDesk::value(result[0], 39).size(), 11 + 11 + 2 * 2 + 18u);
    EXPECT_TRUE(refusals(game.desk).empty());
}

TEST(HallBetting, AFoldLeavesTheHandToTheOtherAtOnceWithoutShowingCards) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    bet(game.desk, game.bob, BettingGame::kFold);
    const auto result = GameDesk::ofType(game.desk.take(game.ann), 265);
    ASSERT_EQ(result.size(), 1u);
    const auto lines = results(result[0]);
    EXPECT_EQ(lines[0].change, 100);
    EXPECT_EQ(lines[1].change, -100);
    // Two records of 13 bytes, a name and three more, fill all 26, so there is no room for cards:
    // a hand won by a fold stays hidden.
    EXPECT_EQ(GameDesk::value(result[0], 39), std::string("ann_player\0\4\0bob_player\0\0\0", 26));
}

// Both hands hold 2, 7 and 9 in different suits and so are worth the same. Everything goes into
// the pot and each gets his own half back.
TEST(HallBetting, ChecksAndAnAllInSettleWithinWhatEachHas) {
    // Equal hands (eight points each, the same cards): the pot splits.
    TwoAt game(kLieng, "2/1 7/2 9/3 2/2 7/3 9/4");
    game.desk.take(game.ann);
    bet(game.desk, game.bob, BettingGame::kCall);  // nothing owed: a check
    // The amount of 5 plays no part: an all-in puts in whatever the player has left, which the
    // check on field 18 below shows to be the starting money less the ante of 100.
    bet(game.desk, game.ann, BettingGame::kAllIn, 5);
    bet(game.desk, game.bob, BettingGame::kCall);
    const auto heard = game.desk.take(game.bob);
    const auto bets = GameDesk::ofType(heard, 269);
    // Bob's messages were not taken before, so the opening of the round is number 0. His check,
    // Ann's all-in and his call follow as 1, 2 and 3.
    ASSERT_EQ(bets.size(), 4u);
    EXPECT_EQ(GameDesk::number(bets[1], 18), 0u);
    EXPECT_EQ(GameDesk::number(bets[2], 54), BettingGame::kAllIn);
    EXPECT_EQ(GameDesk::number(bets[2], 18), testserver::Accounts::kStartFree - 100);
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    for (const Result& line : results(result[0])) {
        EXPECT_EQ(line.change, 0);
        EXPECT_EQ(game.desk.freeBalance(line.name), testserver::Accounts::kStartFree);
    }
}

// Three stacks of different sizes all in: the best hand, the shortest stack, takes the main pot
// of three times its stack; the second best takes the side pot of the middle stack over the
// shortest, twice; the biggest stack gets back what nobody matched.
TEST(HallBetting, AllInsOfThreeStacksShareAMainPotAndASidePot) {
    GameDesk desk{settings(0)};
    DeskPlayer ann = desk.player("ann_player"), bob = desk.player("bob_player"),
               carol = desk.player("carol_player");
    // playHand finds the player to act by the name in the hall's messages, so this map has to hold
    // everyone at the table.
    const std::map<std::string, DeskPlayer*> players{
        {ann.name, &ann}, {bob.name, &bob}, {carol.name, &carol}};
    // The first hand makes the stacks differ: Ann's three aces take Carol's raise and Bob's ante.
    desk.hall().fixNextDeal(kLieng, cards("1/1 1/2 1/3 2/1 7/2 9/3 3/1 4/2 9/4"));
    for (DeskPlayer* p : {&ann, &bob, &carol})
        desk.sit(*p, kLieng);
    for (DeskPlayer* p : {&ann, &bob, &carol})
        desk.send(*p, 40);
    // times tells how often the player has acted in this hand. Carol raises on her first turn and
    // calls after that; raising on every turn would keep the round going.
    const auto first = playHand(desk, players, [&](const DeskPlayer& p, int times) {
        if (p.name == "bob_player")
            bet(desk, p, BettingGame::kFold);
        else if (p.name == "carol_player" && times == 0)
            bet(desk, p, BettingGame::kRaise, 1000);
        else
            bet(desk, p, BettingGame::kCall);
    });
    ASSERT_EQ(GameDesk::ofType(first, 265).size(), 1u);
    const int64_t start = testserver::Accounts::kStartFree;
    const int64_t a = desk.freeBalance("ann_player"), b = desk.freeBalance("bob_player"),
                  c = desk.freeBalance("carol_player");
    // Ann wins Bob's ante of 100 and Carol's 100 + 1000. These are ASSERTs because the second
    // hand's sums hold only if Carol has the least and Ann the most.
    ASSERT_EQ(a, start + 1200);
    ASSERT_EQ(b, start - 100);
    ASSERT_EQ(c, start - 1100);

    // The second hand: Carol's three aces, Bob's run, Ann's eight points; everyone all in.
    desk.hall().fixNextDeal(kLieng, cards("2/2 7/3 9/4 2/1 3/2 4/3 1/1 1/2 1/3"));
    for (DeskPlayer* p : {&ann, &bob, &carol})
        desk.send(*p, 40);
    const auto second =
        playHand(desk, players, [&](const DeskPlayer& p, int) { bet(desk, p, BettingGame::kAllIn); });
    const auto result = GameDesk::ofType(second, 265);
    ASSERT_EQ(result.size(), 1u);
    std::map<std::string, Result> lines;
    for (const Result& line : results(result[0]))
        lines[line.name] = line;
    ASSERT_EQ(lines.size(), 3u);
    // With b - c = 1000 and a - b = 1300, Carol takes 3c, Bob 2 * 1000 = 2000 and Ann gets 1300
    // back. Together that is a + b + c again.
    EXPECT_EQ(lines["carol_player"].balance, 3 * c);
    EXPECT_EQ(lines["bob_player"].balance, 2 * (b - c));
    EXPECT_EQ(lines["ann_player"].balance, a - b);
    EXPECT_EQ(lines["carol_player"].change, 2 * c);
    // A change is the new balance less the old one: 2(b - c) - b = b - 2c for Bob, and (a - b) - a
    // = -b for Ann.
    EXPECT_EQ(lines["bob_player"].change, b - 2 * c);
    EXPECT_EQ(lines["ann_player"].change, -b);
    for (const auto& [name, line] : lines)
        EXPECT_EQ(desk.freeBalance(name), line.balance);
    EXPECT_EQ(GameDesk::ofType(second, 269).size() >= 3, true);
    EXPECT_TRUE(refusals(desk).empty());
}

// Tries five moves that the rules forbid, each for another reason, and expects a refusal logged
// for each and silence at the table.
TEST(HallBetting, RefusedMovesAreLoggedAndHeardOfByNoOne) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    game.desk.take(game.bob);
    // Out of turn; a raise below the stake; a raise beyond his money; an action of no kind; a
    // card shown at Lieng.
    bet(game.desk, game.ann, BettingGame::kCall);
    bet(game.desk, game.bob, BettingGame::kRaise, 50);
    // The starting money is too much by exactly the ante already paid, so this raise sits just
    // past what Bob still has.
    bet(game.desk, game.bob, BettingGame::kRaise, testserver::Accounts::kStartFree);
    bet(game.desk, game.bob, 9);
    game.desk.send(game.bob, 54, {{50, byte(2)}, {51, byte(1)}});
    EXPECT_EQ(refusals(game.desk).size(), 5u);
    // Both were emptied before the moves, so anything found here would be an answer to a refused
    // one.
    EXPECT_TRUE(game.desk.take(game.ann).empty());
    EXPECT_TRUE(game.desk.take(game.bob).empty());
}

// The clock acts for a player who waits, and what it does depends on what he owes: nothing owed is
// a check, an open raise is a fold.
TEST(HallBetting, ATurnTimesOutToAFoldOrACheckOnTheClock) {
    TwoAt game(kLieng, "1/1 1/2 1/3 2/1 7/2 9/3");
    game.desk.take(game.ann);
    game.desk.advance(19s);
    EXPECT_TRUE(GameDesk::ofType(game.desk.take(game.ann), 269).empty());
    // 19 + 1 = 20 seconds, so the limit counts as reached at the full time and not after it.
    game.desk.advance(1s);  // bob owes nothing: a check
    auto bets = GameDesk::ofType(game.desk.take(game.ann), 269);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(GameDesk::value(bets[0], 4), "bob_player");
    EXPECT_EQ(GameDesk::number(bets[0], 54), BettingGame::kCall);
    bet(game.desk, game.ann, BettingGame::kRaise, 100);
    game.desk.take(game.ann);
    // The new turn gets its own full twenty seconds, counted from Ann's raise.
    game.desk.advance(20s);  // bob owes the raise: a fold
    const auto heard = game.desk.take(game.ann);
    bets = GameDesk::ofType(heard, 269);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(GameDesk::number(bets[0], 54), BettingGame::kFold);
    ASSERT_EQ(GameDesk::ofType(heard, 265).size(), 1u);
    // Bob folds before matching the raise, so he loses the ante of 100 and nothing more.
    EXPECT_EQ(game.desk.freeBalance("bob_player"), testserver::Accounts::kStartFree - 100);
}

TEST(HallBetting, AReadyWithoutTheStakeIsRefused) {
    GameDesk desk(settings(1));
    DeskPlayer ann = desk.player("ann_player");
    // Level 3 plays for gold; room 6's stake is above the gold a new account has.
    desk.sit(ann, 9306001);
    // The refusal answers the attempt to sit; no 40 is sent. Field 1 holds its code, where 0 would
    // mean success.
    const auto joined = GameDesk::ofType(desk.take(ann), 50);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_NE(GameDesk::number(joined[0], 1), 0u);
}

namespace {

// One entry per seat in each vector. putIn is the money of the whole hand, contending is false for
// those who folded, and a higher category is the better hand. A folder's category has no effect.
struct PotCase {
    const char* what;
    std::vector<uint64_t> putIn;
    std::vector<bool> contending;
    std::vector<int> categories;
    std::vector<uint64_t> won;
};

}  // namespace

TEST(HallBetting, PotsShareBySidePotsAndSplitEqualHands) {
    // Pots are cut at each contender's amount. With 50, 200 and 120, the main pot is 3 * 50 = 150,
    // the next 2 * (120 - 50) = 140, and the last 80 go back to the one who put them in. With 50,
    // 50 and 1, the total of 101 splits into 50 and 51.
    const PotCase cases[] = {
        {"the best hand takes all", {100, 100, 100}, {true, true, true}, {3, 5, 1}, {0, 300, 0}},
        {"a short all-in wins the main pot only",
         {50, 200, 200},
         {true, true, true},
         {9, 5, 1},
         {150, 300, 0}},
        {"the side pot goes to the best of the rest",
         {50, 200, 120},
         {true, true, true},
         {9, 1, 5},
         {150, 80, 140}},
        {"equal hands split, the odd chip first after the dealer",
         {50, 50, 1},
         {true, true, false},
         {4, 4, 0},
         {50, 51, 0}},
        {"a folder's money goes to the winner", {300, 100, 100}, {false, true, true}, {0, 2, 3}, {0, 0, 500}},
        {"an uncalled bet comes back", {100, 400, 0}, {true, true, false}, {7, 2, 0}, {200, 300, 0}},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HandValue> values;
        for (int category : c.categories)
            values.push_back(HandValue{category, {}});
        // The last argument is the seat that comes first when an odd chip is given out: seat 1
        // gets 51 in the split case.
        const auto won = BettingGame::sharePots(c.putIn, c.contending, values, 1);
        EXPECT_EQ(won, c.won);
        // No chip may appear or vanish. The uint64_t start value matters, because accumulate adds
        // in the type of its start and a plain 0 would add in int.
        EXPECT_EQ(std::accumulate(won.begin(), won.end(), uint64_t{0}),
                  std::accumulate(c.putIn.begin(), c.putIn.end(), uint64_t{0}));
    }
}

// Three alike give 12, a run 11 in whatever suits, three cards from 11 to 13 give 10, and the rest
// their points from 0 to 9. The ace may end a run as well as begin one, but 13, 1, 2 is none.
TEST(HallBetting, LiengHandsRankByTheirMark) {
    struct Case {
        const char* hand;
        int mark;
    } cases[] = {
        {"1/1 1/2 1/3", 12},    {"1/1 2/2 3/3", 11},    {"12/1 13/2 1/3", 11}, {"13/1 1/2 2/3", 3},
        {"11/1 12/2 13/3", 11}, {"11/1 11/2 12/3", 10}, {"10/1 10/2 5/3", 5},  {"9/1 9/2 2/3", 0},
        {"1/1 10/2 11/3", 1},   {"7/1 8/2 4/3", 9},
    };
    // For the points, 11 to 13 count as 10: 13, 1, 2 gives 10+1+2 = 13, so 3, and 1, 10, 11 gives
    // 21, so 1. A sum of 20 stays 0, while Ba Cay would make it 10.
    for (const Case& c : cases)
        EXPECT_EQ(testserver::games::liengValue(cards(c.hand)).category, c.mark) << c.hand;
    // Equal marks: the higher cards, and ace-two-three the lowest run.
    using testserver::games::liengValue;
    EXPECT_LT(liengValue(cards("1/1 2/2 3/3")), liengValue(cards("2/1 3/2 4/3")));
    EXPECT_LT(liengValue(cards("11/1 12/2 13/3")), liengValue(cards("12/1 13/2 1/3")));
    EXPECT_LT(liengValue(cards("2/1 2/2 2/3")), liengValue(cards("1/1 1/2 1/4")));
    // The same ranks in other suits are equal, not merely close: a split pot depends on suits
    // never breaking a tie.
    EXPECT_EQ(liengValue(cards("2/1 7/2 9/3")), liengValue(cards("2/2 7/3 9/4")));
}

// Ann plays against three bots until the result. The cards are not fixed, so the test checks what
// must hold for any deal: the changes cancel out and no move, a bot's included, was refused.
TEST(HallBetting, LiengWithBotsPlaysToAResultThatSumsToNothing) {
    GameDesk desk(settings(3));
    DeskPlayer ann = desk.player("ann_player");
    desk.sit(ann, 9201002);
    desk.take(ann);
    desk.send(ann, 40);
    const auto heard = desk.untilResult(ann);
    const auto result = GameDesk::ofType(heard, 265);
    ASSERT_EQ(result.size(), 1u);
    int64_t sum = 0;
    for (const Result& line : results(result[0]))
        sum += line.change;
    EXPECT_EQ(sum, 0);
    // Ann sat down first, so the first line of the result is hers.
    EXPECT_EQ(desk.freeBalance("ann_player"), results(result[0])[0].balance);
    EXPECT_TRUE(refusals(desk).empty());
}
