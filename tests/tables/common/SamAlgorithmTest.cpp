// The Sam rule engine: classification, the beat rule, the set search and the play suggestion
// (the properties it shares with Tien len run in SheddingPropertiesTest.cpp).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tables/common/CardOrders.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/support/CardText.h"

using cardtext::cards;
using cardtext::Cards;

namespace {

SamAlgorithm& sam() {
    return *SamAlgorithm::create();
}

TEST(SamAlgorithm, CreateAnswersTheOneInstance) {
    EXPECT_EQ(SamAlgorithm::create(), SamAlgorithm::create());
}

TEST(SamAlgorithm, ClassifiesLists) {
    struct Case {
        const char* cards;
        int id;
        int point;
    };
    const Case kCases[] = {
        {"", 0, 0},
        {"2/3", 1, 15},
        {"1/1", 1, 14},
        {"3/1 5/2", 0, 0},
        {"7/1 7/3", 10, 7},
        {"3/1 3/2 4/1", 0, 0},
        {"9/1 9/2 9/4", 9, 9},
        {"2/1 2/2 2/3 2/4", 7, 15},
        {"3/1 4/1 5/2 5/3", 0, 0},
        {"3/2 1/1 2/1", 2, 3},
        {"4/3 2/1 3/2", 2, 4},
        {"12/1 13/1 1/1", 2, 14},
        {"13/1 1/2 2/3", 0, 0},
        {"10/1 11/2 12/3 13/4 1/1", 2, 14},
        {"1/1 2/1 3/1 4/1 5/1 6/1 7/1 8/1 9/1 10/1 11/1 12/1 13/1", 2, 14},
        {"9/1 5/1 9/2 5/2 9/3 5/3 9/4 5/4", 6, 9},
        {"1/1 1/2 1/3 1/4 13/1 13/2 13/3 13/4", 6, 14},
        {"2/1 2/2 2/3 2/4 3/1 3/2 3/3 3/4", 6, 15},
        {"5/1 6/1 7/1 8/1 9/1 10/1 11/1 12/1", 2, 12},
        {"5/1 5/2 5/3 5/4 6/1 6/2 6/3 7/1", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        ___SamCardSetInfo info = sam()._calculatorNormalListCard(cards(c.cards));
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(info.point, c.point);
        EXPECT_EQ(sam().getTypeForListCard(cards(c.cards)), c.id);
    }
}

TEST(SamAlgorithm, BeatRule) {
    struct Case {
        const char* cards;
        const char* table;
        int expected;
    };
    const Case kCases[] = {
        {"3/1 4/2", "", 0},                 // no combination never plays
        {"5/1", "", 1},                     // anything valid leads
        {"6/1 6/2", "3/1 9/2", 10},         // cards on the table that form nothing
        {"5/1 5/2 5/3 5/4", "2/1", 7},      // a four beats a single two
        {"9/1 9/2", "2/1", 0},              // a pair does not
        {"5/1 5/2 5/3 5/4", "2/1 2/2", 0},  // a four does not beat a pair of twos
        {"5/1 5/2 5/3 5/4 8/1 8/2 8/3 8/4", "2/1 2/2", 6},
        {"5/1 5/2 5/3 5/4 8/1 8/2 8/3 8/4", "2/1", 0},
        {"5/1 5/2 5/3 5/4", "4/1", 0},  // a four on a single that is not a two
        {"6/1 7/2 8/3", "5/1 6/2 7/3", 2},
        {"6/1 7/2 8/3", "4/1 5/2 6/3 7/3", 0},  // straights of different lengths
        {"6/1 7/2 8/3 9/1", "4/1 5/2 6/3", 0},
        {"4/1 5/2 6/3", "4/2 5/3 6/4", 0},  // an equal point never beats
        {"9/1", "9/2", 0},
        {"1/1", "13/1", 1},
        {"2/1", "1/1", 1},
        {"3/1 3/2 3/3", "2/1 2/2", 0},
        {"12/1 13/1 1/1", "1/1 2/1 3/1", 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.cards) + " on " + c.table);
        EXPECT_EQ(sam().analyzeTwoListCard(cards(c.cards), cards(c.table)), c.expected);
    }
}

TEST(SamAlgorithm, SetSearch) {
    struct Case {
        const char* hand;
        int id;
        int point;
        unsigned length;
        const char* expected;  // in answer order
    };
    const Case kCases[] = {
        // The first window 3-6 has point 6 and slides one rank up.
        {"3/1 4/1 5/1 6/1 7/1 8/1", 2, 6, 4, "4/1 5/1 6/1 7/1"},
        // No high straight; the low pass finds A-2-3, but only when a point is to be beaten.
        {"3/1 9/1 1/1 2/1", 2, 2, 3, "1/1 2/1 3/1"},
        {"3/1 9/1 1/1 2/1", 2, 0, 3, ""},
        // Without a length only the lowest run counts: 9-10-J is never reached.
        {"3/1 4/2 5/3 9/1 10/1 11/1", 2, 5, 0, ""},
        {"3/1 4/2 5/3 9/1 10/1 11/1", 2, 0, 0, "3/1 4/2 5/3"},
        // A lead straight runs as long as it goes; the two never joins.
        {"3/1 4/2 5/3 6/1 7/4 2/1", 2, 0, 0, "3/1 4/2 5/3 6/1 7/4"},
        // Exact pairs first; a pair out of a triple only when no exact pair beats.
        {"8/4 8/2 8/1 9/2 9/1", 10, 7, 0, "9/1 9/2"},
        {"8/4 8/2 8/1 6/2 6/1", 10, 7, 0, "8/1 8/2"},
        {"4/4 4/2 4/1 6/3 6/2 6/1", 9, 4, 0, "6/1 6/2 6/3"},
        {"7/4 7/3 7/2 7/1", 7, 6, 0, "7/1 7/2 7/3 7/4"},
        {"7/4 7/3 7/2 7/1", 7, 7, 0, ""},
        {"7/4 7/3 7/2", 7, 0, 0, ""},
        {"3/1 5/4 5/3 5/2 5/1 9/4 9/3 9/2 9/1", 6, 0, 0, "5/4 5/3 5/2 5/1 9/4 9/3 9/2 9/1"},
        {"5/4 5/3 5/2 5/1 9/4 9/3 9/2 9/1", 6, 9, 0, ""},
        {"5/4 5/3 5/2 5/1 9/4 9/3 9/2", 6, 0, 0, ""},
        {"3/1 4/1 5/1", 1, 0, 0, ""},  // singles are not searched
    };
    cardtext::CapturedLog log;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.hand) + " id " + std::to_string(c.id) + " point " +
                     std::to_string(c.point));
        Cards got = sam().getCardSet(cards(c.hand), {c.id, c.point}, c.length);
        EXPECT_EQ(cardtext::text(got), c.expected);
    }
}

