// WClock reads the engine's time-of-day clock, so a test's manual clock drives every stopwatch.
#include "kit/WClock.h"

#include "engine/Clock.h"

int WClock::_timezoneCurrent = 0;
int64_t WClock::_nowTime = 0;

namespace {
int64_t milliseconds(int64_t seconds, int64_t microseconds) {
    return seconds * 1000 + microseconds / 1000;
}
}  // namespace

std::unique_ptr<WClock> WClock::create() {
    return std::make_unique<WClock>();
}

WClock::WClock() {
    start();
}

void WClock::start() {
    const auto now = engine::Clock::timeOfDay();
    m_startSeconds = now.seconds;
    m_startMicroseconds = now.microseconds;
}

double WClock::getDelayMilisecond() {
    const auto now = engine::Clock::timeOfDay();
    const int64_t elapsed =
        milliseconds(now.seconds, now.microseconds) - milliseconds(m_startSeconds, m_startMicroseconds);
    return static_cast<float>(elapsed) / 1000;
}

int WClock::getDelay() {
    return static_cast<int>(getDelayMilisecond());
}

int64_t WClock::getNowTimeMilisecond() {
    const auto now = engine::Clock::timeOfDay();
    _nowTime = milliseconds(now.seconds, now.microseconds);
    return _nowTime;
}

void WClock::setTimeZoneCurrent(int hours) {
    _timezoneCurrent = hours;
}

std::tm WClock::convertIntToTime(int t) {
    const std::time_t shifted =
        static_cast<std::time_t>(t) + static_cast<std::time_t>(_timezoneCurrent) * 3600;
    std::tm out{};
    gmtime_r(&shifted, &out);
    return out;
}

std::tm WClock::getTimeNow() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::timeOfDay().seconds);
    ::tzset();  // the device's zone may have changed since the last call
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

int WClock::getTimeZone() {
    // Local time of 1970-01-02 00:00 UTC: a later day means a zone east of UTC.
    const std::time_t dayTwo = 86400;
    std::tm local{};
    ::tzset();
    localtime_r(&dayTwo, &local);
    return local.tm_mday > 1 ? local.tm_hour : local.tm_hour - 24;
}
