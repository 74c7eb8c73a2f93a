#include "tables/common/ThrowItemAnimTable.h"

#include "kit/TextFormat.h"

namespace {

constexpr ThrowItemAnimTable kTable[ThrowItemAnimTable::kItems] = {
    {3, 3}, {1, 15}, {3, 4}, {1, 8}, {1, 8}, {3, 4},
};

}  // namespace

ThrowItemAnimTable ThrowItemAnimTable::of(int item) {
    if (item < 0 || item >= kItems)
        return {1, 1};
    return kTable[item];
}

std::string ThrowItemAnimTable::picture(int item) {
    return TextFormat::fill("icon_throw%d.png", item + 1);
}

std::string ThrowItemAnimTable::framePattern(int item) {
    return TextFormat::fill("effect_throw%d_", item + 1) + "%d.png";
}
