// The VIP level table.
#include "overlay/VipLevelTable.h"

namespace {
constexpr StructDetailVip kLevels[VipLevelTable::kRows] = {
    {0, 0, 0, 0, 0, 0},
    {50000, 100000, 5, 1000, 0, 2},
    {100000, 400000, 10, 4000, 0, 2},
    {200000, 800000, 15, 10000, 0, 3},
    {500000, 2000000, 20, 15000, 0, 3},
    {1000000, 10000000, 25, 20000, 0, 4},
    {6000000, 50000000, 30, 50000, 0, 4},
    // Level 7's coin amount is never shown: its first line is the unlimited text.
    {25000000, 101010, 40, 75000, 0, 5},
};
}  // namespace

const StructDetailVip& VipLevelTable::at(int level) {
    return level >= 0 && level < kRows ? kLevels[level] : kLevels[0];
}
