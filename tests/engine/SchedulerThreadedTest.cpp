// Tasks posted from worker threads reach the main thread at the next frame, in arrival order.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"

using namespace engine;

TEST(SchedulerThreaded, PostsFromFourThreadsRunInArrivalOrderAtTheNextFrame) {
    TestRig rig;
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::mutex ticketLock;  // makes the arrival order observable: ticket order is queue order
    int nextTicket = 0;
    std::vector<int> ran;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                std::lock_guard<std::mutex> lock(ticketLock);
                int ticket = nextTicket++;
                rig.stage().post([&ran, ticket] { ran.push_back(ticket); });
            }
        });
    }
    ASSERT_TRUE(rig.waitPosted(kThreads * kEach));
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(ran.empty());
    rig.frame();
    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kEach));
    for (int i = 0; i < kThreads * kEach; ++i)
        ASSERT_EQ(ran[i], i);
}