TEST(SamAlgorithm, SetSearchTraces) {
    cardtext::CapturedLog log;
    sam().getCardSet(cards("3/1 3/2 1/1 2/4 13/2"), {7, 0}, 0);
    EXPECT_EQ(log.text(), "Info: 2000000000111\nKhong tim thay bo bai co ID = 7, co Point > 0\n");
    engine::Log::clearCaptured();
    sam().getCardSet(cards("3/1 3/2"), {10, 0}, 0);
    EXPECT_EQ(log.text(), "Info: 2000000000000\n");
}

TEST(SamAlgorithm, Suggestion) {
    struct Case {
        const char* name;
        const char* hand;
        bool oneCard;
        const char* table;
        const char* expected;  // any order
    };
    const Case kCases[] = {
        {"exact pair first", "8/1 8/2 8/3 9/1 9/2 4/1", false, "7/1 7/2", "9/1 9/2"},
        {"two cards with a two lead the two", "2/1 5/1", false, "", "2/1"},
        {"two twos lead the pair", "2/1 2/3", false, "", "2/1 2/3"},
        {"one card flag leads the four", "5/1 5/2 5/3 5/4 3/1 9/1", true, "", "5/1 5/2 5/3 5/4"},
        {"one card flag leads two fours", "5/1 5/2 5/3 5/4 3/1 9/1 9/2 9/3 9/4", true, "",
         "5/1 5/2 5/3 5/4 9/1 9/2 9/3 9/4"},
        {"one card flag leads the strongest", "3/1 7/2 12/3", true, "", "12/3"},
        {"flag set: strongest beating a 9", "4/1 7/2 11/3 1/4", true, "9/1", "1/4"},
        {"flag clear: lowest single held once", "4/1 7/2 11/3 1/4", false, "9/1", "11/3"},
        {"held once before held twice", "10/1 10/2 12/3 13/1", false, "9/1", "12/3"},
        {"lowest single when all are doubled", "10/1 10/2 12/3 12/1", false, "9/1", "10/2"},
        {"the kept four reaches a two", "5/1 5/2 5/3 5/4 3/1 9/1", false, "2/1", "5/1 5/2 5/3 5/4"},
        {"nothing beats a two", "1/1 3/2", false, "2/1", ""},
        {"two cards with a two on a single", "2/1 5/1", false, "9/3", "2/1"},
        {"lead the straight", "3/1 4/2 5/3 9/2 9/3", false, "", "3/1 4/2 5/3"},
        {"lead the triple", "6/1 6/2 6/3 9/2 12/3", false, "", "6/1 6/2 6/3"},
        {"triple of twos kept in a long hand", "2/1 2/2 2/3 5/1 8/2", false, "", "5/1"},
        {"pair of twos kept in a long hand", "2/1 2/2 8/2 8/3 10/1", false, "", "8/2 8/3"},
        {"straight of the table's length", "5/1 6/2 7/3 8/4 3/3", false, "4/1 5/2 6/3", "5/1 6/2 7/3"},
        {"low straight on a low straight", "1/2 2/2 3/2 4/2 9/1", false, "1/1 2/1 3/1", "2/2 3/2 4/2"},
        {"two fours never on a pair of twos", "5/1 5/2 5/3 5/4 9/1 9/2 9/3 9/4 3/1", false, "2/1 2/2", ""},
        // The lowest four is kept back for twos, and only twos bring it back.
        {"the kept four never beats a four", "5/1 5/2 5/3 5/4 3/1", false, "4/1 4/2 4/3 4/4", ""},
        {"a second four beats a four", "5/1 5/2 5/3 5/4 6/1 6/2 6/3 6/4", false, "4/1 4/2 4/3 4/4",
         "6/1 6/2 6/3 6/4"},
        {"the flag keeps nothing back", "5/1 5/2 5/3 5/4 3/1", true, "4/1 4/2 4/3 4/4", "5/1 5/2 5/3 5/4"},
        {"one four and nothing else leads the four", "6/1 6/2 6/3 6/4", false, "", "6/1 6/2 6/3 6/4"},
        {"a four with one card leads the other card", "6/1 6/2 6/3 6/4 9/1", false, "", "9/1"},
        {"empty hand", "", false, "5/1", ""},
        {"a triple on a triple", "4/1 4/2 4/3 9/1 9/2 9/3 3/1", false, "6/1 6/2 6/3", "9/1 9/2 9/3"},
        // Two fours are searched on the hand without its lowest four, and only twos bring it back.
        {"two fours above the kept four", "7/1 7/2 7/3 7/4 8/1 8/2 8/3 8/4 9/1 9/2 9/3 9/4 3/1", false,
         "5/1 5/2 5/3 5/4 6/1 6/2 6/3 6/4", "8/1 8/2 8/3 8/4 9/1 9/2 9/3 9/4"},
        {"the kept four breaks two fours", "7/1 7/2 7/3 7/4 8/1 8/2 8/3 8/4 3/1", false,
         "5/1 5/2 5/3 5/4 6/1 6/2 6/3 6/4", ""},
    };
    cardtext::CapturedLog log;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Cards got = sam().getCardDeck(cards(c.hand), c.oneCard, cards(c.table));
        EXPECT_TRUE(cardtext::sameCards(got, cards(c.expected))) << cardtext::text(got);
    }
}

