// The Mau Binh hand scoring: group points and levels, the oracles over all groups, special hands
// with their near misses, the combination cards, the display order and the arrangement check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/Log.h"
#include "tables/betting/MauBinhAlgorithm.h"
#include "tables/betting/support/AllHands.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::cards;
using cardtext::Cards;

// A 13-card hand written back | middle | front.
Cards hand(const std::string& text) {
    // The bars are there for the reader and are not checked: they become spaces in a copy of the
    // text, and a card's group then follows from its position alone, 0 to 4 back, 5 to 9 middle,
    // 10 to 12 front.
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), '|', ' ');
    return cards(plain);
}

// The level is read back from the points, not from the cards, so the two functions have to agree
// on where one level's range ends and the next begins.
TEST(MauBinhAlgorithm, GroupPoints) {
    struct Case {
        const char* cards;
        int point;
        int level;
    };
    // Points are a level's base plus weighted ranks, the ace counting 14 except in A-2-3-4-5. A
    // high-card group starts at 1000000 and weighs its ranks by 100000, 10000, 1000, 100 and 10:
    // A-K-Q-J-2 gives 1000000 + 1400000 + 130000 + 12000 + 1100 + 20 = 2543120. A pair starts at
    // 3000000, with the pair weighed by 100000 and the side cards by 1000, 100 and 10, so 7-7-K
    // gives 3713000. Ranks above 9 carry into the next place, which is why sums can't rank groups
    // reliably.
    const Case kCases[] = {
        {"1/1 2/2 3/3 4/4 5/1", 7000050, 5},
        {"1/2 2/2 3/2 4/2 5/2", 12000050, 9},
        {"10/1 11/2 12/3 13/4 1/1", 7000140, 5},
        {"9/1 10/2 11/3 12/4 13/1", 7000130, 5},
        {"11/1 12/2 13/3 1/4 2/1", 2543120, 1},
        {"2/2 3/2 4/2", 1432000, 1},
        {"1/1 1/2 13/3 5/4 3/1", 4413530, 2},
        {"1/1 1/2 13/3 13/4 5/1", 5015350, 3},
        {"1/1 1/2 13/3 13/4 12/1", 5015420, 3},
        {"7/1 7/2 13/3", 3713000, 2},
        {"7/3 7/4 12/1 11/2 10/3", 3713200, 2},
        {"1/4 3/1 2/4", 2432000, 1},
        {"13/1 12/3 11/4 10/1 2/3", 2432020, 1},
        {"13/1 13/2 12/1 12/2 1/1", 5014340, 3},
        {"1/2 1/3 2/1 2/2 3/1", 5014230, 3},
        {"4/1 4/2 2/1 2/2 13/1", 5004330, 3},
        {"4/1 4/2 3/1 3/2 2/3", 5004320, 3},
        {"4/1 4/2 4/3", 6000004, 4},
        {"9/1 9/2 9/3 13/1 2/2", 6000009, 4},
        {"9/1 9/2 9/3 2/1 2/2", 10000009, 7},
        {"1/1 1/2 1/3 1/4 2/2", 11000014, 8},
        {"2/3 5/3 9/3 11/3 13/3", 9419520, 6},
        {"10/3 11/3 12/3 13/3 1/3", 12000140, 9},
        // Four cards are read alike: J-Q-K-A is a straight with its top card the ace.
        {"11/1 12/2 13/3 1/4", 7000140, 5},
        {"", 0, 1},
        {"5/1 6/1", 0, 1},
        {"0/1 2/2 3/3", 0, 1},
        {"2/1 3/2 4/5", 0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        // A group that can't be scored, such as two cards, a number 0 or a suit 5, gets 0 points,
        // and 0 still maps to level 1. The level alone doesn't tell it from a real high-card
        // group; the points do.
        const int point = MauBinhAlgorithm::getPointCard(cards(c.cards));
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(MauBinhAlgorithm::getLevelByPoint(point), c.level);
    }
}

TEST(MauBinhAlgorithm, LevelsByPoint) {
    // The rows pair each lower bound with the number just below it: 7000000 is a straight, 6999999
    // is still a three. A number past the highest straight flush, 12000140, stays at level 9.
    const std::pair<int, int> kCases[] = {
        {13000000, 9}, {12000000, 9}, {11999999, 8}, {11000000, 8}, {10999999, 7}, {10000000, 7},
        {9999999, 6},  {8000000, 6},  {7999999, 5},  {7000000, 5},  {6999999, 4},  {6000000, 4},
        {5999999, 3},  {5000000, 3},  {4999999, 2},  {3000000, 2},  {2999999, 1},  {0, 1},
    };
    for (const auto& [point, level] : kCases)
        EXPECT_EQ(MauBinhAlgorithm::getLevelByPoint(point), level) << point;
}

TEST(MauBinhAlgorithm, EveryFiveAndThreeCardGroup) {
    allhands::CategoryCounts five = {};
    allhands::forEachHand(cardtext::deck(), 5, [&](const Cards& group) {
        // The tally is indexed by level, so slot 0 has to stay empty: no group of proper cards may
        // fall outside levels 1 to 9.
        ++five[MauBinhAlgorithm::getLevelByPoint(MauBinhAlgorithm::getPointCard(group))];
    });
    EXPECT_EQ(five, allhands::fiveCardCategoryCounts());
    allhands::CategoryCounts three = {};
    allhands::forEachHand(cardtext::deck(), 3, [&](const Cards& group) {
        ++three[MauBinhAlgorithm::getLevelByPoint(MauBinhAlgorithm::getPointCard(group))];
    });
    // The counts follow from the deck: three different ranks give 286 * 64 = 18304, a pair with a
    // side card 13 * 6 * 48 = 3744, a three 13 * 4 = 52, together the 22100 groups of three. Runs
    // and single-suit groups of three are inside the 18304, since three cards score no straight or
    // flush.
    EXPECT_EQ(three, (allhands::CategoryCounts{0, 18304, 3744, 0, 52, 0, 0, 0, 0, 0}));
}

TEST(MauBinhAlgorithm, SpecialHands) {
    struct Case {
        const char* name;
        const char* hand;
        int special;
    };
    // 16 and 15 are read from the 13 cards together, wherever they lie: in the first row the king
    // is at the back and the ace in front, so neither of those groups is a straight. 14, 13 and 12
    // depend on the split: six pairs give 0 when the back holds just 2-2-3-4-9. For 13 and 12 a
    // front of three does count as a flush or a run, unlike in its points.
    const Case kCases[] = {
        {"ace to king of one suit", "13/3 2/3 3/3 4/3 5/3 | 6/3 7/3 8/3 9/3 10/3 | 11/3 12/3 1/3", 16},
        {"one card of another suit", "13/3 2/3 3/3 4/3 5/3 | 6/3 7/1 8/3 9/3 10/3 | 11/3 12/3 1/3", 15},
        {"ace to king, mixed suits", "1/1 2/2 3/3 4/4 5/1 | 6/2 7/3 8/4 9/1 10/2 | 11/3 12/4 13/1", 15},
        {"a number twice, one missing", "1/1 2/2 3/3 4/4 5/1 | 6/2 7/3 8/4 9/1 10/2 | 11/3 12/4 12/1", 0},
        {"six pairs: two pairs, two pairs, pair", "2/1 2/2 3/1 3/2 4/1 | 5/1 5/2 6/1 6/2 4/2 | 8/1 8/2 9/1",
         14},
        {"five pairs only", "2/1 2/2 3/1 3/2 4/1 | 5/1 5/2 6/1 6/2 10/2 | 8/1 8/2 9/1", 0},
        {"five pairs and a three: full house, two pairs, pair",
         "2/1 2/2 2/3 3/1 3/2 | 5/1 5/2 6/1 6/2 4/1 | 4/2 8/1 8/2", 14},
        {"four, four, pair", "2/1 2/2 2/3 2/4 3/1 | 5/1 5/2 5/3 5/4 3/2 | 8/1 8/2 9/1", 14},
        {"four, four, three", "2/1 2/2 2/3 2/4 3/1 | 5/1 5/2 5/3 5/4 3/2 | 8/1 8/2 8/3", 14},
        {"four, full house, pair", "2/1 2/2 2/3 2/4 9/1 | 5/1 5/2 5/3 6/1 6/2 | 9/2 8/1 8/2", 14},
        {"four, two pairs, pair", "2/1 2/2 2/3 2/4 9/1 | 5/1 5/2 6/1 6/2 9/2 | 8/1 8/2 7/1", 14},
        {"six pairs with a single pair at the back",
         "2/1 2/2 3/1 4/1 9/1 | 3/2 4/2 5/1 5/2 6/1 | 6/2 7/1 7/2", 0},
        {"three flushes", "2/2 5/2 7/2 9/2 11/2 | 3/3 6/3 8/3 10/3 12/3 | 4/4 9/4 13/4", 13},
        {"two flushes, a mixed front", "2/2 5/2 7/2 9/2 11/2 | 3/3 6/3 8/3 10/3 12/3 | 4/4 9/4 13/1", 0},
        {"three straights, Q-K-A in front", "2/1 3/2 4/3 5/4 6/1 | 3/1 4/2 5/3 6/4 7/2 | 12/3 13/4 1/1", 12},
        {"three straights, A-2-3 in front", "8/1 9/2 10/3 11/4 12/1 | 3/1 4/2 5/3 6/4 7/2 | 1/3 2/4 3/3", 12},
        {"K-A-2 in front is no run", "2/1 3/2 4/3 5/4 6/1 | 3/1 4/2 5/3 6/4 7/2 | 13/4 1/1 2/3", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MauBinhAlgorithm::getSpecialGroupCard(hand(c.hand)), c.special);
    }
}

TEST(MauBinhAlgorithm, SpecialHandAndCheckTakeThirteenCards) {
    cardtext::CapturedLog log;
    const Cards all = hand("13/3 2/3 3/3 4/3 5/3 | 6/3 7/3 8/3 9/3 10/3 | 11/3 12/3 1/3");
    for (size_t size : {0u, 12u}) {
        const Cards part(all.begin(), all.begin() + static_cast<long>(size));
        EXPECT_EQ(MauBinhAlgorithm::getSpecialGroupCard(part), 0);
        // The checked flag tells a hand that was turned away from one that was examined and found
        // out of order, so callers have to read it before valid.
        EXPECT_FALSE(MauBinhAlgorithm::checkArrangement(part).checked);
    }
    Cards more = all;
    // The extra 2 is a proper card that the hand doesn't hold yet, so the count of 14 is the sole
    // reason for the refusal.
    more.emplace_back(2, 1);
    EXPECT_EQ(MauBinhAlgorithm::getSpecialGroupCard(more), 0);
    EXPECT_FALSE(MauBinhAlgorithm::checkArrangement(more).checked);
    Cards bad = all;
    // 14 is the ace's weight in the points, never a card number, so a hand of the right size is
    // refused for this one card.
    bad[4].number = 14;
    EXPECT_EQ(MauBinhAlgorithm::getSpecialGroupCard(bad), 0);
    EXPECT_FALSE(MauBinhAlgorithm::checkArrangement(bad).checked);
    EXPECT_NE(log.text().find("no arrangement check of 14 cards"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("no special hand of 12 cards"), std::string::npos) << log.text();
}

TEST(MauBinhAlgorithm, CombinationCards) {
    struct Case {
        const char* group;
        std::vector<int> positions;
    };
    // Positions index the group as it was given, unsorted, and come combination by combination: in
    // 9-4-9-K-4 the nines at 0 and 2 precede the fours at 1 and 4, and a full house lists its
    // three before its pair. High cards, J-Q-K-A-2 among them, give an empty list, and one
    // improper card empties it even beside a pair.
    const Case kCases[] = {
        {"9/1 9/2 4/3 4/4 13/1", {0, 1, 2, 3}},
        {"9/1 4/3 9/2 13/1 4/4", {0, 2, 1, 4}},
        {"9/1 13/1 9/2 13/2 9/3", {0, 2, 4, 1, 3}},
        {"2/2 5/2 7/2 9/2 11/2", {0, 1, 2, 3, 4}},
        {"5/1 9/2 6/3 8/4 7/1", {0, 1, 2, 3, 4}},
        {"1/1 10/2 12/3 11/4 13/1", {0, 1, 2, 3, 4}},
        {"3/1 1/2 2/3 5/4 4/1", {0, 1, 2, 3, 4}},
        {"11/1 12/2 13/3 1/4 2/1", {}},
        {"2/1 7/2 9/3 13/4 5/1", {}},
        // A front group is only ever tinted for its pair or three.
        {"7/1 7/2 13/3", {0, 1}},
        {"2/2 5/2 9/2", {}},
        {"2/1 3/2 4/3", {}},
        {"4/1 4/2 4/3", {0, 1, 2}},
        {"5/1", {}},
        {"", {}},
        {"9/1 9/2 0/3", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(MauBinhAlgorithm::checkSmallCard(cards(c.group)), c.positions);
    }
    // The search is for a value, not an index: 2 would be a legal index into the three entries but
    // isn't among them.
    EXPECT_TRUE(MauBinhAlgorithm::checkExist({3, 1, 4}, 4));
    EXPECT_FALSE(MauBinhAlgorithm::checkExist({3, 1, 4}, 2));
    EXPECT_FALSE(MauBinhAlgorithm::checkExist({}, 0));
}

TEST(MauBinhAlgorithm, DisplayOrder) {
    struct Case {
        const char* cards;
        const char* shown;
    };
    // Cards of a combination come first, then the rest by falling rank with the ace high:
    // 5-K-5-2-9 shows as 5-5-K-9-2. A group holding an improper card comes back in the order it
    // had.
    const Case kCases[] = {
        {"4/3 9/1 13/1 9/2 4/4", "9/1 9/2 4/3 4/4 13/1"},
        {"5/1 13/2 5/3 2/4 9/1", "5/1 5/3 13/2 9/1 2/4"},
        {"2/1 9/2 13/3 5/4 1/1", "1/1 13/3 9/2 5/4 2/1"},
        // A straight that starts with an ace by rank is shown by raw number, the ace last: the
        // wheel, and as the rule reads, the ace-high straight too.
        {"3/1 1/2 2/3 5/4 4/1", "5/4 4/1 3/1 2/3 1/2"},
        {"10/2 1/1 12/3 11/4 13/1", "13/1 12/3 11/4 10/2 1/1"},
        {"9/1 13/2 11/3 10/4 12/1", "13/2 12/1 11/3 10/4 9/1"},
        {"13/3 7/1 7/2", "7/1 7/2 13/3"},
        // A whole hand is ordered group by group, each group in its place.
        {"4/3 9/1 13/1 9/2 4/4 3/1 1/2 2/3 5/4 4/1 13/3 7/1 7/2",
         "9/1 9/2 4/3 4/4 13/1 5/4 4/1 3/1 2/3 1/2 7/1 7/2 13/3"},
        {"", ""},
        {"5/1", "5/1"},
        {"9/1 2/2 0/3", "9/1 2/2 0/3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        EXPECT_EQ(cardtext::text(MauBinhAlgorithm::reSortListCard(cards(c.cards))), c.shown);
    }
}

TEST(MauBinhAlgorithm, ArrangementCheck) {
    struct Case {
        const char* name;
        const char* hand;
        bool valid;
        // One flag for the back, the middle and the front. Two neighbours in the wrong order both
        // lose their flag, so a back weaker than its middle gives false, false, true.
        std::array<bool, 3> inOrder;
    };
    // Comparing the sums would pass the front A-3-2, at 2432000, under the middle K-Q-J-10-2, at
    // 2432020, although the ace beats the king; the expected result is false. When a front's three
    // cards equal the middle's first three, the two extra cards make the middle the stronger one.
    const Case kCases[] = {
        {"7-7-3-3-Q under 7-7-3-3-K",
         "7/1 7/2 3/1 3/2 12/1 | 7/3 7/4 3/3 3/4 13/1 | 2/1 4/2 6/3",
         false,
         {false, false, true}},
        {"the queen and the king exchanged",
         "7/1 7/2 3/1 3/2 13/1 | 7/3 7/4 3/3 3/4 12/1 | 2/1 4/2 6/3",
         true,
         {true, true, true}},
        {"equal groups are in order",
         "7/1 7/2 3/1 3/2 12/1 | 7/3 7/4 3/3 3/4 12/2 | 2/1 4/2 6/3",
         true,
         {true, true, true}},
        // The groups are compared place by place, whatever their points' sums say.
        {"front A-3-2 over middle K-Q-J-10-2",
         "2/2 5/2 7/2 9/2 11/2 | 13/1 12/3 11/4 10/1 2/3 | 1/4 3/1 2/4",
         false,
         {true, false, false}},
        {"front 7-7-K over middle 7-7-Q-J-10",
         "2/2 5/2 8/2 9/2 11/2 | 7/1 7/3 12/1 11/3 10/4 | 7/2 7/4 13/1",
         false,
         {true, false, false}},
        {"middle A-A-2-2-3 over back K-K-Q-Q-A",
         "13/1 13/2 12/1 12/2 1/1 | 1/2 1/3 2/1 2/2 3/1 | 4/1 6/2 8/3",
         false,
         {false, false, true}},
        {"back A-A-2-2-3 over middle K-K-Q-Q-A",
         "1/2 1/3 2/1 2/2 3/1 | 13/1 13/2 12/1 12/2 1/1 | 4/1 6/2 8/3",
         true,
         {true, true, true}},
        {"back 4-4-3-3-2 over middle 4-4-2-2-K",
         "4/1 4/2 3/1 3/2 2/3 | 4/3 4/4 2/1 2/2 13/1 | 5/1 7/2 9/3",
         true,
         {true, true, true}},
        {"front A-K-Q under middle A-K-Q-3-2",
         "9/1 9/2 5/3 5/4 2/1 | 1/1 13/2 12/3 3/4 2/2 | 1/3 13/4 12/1",
         true,
         {true, true, true}},
        {"front A-K-Q over middle A-K-J-3-2",
         "9/1 9/2 5/3 5/4 2/1 | 1/1 13/2 11/3 3/4 2/2 | 1/3 13/4 12/1",
         false,
         {true, false, false}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Cards cardsOfHand = hand(c.hand);
        const MauBinhArrangement got = MauBinhAlgorithm::checkArrangement(cardsOfHand);
        EXPECT_TRUE(got.checked);
        EXPECT_EQ(got.valid, c.valid);
        EXPECT_EQ(got.inOrder, c.inOrder);
        for (int g = 0; g < 3; ++g) {
            const auto from = cardsOfHand.begin() + g * 5;
            // The reported points are still the plain sums, even where the order was decided
            // otherwise, so they can't be used to explain a false flag. The front takes 3 cards,
            // the other two groups 5.
            EXPECT_EQ(got.points[static_cast<size_t>(g)],
                      MauBinhAlgorithm::getPointCard(Cards(from, from + (g == 2 ? 3 : 5))));
        }
    }
}

TEST(MauBinhAlgorithm, DisplayAndHandLevels) {
    struct Case {
        const char* name;
        const char* hand;
        std::array<int, 3> levels;
        int special;
        int handLevel;
    };
    // Place changes a level here: a full house counts 7 at the back but 10 in the middle, and a
    // three in front counts 11 instead of 4. The hand level in these rows is the largest of the
    // three levels and the special number, so 8, 10, 11 with no special gives 11.
    const Case kCases[] = {
        {"a full house in the middle, three in front",
         "9/1 9/2 9/3 9/4 2/1 | 5/1 5/2 5/3 3/1 3/2 | 4/1 4/2 4/3",
         {8, 10, 11},
         0,
         11},
        {"a full house at the back stays 7",
         "5/1 5/2 5/3 3/1 3/2 | 9/1 9/2 12/3 12/4 2/1 | 4/1 4/2 6/3",
         {7, 3, 2},
         0,
         7},
        {"ace to king of one suit, out of order",
         "13/3 2/3 3/3 4/3 5/3 | 6/3 7/3 8/3 9/3 10/3 | 11/3 12/3 1/3",
         {6, 9, 1},
         16,
         16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const MauBinhArrangement got = MauBinhAlgorithm::checkArrangement(hand(c.hand));
        EXPECT_EQ(got.levels, c.levels);
        EXPECT_EQ(got.special, c.special);
        EXPECT_EQ(got.handLevel, c.handLevel);
    }
    // Being special doesn't make a hand valid: its back K-5-4-3-2 is a flush, level 6, under a
    // middle 6 to 10 of one suit, level 9.
    EXPECT_FALSE(MauBinhAlgorithm::checkArrangement(
                     hand("13/3 2/3 3/3 4/3 5/3 | 6/3 7/3 8/3 9/3 10/3 | 11/3 12/3 1/3"))
                     .valid);
}

// Over rank patterns the strength keys order groups as poker does, where the points' sums put
// hundreds of pairs of patterns in the wrong order or level.
TEST(MauBinhAlgorithm, StrengthKeysOrderRankPatterns) {
    // Ranks 2 to 14 as cards of mixed suits (suits 1 to 4 in turn; no five share one).
    auto group = [](const std::vector<int>& ranks) {
        // Five cards get suits 1, 2, 3, 4, 1, so no flush can slip in. The callers put equal ranks
        // side by side, which keeps their suits different and avoids the same card twice.
        Cards out;
        for (size_t i = 0; i < ranks.size(); ++i)
            out.emplace_back(static_cast<uint8_t>(ranks[i] == 14 ? 1 : ranks[i]),
                             static_cast<uint8_t>(1 + i % 4));
        return out;
    };
    // A pattern: the ranks from the heaviest as poker compares them, and its group's key and point.
    struct Pattern {
        // Vectors compare term by term and a prefix is the smaller one, so a front of three ranks
        // counts as below a middle that starts with the same three.
        std::vector<int> terms;
        std::vector<int> key;
        int point;
    };
    auto pattern = [&](std::vector<int> terms, const std::vector<int>& ranks) {
        const Cards cards = group(ranks);
        return Pattern{std::move(terms), MauBinhAlgorithm::getStrengthKey(cards),
                       MauBinhAlgorithm::getPointCard(cards)};
    };
    // Over pairs of patterns: the keys' order wrong, the sums' order wrong, the sums equal for
    // different patterns of one pool.
    auto countFaults = [](const std::vector<Pattern>& a, const std::vector<Pattern>& b, bool samePool) {
        // Slot 0 counts faults of the keys, slot 1 faults of the sums, slot 2 equal sums.
        std::array<int, 3> faults = {};
        for (size_t i = 0; i < a.size(); ++i) {
            // Within one pool the inner loop starts past i, so a pair is counted once and no
            // pattern meets itself.
            for (size_t j = samePool ? i + 1 : 0; j < b.size(); ++j) {
                const bool below = a[i].terms <= b[j].terms;
                faults[0] += (a[i].key <= b[j].key) != below ? 1 : 0;
                // Equal sums in one pool get their own slot, because "less or equal" would call
                // them right or wrong by the accident of which came first. 9-9-4-4-2 and 9-9-3-3-Q
                // both give 5009420.
                if (samePool && a[i].point == b[j].point)
                    ++faults[2];
                else
                    faults[1] += (a[i].point <= b[j].point) != below ? 1 : 0;
            }
        }
        return faults;
    };
    std::vector<Pattern> twoPairs;
    for (int high = 3; high <= 14; ++high) {
        for (int low = 2; low < high; ++low) {
            for (int kicker = 2; kicker <= 14; ++kicker) {
                if (kicker != high && kicker != low)
                    twoPairs.push_back(pattern({high, low, kicker}, {high, high, low, low, kicker}));
            }
        }
    }
    // Of the 858 patterns the keys misplace no pair. The sums do so for 206, for example 4-4-3-3-2
    // at 5004320 below 4-4-2-2-K at 5004330. The numbers pin the sum formula too: changing a
    // weight changes them.
    EXPECT_EQ(countFaults(twoPairs, twoPairs, true), (std::array<int, 3>{0, 206, 160}));

    std::vector<Pattern> frontHigh, middleHigh, frontPair, middlePair;
    for (int a = 4; a <= 14; ++a) {
        for (int b = 3; b < a; ++b) {
            for (int c = 2; c < b; ++c) {
                frontHigh.push_back(pattern({a, b, c}, {a, b, c}));
                for (int d = 2; d < c; ++d) {
                    for (int e = 2; e < d; ++e) {
                        // The ranks fall strictly, so a span of 4 is a straight, and an ace
                        // followed by a 5 can only be A-5-4-3-2. Both belong to a higher level and
                        // would spoil a comparison of high cards.
                        const bool straight = (a - e == 4) || (a == 14 && b == 5);
                        if (!straight)
                            middleHigh.push_back(pattern({a, b, c, d, e}, {a, b, c, d, e}));
                    }
                }
            }
        }
    }
    const std::array<int, 3> highFaults = countFaults(frontHigh, middleHigh, false);
    EXPECT_EQ(highFaults[0], 0);
    // A-3-2 against K-Q-J-10-2 is one of the 23.
    EXPECT_EQ(highFaults[1], 23);
    for (int pair = 2; pair <= 14; ++pair) {
        for (int a = 2; a <= 14; ++a) {
            if (a == pair)
                continue;
            frontPair.push_back(pattern({pair, a}, {pair, pair, a}));
            for (int b = 2; b < a; ++b) {
                for (int c = 2; c < b; ++c) {
                    // Side cards equal to the pair would turn it into a three; the first one is
                    // already excluded by the continue above.
                    if (b != pair && c != pair)
                        middlePair.push_back(pattern({pair, a, b, c}, {pair, pair, a, b, c}));
                }
            }
        }
    }
    const std::array<int, 3> pairFaults = countFaults(frontPair, middlePair, false);
    EXPECT_EQ(pairFaults[0], 0);
    // 7-7-K at 3713000 against 7-7-Q-J-10 at 3713200 is such a fault: the jack's 1100 outweighs
    // the 1000 between king and queen.
    EXPECT_EQ(pairFaults[1], 468);
}

}  // namespace
