// What the hall counts of a player besides the sign-in and the balances: the picture, level and
// VIP level shown beside the name, and the numbers that profiles and rankings show.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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

}  // namespace testserver
