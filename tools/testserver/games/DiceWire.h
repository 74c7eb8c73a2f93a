// What the dice tables read from requests and write into their pushes: a request's 32-bit amount,
// the little-endian numbers of door totals and bet codes, and a stage's seconds left.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "tools/testserver/Script.h"
#include "tools/testserver/games/Game.h"

namespace testserver::games::dicewire {

// The big-endian 32-bit value of the tag; 0 when it is missing or of another size.
inline uint32_t readU32(const Received& message, int32_t tag) {
    const std::string value = message.value(tag);
    uint32_t out = 0;
    for (char byte : value)
        out = out << 8 | static_cast<uint8_t>(byte);
    return value.size() == 4 ? out : 0;
}

inline std::string littleEndian(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// The seconds a push names for a wait, as every game counts them.
using games::secondsLeft;

}  // namespace testserver::games::dicewire
