// The checked seat slots: a seat below the laid-out count and the slots answers its slot; any
// other (negative, beyond the layout, beyond the slots) answers null with one log line.
#include "tables/common/SeatSlots.h"

#include <gtest/gtest.h>

#include "engine/TestRig.h"

namespace {

struct Seat {
    int shown = 0;
};

TEST(SeatSlots, OnlyALaidOutSeatHasASlotAndAnyOtherIsLoggedOnceAndIgnored) {
    engine::TestRig rig;
    SeatSlots<Seat, 4> slots;
    slots[2].shown = 7;
    struct Case {
        int seat;
        int count;
        bool has;
    } const cases[] = {{0, 2, true}, {1, 2, true},  {2, 2, false}, {-1, 4, false},
                       {3, 9, true}, {4, 9, false}, {0, 0, false}, {0, -3, false}};
    for (const Case& c : cases) {
        rig.clearLog();
        Seat* seat = slots.at(c.seat, c.count);
        EXPECT_EQ(seat != nullptr, c.has) << c.seat << " of " << c.count;
        EXPECT_EQ(rig.logLines().size(), c.has ? 0u : 1u) << c.seat << " of " << c.count;
        if (seat)
            EXPECT_EQ(seat, &slots.all()[static_cast<size_t>(c.seat)]);
    }
    const SeatSlots<Seat, 4>& constant = slots;
    ASSERT_NE(constant.at(2, 3), nullptr);
    EXPECT_EQ(constant.at(2, 3)->shown, 7);
}

}  // namespace
