// The Poker hand reading: exact scores of sub-hands of three to five cards, the best sub-hand
// and its category, the fast form against the literal one, and the oracles over all hands.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tables/betting/PokerAlgorithm.h"
#include "tables/betting/support/AllHands.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::cards;
using cardtext::Cards;

PokerMark fast(const Cards& hand) {
    return PokerAlgorithm::fastMarkResult(hand.data(), hand.data() + 2, hand.size() - 2);
}

TEST(PokerAlgorithm, ScoresSubHands) {
    struct Case {
        const char* cards;
        int point;
    };
    const Case kCases[] = {
        // Five cards: a straight counts its lowest card with the ace as 14, but the wheel 5.
        {"10/1 11/2 12/3 13/4 1/1", 7000140},
        {"9/1 10/2 11/3 12/4 13/1", 7000090},
        {"1/1 2/2 3/3 4/4 5/1", 7000050},
        {"5/1 6/2 7/3 8/4 9/1", 7000050},
        {"1/2 2/2 3/2 4/2 5/2", 12000050},
        {"10/3 11/3 12/3 13/3 1/3", 12000140},
        // The ace goes high after a king or low before a two, never both.
        {"13/1 1/2 2/3 3/4 4/1", 2534320},
        {"1/1 1/2 13/3 5/4 3/1", 4413530},
        {"13/1 13/2 1/3 5/4 3/1", 4314530},
        {"1/1 1/2 13/3 13/4 5/1", 5015350},
        {"9/1 9/2 9/3 2/1 2/2", 10000009},
        {"5/1 5/2 5/3 5/4 9/1", 11000005},
        {"2/3 5/3 9/3 11/3 13/3", 9419520},
        {"7/1 7/2 7/3 1/1 2/2", 6000007},
        // Four cards: four in a row is a straight, four of a suit a flush; missing kickers count 0.
        {"1/1 2/2 3/3 4/4", 7000140},
        {"11/1 12/2 13/3 1/4", 7000140},
        {"2/1 3/2 4/3 5/4", 7000020},
        {"1/3 2/3 3/3 4/3", 12000140},
        {"2/3 5/3 9/3 13/3", 9395200},
        {"9/1 9/2 4/3 4/4", 5009400},
        {"9/1 9/2 4/3 13/4", 3913400},
        {"9/1 9/2 9/3 13/4", 6000009},
        {"9/1 9/2 9/3 9/4", 11000009},
        {"2/1 7/2 9/3 13/4", 2397200},
        {"13/1 1/2 2/3 3/4", 2533200},
        // Three cards: no straight and no flush.
        {"2/2 3/2 4/2", 1432000},
        {"12/1 13/1 1/1", 2542000},
        {"9/1 9/2 13/3", 3913000},
        {"9/1 9/2 9/3", 6000009},
        // No score: too few or too many cards, or a card that is no card.
        {"", 0},
        {"5/1 6/1", 0},
        {"2/1 3/1 4/1 5/1 6/1 7/1", 0},
        {"0/1 2/2 3/3", 0},
        {"14/1 2/2 3/3 4/4 5/1", 0},
        {"5/0 6/2 7/3", 0},
        {"5/5 6/2 7/3", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        EXPECT_EQ(PokerAlgorithm::getPointCard(cards(c.cards)), c.point);
    }
}

TEST(PokerAlgorithm, BestSubHandAndItsCategory) {
    struct Case {
        const char* hand;  // two hole cards, then the community cards
        int point;
        int category;
        const char* picture;
    };
    const Case kCases[] = {
        {"13/1 12/2 11/3 10/4 1/1 2/2 7/3", 7000140, 5, "img_sanh.png"},
        {"13/1 13/2 11/3 11/4 11/1 2/2 7/3", 10000011, 7, "img_culu.png"},
        {"2/4 9/4 3/4 4/4 5/4 1/4 8/1", 12000050, 9, "img_thungphasanh.png"},
        {"9/1 9/2 9/3 9/4 1/1 13/2 12/3", 11000009, 8, "img_tuquy.png"},
        {"2/1 5/1 9/1 11/1 13/1 1/2 1/3", 9419520, 6, "img_thung.png"},
        {"1/1 1/2 13/3 13/4 12/1 12/2 2/3", 5015420, 3, "img_thu.png"},
        // Three community cards: three-card sub-hands show no straight and no flush.
        {"2/1 5/1 9/1 11/1 13/1", 2419000, 1, "img_mauthau.png"},
        {"5/1 6/2 7/3 8/4 9/1", 1987000, 1, "img_mauthau.png"},
        {"9/1 9/2 2/3 5/4 13/1", 3913000, 2, "img_doi.png"},
        {"9/1 9/2 9/3 2/1 2/2", 6000009, 4, "img_samco.png"},
        // Four community cards: four in a row is a straight, four of a suit a flush.
        {"5/1 6/2 7/3 8/4 13/1 2/2", 7000050, 5, "img_sanh.png"},
        {"1/1 2/2 3/3 4/4 13/1 12/2", 7000140, 5, "img_sanh.png"},
        {"2/3 5/3 9/3 13/3 7/1 8/2", 9395200, 6, "img_thung.png"},
        // Before the flop there is no category to show; neither for a card that is no card.
        {"", 0, 0, nullptr},
        {"1/1 1/2", 0, 0, nullptr},
        {"1/1 1/2 1/3 1/4", 0, 0, nullptr},
        {"1/1 1/2 1/3 13/4 13/1 13/2 12/1 12/2", 0, 0, nullptr},
        {"13/1 12/2 11/3 10/4 1/1 2/2 7/0", 0, 0, nullptr},
        {"13/1 12/2 11/3 10/4 14/1 2/2 7/3", 0, 0, nullptr},
        {"13/1 12/2 11/3 10/4 17/1 2/2 7/3", 0, 0, nullptr},
        {"13/1 12/2 11/3 10/4 1/9 2/2 7/3", 0, 0, nullptr},
        {"13/1 12/2 11/3 10/4 1/5 2/2 7/3", 0, 0, nullptr},
        // The same card twice is no deal; both forms read it alike.
        {"5/1 5/1 9/2 9/3 2/4", 3905000, 2, "img_doi.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hand);
        const Cards hand = cards(c.hand);
        const PokerMark mark = PokerAlgorithm::markResult(hand);
        EXPECT_EQ(mark.point, c.point);
        EXPECT_EQ(mark.category, c.category);
        EXPECT_STREQ(mark.picture, c.picture);
        if (hand.size() >= 2) {
            const PokerMark quick = fast(hand);
            EXPECT_EQ(quick, mark);
            EXPECT_EQ(quick.picture, mark.picture);
        }
    }
}

TEST(PokerAlgorithm, OnlyTheCategoryIsShown) {
    const PokerMark high = PokerAlgorithm::markResult(cards("2/1 5/1 9/1 11/1 13/1 1/1 3/2"));
    const PokerMark low = PokerAlgorithm::markResult(cards("2/2 4/2 6/2 7/2 9/2 12/3 13/4"));
    EXPECT_GT(high.point, low.point);
    EXPECT_EQ(high.category, low.category);
    EXPECT_STREQ(high.picture, low.picture);
}

TEST(PokerAlgorithm, ScoresMapToCategoriesByRange) {
    struct Case {
        int point;
        int category;
        const char* picture;
    };
    const Case kCases[] = {
        {13000000, 9, "img_thungphasanh.png"},
        {12000000, 9, "img_thungphasanh.png"},
        {11999999, 8, "img_tuquy.png"},
        {10000000, 7, "img_culu.png"},
        {9999999, 6, "img_thung.png"},
        {8000000, 6, "img_thung.png"},
        {7999999, 5, "img_sanh.png"},
        {6000000, 4, "img_samco.png"},
        {5999999, 3, "img_thu.png"},
        {4999999, 2, "img_doi.png"},
        {3000000, 2, "img_doi.png"},
        {2999999, 1, "img_mauthau.png"},
        {1000000, 1, "img_mauthau.png"},
        {999999, 1, nullptr},
        {0, 1, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.point);
        const PokerMark mark = PokerAlgorithm::markOfPoint(c.point);
        EXPECT_EQ(mark.category, c.category);
        EXPECT_STREQ(mark.picture, c.picture);
    }
}

TEST(PokerAlgorithm, FastFormNeedsTwoHoleAndThreeToFiveCommunityCards) {
    const Cards hand = cards("13/1 12/2 11/3 10/4 1/1 2/2 7/3 8/1");
    for (size_t community = 0; community <= 6; ++community) {
        SCOPED_TRACE(community);
        const PokerMark mark = PokerAlgorithm::fastMarkResult(hand.data(), hand.data() + 2, community);
        EXPECT_EQ(mark.category != 0, community >= 3 && community <= 5);
    }
    EXPECT_EQ(PokerAlgorithm::fastMarkResult(nullptr, hand.data(), 5).category, 0);
    EXPECT_EQ(PokerAlgorithm::fastMarkResult(hand.data(), nullptr, 3).category, 0);
}

// The categories of every five-card hand, and the fast form of two hole and three community cards
// against the literal walk of their three-card sub-hands.
TEST(PokerAlgorithm, EveryFiveCardHand) {
    allhands::CategoryCounts counts = {};
    long differ = 0;
    allhands::forEachHand(cardtext::deck(), 5, [&](const Cards& hand) {
        ++counts[PokerAlgorithm::markOfPoint(PokerAlgorithm::getPointCard(hand)).category];
        if (fast(hand) != PokerAlgorithm::markResult(hand) && ++differ <= 5)
            ADD_FAILURE() << cardtext::text(hand);
    });
    EXPECT_EQ(counts, allhands::fiveCardCategoryCounts());
    EXPECT_EQ(differ, 0);
}

// A million seeded deals of six or seven cards: the fast form equals the literal one.
class PokerSeededDeals : public ::testing::TestWithParam<size_t> {};

TEST_P(PokerSeededDeals, FastFormEqualsLiteral) {
    const size_t size = GetParam();
    std::mt19937 rng(6300 + static_cast<unsigned>(size));
    Cards deck = cardtext::deck();
    long differ = 0;
    for (int i = 0; i < 1000000; ++i) {
        // A partial shuffle deals the first size cards of the deck.
        for (size_t k = 0; k < size; ++k)
            std::swap(deck[k], deck[k + rng() % (deck.size() - k)]);
        const Cards hand(deck.begin(), deck.begin() + static_cast<long>(size));
        if (fast(hand) != PokerAlgorithm::markResult(hand) && ++differ <= 5)
            ADD_FAILURE() << cardtext::text(hand);
    }
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(SixAndSevenCards, PokerSeededDeals, ::testing::Values(6u, 7u));

}  // namespace
