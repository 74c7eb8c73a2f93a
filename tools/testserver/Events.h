// The hall's season of events: when it ends, its page, the events (each a game whose ranking is
// the event's), the check point's reward and the coin-to-chip exchange. A table of the hall's
// database, a row per setting, made with the defaults on the first start.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/testserver/HallStore.h"

namespace testserver {

struct HallEvent {
    uint8_t code = 0;  // a game of the hall
    std::string name;
};

struct Season {
    int64_t end = 0;  // seconds since 1970
    std::string link;
    std::vector<HallEvent> events;
    uint32_t rate = 30000;     // coins per chip
    uint32_t dailyChips = 50;  // the most chips one account may buy from coins a day
    uint32_t checkPointCoins = 20000;
    uint32_t checkPointChips = 5;
};

class Events {
public:
    static constexpr const char* kFileName = "events.txt";
    static constexpr const char* kTable = "season";
    static constexpr int64_t kSeasonLength = 30 * 24 * 3600;
    static constexpr size_t kMaxEvents = 10;
    // The hall keeps the players' time: its days begin at midnight in Vietnam (UTC+7).
    static constexpr int64_t kZoneOffset = 7 * 3600;

    // Reads the season from the database. On the first start the season of an older
    // <folder>/events.txt is imported, or else the defaults (a season that ends kSeasonLength
    // after `now`) are stored. A file or rows that do not read back whole stop the start
    // (HallStore::refuse names the line) and are left as they are.
    Events(HallStore& store, int64_t now);

    const Season& season() const { return m_season; }
    static Season defaults(int64_t now);
    // The day of the hall's calendar that the time falls on, counted from 1 January 1970.
    static uint32_t dayOf(int64_t seconds);

private:
    bool load(const std::string& text, std::string& error);
    static std::map<std::string, std::string> fileValues(const Season& season);

    Season m_season;
};

}  // namespace testserver
