// WClock: stopwatches on the manual clock, server times in the set zone, the device's zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/Clock.h"
#include "kit/WClock.h"

using engine::Clock;

namespace {
// Clock mode and zone are static and outlive a test, so both are put back afterwards; the UTC
// check further down relies on the zone being 0 at its start.
struct WClockTest : ::testing::Test {
    void SetUp() override { Clock::setManual(true); }
    void TearDown() override {
        Clock::reset();
        WClock::setTimeZoneCurrent(0);
    }
};

// Runs fn with the process's zone set to a POSIX TZ text, then puts the old zone back.
template <class Fn>
void withZone(const char* zone, Fn fn) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. After that, old only
    // tells whether TZ was set at all, since an empty TZ is not the same as none.
    const std::string saved = old ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
    fn();
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}
}  // namespace

TEST_F(WClockTest, StopwatchMeasuresSecondsAtMillisecondResolution) {
    auto watch = WClock::create();
    EXPECT_EQ(watch->getDelayMilisecond(), 0.0);
    Clock::advance(1.5);
    EXPECT_DOUBLE_EQ(watch->getDelayMilisecond(), 1.5);
    EXPECT_EQ(watch->getDelay(), 1);
    Clock::advance(0.0004);  // below a millisecond: not seen
    EXPECT_DOUBLE_EQ(watch->getDelayMilisecond(), 1.5);
    watch->start();
    Clock::advance(0.2);
    EXPECT_NEAR(watch->getDelayMilisecond(), 0.2, 1e-6);

    const int64_t now = WClock::getNowTimeMilisecond();
    // 1.5 + 0.0004 + 0.2 s are 1.7004 s, cut to 1700 ms.
    EXPECT_EQ(now, Clock::kManualStartSeconds * 1000 + 1700);
    EXPECT_EQ(WClock::_nowTime, now);
}

TEST_F(WClockTest, ServerTimesShowInTheZoneThatWasSet) {
    const int t = 1704067200 + 3600 * 20 + 60 * 5;  // 2024-01-01 20:05 UTC
    std::tm utc = WClock::convertIntToTime(t);
    EXPECT_EQ(utc.tm_hour, 20);
    EXPECT_EQ(utc.tm_mday, 1);
    WClock::setTimeZoneCurrent(7);
    // 20:05 plus seven hours is 27:05, hence 03:05 on the 2nd. tm_year counts from 1900.
    std::tm hanoi = WClock::convertIntToTime(t);
    EXPECT_EQ(hanoi.tm_hour, 3);
    EXPECT_EQ(hanoi.tm_min, 5);
    EXPECT_EQ(hanoi.tm_mday, 2);
    EXPECT_EQ(hanoi.tm_year, 124);
}

TEST_F(WClockTest, DeviceZoneInWholeHours) {
    struct Case {
        const char* zone;
        int hours;
    };
    // POSIX zone texts carry the opposite sign: ICT-7 lies seven hours ahead of UTC. Half hours
    // round down, so 5.5 gives 5 and -3.5 gives -4, not -3.
    const Case kCases[] = {{"UTC0", 0},     {"ICT-7", 7},     {"EST+5", -5},
                           {"IST-5:30", 5}, {"NST+3:30", -4}, {"LINT-14", 14}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zone);
        withZone(c.zone, [&] { EXPECT_EQ(WClock::getTimeZone(), c.hours); });
    }
    withZone("ICT-7", [] {
        // The current time follows the device's zone, not the one given to setTimeZoneCurrent,
        // which is 0 here.
        std::tm now = WClock::getTimeNow();  // the manual clock's start, 2024-01-01 00:00 UTC
        EXPECT_EQ(now.tm_hour, 7);
        EXPECT_EQ(now.tm_year, 124);
    });
}
