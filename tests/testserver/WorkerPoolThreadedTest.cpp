// The hall's hash workers: jobs of the first turn (sign-ins) run before those of the later turn
// (registrations), each turn in order, however many of the later ones were given first.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/WorkerPool.h"

namespace {

using testserver::WorkerPool;

TEST(WorkerPool, ASignInGoesAheadOfTheRegistrationsWaitingBeforeIt) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    std::vector<std::string> order;
    {
        WorkerPool pool(1);
        // The one worker is held on a first job, so that everything else waits in the queues.
        pool.run([&] {
            std::unique_lock<std::mutex> lock(mutex);
            started = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return started; });
        }
        auto note = [&](std::string what) {
            return [&, what] {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(what);
                changed.notify_all();
            };
        };
        for (int i = 0; i < 100; ++i)
            pool.run(note("registration " + std::to_string(i)), WorkerPool::Turn::Later);
        pool.run(note("sign-in 1"));
        pool.run(note("sign-in 2"), WorkerPool::Turn::First);
        {
            std::unique_lock<std::mutex> lock(mutex);
            released = true;
            changed.notify_all();
            changed.wait(lock, [&] { return order.size() == 102; });
        }
    }
    ASSERT_EQ(order.size(), 102u);
    EXPECT_EQ(order[0], "sign-in 1");
    EXPECT_EQ(order[1], "sign-in 2");
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[2 + i], "registration " + std::to_string(i));
}

}  // namespace
