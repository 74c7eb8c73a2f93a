// The Xi Dzach hand value.
#include <gtest/gtest.h>

#include "tables/betting/XidzachAlgorithm.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::cards;

TEST(XidzachAlgorithm, HandValues) {
    struct Case {
        const char* cards;
        int value;
    };
    // In two or three cards an ace takes the highest of 11, 10 or 1 that keeps the total within
    // 21: 5+6 takes 10 for 21, 9+9 takes 1 for 19. With four cards it counts 1. Five cards give 99
    // at a total of 20, but plain 21 at 21.
    const Case kCases[] = {
        {"1/1 13/2", 100},
        {"10/3 1/2", 100},
        {"1/1 1/2", 101},
        {"1/1 5/2", 16},
        {"5/1 6/2 1/3", 21},
        {"9/1 9/2 1/3", 19},
        {"2/1 3/2 1/3", 16},
        {"1/1 2/2 3/3 4/4", 10},
        {"2/1 3/2 4/3 5/4 6/1", 99},
        {"5/1 5/2 5/3 5/4 2/1", 22},
        {"13/1 12/2 5/3", 25},
        {"1/1 1/2 9/3", 21},
        {"10/1 9/2", 19},
        {"7/1 8/2", 15},
        {"1/1 2/2 3/3 4/4 10/1", 99},
        {"1/1 2/2 3/3 5/4 13/1", 21},
        // Two to five cards of numbers 1 to 13 and suits 1 to 4, else the empty hand's 0.
        {"", 0},
        {"1/1", 0},
        {"2/1 2/2 2/3 2/4 3/1 3/2", 0},
        {"1/1 0/2", 0},
        {"1/1 13/0", 0},
    };
    for (const Case& c : kCases) {
        // Names the hand in a failure, as the loop goes on after a mismatch.
        SCOPED_TRACE(c.cards);
        EXPECT_EQ(XidzachAlgorithm::checkListCard(cards(c.cards)), c.value);
    }
}

TEST(XidzachAlgorithm, TheCallersOrderStays) {
    // Neither ascending nor descending, so sorting the caller's list in place would change the
    // text.
    const cardtext::Cards hand = cards("1/1 9/2 5/3");
    EXPECT_EQ(XidzachAlgorithm::checkListCard(hand), 15);
    EXPECT_EQ(cardtext::text(hand), "1/1 9/2 5/3");
}

}  // namespace
