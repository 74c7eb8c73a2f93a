// The clocks: manual ones start at their fixed instant and move only when advanced.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Pacer.h"

using engine::Clock;

namespace {
struct ClockTest : ::testing::Test {
    void TearDown() override { Clock::reset(); }
};
}  // namespace

TEST_F(ClockTest, ManualClocksStartAtTheFixedInstantAndMoveTogether) {
    Clock::setManual(true);
    EXPECT_TRUE(Clock::isManual());
    EXPECT_TRUE(engine::Pacer::isManual());
    EXPECT_EQ(Clock::monotonic(), 0.0);
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kManualStartSeconds);
    EXPECT_EQ(Clock::timeOfDay().microseconds, 0);

    // Forty frames of 1/40 s are exactly one second: nothing drifts.
    for (int i = 0; i < 40; ++i)
        Clock::advance(0.025);
    EXPECT_EQ(Clock::monotonicNanoseconds(), 1000000000);
    EXPECT_EQ(Clock::monotonic(), 1.0);
    Clock::advance(2.5000015);
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kManualStartSeconds + 3);
    EXPECT_EQ(Clock::timeOfDay().microseconds, 500001);

    Clock::advance(-5);  // the clock never goes back
    EXPECT_EQ(Clock::timeOfDay().seconds, Clock::kManualStartSeconds + 3);
}

TEST_F(ClockTest, SwitchingOnAgainRestartsAndResetGoesBackToRealTime) {
    Clock::setManual(true);
    Clock::advance(10);
    Clock::setManual(true);
    EXPECT_EQ(Clock::monotonic(), 0.0);

    Clock::reset();
    EXPECT_FALSE(Clock::isManual());
    EXPECT_FALSE(engine::Pacer::isManual());
    Clock::advance(1000);  // ignored on real clocks
    EXPECT_GT(Clock::timeOfDay().seconds, Clock::kManualStartSeconds);
    double before = Clock::monotonic();
    EXPECT_GE(Clock::monotonic(), before);
}
