// The Tai Xiu rules: areas, codes, lit areas, stacks, coins and the history.
#include "tables/dice/TaiXiuRules.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"

namespace taixiu {
namespace {

// One row per bet type, read at type - 1, so the rows of kTypes must keep the order of the enum
// and isType has to pass before the table is read. The button counts add up to 50, the same as
// kAreaCount.
struct TypeRow {
    int buttons;
    uint8_t maxIndex;
};

// Buttons and stack limits of types 1 to 7.
constexpr TypeRow kTypes[] = {{2, 25}, {6, 7}, {6, 7}, {1, 40}, {14, 10}, {15, 15}, {6, 6}};

// Coin n stands at n - 1 in both sets. The values within a set differ, which lets coinOfValue turn
// a value back into a single coin.
constexpr std::array<uint32_t, 8> kGoldCoins = {10, 50, 100, 500, 1000, 2000, 5000, 10000};
constexpr std::array<uint32_t, 8> kFreeCoins = {1000, 5000, 10000, 20000, 50000, 100000, 1000000, 2000000};

bool isType(int type) {
    return type >= kFirstType && type <= kLastType;
}

}  // namespace

int buttonCount(int type) {
    return isType(type) ? kTypes[type - 1].buttons : 0;
}

uint8_t maxIndex(int type) {
    return isType(type) ? kTypes[type - 1].maxIndex : 0;
}

// A pair's position becomes its number, so position 5 of type 6 gives 23. Other types, and a pair
// position outside the list, come back unchanged.
int indexAt(int type, int position) {
    if (type == kSicboPair && position >= 0 && position < static_cast<int>(kPairs.size()))
        return kPairs[static_cast<size_t>(position)];
    return position;
}

std::optional<Area> areaOf(int type, int index) {
    if (type == kSicboPair) {
        // Only the lower-face-first spelling is in the list: 23 gives position 5, while 32 gives
        // no area.
        const auto* found = std::find(kPairs.begin(), kPairs.end(), index);
        if (found == kPairs.end())
            return std::nullopt;
        return Area{type, static_cast<int>(found - kPairs.begin())};
    }
    if (!isType(type) || index < 0 || index >= buttonCount(type))
        return std::nullopt;
    return Area{type, index};
}

// Code 6023 splits into type 6 and index 23, which areaOf turns into position 5. A code below 1000
// gives type 0, which passes the check here and is turned down by areaOf.
std::optional<Area> areaOfCode(uint32_t code) {
    const uint32_t type = code / 1000;
    if (type > static_cast<uint32_t>(kLastType))
        return std::nullopt;
    return areaOf(static_cast<int>(type), static_cast<int>(code % 1000));
}

uint32_t codeOf(const Area& area) {
    return static_cast<uint32_t>(area.type * 1000 + indexAt(area.type, area.position));
}

// Sorting first makes a <= b <= c, so a == c alone proves a triple and equal dice are neighbours.
// A roll of 5, 2, 2 lights small, total 9 (position 5), faces 2 and 5, pair 25 and double 2.
std::vector<Area> winningAreas(const Roll& roll) {
    Roll d = roll;
    std::sort(d.begin(), d.end());
    const int a = d[0], b = d[1], c = d[2];
    const int total = a + b + c;
    const bool triple = a == c;
    // The set drops areas lit twice, such as a face shown by two dice, and its order is that of
    // Area's operator<.
    std::set<Area> lit;
    const auto light = [&](int type, int index) {
        if (const std::optional<Area> area = areaOf(type, index))
            lit.insert(*area);
    };
    if (!triple && total >= 4 && total <= 10)
        light(kSicboSmallBig, 0);
    if (!triple && total >= 11 && total <= 17)
        light(kSicboSmallBig, 1);
    // Triples count here too: 2, 2, 2 lights total 6. Totals 3 and 18 have no button.
    if (total >= 4 && total <= 17)
        light(kSicboTotal, total - 4);
    for (int face : d)
        light(kSicboFace, face - 1);
    // Every order of two of the dice; only the ones naming a pair area (lower face first) exist.
    for (int pair : {10 * a + b, 10 * b + a, 10 * c + b, 10 * a + c, 10 * b + c, 10 * c + a})
        light(kSicboPair, pair);
    if (a == b && b != c)
        light(kSicboDouble, a - 1);
    if (b == c && b != a)
        light(kSicboDouble, b - 1);
    if (triple) {
        light(kSicboTriple, a - 1);
        light(kSicboAnyTriple, 0);
    }
    return std::vector<Area>(lit.begin(), lit.end());
}

// With max 7 a height of 5 becomes 6, and 6 stays 6. The sum is made as an int, so a height of 255
// doesn't wrap to 0.
uint8_t raisedStack(uint8_t next, uint8_t max) {
    if (max == 0)
        return 0;
    return next + 1 >= max ? static_cast<uint8_t>(max - 1) : static_cast<uint8_t>(next + 1);
}

uint8_t chosenStack(uint8_t next, uint8_t max) {
    return max > 0 && next == max ? static_cast<uint8_t>(max - 1) : next;
}

uint32_t coinValue(bool gold, int n) {
    if (n < 1 || n > 8)
        return 0;
    return (gold ? kGoldCoins : kFreeCoins)[static_cast<size_t>(n - 1)];
}

// The result counts from 1, which leaves 0 free for no match: 500 is coin 4 in the gold set and 0
// in the other.
int coinOfValue(bool gold, uint32_t value) {
    const auto& coins = gold ? kGoldCoins : kFreeCoins;
    const auto* found = std::find(coins.begin(), coins.end(), value);
    return found == coins.end() ? 0 : static_cast<int>(found - coins.begin()) + 1;
}

std::optional<Roll> rollFromWire(const std::vector<int>& faces, const char* where) {
    if (faces.size() < 3) {
        engine::Log::print("TaiXiuScene: %s has %zu faces, not three: skipped\n", where, faces.size());
        return std::nullopt;
    }
    Roll roll{};
    for (size_t i = 0; i < 3; ++i) {
        if (faces[i] < 0 || faces[i] > 5) {
            engine::Log::print("TaiXiuScene: %s has a face %d outside 0 to 5: skipped\n", where, faces[i]);
            return std::nullopt;
        }
        roll[i] = faces[i] + 1;
    }
    return roll;
}

// Each valid group goes to the front, which turns the oldest-first input into newest-first rows.
// kLiveLimit isn't applied here, so a long reply is kept whole.
void RollHistory::restore(const std::vector<std::vector<int>>& groups) {
    m_rolls.clear();
    for (const std::vector<int>& group : groups) {
        const std::optional<Roll> roll = rollFromWire(group, "a history group");
        if (roll)
            m_rolls.push_front(*roll);
    }
}

// One row leaves for the one that enters once the limit is reached, so a longer restored history
// keeps its length.
void RollHistory::push(const Roll& roll) {
    if (m_rolls.size() >= kLiveLimit)
        m_rolls.pop_back();
    m_rolls.push_front(roll);
}

std::string captionKeyOf(const Roll& roll) {
    const int total = roll[0] + roll[1] + roll[2];
    // The triple has to be tested before the ranges, or 2, 2, 2 with its total of 6 would be
    // captioned as small.
    if (roll[0] == roll[1] && roll[1] == roll[2])
        return "txt_taixiu_tambao";
    if (total >= 4 && total <= 10)
        return "txt_taixiu_xiu";
    if (total >= 11 && total <= 17)
        return "txt_taixiu_tai";
    return std::string();
}

}  // namespace taixiu
