// What the hall counts of a player besides the sign-in and the balances: the picture, level and
// VIP level shown beside the name, and the numbers that profiles and rankings show.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/testserver/HallStore.h"

namespace testserver {

struct PlayerNumbers {
    uint32_t avatar = 1;  // a picture number, at most 255
    uint32_t level = 1;   // at most 65535
    uint32_t vipLevel = 0;
    uint32_t gender = 0;    // 1 male
    uint32_t playTime = 0;  // seconds
    uint32_t wins = 0;
    uint32_t losses = 0;
    uint32_t biggestWin = 0;
    std::map<int, uint32_t> scores;  // by game id; a game without an entry scores 0

    uint32_t score(int game) const;
};

// Fields of the numbers in a data file, named "avatar", "level", "vip", "gender", "playtime",
// "wins", "losses", "biggestwin" and "score<game id>".
enum class NumberField {
    NotOne,  // the name is no field of the numbers
    Read,
    Bad,  // the value is no number, or out of the field's range
};
NumberField readNumberField(PlayerNumbers& numbers, const std::string& field, const std::string& value);
// Adds the fields as "<field>:<key>" to the values of a data file.
void writeNumberFields(const PlayerNumbers& numbers, const std::string& key,
                       std::map<std::string, std::string>& values);
// The numbers as database columns, in the order of kNumberColumns (the scores as one text of
// "game:score" pairs joined by ","); and back, false when a value is out of its field's range.
constexpr const char* kNumberColumns =
    "avatar, level, vip, gender, playtime, wins, losses, biggestwin, scores";
constexpr size_t kNumberColumnCount = 9;
void appendNumberColumns(const PlayerNumbers& numbers, HallStore::Row& row);
bool readNumberColumns(PlayerNumbers& numbers, const HallStore::Row& row, size_t first);

}  // namespace testserver
