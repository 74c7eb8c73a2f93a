// Poker played end to end: the demo player at a table of the hall served in the test with its
// bots and a deck the test fixes, from the Ready button through the rounds before the flop, after
// it, at the turn and at the river, calling or checking on his own turns, to the showdown with the
// shown hands, their categories, the chips to the winner and the balances the hall keeps.
#include <gtest/gtest.h>

#include "tables/betting/PokerScene.h"
#include "tables/betting/support/BettingHallRoad.h"

namespace {

using betting_hall::Cards;

class PokerRoad : public betting_hall::BettingHallRoad {
public:
    // Steps until the result, calling (or checking) on every own turn.
    bool callToResult(PokerScene* t) {
        bool turn = false;
        for (int i = 0; i < 40 * 120; ++i) {
            if (t->state().gameOver)
                return true;
            const bool now = t->screen().call->isVisible();
            if (now && !turn) {
                step();
                ++turns;
                // Poker's call button is never dim.
                EXPECT_EQ(t->screen().call->getOpacity(), 255);
                const size_t before = hallSeen();
                EXPECT_TRUE(rig.tap(t->screen().call));
                EXPECT_EQ(awaitOn(51, before).value(54), testserver::bigEndian(1, 1));
            }
            turn = now;
            step();
        }
        return t->state().gameOver;
    }

    int turns = 0;
};

TEST_F(PokerRoad, AGameThroughEveryRoundToTheShowdown) {
    openHall(2, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    auto* t = sitAt<PokerScene>(11);
    ASSERT_NE(t, nullptr) << message();
    // Two aces for the demo player and an ace on the board; the bots hold a king each and call.
    fixNextDeal(deckFor(t,
                        {{own(), {{1, 4, 0}, {1, 1, 0}}},
                         {"bot_2", {{13, 1, 0}, {6, 2, 0}}},
                         {"bot_3", {{13, 2, 0}, {5, 3, 0}}}},
                        {{1, 2, 0}, {7, 3, 0}, {2, 1, 0}, {9, 4, 0}, {12, 3, 0}}));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(3.0);
    ASSERT_EQ(t->holesOf(0).size(), 2u);
    for (CardItem* card : t->holesOf(0)) {
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getCardNumber(), 1);
    }
    ASSERT_TRUE(callToResult(t)) << message();
    EXPECT_GE(turns, 2);
    EXPECT_EQ(t->communityCount(), 5);
    run(0.5);
    // Three aces at the demo player's seat; every hand shown turned.
    EXPECT_EQ(t->seatAt(0)->handMark->getFrameName(), "img_samco.png");
    for (const char* bot : {"bot_2", "bot_3"}) {
        const BettingSeat* seat = t->seatOf(bot);
        ASSERT_NE(seat, nullptr);
        for (CardItem* card : t->holesOf(t->screenSeatOfUser(bot)))
            EXPECT_FALSE(card->isFaceDown()) << bot;
        EXPECT_TRUE(seat->handMark->isVisible()) << bot;
    }
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "+");
    run(1.5);
    for (const MoneyFlight& chip : t->pools().tableChips)
        EXPECT_EQ(chip.node->getPosition(), t->seatAt(0)->avatar->getPosition());
    balancesAreTheHalls(t);
    EXPECT_EQ(plays("snd_win.mp3"), 1u);
}

}  // namespace
