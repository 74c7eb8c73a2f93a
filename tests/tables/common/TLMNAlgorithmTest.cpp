// The Tien len rule engine: card values, pair runs, the bombs that beat twos, the set search and
// the play suggestion (the properties it shares with Sam run in SheddingPropertiesTest.cpp).
#include <gtest/gtest.h>

#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/support/CardText.h"

using cardtext::cards;
using cardtext::Cards;

namespace {

// Hides the pointer that create() returns, so the cases read as plain calls; create() runs anew on
// each use and no test keeps or frees the engine itself.
TLMNAlgorithm& tlmn() {
    return *TLMNAlgorithm::create();
}

// The points fit one scale: ten times the rank plus 4 minus the suit, with the ace as 14 and the
// two as 15. So 3/4 is 30, 3/1 is 33 and 2/1 is 153, and comparing points compares rank first and
// suit second. The later tests reuse these numbers.
TEST(TLMNAlgorithm, ClassifiesLists) {
    struct Case {
        const char* cards;
        // 0 is no play, 1 a single, 10 a pair, 9 a triple, 7 a four and 2 a straight; 8, 5, 4 and
        // 3 are runs of three, four, five and six pairs. The numbers do not grow with strength.
        int id;
        // A pair and a straight take the value of their highest card, a triple and a four the bare
        // rank. A pair run mixes its lowest rank with the best suit of its top pair: 3/1 3/2 up to
        // 6/3 6/4 gives 30 + 1 = 31, not 33.
        int point;
    };
    // Lists may come unsorted. Two cards in sequence are no straight, a run ends at the ace at the
    // latest, and seven pairs are past the longest pair run.
    const Case kCases[] = {
        {"", 0, 0},
        {"3/4", 1, 30},
        {"3/1", 1, 33},
        {"2/1", 1, 153},
        {"5/4 5/2", 10, 52},
        {"2/4 2/3", 10, 151},
        {"5/1 6/1", 0, 0},
        {"9/1 9/2 9/3", 9, 9},
        {"2/1 2/2 2/3 2/4", 7, 15},
        {"11/1 12/2 13/3 1/4", 2, 140},
        {"1/1 2/1 3/1", 0, 0},
        {"12/1 13/1 1/1 2/1", 0, 0},
        {"7/1 3/1 5/4 4/1 6/1", 2, 73},
        {"3/1 4/1 5/1 6/1 7/1 8/1", 2, 83},
        {"3/1 3/2 3/3 4/1 4/2", 0, 0},
        {"5/1 5/2 3/1 3/2 4/1 4/2", 8, 33},
        {"3/4 3/3 4/4 4/3 5/4 5/3", 8, 31},
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/3 6/4", 5, 31},
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/3 6/4 7/3 7/4", 4, 31},
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/3 6/4 7/3 7/4 8/1 8/4", 3, 33},
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/3 6/4 7/3 7/4 8/1 8/4 9/1 9/2", 0, 0},
        {"13/1 13/2 1/1 1/2 2/1 2/2", 0, 0},
        {"12/1 12/2 13/1 13/2 1/1 1/2", 8, 123},
        {"3/1 3/2 5/1 5/2 6/1 6/2", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        ___TLMNCardSetInfo info = tlmn()._calculatorNormalListCard(cards(c.cards));
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(info.point, c.point);
        // The short form must give the same id as the full classification, including 0 for a list
        // that is no play.
        EXPECT_EQ(tlmn().getTypeForListCard(cards(c.cards)), c.id);
    }
}

// The answer is the id of the play that wins, or 0 when it does not, so callers can read it both
// as a yes or no and as the kind.
TEST(TLMNAlgorithm, BeatRule) {
    // Points cannot settle a contest between these three: the four has only 10 against 33 for the
    // three pairs, yet it beats them. The order is by kind, with three pairs lowest, then the
    // four, then four pairs.
    const char* const kThreePairs = "3/1 3/2 4/1 4/2 5/1 5/2";
    const char* const kFourPairs = "6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2";
    const char* const kFour = "10/1 10/2 10/3 10/4";
    struct Case {
        const char* cards;
        const char* table;
        int expected;
    };
    // Straights must match in length before points count: 4/1 5/2 6/3 has 61 against 60 for 3/1
    // 4/2 5/3 6/4 and is still refused. An empty table accepts whatever classifies.
    const Case kCases[] = {
        {"3/1 4/2", "", 0},
        {"3/1", "", 1},
        {"9/1", "9/1", 1},  // an equal point is enough
        {"9/2", "9/1", 0},
        {"9/1", "9/2", 1},
        {"4/4 4/3 5/4 5/3 6/4 6/3", "3/1 3/2 4/1 4/2 5/1 5/2", 8},
        {"3/1 3/2 4/1 4/2 5/1 5/2", "5/3 5/4 6/3 6/4 7/3 7/4", 0},
        {kThreePairs, "2/1", 8},
        {kFour, "2/1", 7},
        {kFourPairs, "2/1", 5},
        {kFour, "2/1 2/2", 7},
        {kFourPairs, "2/1 2/2", 5},
        {kThreePairs, "2/1 2/2", 0},
        {kFour, kThreePairs, 7},
        {kFourPairs, kThreePairs, 5},
        {kFourPairs, kFour, 5},
        {kThreePairs, kFour, 0},
        {kFour, kFourPairs, 0},
        {"2/1 2/2", "2/3", 0},                                  // a pair of twos does not beat a single two
        {kFour, "9/1", 0},                                      // bombs beat twos only
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/3 6/4 7/3 7/4", "2/1", 0},  // five pairs beat only five pairs
        {"4/1 5/2 6/3", "3/1 4/2 5/3 6/4", 0},
        {"5/1 6/2 7/3", "3/1 4/2 5/3", 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.cards) + " on " + c.table);
        EXPECT_EQ(tlmn().analyzeTwoListCard(cards(c.cards), cards(c.table)), c.expected);
    }
}

TEST(TLMNAlgorithm, SpecialRanks) {
    struct Case {
        int id;
        int point;
        // A category and not a strength: a pair of twos gets 5 and a four gets 3, although the
        // four beats that pair.
        int rank;
    };
    // 143 is the strongest ace and 150 the lowest value a two can have, so those cases sit on both
    // sides of the border. Runs of five and six pairs and three twos have no special rank.
    const Case kCases[] = {{1, 150, 1},  {1, 143, 0},  {8, 33, 2}, {7, 3, 3},  {5, 31, 4},
                           {10, 150, 5}, {10, 143, 0}, {4, 31, 0}, {3, 31, 0}, {9, 15, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.point));
        EXPECT_EQ(tlmn()._getPointForSpecialPut({c.id, c.point}), c.rank);
    }
}

