// The Lieng hand reading: marks and their pictures.
#include <gtest/gtest.h>

#include "tables/betting/LiengAlgorithm.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::cards;

// Each row pins one reading: three equal numbers give 12, a run 11, three cards numbered 11 to 13
// give 10, and other hands the last digit of their sum, with 10 to 13 adding nothing to it. The
// run is tested ahead of the picture hand, so 11-12-13 reads 11, and 1 may follow 13 but not join
// it to 2: 13-1-2 is 3 points.
TEST(LiengAlgorithm, Marks) {
    struct Case {
        const char* cards;
        // Tells a real zero from an unreadable hand: 9+9+2 = 20 is marked with mark 0, while two
        // cards give mark 0 unmarked.
        bool marked;
        int mark;
        const char* picture;
    };
    const Case kCases[] = {
        {"1/1 1/2 1/3", true, 12, "img_sap.png"},
        {"13/1 13/2 13/3", true, 12, "img_sap.png"},
        {"3/1 1/2 2/3", true, 11, "img_lieng.png"},
        {"12/1 13/2 1/3", true, 11, "img_lieng.png"},
        {"1/4 13/2 12/3", true, 11, "img_lieng.png"},
        {"11/1 12/2 13/3", true, 11, "img_lieng.png"},
        {"13/1 1/2 2/3", true, 3, "img_3diem.png"},
        {"11/1 11/2 12/3", true, 10, "img_di.png"},
        {"13/1 12/2 13/3", true, 10, "img_di.png"},
        {"10/1 10/2 5/3", true, 5, "img_5diem_l.png"},
        {"9/1 9/2 2/3", true, 0, "img_0diem.png"},
        {"1/1 10/2 11/3", true, 1, "img_1diem_l.png"},
        {"7/1 8/2 4/3", true, 9, "img_9diem.png"},
        {"1/1 1/2 13/3", true, 2, "img_2diem.png"},
        // Exactly three cards of numbers 1 to 13 and suits 1 to 4, else the empty hand's reading.
        {"7/1 8/2", false, 0, ""},
        {"7/1 8/2 4/3 5/4", false, 0, ""},
        {"", false, 0, ""},
        {"7/1 8/2 14/3", false, 0, ""},
        {"7/1 8/0 4/3", false, 0, ""},
    };
    for (const Case& c : kCases) {
        // The rows share the same expectations, so the trace names the hand that failed.
        SCOPED_TRACE(c.cards);
        const LiengMark got = LiengAlgorithm::readHand(cards(c.cards));
        EXPECT_EQ(got.marked, c.marked);
        EXPECT_EQ(got.mark, c.mark);
        EXPECT_EQ(got.picture, c.picture);
    }
}

TEST(LiengAlgorithm, MarkPictures) {
    // Indexed by mark, so the order matters and the loop's upper bound must match the last entry.
    const char* kPictures[] = {"img_0diem.png", "img_1diem_l.png", "img_2diem.png", "img_3diem.png",
                               "img_4diem.png", "img_5diem_l.png", "img_6diem.png", "img_7diem.png",
                               "img_8diem.png", "img_9diem.png",   "img_di.png",    "img_lieng.png",
                               "img_sap.png"};
    for (int mark = 0; mark <= 12; ++mark)
        EXPECT_EQ(LiengAlgorithm::markPicture(mark), kPictures[mark]) << mark;
    // One step outside either end of 0 to 12 gives the empty name, as for an unmarked hand.
    EXPECT_EQ(LiengAlgorithm::markPicture(-1), "");
    EXPECT_EQ(LiengAlgorithm::markPicture(13), "");
}

}  // namespace
