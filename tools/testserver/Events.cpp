// The season as key-value rows, as the older events file had them: "season_end", "season_link",
// "rate", "daily_chips", "checkpoint_coins", "checkpoint_chips", and "event<n>_code" with
// "event<n>_name" from 1 on.
#include "tools/testserver/Events.h"

#include <map>

#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/HallCatalogue.h"

namespace testserver {

Season Events::defaults(int64_t now) {
    Season season;
    // The rate, the daily limit and the check point's amounts are not set here: they keep the
    // initial values of Season.
    season.end = now + kSeasonLength;
    season.link = "https://tablora.example/events";
    season.events = {
        {16, "Đua top Tiến lên"},
        {12, "Vua Sâm"},
        {15, "Cao thủ Tá lả"},
    };
    return season;
}

uint32_t Events::dayOf(int64_t seconds) {
    const int64_t local = seconds + kZoneOffset;
    // Integer division rounds towards zero, so times before the local epoch are first moved down
    // to get the floor: -1 becomes -86400 and so day -1, not day 0. On the other side 61200 (17:00
    // UTC) plus 25200 is 86400, which is day 1.
    return static_cast<uint32_t>((local >= 0 ? local : local - 86399) / 86400);
}

Events::Events(HallStore& store, int64_t now) {
    if (!store.ok())
        return;
    std::string error;
    // Stored rows go back through the text form, so that load() holds them to the same rules as an
    // imported file. A failed query leaves `values` empty, and load() then refuses them for want
    // of an end.
    if (store.made(kTable)) {
        std::vector<HallStore::Row> rows;
        std::map<std::string, std::string> values;
        if (store.query("SELECT key, value FROM season", {}, rows)) {
            for (const HallStore::Row& row : rows)
                values[HallStore::text(row[0])] = HallStore::text(row[1]);
        }
        if (!load(engine::Settings::encode(values), error))
            store.refuseRows("a season", error);
        return;
    }
    store.firstStart(
        kTable, kFileName, [this](const std::string& text, std::string& error) { return load(text, error); },
        [this, now] { m_season = defaults(now); },
        [this, &store] {
            // Stops at the first row that cannot be stored and reports it by returning false, so a
            // season stored in part is not taken for a whole one.
            for (const auto& [key, value] : fileValues(m_season)) {
                if (!store.exec("INSERT OR REPLACE INTO season (key, value) VALUES (?, ?)", {key, value}))
                    return false;
            }
            return true;
        });
}

// The counterpart of load(): each key written here must be one that load() knows, or the stored
// season is refused at the next start. The first event is numbered 1, as load() refuses the index
// 0.
std::map<std::string, std::string> Events::fileValues(const Season& season) {
    std::map<std::string, std::string> values = {
        {"season_end", std::to_string(season.end)},
        {"season_link", season.link},
        {"rate", std::to_string(season.rate)},
        {"daily_chips", std::to_string(season.dailyChips)},
        {"checkpoint_coins", std::to_string(season.checkPointCoins)},
        {"checkpoint_chips", std::to_string(season.checkPointChips)},
    };
    for (size_t i = 0; i < season.events.size(); ++i) {
        const std::string prefix = "event" + std::to_string(i + 1);
        values[prefix + "_code"] = std::to_string(season.events[i].code);
        values[prefix + "_name"] = season.events[i].name;
    }
    return values;
}

bool Events::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    // Filled on the side and copied to m_season at the very end, so a refused text changes
    // nothing.
    Season season;
    // -1 stands for "not given", since 0 is a time a line may hold. The other settings may be left
    // out and then keep the initial values of Season.
    season.end = -1;
    std::map<size_t, HallEvent> events;
    std::map<size_t, int> parts;  // the number of fields each event has
    // Maps a key to the field of the local season it fills, so a new plain number needs an entry
    // here and one in fileValues().
    const std::map<std::string, uint32_t*> numbers = {
        {"rate", &season.rate},
        {"daily_chips", &season.dailyChips},
        {"checkpoint_coins", &season.checkPointCoins},
        {"checkpoint_chips", &season.checkPointChips},
    };
    for (const datafiles::Line& line : *lines) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        const std::string shown =
            "\"" + datafiles::printable(line.key) + "=" + datafiles::printable(line.value) + "\"";
        uint32_t value = 0;
        // Tried for each line, as most settings need it; the branches below decide whether a text
        // that is no number is an error.
        const bool isNumber = datafiles::number(line.value, value);
        auto number = numbers.find(line.key);
        if (number != numbers.end()) {
            if (!isNumber) {
                error = where + shown + " holds no number";
                return false;
            }
            *number->second = value;
            continue;
        }
        if (line.key == "season_end" || line.key == "season_link") {
            if (line.key == "season_link")
                season.link = line.value;
            else if (isNumber)
                season.end = value;
            else {
                error = where + shown + " holds no time";
                return false;
            }
            continue;
        }
        // event<n>_code or event<n>_name
        const size_t underscore = line.key.find('_');
        uint32_t index = 0;
        const std::string field = underscore == std::string::npos ? "" : line.key.substr(underscore + 1);
        // The order of the tests matters: "event" must match and an underscore exist before the
        // digits are cut out. For "event12_code" the underscore is at 7, so two characters from
        // position 5 give 12; "event_code" leaves an empty text, which number() refuses.
        if (line.key.compare(0, 5, "event") != 0 || underscore == std::string::npos ||
            !datafiles::number(line.key.substr(5, underscore - 5), index) || index < 1 ||
            index > kMaxEvents || (field != "code" && field != "name")) {
            error = where + shown + " is no setting of the season";
            return false;
        }
        ++parts[index];
        if (field == "name") {
            events[index].name = line.value;
        } else if (!isNumber || !HallCatalogue::game(static_cast<int>(value))) {
            error = where + shown + " names no game of the hall";
            return false;
        } else {
            events[index].code = static_cast<uint8_t>(value);
        }
    }
    if (season.end < 0 || season.rate == 0 || events.empty()) {
        error = "the season needs an end, a rate of at least 1 and an event";
        return false;
    }
    for (const auto& [index, event] : events) {
        // Counting the lines and testing both fields catches repeats: code, code, name makes three
        // parts, and two codes without a name make two but leave the name empty. The map is
        // ordered by number, so event 10 comes after event 2, and gaps in the numbering close up.
        if (parts[index] != 2 || event.name.empty() || event.code == 0) {
            error = "event " + std::to_string(index) + " needs one code and one name";
            return false;
        }
        season.events.push_back(event);
    }
    m_season = season;
    return true;
}

}  // namespace testserver
