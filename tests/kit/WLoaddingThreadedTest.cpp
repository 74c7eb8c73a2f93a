// WLoadding: the eased percentage and the one go-ahead per step in step mode, a run without step
// mode, a start without steps, and a loader destroyed while its worker and its tasks are under way.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WLoadding.h"

namespace {
using Report = std::pair<int, float>;

struct LoaderTest : ::testing::Test {
    // Owned by the test; released before the rig goes (or by the test itself).
    WLoadding* makeLoader(int steps, bool stepMode) {
        WLoadding* loader = WLoadding::getInstances();
        for (int i = 0; i < steps; ++i)
            loader->push_back([this] { ran.push_back(reports.empty() ? -1 : reports.back().second); });
        loader->enableStep(stepMode);
        loader->callback = [this](int kind, float percent) { reports.emplace_back(kind, percent); };
        return loader;
    }
    size_t posted() { return rig.stage().scheduler().pendingPosted(); }

    std::vector<Report> reports;
    // The last percentage reported before each step ran.
    std::vector<float> ran;
    engine::TestRig rig;
};
}  // namespace

TEST_F(LoaderTest, StepModeEasesTowardsEachStepAndGivesOneGoAheadPerStep) {
    WLoadding* loader = makeLoader(2, true);
    loader->start();
    rig.frame();  // target 0, shown 0: the first go-ahead
    ASSERT_EQ(reports, (std::vector<Report>{{2, 0.0f}}));
    ASSERT_TRUE(rig.waitPosted(1));
    EXPECT_EQ(posted(), 1u);

    // The first step runs; the bar climbs by a fifth of the gap a frame.
    const float expected[] = {10, 18, 24.4f, 29.52f};
    for (float percent : expected) {
        rig.frame();
        EXPECT_NEAR(reports.back().second, percent, 1e-3);
    }
    EXPECT_EQ(ran.size(), 1u);

    // No second go-ahead until the bar is within 0.2 of 50, then exactly one task.
    int frames = 0;
    while (ran.size() < 2 && frames++ < 100) {
        const bool caughtUp = std::fabs(50 - reports.back().second) < WLoadding::kCaughtUp;
        if (caughtUp) {
            ASSERT_TRUE(rig.waitPosted(1));
        }
        EXPECT_EQ(posted(), caughtUp ? 1u : 0u) << "after " << reports.back().second;
        rig.frame();
    }
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_LT(std::fabs(50 - ran[1]), WLoadding::kCaughtUp);
    EXPECT_GE(std::fabs(50 - reports[reports.size() - 3].second), WLoadding::kCaughtUp);

    ASSERT_TRUE(rig.runUntil([&] { return !loader->isRunning(); }, 200));
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.back(), Report(1, 100.0f));
    const float last = reports[reports.size() - 2].second;
    const float before = reports[reports.size() - 3].second;
    EXPECT_GT(last, 99);
    EXPECT_LE(before, 99);
    const size_t count = reports.size();
    rig.frames(5);
    EXPECT_EQ(reports.size(), count);
    EXPECT_EQ(posted(), 0u);
    loader->release();
}

TEST_F(LoaderTest, WithoutStepModeEveryStepIsPostedOnce) {
    WLoadding* loader = makeLoader(3, false);
    loader->start();
    ASSERT_TRUE(rig.waitPosted(3));
    rig.frame();
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(loader->remaining(), 0u);
    ASSERT_TRUE(rig.runUntil([&] { return !loader->isRunning(); }, 200));
    EXPECT_EQ(reports.back(), Report(1, 100.0f));
    EXPECT_EQ(posted(), 0u);
    loader->release();
}

TEST_F(LoaderTest, NoStepsFinishesAtOnce) {
    WLoadding* loader = makeLoader(0, true);
    WLoadding* other = WLoadding::getInstances();
    EXPECT_NE(loader, other);
    other->release();
    loader->start();
    EXPECT_EQ(reports, (std::vector<Report>{{1, 100.0f}}));
    EXPECT_FALSE(loader->isRunning());
    EXPECT_FALSE(rig.stage().scheduler().hasUpdate(loader));
    rig.frames(3);
    EXPECT_EQ(reports.size(), 1u);
    loader->release();
}

TEST_F(LoaderTest, DestroyedMidRunNothingReachesItsOwner) {
    // While its worker waits for the first go-ahead.
    WLoadding* waiting = makeLoader(2, true);
    waiting->start();
    waiting->release();
    rig.frames(3);
    EXPECT_TRUE(reports.empty());

    // With a step posted and not yet run.
    WLoadding* loader = makeLoader(2, true);
    loader->start();
    rig.frame();
    ASSERT_TRUE(rig.waitPosted(1));
    loader->release();
    rig.frames(3);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(reports.size(), 1u);

    // Without step mode, all its steps posted.
    WLoadding* fast = makeLoader(3, false);
    fast->start();
    ASSERT_TRUE(rig.waitPosted(3));
    fast->release();
    rig.frame();
    EXPECT_TRUE(ran.empty());
}
