// The rig paces worker threads through the manual clock: a worker that waits a second between
// steps hands its results over exactly when the frames have covered that second, with no sleep.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"

using namespace engine;

TEST(TestRigThreaded, WorkerPacedByTheFramesWithoutRealSleep) {
    TestRig rig;
    std::atomic<bool> stop{false};
    std::vector<int> handled;  // main thread only
    std::thread worker([&] {
        for (int step = 1; Pacer::wait(1.0, stop); ++step) {
            Stage::instance().post([&handled, step] { handled.push_back(step); });
        }
    });
    ASSERT_TRUE(Pacer::awaitWaiting(1));
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE(second);
        // The worker waits from the frame that delivered its last post; the handling frame
        // after it already counts towards the next second.
        int quietFrames = second == 1 ? 39 : 38;
        rig.frames(quietFrames);
        EXPECT_EQ(rig.stage().scheduler().pendingPosted(), 0u);
        rig.frame();
        ASSERT_TRUE(rig.waitPosted(1));
        // Let the worker start its next wait before the clock moves on.
        ASSERT_TRUE(Pacer::awaitWaiting(1));
        rig.frame();
        EXPECT_EQ(handled.size(), static_cast<size_t>(second));
    }
    stop = true;
    Pacer::wakeAll();
    worker.join();
    EXPECT_EQ(handled, std::vector<int>({1, 2, 3}));
}
