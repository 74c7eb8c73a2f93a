// The rules of the Tai Xiu table that need no screen: the seven bet types and their areas, the bet
// codes on the wire, the areas three dice light, the chip stack's height on an area, the coin sets
// of the two money kinds and the history of rolls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The bet type: also the thousands of every bet code.
enum SicboBetType : uint8_t {
    kSicboSmallBig = 1,
    kSicboDouble = 2,
    kSicboTriple = 3,
    kSicboAnyTriple = 4,
    kSicboTotal = 5,
    kSicboPair = 6,
    kSicboFace = 7,
};

namespace taixiu {

constexpr int kFirstType = 1;
constexpr int kLastType = 7;
// The areas of the board, over all types.
constexpr int kAreaCount = 50;
// The pair areas' indexes, in the order of their buttons: ten times the lower face plus the higher.
constexpr std::array<int, 15> kPairs = {12, 13, 14, 15, 16, 23, 24, 25, 26, 34, 35, 36, 45, 46, 56};

// Three faces 1 to 6, in the order they were rolled.
using Roll = std::array<int, 3>;

// One area: its type and its button's position in the type's list.
struct Area {
    int type = 0;
    int position = 0;
    bool operator==(const Area& o) const { return type == o.type && position == o.position; }
    bool operator<(const Area& o) const { return type != o.type ? type < o.type : position < o.position; }
};

// How many buttons a type has (0 for no type).
int buttonCount(int type);
// The stack's limit of a type's areas (0 for no type).
uint8_t maxIndex(int type);
// The index a type's button at `position` sends and receives (the pair's number for type 6).
int indexAt(int type, int position);
// The area a type and an index name: type 6 by the button whose index equals it, the others by
// position; none when the type is not 1 to 7 or the index names no button of it.
std::optional<Area> areaOf(int type, int index);
// The area of a bet code (type x 1000 + index).
std::optional<Area> areaOfCode(uint32_t code);
uint32_t codeOf(const Area& area);

// The areas the roll lights, each once, in type then position order.
std::vector<Area> winningAreas(const Roll& roll);

// The stack height (next index) after another player's chip: up by one until max - 1.
uint8_t raisedStack(uint8_t next, uint8_t max);
// The stack height when the own player chooses the area: a full stack back to max - 1.
uint8_t chosenStack(uint8_t next, uint8_t max);

// The coin sets: coin n (1 to 8) of the gold rooms or of the others; 0 outside 1 to 8.
uint32_t coinValue(bool gold, int n);
// The coin of that value in a set, 0 when none has it.
int coinOfValue(bool gold, uint32_t value);

// Faces as they travel (0 to 5) turned into a roll (1 to 6); none, with a log line naming
// `where`, unless there are three and each is 0 to 5 (further values are ignored).
std::optional<Roll> rollFromWire(const std::vector<int>& faces, const char* where);

// The history of rolls, newest first.
class RollHistory {
public:
    // A live roll goes on top; from kLiveLimit rows on the last falls out.
    static constexpr size_t kLiveLimit = 10;

    // The join reply's groups (oldest first, faces 0 to 5), newest first; groups that are not
    // three faces of 0 to 5 are skipped with a log line.
    void restore(const std::vector<std::vector<int>>& groups);
    void push(const Roll& roll);
    const std::deque<Roll>& rolls() const { return m_rolls; }
    size_t size() const { return m_rolls.size(); }

private:
    std::deque<Roll> m_rolls;
};

// The history row's caption key of a roll: the triple, small (4 to 10) or big (11 to 17).
std::string captionKeyOf(const Roll& roll);

}  // namespace taixiu
