// The Tai Xiu rules by tables of cases: the areas three dice light, the bet codes, the stack
// heights, the coin sets, the wire's faces and the history of rolls.
#include "tables/dice/TaiXiuRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/TestRig.h"

namespace {

using taixiu::Area;
using taixiu::Roll;

// An area written as the board names it: "small", "big", "any", "double1", "triple2",
// "total5", "pair13", "face3".
std::string nameOf(const Area& area) {
    // For pairs the index is the two faces read as digits, so position 0 is 12 and position 14 is
    // 56, and it goes into the name unchanged. Doubles, triples and faces count from 0 and get one
    // added. Totals start at 4, so index 1 reads "total5".
    const int index = taixiu::indexAt(area.type, area.position);
    switch (area.type) {
        case kSicboSmallBig:
            return area.position == 0 ? "small" : "big";
        case kSicboDouble:
            return "double" + std::to_string(index + 1);
        case kSicboTriple:
            return "triple" + std::to_string(index + 1);
        case kSicboAnyTriple:
            return "any";
        case kSicboTotal:
            return "total" + std::to_string(index + 4);
        case kSicboPair:
            return "pair" + std::to_string(index);
        case kSicboFace:
            return "face" + std::to_string(index + 1);
        default:
            return "?";
    }
}

// A set drops the order in which winningAreas lists its areas, so the expected names can be
// written in any order. An area listed twice would count once here.
std::set<std::string> litNames(const Roll& roll) {
    std::set<std::string> names;
    for (const Area& area : taixiu::winningAreas(roll))
        names.insert(nameOf(area));
    return names;
}

// `lit` is the full set of areas, so an area lit too many fails a case just as a missing one does.
struct LightCase {
    Roll roll;
    std::set<std::string> lit;
};

TEST(TaiXiuRules, ThreeDiceLightTheirAreas) {
    // A triple lights neither small, big nor a double: (2, 2, 2) sums to 6 yet "small" is absent.
    // (1, 1, 1) and (6, 6, 6) light no total, since 3 and 18 lie outside the totals 4 to 17. The
    // last two cases hold the border: 10 is small, 11 is big.
    const LightCase cases[] = {
        {{2, 2, 2}, {"triple2", "any", "total6", "face2"}},
        {{1, 1, 3}, {"double1", "total5", "small", "face1", "face3", "pair13"}},
        {{1, 1, 1}, {"triple1", "any", "face1"}},
        {{6, 6, 6}, {"triple6", "any", "face6"}},
        {{2, 5, 6}, {"big", "total13", "face2", "face5", "face6", "pair25", "pair26", "pair56"}},
        {{4, 6, 6}, {"big", "total16", "face4", "face6", "double6", "pair46"}},
        {{1, 2, 3}, {"small", "total6", "face1", "face2", "face3", "pair12", "pair13", "pair23"}},
        {{5, 5, 1}, {"big", "total11", "face1", "face5", "double5", "pair15"}},
        {{3, 4, 3}, {"small", "total10", "face3", "face4", "double3", "pair34"}},
    };
    for (const LightCase& c : cases)
        EXPECT_EQ(litNames(c.roll), c.lit) << c.roll[0] << c.roll[1] << c.roll[2];
}

TEST(TaiXiuRules, EachOrderOfArrivalLightsTheSameAreas) {
    Roll roll = {2, 5, 6};
    const std::vector<Area> first = taixiu::winningAreas(roll);
    // next_permutation walks all orders only when it starts from the sorted one. The three faces
    // must differ: 3! gives the 6 orders counted below, while a repeated face would give fewer.
    std::sort(roll.begin(), roll.end());
    int orders = 0;
    do {
        EXPECT_EQ(taixiu::winningAreas(roll), first) << roll[0] << roll[1] << roll[2];
        ++orders;
    } while (std::next_permutation(roll.begin(), roll.end()));
    EXPECT_EQ(orders, 6);
}

TEST(TaiXiuRules, TheBoardHasFiftyAreasAndEachCodeFindsItsOwn) {
    int areas = 0;
    for (int type = taixiu::kFirstType; type <= taixiu::kLastType; ++type) {
        // The button counts add up as 2 + 6 + 6 + 1 + 14 + 15 + 6 = 50. The ASSERT on `back` stops
        // the test before an empty optional is dereferenced.
        for (int position = 0; position < taixiu::buttonCount(type); ++position) {
            const Area area{type, position};
            const std::optional<Area> back = taixiu::areaOfCode(taixiu::codeOf(area));
            ASSERT_TRUE(back) << type << " " << position;
            EXPECT_EQ(*back, area);
            ++areas;
        }
    }
    EXPECT_EQ(areas, taixiu::kAreaCount);
}

// An empty `area` marks a code that must be refused.
struct CodeCase {
    uint32_t code;
    std::optional<Area> area;
};

TEST(TaiXiuRules, ABetCodeIsTypeTimesAThousandPlusIndex) {
    // 6056 splits into type 6 and pair 56, the last of the 15 pairs, hence position 14. 6021 is
    // refused because a pair is written with its smaller face first. The largest 32-bit value
    // checks that a huge type number is refused and does not wrap into a valid one.
    const CodeCase cases[] = {
        {1000, Area{1, 0}},   {1001, Area{1, 1}},   {1002, std::nullopt}, {2005, Area{2, 5}},
        {3006, std::nullopt}, {4000, Area{4, 0}},   {4001, std::nullopt}, {5013, Area{5, 13}},
        {5014, std::nullopt}, {6012, Area{6, 0}},   {6056, Area{6, 14}},  {6021, std::nullopt},
        {6000, std::nullopt}, {6001, std::nullopt}, {7000, Area{7, 0}},   {7006, std::nullopt},
        {9000, std::nullopt}, {0, std::nullopt},    {8001, std::nullopt}, {4294967295u, std::nullopt},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(taixiu::areaOfCode(c.code), c.area) << c.code;
}

TEST(TaiXiuRules, StacksStopOneBelowTheirLimit) {
    struct StackCase {
        int type;
        uint8_t top;
    };
    for (const StackCase& c : {StackCase{kSicboSmallBig, 24}, StackCase{kSicboAnyTriple, 39},
                               StackCase{kSicboFace, 5}, StackCase{kSicboPair, 14}}) {
        // A hundred raises are more than any limit in the table, so the loop ends on the value
        // where the stack stays put.
        const uint8_t max = taixiu::maxIndex(c.type);
        uint8_t next = 0;
        for (int chip = 0; chip < 100; ++chip)
            next = taixiu::raisedStack(next, max);
        EXPECT_EQ(next, c.top) << c.type;
    }
    // The own choice pulls only a full stack back.
    EXPECT_EQ(taixiu::chosenStack(25, 25), 24);
    // Below the limit the height comes back as it was, and 0 must not wrap round to 255.
    EXPECT_EQ(taixiu::chosenStack(3, 25), 3);
    EXPECT_EQ(taixiu::chosenStack(0, 25), 0);
}

TEST(TaiXiuRules, TheCoinSetsOfBothMoneyKinds) {
    const uint32_t gold[] = {10, 50, 100, 500, 1000, 2000, 5000, 10000};
    const uint32_t free[] = {1000, 5000, 10000, 20000, 50000, 100000, 1000000, 2000000};
    // Coins are numbered from 1 and the arrays from 0. The money kind matters in both directions:
    // 1000 is coin 5 in gold but coin 1 in Xu.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(taixiu::coinValue(true, n), gold[n - 1]);
        EXPECT_EQ(taixiu::coinValue(false, n), free[n - 1]);
        EXPECT_EQ(taixiu::coinOfValue(true, gold[n - 1]), n);
        EXPECT_EQ(taixiu::coinOfValue(false, free[n - 1]), n);
    }
    // 0 is the answer for "no such coin" both ways. 1000000 exists only among the Xu coins and 10
    // only among the gold ones.
    EXPECT_EQ(taixiu::coinValue(true, 0), 0u);
    EXPECT_EQ(taixiu::coinValue(false, 9), 0u);
    EXPECT_EQ(taixiu::coinOfValue(true, 1000000), 0);
    EXPECT_EQ(taixiu::coinOfValue(false, 10), 0);
}

TEST(TaiXiuRules, FacesFromTheWireAreCheckedBeforeUse) {
    engine::TestRig rig;
    struct WireCase {
        std::vector<int> faces;
        std::optional<Roll> roll;
    };
    // Wire faces run from 0 to 5 and get one added. Fewer than three refuse the roll, but with
    // more the first three count and the rest are not looked at, so the 9 in the last case does no
    // harm.
    const WireCase cases[] = {
        {{0, 1, 5}, Roll{1, 2, 6}},    {{5, 5, 5}, Roll{6, 6, 6}}, {{0, 1, 6}, std::nullopt},
        {{-1, 0, 0}, std::nullopt},    {{1, 2}, std::nullopt},     {{}, std::nullopt},
        {{2, 3, 4, 9}, Roll{3, 4, 5}},
    };
    for (const WireCase& c : cases)
        EXPECT_EQ(taixiu::rollFromWire(c.faces, "a case"), c.roll) << c.faces.size();
    EXPECT_TRUE(rig.logText().find("a face 6 outside 0 to 5") != std::string::npos);
    EXPECT_TRUE(rig.logText().find("has 2 faces, not three") != std::string::npos);
}

TEST(TaiXiuRules, TheHistoryKeepsTenLiveRollsAndEveryRestoredOne) {
    engine::TestRig rig;
    taixiu::RollHistory history;
    std::vector<std::vector<int>> groups;
    for (int roll = 0; roll < 15; ++roll)
        groups.push_back({roll % 6, (roll + 1) % 6, (roll + 2) % 6});
    // The two bad groups, one too short and one with a face of 6, must be skipped without ending
    // the restore, which leaves 15 of 17. The groups come oldest first, so the last one, {2, 3,
    // 4}, becomes the front roll (3, 4, 5).
    groups.insert(groups.begin() + 3, std::vector<int>{1, 2});
    groups.insert(groups.begin() + 5, std::vector<int>{1, 6, 2});
    history.restore(groups);
    ASSERT_EQ(history.size(), 15u);
    // Newest first, faces plus one.
    EXPECT_EQ(history.rolls().front(), (Roll{3, 4, 5}));
    EXPECT_EQ(history.rolls().back(), (Roll{1, 2, 3}));
    // A push onto a restored history of 15 drops one old roll and does not cut the list to ten.
    history.push(Roll{6, 6, 6});
    EXPECT_EQ(history.size(), 15u);
    EXPECT_EQ(history.rolls().front(), (Roll{6, 6, 6}));

    taixiu::RollHistory live;
    // The third die tells the rolls apart: roll 1 gives 2, roll 2 gives 3 and roll 11 gives 6. Had
    // the first roll stayed, the back would be (1, 1, 2).
    for (int roll = 1; roll <= 11; ++roll)
        live.push(Roll{1, 1, roll % 6 + 1});
    ASSERT_EQ(live.size(), 10u);
    EXPECT_EQ(live.rolls().front(), (Roll{1, 1, 11 % 6 + 1}));
    // The first roll fell out; the second is the oldest.
    EXPECT_EQ(live.rolls().back(), (Roll{1, 1, 3}));
}

TEST(TaiXiuRules, TheRowCaptionNamesTheRollsKind) {
    // The triple sums to 9 but gets its own caption, so the kind is decided before the sum. (4, 3,
    // 3) with 10 and (4, 4, 3) with 11 stand on both sides of the border.
    EXPECT_EQ(taixiu::captionKeyOf(Roll{3, 3, 3}), "txt_taixiu_tambao");
    EXPECT_EQ(taixiu::captionKeyOf(Roll{1, 2, 1}), "txt_taixiu_xiu");
    EXPECT_EQ(taixiu::captionKeyOf(Roll{4, 3, 3}), "txt_taixiu_xiu");
    EXPECT_EQ(taixiu::captionKeyOf(Roll{4, 4, 3}), "txt_taixiu_tai");
    EXPECT_EQ(taixiu::captionKeyOf(Roll{6, 6, 5}), "txt_taixiu_tai");
}

}  // namespace