TEST(SamAlgorithm, SuggestionHoldingACard) {
    struct Case {
        const char* hand;
        const char* card;
        const char* table;
        const char* expected;
    };
    const Case kCases[] = {
        {"7/1 8/2 11/3", "11/3", "5/1", "11/3"},  // 7 and 8 are played out first
        {"3/1 4/1", "3/1", "2/1", "3/1"},         // nothing beats: the card alone
        {"3/1 4/1", "4/1", "", "4/1"},            // an empty table: the card alone
        {"6/1 6/2 9/3", "6/2", "5/1 5/3", "6/1 6/2"},
    };
    cardtext::CapturedLog log;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hand);
        Cards got = sam().getCardDeck(cards(c.hand), cards(c.card)[0], false, cards(c.table));
        EXPECT_TRUE(cardtext::sameCards(got, cards(c.expected))) << cardtext::text(got);
    }
}

TEST(SamAlgorithm, SpecialPut) {
    struct Case {
        const char* a;
        const char* b;
        bool expected;
    };
    const Case kCases[] = {
        {"3/1", "2/1 2/2 2/3 2/4", true},
        {"7/1 7/2", "7/3 7/4", true},
        {"6/1 6/2", "7/3 7/4", false},
        {"4/1 5/2 6/3", "4/2 5/3 6/4 7/1", false},
        {"9/1 9/2 9/3", "5/1 5/2 5/3 5/4", false},
        {"9/1 9/2 9/3", "5/1 5/2 5/3 5/4 6/1 6/2 6/3 6/4", false},
        {"5/1 5/2 5/3 5/4", "2/1 2/2", false},
        {"5/1 5/2 5/3 5/4 6/1 6/2 6/3 6/4", "2/1 2/2", true},
        {"9/1 9/2 9/3", "5/1 5/2", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sam()._getPointForSpecialPut(cards(c.a), cards(c.b)), c.expected);
    }
}

TEST(SamAlgorithm, DisplayOrderPutsTheTwoLowAndTheAceHigh) {
    Cards hand = cards("1/1 13/2 2/3 3/4 2/1");
    sam().sortCardByNumber(hand);
    EXPECT_EQ(cardtext::text(hand), "2/3 2/1 3/4 13/2 1/1");
}

}  // namespace
