// The frame counts and repeats of each thrown item's hit animation.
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
    // The item number goes into the first placeholder; the second stays for the frame.
    std::string pattern = "effect_throw%d_%d.png";
    pattern.replace(pattern.find("%d"), 2, std::to_string(item + 1));
    return pattern;
}
