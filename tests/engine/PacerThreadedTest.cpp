// The pacer: a worker's wait on the manual clock ends only when the test advances the clock, and
// a stop request ends any wait at once; no test here sleeps.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Clock.h"
#include "engine/Pacer.h"

using engine::Clock;
using engine::Pacer;

namespace {
struct PacerTest : ::testing::Test {
    void SetUp() override { Clock::setManual(true); }
    void TearDown() override { Clock::reset(); }
};
}  // namespace

TEST_F(PacerTest, WorkerPacedByTheManualClockWithoutRealSleep) {
    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    std::thread worker([&] {
        while (Pacer::wait(1.0, stop))
            ++steps;
    });

    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(Pacer::awaitWaiting(1));
        EXPECT_EQ(steps.load(), step - 1);
        Clock::advance(0.5);  // not yet: the worker keeps waiting
        ASSERT_TRUE(Pacer::awaitWaiting(1));
        EXPECT_EQ(steps.load(), step - 1);
        Clock::advance(0.5);
        while (steps.load() < step)
            std::this_thread::yield();
    }

    ASSERT_TRUE(Pacer::awaitWaiting(1));
    stop = true;
    Pacer::wakeAll();
    worker.join();
    EXPECT_EQ(steps.load(), 3);
    EXPECT_EQ(Pacer::waiting(), 0);
}

TEST_F(PacerTest, StopEndsWaitsInEitherMode) {
    struct Case {
        const char* name;
        bool manual;
    };
    const Case kCases[] = {{"manual clock", true}, {"real sleep", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Clock::setManual(c.manual);
        std::atomic<bool> stop{false};
        std::atomic<int> result{-1};
        std::thread worker([&] { result = Pacer::wait(3600.0, stop) ? 1 : 0; });
        ASSERT_TRUE(Pacer::awaitWaiting(1));
        stop = true;
        Pacer::wakeAll();
        worker.join();
        EXPECT_EQ(result.load(), 0);
    }
    std::atomic<bool> stopped{true};
    EXPECT_FALSE(Pacer::wait(1.0, stopped));
}

TEST_F(PacerTest, SeveralWorkersEachWakeAtTheirOwnDeadline) {
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::thread shortWait([&] {
        if (Pacer::wait(1.0, stop))
            ++done;
    });
    std::thread longWait([&] {
        if (Pacer::wait(2.0, stop))
            done += 10;
    });
    ASSERT_TRUE(Pacer::awaitWaiting(2));
    Clock::advance(1.0);
    // Released by the advance, the short wait no longer counts, even before its thread wakes.
    EXPECT_EQ(Pacer::waiting(), 1);
    shortWait.join();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(Pacer::waiting(), 1);
    Clock::advance(1.0);
    longWait.join();
    EXPECT_EQ(done.load(), 11);
}
