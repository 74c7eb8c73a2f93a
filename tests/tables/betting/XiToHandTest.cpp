// The Xi To hand category: the table's cases and every five-card hand.
#include <gtest/gtest.h>

#include "tables/betting/XiToHand.h"
#include "tables/betting/support/AllHands.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::cards;

TEST(XiToHand, Categories) {
    // Each card is written as number/suit, and a hand that cannot be classified expects category 0
    // with a null picture.
    struct Case {
        const char* cards;
        int category;
        const char* picture;
    };
    // Number 1 closes a run at either end, 10 11 12 13 1 or 1 2 3 4 5, but a run never passes
    // through it: 11 12 13 1 2 is category 1. Several rows list their cards unsorted, so the
    // result must not depend on input order.
    const Case kCases[] = {
        {"10/3 11/3 12/3 13/3 1/3", 9, "img_thungphasanh.png"},
        {"1/2 2/2 3/2 4/2 5/2", 9, "img_thungphasanh.png"},
        {"1/1 2/2 3/3 4/4 5/1", 5, "img_sanh.png"},
        {"13/1 1/2 10/3 12/4 11/1", 5, "img_sanh.png"},
        {"11/1 12/2 13/3 1/4 2/1", 1, "img_mauthau.png"},
        {"2/1 2/2 9/1 9/2 9/3", 7, "img_culu.png"},
        {"9/4 2/1 9/1 2/2 9/2", 7, "img_culu.png"},
        {"5/1 5/2 5/3 5/4 9/1", 8, "img_tuquy.png"},
        {"2/1 9/1 9/2 9/3 9/4", 8, "img_tuquy.png"},
        {"7/1 7/2 8/3 9/1 9/2", 3, "img_thu.png"},
        {"1/1 1/2 13/3 12/4 11/1", 2, "img_doi.png"},
        {"2/4 5/4 9/4 11/4 13/4", 6, "img_thung.png"},
        {"4/1 4/2 4/3 9/1 13/2", 4, "img_samco.png"},
        // The first five after sorting are read; fewer than five, or a card that is no card, give none.
        {"2/1 3/2 4/3 5/4 6/1 13/1", 5, "img_sanh.png"},
        {"2/1 3/2 4/3 5/4", 0, nullptr},
        {"", 0, nullptr},
        {"2/1 3/2 4/3 5/4 0/1", 0, nullptr},
        {"2/1 3/2 4/3 5/4 6/7", 0, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        const XiToCategory got = classifyXiToHand(cards(c.cards));
        EXPECT_EQ(got.category, c.category);
        // EXPECT_STREQ compares the text rather than the addresses and takes two null pointers as
        // equal, which the category 0 rows need.
        EXPECT_STREQ(got.picture, c.picture);
    }
}

TEST(XiToHand, EveryFiveCardHand) {
    // The counters must start at zero, since the callback only increments them.
    allhands::CategoryCounts counts = {};
    allhands::forEachHand(cardtext::deck(), 5,
                          [&](const cardtext::Cards& hand) { ++counts[classifyXiToHand(hand).category]; });
    // A single misplaced hand breaks two totals, one short and one over.
    EXPECT_EQ(counts, allhands::fiveCardCategoryCounts());
}

}  // namespace
