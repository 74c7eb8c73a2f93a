// The thread runner: jobs on the main thread at the next frame, each run once, and jobs on
// workers that each keep their own copy of the job and are all joined.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/TestRig.h"
#include "kit/WThread.h"

TEST(WThread, TwoJobsForTheMainThreadBeforeAFrameRunEachOnce) {
    std::vector<std::string> runs;
    engine::TestRig rig;
    std::unique_ptr<WThread> runner(WThread::create());
    ASSERT_TRUE(runner);
    runner->runOnUIThread([&] { runs.push_back("first"); });
    runner->runOnUIThread([&] { runs.push_back("second"); });
    runner->runOnUIThread(nullptr);  // an empty job runs nothing
    EXPECT_TRUE(runs.empty());
    rig.frame();
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    rig.frame();
    EXPECT_EQ(runs.size(), 2u);
}

TEST(WThread, EachWorkerRunsItsOwnJobAndAllAreJoined) {
    engine::TestRig rig;
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    std::atomic<int> firstRuns{0};
    std::atomic<int> secondRuns{0};
    {
        std::unique_ptr<WThread> runner(WThread::create());
        // The first job holds its worker until released, while the next job is stored.
        runner->runOnGLThread([&] {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
            ++firstRuns;
        });
        runner->runOnGLThread([&] { ++secondRuns; });
        EXPECT_EQ(runner->workerCount(), 2u);
        {
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        changed.notify_all();
    }  // the runner's end waits for both workers
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
}
