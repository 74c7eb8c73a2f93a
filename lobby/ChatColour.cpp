// Reading a chat line's colour from its decimal "r,g,b" text.
#include "lobby/ChatColour.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "overlay/BoxHuInGame.h"

namespace {
// The number a piece starts with (blanks and a sign first, then digits; none gives 0), held to
// the range of a 32-bit int while it is read, so that no length of digits can overflow; then its
// low 8 bits.
uint8_t lowByteOf(const std::string& piece) {
    constexpr int64_t kLargest = 2147483647;
    size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
        negative = piece[i++] == '-';
    int64_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
        value = std::min(value * 10 + (piece[i] - '0'), kLargest + 1);
    value = negative ? -value : std::min(value, kLargest);
    return static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFFu);
}
}  // namespace

engine::Color3 readChatColour(const std::string& text) {
    const std::vector<std::string> parts = BoxHuInGame::split(text, ',');
    if (parts.size() != 3)
        return engine::Color3(0, 255, 0);
    return engine::Color3(lowByteOf(parts[0]), lowByteOf(parts[1]), lowByteOf(parts[2]));
}
