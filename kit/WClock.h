// A stopwatch on the time-of-day clock, and the helpers that turn server times (epoch seconds)
// into calendar time in the zone the hub sets.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

class WClock {
public:
    // A stopwatch started now; it belongs to the caller.
    static std::unique_ptr<WClock> create();
    WClock();

    void start();
    // The time since start() in SECONDS, at millisecond resolution.
    double getDelayMilisecond();
    // The same, truncated to whole seconds.
    int getDelay();

    // Milliseconds since the epoch; also kept in _nowTime.
    static int64_t getNowTimeMilisecond();
    static void setTimeZoneCurrent(int hours);
    // The UTC calendar time of t + the current zone's hours: a server time shown in that zone.
    static std::tm convertIntToTime(int t);
    // The local calendar time now.
    static std::tm getTimeNow();
    // The device's offset from UTC in whole hours (a half hour is lost: +5:30 gives 5, -3:30 -4).
    static int getTimeZone();

    static int _timezoneCurrent;
    static int64_t _nowTime;

private:
    int64_t m_startSeconds = 0;
    int64_t m_startMicroseconds = 0;
};
