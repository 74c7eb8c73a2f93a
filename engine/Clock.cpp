// The clocks: the manual ones keep whole nanoseconds so that many small steps add up exactly.
#include "engine/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/Pacer.h"

namespace engine {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualNanoseconds{0};

int64_t realMonotonicNanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t Clock::monotonicNanoseconds() {
    if (g_manual.load())
        return g_manualNanoseconds.load();
    return realMonotonicNanoseconds();
}

double Clock::monotonic() {
    return static_cast<double>(monotonicNanoseconds()) / 1e9;
}

Clock::TimeOfDay Clock::timeOfDay() {
    int64_t micros;
    if (g_manual.load()) {
        // After advance(1.5) this is 1704067200000000 + 1500000, which splits below into
        // 1704067201 seconds and 500000 microseconds.
        micros = kManualStartSeconds * 1000000 + g_manualNanoseconds.load() / 1000;
    } else {
        using namespace std::chrono;
        micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    return TimeOfDay{micros / 1000000, micros % 1000000};
}

void Clock::setManual(bool manual) {
    // The count is zeroed before the mode flips, so a thread that sees manual mode just switched
    // on does not read a leftover from an earlier run.
    g_manualNanoseconds.store(0);
    g_manual.store(manual);
    Pacer::setManual(manual);
}

bool Clock::isManual() {
    return g_manual.load();
}

void Clock::advance(double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    if (!g_manual.load() || !(seconds > 0))
        return;
    // Rounds to the nearest nanosecond instead of truncating: 1/60 s adds 16666667.
    g_manualNanoseconds.fetch_add(static_cast<int64_t>(std::llround(seconds * 1e9)));
    Pacer::wakeAll();
}

void Clock::reset() {
    setManual(false);
}

}  // namespace engine