TEST(TLMNAlgorithm, SetSearch) {
    struct Case {
        const char* hand;
        int id;
        // The answer must be strictly above this, unlike the beat rule, where an equal point is
        // enough: 9/1 9/2 is worth 93, so it is found for 91 and not for 93.
        int point;
        // Fixes the size of a straight, as when 3 draws 4/2 5/3 6/4 from four cards in sequence.
        // With 0 the size is left open and J-Q-K-A comes back whole.
        unsigned length;
        const char* expected;  // in answer order
    };
    const Case kCases[] = {
        // The window 3-4-5 (30 to 33) fails and slides to 4-5-6.
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/1 6/2", 8, 39, 0, "4/1 4/2 5/1 5/2 6/1 6/2"},
        {"3/1 3/2 4/1 4/2 5/1 5/2 6/1 6/2", 5, 0, 0, "3/1 3/2 4/1 4/2 5/1 5/2 6/1 6/2"},
        {"13/1 13/2 1/1 1/2 2/1 2/2 12/3 12/4", 5, 0, 0, ""},  // the two ends a pair run
        // The two strongest suits of a rank are taken.
        {"7/4 7/3 7/2 9/1", 10, 0, 0, "7/2 7/3"},
        {"9/1 9/2 4/4 4/3 4/2", 10, 91, 0, "9/1 9/2"},
        {"9/1 9/2 4/4 4/3 4/2", 10, 93, 0, ""},
        {"3/1 4/2 5/3 6/4", 2, 59, 3, "4/2 5/3 6/4"},
        {"3/1 4/2 5/3 6/4", 2, 60, 3, ""},
        {"11/1 12/1 13/1 1/1 2/1", 2, 0, 0, "11/1 12/1 13/1 1/1"},
        {"1/1 2/1 3/1", 2, 0, 3, ""},  // the ace is only high
        {"3/1 3/2 3/3 3/4", 1, 0, 0, ""},
        {"3/1 3/2 3/3 3/4 4/1 4/2 4/3 4/4", 6, 0, 0, ""},  // no two fours in Tien len
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.hand) + " id " + std::to_string(c.id) + " point " +
                     std::to_string(c.point));
        // Compared as text, so a change in the order of the answer fails here even if the cards
        // are the same.
        EXPECT_EQ(cardtext::text(tlmn().getCardSet(cards(c.hand), {c.id, c.point}, c.length)), c.expected);
    }
}

