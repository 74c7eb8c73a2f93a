#include "lobby/ChatColour.h"

#include <cstdint>
#include <vector>

namespace {
// The pieces between commas; a trailing comma adds no empty piece, an empty text gives none.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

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
    const std::vector<std::string> parts = pieces(text);
    if (parts.size() != 3)
        return engine::Color3(0, 255, 0);
    return engine::Color3(lowByteOf(parts[0]), lowByteOf(parts[1]), lowByteOf(parts[2]));
}
