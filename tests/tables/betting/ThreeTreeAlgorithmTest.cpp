// The Ba Cay points: the turned hand's rule and the resumed hand's rule, which differ on purpose.
#include <gtest/gtest.h>

#include "tables/betting/ThreeTreeAlgorithm.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::cards;

struct Reading {
    int points;
    int mark;
    const char* picture;
};

struct Case {
    const char* cards;
    Reading turned;
    Reading resumed;
};

const Case kCases[] = {
    {"4/1 5/2 9/3", {8, 8, "img_8diem.png"}, {8, 8, "img_8diem.png"}},
    {"3/1 3/2 4/3", {10, 10, "img_10diem.png"}, {10, 10, "img_10diem.png"}},
    // Ten points with the ace of suit 2 have their own picture, but only when turned.
    {"1/2 4/1 5/3", {10, 10, "img_10atcu.png"}, {10, 10, "img_10diem.png"}},
    {"1/1 4/2 5/3", {10, 10, "img_10diem.png"}, {10, 10, "img_10diem.png"}},
    {"7/1 7/2 7/3", {1, 11, "img_sap.png"}, {1, 11, "img_sap.png"}},
    {"5/3 6/3 7/3", {8, 12, "img_donghoa.png"}, {8, 12, "img_donghoa.png"}},
    {"1/4 2/4 3/4", {6, 12, "img_donghoa.png"}, {6, 12, "img_donghoa.png"}},
    // Q-K-A of one suit is no run: its points are 1 + 12 + 13 = 26.
    {"12/4 13/4 1/4", {6, 6, "img_6diem.png"}, {6, 6, "img_6diem.png"}},
    // When turned, a 10-point picture comes before three alike and straight flush; the mark tests
    // them first. Laid out again, three alike and straight flushes win.
    {"10/1 10/2 10/3", {10, 11, "img_10diem.png"}, {10, 11, "img_sap.png"}},
    {"9/2 10/2 11/2", {10, 12, "img_10diem.png"}, {10, 12, "img_donghoa.png"}},
    {"1/2 1/3 1/4", {3, 11, "img_sap.png"}, {3, 11, "img_sap.png"}},
    {"13/1 12/2 2/3", {7, 7, "img_7diem.png"}, {7, 7, "img_7diem.png"}},
};

TEST(ThreeTreeAlgorithm, TurnedAndResumedHands) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        const ThreeTreeMark turned = ThreeTreeAlgorithm::readTurnedHand(cards(c.cards));
        EXPECT_TRUE(turned.marked);
        EXPECT_EQ(turned.points, c.turned.points);
        EXPECT_EQ(turned.mark, c.turned.mark);
        EXPECT_EQ(turned.picture, c.turned.picture);
        const ThreeTreeMark resumed = ThreeTreeAlgorithm::readResumedHand(cards(c.cards));
        EXPECT_TRUE(resumed.marked);
        EXPECT_EQ(resumed.points, c.resumed.points);
        EXPECT_EQ(resumed.mark, c.resumed.mark);
        EXPECT_EQ(resumed.picture, c.resumed.picture);
    }
}

TEST(ThreeTreeAlgorithm, OneSuitIsShownInNumberOrder) {
    struct Order {
        const char* cards;
        const char* shown;
    };
    const Order kOrders[] = {
        {"7/3 5/3 6/3", "5/3 6/3 7/3"},
        {"9/1 2/1 4/1", "2/1 4/1 9/1"},
        {"7/3 5/2 6/3", "7/3 5/2 6/3"},
    };
    for (const Order& o : kOrders) {
        SCOPED_TRACE(o.cards);
        EXPECT_EQ(cardtext::text(ThreeTreeAlgorithm::readTurnedHand(cards(o.cards)).shown), o.shown);
        EXPECT_EQ(cardtext::text(ThreeTreeAlgorithm::readResumedHand(cards(o.cards)).shown), o.shown);
    }
}

TEST(ThreeTreeAlgorithm, ExactlyThreeCards) {
    for (const char* text : {"", "4/1 5/2", "4/1 5/2 9/3 2/4", "4/1 5/2 0/3", "4/1 5/9 9/3"}) {
        SCOPED_TRACE(text);
        for (const ThreeTreeMark& m : {ThreeTreeAlgorithm::readTurnedHand(cards(text)),
                                       ThreeTreeAlgorithm::readResumedHand(cards(text))}) {
            EXPECT_FALSE(m.marked);
            EXPECT_EQ(m.points, 0);
            EXPECT_EQ(m.mark, 0);
            EXPECT_EQ(m.picture, "");
            EXPECT_TRUE(m.shown.empty());
        }
    }
}

}  // namespace
