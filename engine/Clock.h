// The program's clocks: a monotonic clock and the time of day, real in the program and manual
// under test, where only advance() moves them.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    struct TimeOfDay {
        int64_t seconds;       // since 1970-01-01 00:00:00 UTC
        int64_t microseconds;  // 0 .. 999999
    };

    // The time of day a manual clock shows right after it is switched on or reset:
    // 2024-01-01 00:00:00 UTC, chosen so tests see the same dates on every run.
    static constexpr int64_t kManualStartSeconds = 1704067200;

    // Seconds since an arbitrary fixed point; never goes backwards.
    static double monotonic();
    // The same clock in whole nanoseconds, exact for comparisons (the pacer's deadlines).
    static int64_t monotonicNanoseconds();
    static TimeOfDay timeOfDay();

    // Switching manual mode on (or off) restarts the manual clocks at their fixed start, so
    // every test begins from the same instant. The pacer follows the clock's mode.
    static void setManual(bool manual);
    static bool isManual();
    // Moves both manual clocks forward and wakes the pacer's waiters. Ignored on real clocks
    // and for negative amounts.
    static void advance(double seconds);
    // Back to the real clocks (and the pacer to real sleeps).
    static void reset();
};

}  // namespace engine
