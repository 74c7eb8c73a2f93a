// The pacer: one lock and condition variable shared by every waiter; the manual clock's
// advance and every stop request notify it.
#include "engine/Pacer.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "engine/Clock.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::condition_variable g_wake;
std::condition_variable g_countChanged;
int g_waiting = 0;
bool g_manual = false;
// Bumped on every mode switch so that waits begun in the other mode end.
uint64_t g_modeGeneration = 0;

// How often a real wait looks at its stop flag when nobody calls wakeAll().
constexpr auto kStopPoll = std::chrono::milliseconds(20);

int64_t toNanoseconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    if (seconds > 1e9)
        seconds = 1e9;  // about 30 years: "for ever" without overflowing
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

// Call with the lock held.
void changeWaiting(int delta) {
    g_waiting += delta;
    g_countChanged.notify_all();
}
}  // namespace

bool Pacer::wait(double seconds, const std::atomic<bool>& stop) {
    const int64_t span = toNanoseconds(seconds);
    std::unique_lock<std::mutex> lock(g_mutex);
    if (stop.load())
        return false;
    const uint64_t generation = g_modeGeneration;
    changeWaiting(+1);
    if (g_manual) {
        const int64_t deadline = Clock::monotonicNanoseconds() + span;
        g_wake.wait(lock, [&] {
            return stop.load() || g_modeGeneration != generation || Clock::monotonicNanoseconds() >= deadline;
        });
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(span);
        while (!stop.load() && g_modeGeneration == generation) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                break;
            g_wake.wait_until(lock, std::min(deadline, now + kStopPoll));
        }
    }
    changeWaiting(-1);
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
    return g_waiting;
}

bool Pacer::awaitWaiting(int count, double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_countChanged.wait_for(lock, std::chrono::nanoseconds(toNanoseconds(timeoutSeconds)),
                                   [&] { return g_waiting >= count; });
}

}  // namespace engine
