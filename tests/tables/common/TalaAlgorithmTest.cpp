// The Ta La meld search: whole answers, the eaten-card rules, the meld checks and the leftover
// orders.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/common/support/CardText.h"

using cardtext::cards;
using cardtext::Cards;
using cardtext::text;

namespace {

class TalaAlgorithmTest : public ::testing::Test {
protected:
    void SetUp() override { tala().reset(); }
    void TearDown() override { tala().reset(); }
    static TalaAlgorithm& tala() { return *TalaAlgorithm::create(); }
};

TEST_F(TalaAlgorithmTest, WholeAnswers) {
    struct Case {
        const char* hand;
        const char* expected;  // elements joined by " | ", the leftovers last
    };
    const Case kCases[] = {
        {"", ""},
        {"2/1 13/4 5/2 9/3", "2/1 5/2 9/3 13/4"},
        // The same-number meld (21) wins over the run 5-6-7 (18).
        {"5/1 6/1 7/1 7/2 7/3", "7/1 7/2 7/3 | 5/1 6/1"},
        // The eaten card goes into the heavier meld.
        {"5/1 6/1 7/2 7/3 12/4 7/1*", "7/1* 7/2 7/3 | 5/1 6/1 12/4"},
        // The four 9s give 9/4 up to the run, where it stands last.
        {"9/1 9/2 9/3 9/4 8/4 10/4", "9/1 9/2 9/3 | 8/4 10/4 9/4 | "},
        // Both orders of the eaten cards find two runs of 39; the reverse order wins the tie.
        {"4/1 5/1* 6/1 7/1 8/1* 9/1", "7/1 8/1* 9/1 | 4/1 5/1* 6/1 | "},
        // The only run holds two eaten cards and cannot be cut.
        {"5/1* 6/1 7/1*", "5/1* 6/1 7/1*"},
        // A single eaten card that fits no meld leaves no melds at all.
        {"5/1 6/1 7/1 9/2 13/3*", "5/1 6/1 7/1 9/2 13/3*"},
        {"5/1 6/1 7/1 9/2 13/3", "5/1 6/1 7/1 | 9/2 13/3"},
        // Two eaten cards of one number never stand in one same-number meld.
        {"7/1* 7/2* 7/3 3/4 9/4", "3/4 7/2* 7/3 7/1* 9/4"},
        {"12/1 13/1 1/1", "1/1 12/1 13/1"},
        {"1/1 2/1 3/1", "1/1 2/1 3/1 | "},
        {"8/3 6/1 4/2 6/3", "4/2 6/1 6/3 8/3"},
        // Hands that go through the rarer local moves. The four 5s give 5/3 up to the run 4-7 of its
        // suit.
        {"5/3 10/3 6/3 8/4 8/3 4/3 8/1 5/1 5/2* 5/4 7/3",
         "5/2* 5/1 5/4 | 8/4 8/3 8/1 | 4/3 5/3 6/3 7/3 | 10/3"},
        // The same-number melds of the 5s, 6s and 7s are kept over the runs across them.
        {"5/1 7/1* 6/2 7/4 6/4 7/3 5/4 6/3 5/2 6/1 5/3",
         "7/1* 7/4 7/3 | 5/1 5/4 5/2 5/3 | 6/2 6/4 6/3 6/1 | "},
        // Two eaten cards in one suit run of six: two runs of three, one eaten card each.
        {"5/1 4/1 6/1 7/1* 8/1 3/1*", "3/1* 4/1 5/1 | 7/1* 8/1 6/1 | "},
        // The last alternative, melds over the whole hand, wins.
        {"7/2 8/2 5/2 4/1 8/3 7/1 6/3 6/1* 7/3 5/1", "4/1 5/1 6/1* 7/1 | 6/3 8/3 7/3 | 5/2 7/2 8/2"},
        // 12/3 leaves the four 12s for the run 11-13 of its suit and stands last in it.
        {"6/3 11/3 12/1 12/2 10/3 12/3 12/4 9/3 13/3 8/3* 7/3",
         "6/3 7/3 8/3* 9/3 10/3 | 12/1 12/2 12/4 | 11/3 13/3 12/3 | "},
        // Two alternatives of the four 3s have equal sums: the later one, 3/4's run, wins.
        {"4/4 3/3 3/4 2/4 3/1 3/2 4/3 2/3", "3/3 3/1 3/2 | 2/4 4/4 3/4 | 2/3 4/3"},
        // On an equal sum the last alternative wins with more melds.
        {"9/2 11/4 9/3 10/4 9/4 7/4 8/4 9/1* 12/4", "9/2 9/3 9/1* | 10/4 11/4 12/4 | 7/4 8/4 9/4 | "},
        // 8/4 leaves the long run for the run around 9/4*, where it stands last.
        {"6/4 5/4 4/4 3/4 9/4* 10/4 8/4 10/1 10/3 7/4*", "3/4 4/4 5/4 6/4 7/4* | 9/4* 10/4 8/4 | 10/3 10/1"},
        // The order of the end checks in the two passes shows in the order of the 4s.
        {"4/3 1/2 4/1 1/1 3/1 2/1 4/4 1/4", "1/1 2/1 3/1 | 4/3 4/1 4/4 | 1/4 1/2"},
        // The eaten cards at both ends of a suit run of six: two runs of three.
        {"8/2* 10/2 13/2* 11/2 9/2 12/2", "8/2* 9/2 10/2 | 11/2 12/2 13/2* | "},
        // 6/3* is the eaten top card of a run of suit 3, which keeps the near-end check off that end.
        {"5/4 3/3 1/3 5/3 8/3* 5/2 4/3 8/2 2/3 6/3* 8/4",
         "8/3* 8/2 8/4 | 4/3 5/3 6/3* | 1/3 2/3 3/3 | 5/4 5/2"},
        // No arrangement puts each of the three eaten cards in a meld of its own.
        {"1/4 3/4* 5/4 4/4 6/2* 6/1 2/4 6/4* 7/4", "1/4 2/4 3/4* 4/4 5/4 6/2* 6/4* 6/1 7/4"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(text(tala().calculatorMultiCardDeck(cards(c.hand))), c.expected);
    }
    // An empty hand answers one empty element, not an empty list.
    EXPECT_EQ(tala().calculatorMultiCardDeck({}).size(), 1u);
}

TEST_F(TalaAlgorithmTest, SortModeOrdersTheLeftovers) {
    EXPECT_EQ(tala().typeSort(), 1);
    tala().changeTypeSort();
    EXPECT_EQ(tala().typeSort(), 0);
    EXPECT_EQ(text(tala().calculatorMultiCardDeck(cards("2/3 11/4 9/3 9/4"))), "11/4 9/4 9/3 2/3");
    // A card of a suit outside 1 to 4 is dropped by the suit order.
    EXPECT_EQ(text(tala().calculatorMultiCardDeck(cards("2/3 5/7"))), "2/3");
    tala().changeTypeSort();
    EXPECT_EQ(tala().typeSort(), 1);
    tala().changeTypeSort();
    tala().reset();
    EXPECT_EQ(tala().typeSort(), 1);
}

TEST_F(TalaAlgorithmTest, LeftoverOrders) {
    Cards byNumber = cards("8/3 6/1 4/2 6/3");
    tala()._sortCardByNumberAndType(byNumber);
    EXPECT_EQ(text(byNumber), "4/2 6/3 6/1 8/3");
    tala()._sortCardByNumberAndTypeInOutside(byNumber);
    EXPECT_EQ(text(byNumber), "4/2 6/1 6/3 8/3");

    Cards bySuit = cards("2/3 11/4 9/3 9/4");
    tala()._sortCardByNumberAndTypeForDeckType(bySuit);
    EXPECT_EQ(text(bySuit), "11/4 9/4 9/3 2/3");
    // An empty suit block takes part in no move: suits 4 and 2 are not neighbours.
    Cards gap = cards("5/2 5/4");
    tala()._sortCardByNumberAndTypeForDeckType(gap);
    EXPECT_EQ(text(gap), "5/4 5/2");

    Cards byType = cards("5/1* 3/2 7/3* 2/2");
    tala().sortCardByType(byType);
    EXPECT_EQ(text(byType), "3/2 2/2 5/1* 7/3*");
}

TEST_F(TalaAlgorithmTest, HalfDeck) {
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    const Case kCases[] = {
        {"4/2", "6/3 6/1", ""}, {"6/3 6/1", "8/3", "6/3 8/3"}, {"9/4 11/4", "2/3 9/3", "9/4 9/3"},
        {"5/1", "8/1", ""},     {"5/1", "7/1", "5/1 7/1"},     {"", "7/1", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(text(tala()._getHalfDeckInTwoVector(cards(c.first), cards(c.second))), c.expected);
    }
}

TEST_F(TalaAlgorithmTest, CheckSetCardValid) {
    struct Case {
        const char* cards;
        bool valid;
        const char* after;
    };
    const Case kCases[] = {
        {"5/1 6/1", false, "5/1 6/1"},
        {"7/1 7/2 9/3", true, "7/1 7/2 9/3"},  // suits differ: taken for a same-number meld
        {"1/1 2/1 3/1", true, "1/1 2/1 3/1"},
        {"12/1 13/1 1/1", false, "12/1 13/1 1/1"},
        {"8/4 10/4 9/4", false, "8/4 10/4 9/4"},  // a run out of number order fails
        {"3/1 4/1 5/1 7/1", true, "3/1 4/1 5/1"},
        {"3/1 5/1 6/1 7/1", true, "7/1 6/1 5/1"},  // the trailing stretch, read backwards
        {"3/1 4/1 5/1 9/1 10/1 11/1", true, "11/1 10/1 9/1"},
        {"4/1 5/1 6/1 9/1 10/1 11/1", true, "11/1 10/1 9/1"},
        {"5/1 6/1 7/1 8/1", true, "5/1 6/1 7/1 8/1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        Cards list = cards(c.cards);
        EXPECT_EQ(tala().checkSetCardValid(list), c.valid);
        EXPECT_EQ(text(list), c.after);
    }
}

TEST_F(TalaAlgorithmTest, CheckSetCardValidForGetAmongCard) {
    using MeldList = TalaAlgorithm::MeldList;
    struct Case {
        MeldList list;
        const char* card;
        bool expected;
    };
    const Case kCases[] = {
        {{}, "5/1", true},
        {{cards("5/1 6/1 7/1"), cards("9/1 9/2 9/3")}, "5/1", false},
        {{cards("9/1 9/2 9/3")}, "9/1", false},
        {{cards("9/1 9/2 9/3 9/4")}, "9/1", true},
        {{cards("4/1 5/1 6/1 7/1")}, "7/1", true},
        {{cards("4/1 5/1 6/1")}, "5/1", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(text(c.list) + " less " + c.card);
        EXPECT_EQ(tala().checkSetCardValidForGetAmongCard(c.list, cards(c.card)[0]), c.expected);
    }
}

TEST_F(TalaAlgorithmTest, LongChosenMeldsAreCutAroundTheirEatenCard) {
    struct Case {
        const char* hand;
        const char* pending;
        bool keep;
        const char* expected;
    };
    const Case kCases[] = {
        {"3/1 4/1 5/1 6/1 8/1", "7/1*", false, "6/1 7/1* 8/1"},  // eaten card 5th: the last three
        {"3/1 5/1 6/1 7/1 8/1", "4/1*", false, "3/1 4/1* 5/1"},  // eaten card 2nd: the first three
        {"3/1 4/1 5/1 6/1 8/1", "7/1*", true, "3/1 4/1 5/1 6/1 7/1* 8/1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(text(tala().getCardSetByList(cards(c.hand), cards(c.pending), true, c.keep)), c.expected);
    }
}

TEST_F(TalaAlgorithmTest, RefusesAListLongerThanThirteenCards) {
    Cards hand = cards("1/1 2/1 3/1 4/1 5/1 6/1 7/1 8/1 9/1 10/1 11/1 12/1 13/1 1/2");
    engine::Log::startCapture();
    TalaAlgorithm::MeldList answer = tala().calculatorMultiCardDeck(hand);
    std::string log = engine::Log::stopCapture();
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(cardtext::sameCards(answer[0], hand));
    EXPECT_EQ(log, "TalaAlgorithm: refused a hand of 14 cards (at most 13)\n");
    // Thirteen cards are still searched.
    hand.pop_back();
    EXPECT_EQ(tala().calculatorMultiCardDeck(hand).size(), 2u);
}

TEST_F(TalaAlgorithmTest, FlagsOtherThanZeroAndOneStayOutOfTheSearch) {
    // A card whose third byte is 2 is neither free nor eaten: with no eaten card it joins no meld.
    EXPECT_EQ(text(tala().calculatorMultiCardDeck(cards("5/1 6/1 7/1#2 9/2"))), "5/1 6/1 7/1#2 9/2");
    EXPECT_EQ(text(tala().calculatorMultiCardDeck(cards("5/1 6/1 7/1 8/1#2"))), "5/1 6/1 7/1 | 8/1#2");
}

// Breaking up a three-card meld asks a search for each of its cards against the same remaining
// hand, so two of the melds it appends may share a card: here 1/3 ends in two melds and the
// answer holds twelve cards for eleven.
TEST_F(TalaAlgorithmTest, BreakingUpAThreeMayPlaceACardTwice) {
    Cards hand = cards("3/3 3/1 1/2 4/1 4/4 5/2 1/3* 2/3 1/4* 2/4 3/4*");
    TalaAlgorithm::MeldList answer = tala().calculatorMultiCardDeck(hand);
    EXPECT_EQ(text(answer), "2/4 3/4* 4/4 | 1/2 1/3* 1/4* | 1/3* 2/3 3/3 | 3/1 4/1 5/2");
    EXPECT_FALSE(cardtext::sameCards(tala()._merge(answer), hand));
}

TEST_F(TalaAlgorithmTest, MergeJoinsTheElements) {
    EXPECT_EQ(text(tala()._merge({cards("5/1 6/1 7/1"), {}, cards("9/2")})), "5/1 6/1 7/1 9/2");
}

}  // namespace
