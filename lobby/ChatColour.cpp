#include "lobby/ChatColour.h"

#include <cstdint>
#include <vector>

#include "overlay/BoxHuInGame.h"

namespace {
// The number a piece starts with (blanks and a sign first, then digits; none gives 0), kept to
// its low 8 bits while it is read so that no length of digits can overflow.
uint8_t lowByteOf(const std::string& piece) {
    size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
        negative = piece[i++] == '-';
    unsigned value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
        value = (value * 10 + unsigned(piece[i] - '0')) & 0xFFu;
    return static_cast<uint8_t>(negative ? (0x100u - value) & 0xFFu : value);
}
}  // namespace

engine::Color3 readChatColour(const std::string& text) {
    const std::vector<std::string> parts = BoxHuInGame::split(text, ',');
    if (parts.size() != 3)
        return engine::Color3(0, 255, 0);
    return engine::Color3(lowByteOf(parts[0]), lowByteOf(parts[1]), lowByteOf(parts[2]));
}
