// The pacer: one lock and condition variable shared by every waiter; the manual clock's
// advance and every stop request notify it.
#include "engine/Pacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/Clock.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::condition_variable g_wake;
std::condition_variable g_countChanged;
bool g_manual = false;
// Bumped on every mode switch so that waits begun in the other mode end.
uint64_t g_modeGeneration = 0;

// One thread in wait(), under the lock.
struct Waiter {
    const std::atomic<bool>* stop;
    uint64_t generation;
    bool manual;
    int64_t deadline;  // manual waits: on the manual monotonic clock
};
std::vector<const Waiter*> g_waiters;

// How often a real wait looks at its stop flag when nobody calls wakeAll().
constexpr auto kStopPoll = std::chrono::milliseconds(20);

int64_t toNanoseconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    if (seconds > 1e9)
        seconds = 1e9;  // about 30 years: "for ever" without overflowing
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

// Call with the lock held. Whether the wait is over, even if its thread has not woken yet.
bool released(const Waiter& waiter) {
    return waiter.stop->load() || waiter.generation != g_modeGeneration ||
           (waiter.manual && Clock::monotonicNanoseconds() >= waiter.deadline);
}

// Call with the lock held. Threads still waiting: a thread that an advance of the manual clock
// (or a stop) has released no longer counts, so a test that waits for the count knows that the
// released thread has done its step and waits again.
int stillWaiting() {
    int count = 0;
    for (const Waiter* waiter : g_waiters)
        count += released(*waiter) ? 0 : 1;
    return count;
}

// Call with the lock held.
void enter(const Waiter* waiter) {
    g_waiters.push_back(waiter);
    g_countChanged.notify_all();
}
void leave(const Waiter* waiter) {
    g_waiters.erase(std::find(g_waiters.begin(), g_waiters.end(), waiter));
    g_countChanged.notify_all();
}
}  // namespace

bool Pacer::wait(double seconds, const std::atomic<bool>& stop) {
    const int64_t span = toNanoseconds(seconds);
    std::unique_lock<std::mutex> lock(g_mutex);
    if (stop.load())
        return false;
    const uint64_t generation = g_modeGeneration;
    const Waiter waiter{&stop, generation, g_manual, g_manual ? Clock::monotonicNanoseconds() + span : 0};
    enter(&waiter);
    if (g_manual) {
        g_wake.wait(lock, [&] { return released(waiter); });
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(span);
        while (!stop.load() && g_modeGeneration == generation) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                break;
            g_wake.wait_until(lock, std::min(deadline, now + kStopPoll));
        }
    }
    leave(&waiter);
    return !stop.load();
}

void Pacer::wakeAll() {
    // Taking the lock orders the waker's change (stop flag, manual clock) before any waiter's
    // next look at it, so no wake-up is lost between a waiter's check and its sleep.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_wake.notify_all();
}

void Pacer::setManual(bool manual) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_manual = manual;
    ++g_modeGeneration;
    g_wake.notify_all();
}

bool Pacer::isManual() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_manual;
}

int Pacer::waiting() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return stillWaiting();
}

bool Pacer::awaitWaiting(int count, double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_countChanged.wait_for(lock, std::chrono::nanoseconds(toNanoseconds(timeoutSeconds)),
                                   [&] { return stillWaiting() >= count; });
}

}  // namespace engine
