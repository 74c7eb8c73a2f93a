// The numbers' fields in the data files.
#include "tools/testserver/PlayerNumbers.h"

#include "tools/testserver/DataFiles.h"

namespace testserver {
namespace {

// One table ties each fixed number to its name, its member and its largest value, and both the
// data file and the database code walk it, so names and ranges cannot drift apart. The scores are
// keyed by game id and are handled after the table. Database columns are turned back into text and
// sent through the data file's reader, so both sources meet the same range checks.
struct Field {
    const char* name;
    uint32_t PlayerNumbers::*member;
    uint32_t max;
};

// The order counts: columns are written and read by position, so it must match kNumberColumns.
// These eight and the scores text make the nine of kNumberColumnCount.
constexpr Field kFields[] = {
    {"avatar", &PlayerNumbers::avatar, 255},
    {"level", &PlayerNumbers::level, 65535},
    {"vip", &PlayerNumbers::vipLevel, 0xFFFFFFFFu},
    {"gender", &PlayerNumbers::gender, 255},
    {"playtime", &PlayerNumbers::playTime, 0xFFFFFFFFu},
    {"wins", &PlayerNumbers::wins, 0xFFFFFFFFu},
    {"losses", &PlayerNumbers::losses, 0xFFFFFFFFu},
    {"biggestwin", &PlayerNumbers::biggestWin, 0xFFFFFFFFu},
};

constexpr char kScore[] = "score";

}  // namespace

uint32_t PlayerNumbers::score(int game) const {
    auto it = scores.find(game);
    return it == scores.end() ? 0 : it->second;
}

NumberField readNumberField(PlayerNumbers& numbers, const std::string& field, const std::string& value) {
    uint32_t read = 0;
    const bool isNumber = datafiles::number(value, read);
    for (const Field& known : kFields) {
        if (field != known.name)
            continue;
        if (!isNumber || read > known.max)
            return NumberField::Bad;
        numbers.*known.member = read;
        return NumberField::Read;
    }
    uint32_t game = 0;
    // The prefix is compared first, so the cut after its five letters stays inside the name.
    // "score7" is game 7, while "score256" is NotOne rather than Bad.
    if (field.compare(0, sizeof(kScore) - 1, kScore) != 0 ||
        !datafiles::number(field.substr(sizeof(kScore) - 1), game) || game > 255)
        return NumberField::NotOne;
    if (!isNumber)
        return NumberField::Bad;
    numbers.scores[static_cast<int>(game)] = read;
    return NumberField::Read;
}

void writeNumberFields(const PlayerNumbers& numbers, const std::string& key,
                       std::map<std::string, std::string>& values) {
    for (const Field& field : kFields)
        values[std::string(field.name) + ":" + key] = std::to_string(numbers.*field.member);
    for (const auto& [game, score] : numbers.scores)
        values[kScore + std::to_string(game) + ":" + key] = std::to_string(score);
}

void appendNumberColumns(const PlayerNumbers& numbers, HallStore::Row& row) {
    for (const Field& field : kFields)
        row.emplace_back(static_cast<int64_t>(numbers.*field.member));
    // Scores of 10 for game 3 and 25 for game 7 become "3:10,7:25", in rising order of id; no
    // scores give an empty text.
    std::string scores;
    for (const auto& [game, score] : numbers.scores)
        scores += (scores.empty() ? "" : ",") + std::to_string(game) + ":" + std::to_string(score);
    row.emplace_back(scores);
}

// On false the numbers may be partly overwritten, so the caller should discard them.
bool readNumberColumns(PlayerNumbers& numbers, const HallStore::Row& row, size_t first) {
    if (row.size() < first + kNumberColumnCount)
        return false;
    size_t at = first;
    for (const Field& field : kFields) {
        if (readNumberField(numbers, field.name, std::to_string(HallStore::number(row[at++]))) !=
            NumberField::Read)
            return false;
    }
    const std::string scores = HallStore::text(row[at]);
    // With "3:10,7:25" the pairs start at 0 and 5, and the next start, 10, lies past the end. An
    // empty text is valid, and of two pairs for one game the later stays.
    for (size_t start = 0; start < scores.size();) {
        size_t end = scores.find(',', start);
        if (end == std::string::npos)
            end = scores.size();
        const std::string pair = scores.substr(start, end - start);
        const size_t colon = pair.find(':');
        if (colon == std::string::npos || readNumberField(numbers, kScore + pair.substr(0, colon),
                                                          pair.substr(colon + 1)) != NumberField::Read)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace testserver
