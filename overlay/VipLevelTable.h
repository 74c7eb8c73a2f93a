// The seven VIP levels: the points at which each is reached and what it gives. Built into the
// program; row 0 stands for level 0 and is never shown.
#pragma once

#include <cstdint>

// One level of the table.
struct StructDetailVip {
    int32_t pointsNeeded = 0;    // VIP points at which the level is reached
    int32_t coinBonus = 0;       // the coin amount of the level's first benefit line
    int32_t limitBonus = 0;      // the value of its second benefit line (only whether it is set counts)
    int32_t goldBonus = 0;       // the gold amount of the level
    int32_t extraCoinBonus = 0;  // a second coin amount
    int32_t luckyTurns = 0;      // the level's lucky-draw turns
};

class VipLevelTable {
public:
    // Rows 0 to 7.
    static constexpr int kRows = 8;
    // The highest level, whose first benefit line is a text of its own.
    static constexpr int kTopLevel = 7;

    // The row of a level from 0 to 7; a level outside the table gives row 0.
    static const StructDetailVip& at(int level);
};