TEST(TLMNAlgorithm, Suggestion) {
    struct Case {
        const char* name;
        const char* hand;
        // Asks for strength instead of thrift: on 9/1 the hand 4/1 7/2 11/3 1/4 answers 1/4 when
        // it is set and 11/3 when it is clear.
        bool oneCard;
        const char* table;
        const char* expected;  // any order
    };
    // Bombs are saved unless they are needed or nearly empty the hand: 5/1 5/2 5/3 5/4 is led when
    // one card remains and held back when two do. A four at either end of a pair run stays whole
    // if the other three pairs are enough against the table, but three pairs cannot answer a four,
    // so there the four 13s go.
    const Case kCases[] = {
        {"run around the four against a two", "7/1 7/2 7/3 7/4 6/1 6/2 8/1 8/2 9/1 9/2 12/3", false, "2/1",
         "6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2"},
        {"four outside the run: three pairs", "13/1 13/2 13/3 13/4 6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2", false,
         "2/1", "6/1 6/2 7/1 7/2 8/1 8/2"},
        {"the ace's byte closes the span", "12/1 12/2 12/3 12/4 11/1 11/2 13/1 13/2 1/1 1/2 4/3", false,
         "2/3", "11/1 11/2 12/1 12/2 13/1 13/2"},
        {"a four alone against a two", "8/1 8/2 8/3 8/4 3/1", false, "2/2", "8/1 8/2 8/3 8/4"},
        {"a lone four leads its triple", "8/1 8/2 8/3 8/4", false, "", "8/1 8/2 8/3"},
        {"four pairs leave one card", "3/1 3/2 4/1 4/2 5/1 5/2 6/1 6/2 9/3", false, "",
         "3/1 3/2 4/1 4/2 5/1 5/2 6/1 6/2"},
        {"three pairs leave one card", "3/1 3/2 4/1 4/2 5/1 5/2 9/3", false, "", "3/1 3/2 4/1 4/2 5/1 5/2"},
        {"a four leaves one card", "5/1 5/2 5/3 5/4 9/3", false, "", "5/1 5/2 5/3 5/4"},
        {"a four stays back", "5/1 5/2 5/3 5/4 9/3 11/1", false, "", "9/3"},
        {"the flag leads the four", "5/1 5/2 5/3 5/4 9/3 11/1", true, "", "5/1 5/2 5/3 5/4"},
        {"the flag leads the strongest", "4/1 7/2 11/3 1/4", true, "", "1/4"},
        {"lead the straight", "3/1 4/2 5/3 9/1 9/2", false, "", "3/1 4/2 5/3"},
        {"flag set: strongest beating a 9", "4/1 7/2 11/3 1/4", true, "9/1", "1/4"},
        {"flag clear: lowest single held once", "4/1 7/2 11/3 1/4", false, "9/1", "11/3"},
        {"a stronger suit of the same rank", "9/1 12/2", false, "9/2", "9/1"},
        {"a four on a pair of twos", "6/1 6/2 6/3 6/4 3/1", false, "2/1 2/2", "6/1 6/2 6/3 6/4"},
        {"a pair on a pair", "6/1 6/2 9/3 9/4 3/1", false, "5/1 5/2", "6/1 6/2"},
        {"a four on a four", "5/1 5/2 5/3 5/4 3/1", false, "4/1 4/2 4/3 4/4", "5/1 5/2 5/3 5/4"},
        {"a straight of the table's length", "4/2 5/3 6/1 7/4", false, "4/1 5/2 6/3", "4/2 5/3 6/1"},
        {"three pairs cut from four: the top pair", "6/3 6/4 7/3 7/4 8/3 8/4 9/1 9/2 9/3 9/4", false,
         "3/1 3/2 4/1 4/2 5/1 5/2", "6/3 6/4 7/3 7/4 8/3 8/4"},
        {"three pairs cut from four: the bottom pair", "6/1 6/2 6/3 6/4 7/3 7/4 8/3 8/4 9/3 9/4", false,
         "3/1 3/2 4/1 4/2 5/1 5/2", "7/3 7/4 8/3 8/4 9/3 9/4"},
        // The top cards are compared by their bytes: suit 3 is not greater than suit 3, so the four
        // goes instead of three pairs that would have beaten the table.
        {"suit bytes send the four", "6/3 6/4 7/3 7/4 8/3 8/4 9/1 9/2 9/3 9/4", false,
         "3/3 3/4 4/3 4/4 5/3 5/4", "9/1 9/2 9/3 9/4"},
        {"nothing beats", "3/1 4/2", false, "2/1", ""},
        {"empty hand", "", false, "", ""},
        {"a triple on a triple", "9/1 9/2 9/3 4/1", false, "6/1 6/2 6/3", "9/1 9/2 9/3"},
        // Bombs set aside come back on the rerun against bombs and twos.
        {"three pairs come back against three pairs", "6/1 6/2 7/1 7/2 8/1 8/2 12/3", false,
         "3/1 3/2 4/1 4/2 5/1 5/2", "6/1 6/2 7/1 7/2 8/1 8/2"},
        {"four pairs come back against four pairs", "7/1 7/2 8/1 8/2 9/1 9/2 10/1 10/2 12/3", false,
         "3/1 3/2 4/1 4/2 5/1 5/2 6/1 6/2", "7/1 7/2 8/1 8/2 9/1 9/2 10/1 10/2"},
        {"run around the four against a four", "7/1 7/2 7/3 7/4 6/1 6/2 8/1 8/2 9/1 9/2 12/3", false,
         "3/1 3/2 3/3 3/4", "6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2"},
        {"four outside the run against a four", "13/1 13/2 13/3 13/4 6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2", false,
         "3/1 3/2 3/3 3/4", "13/1 13/2 13/3 13/4"},
        {"run around the four against two twos", "7/1 7/2 7/3 7/4 6/1 6/2 8/1 8/2 9/1 9/2 3/1", false,
         "2/1 2/2", "6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2"},
        {"no suggestion on five pairs", "6/1 6/2 7/1 7/2 8/1 8/2 9/1 9/2 10/1 10/2", false,
         "3/1 3/2 4/1 4/2 5/1 5/2 6/3 6/4 7/3 7/4", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Cards got = tlmn().getCardDeck(cards(c.hand), cards(c.table), c.oneCard);
        // The order is free here, and since sameCards gives only true or false, the cards are
        // printed on failure.
        EXPECT_TRUE(cardtext::sameCards(got, cards(c.expected))) << cardtext::text(got);
    }
}

// Three pairs cut from a four-pair run are weighed against the table by their top cards' bytes,
// with the ace as 1: they are suggested against Q-K-A although they cannot beat it.
TEST(TLMNAlgorithm, CutPairRunMaySuggestAPlayThatDoesNotBeat) {
    Cards table = cards("12/3 12/4 13/3 13/4 1/1 1/2");
    Cards got = tlmn().getCardDeck(cards("6/3 6/4 7/3 7/4 8/2 8/3 9/1 9/2 9/3 9/4"), table, false);
    EXPECT_TRUE(cardtext::sameCards(got, cards("6/3 6/4 7/3 7/4 8/2 8/3"))) << cardtext::text(got);
    // By classification the suggestion is worth 60 + 2 = 62 and the table 120 + 3 = 123, so the
    // beat rule answers 0.
    EXPECT_EQ(tlmn().analyzeTwoListCard(got, table), 0);
}

TEST(TLMNAlgorithm, SuggestionHoldingACard) {
    // This overload also takes one card of the hand and answers with it: without it the lowest
    // single above 5/1 would be 7/1.
    EXPECT_TRUE(cardtext::sameCards(
        tlmn().getCardDeck(cards("7/1 8/2 11/3"), cards("11/3")[0], cards("5/1"), false), cards("11/3")));
    // The given card comes back even where it cannot win, 33 against 153.
    EXPECT_TRUE(cardtext::sameCards(
        tlmn().getCardDeck(cards("3/1 4/1"), cards("3/1")[0], cards("2/1"), false), cards("3/1")));
    EXPECT_TRUE(
        cardtext::sameCards(tlmn().getCardDeck(cards("3/1 4/1"), cards("4/1")[0], {}, false), cards("4/1")));
}

// The sort works in place and rises by the same values as the points: 30, 33, 132, 143, 153.
// Within a rank suit 4 therefore comes before suit 1.
TEST(TLMNAlgorithm, DisplayOrderPutsTheTwoHigh) {
    Cards hand = cards("2/1 1/1 3/4 13/2 3/1");
    tlmn().sortCardByNumber(hand);
    EXPECT_EQ(cardtext::text(hand), "3/4 3/1 13/2 1/1 2/1");
}

}  // namespace
