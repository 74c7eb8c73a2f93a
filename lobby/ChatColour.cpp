#include "lobby/ChatColour.h"

#include <cstdint>

engine::Color3 readChatColour(const std::string& text) {
    constexpr int kParts = 3;
    int parts[kParts] = {};
    int part = 0;
    int digits = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        if (c == ',') {
            if (digits == 0 || part >= kParts)
                return engine::Color3::white();
            ++part;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9' || part >= kParts)
            return engine::Color3::white();
        // Three digits at most: no value can run past what a colour holds.
        if (++digits > 3)
            return engine::Color3::white();
        parts[part] = parts[part] * 10 + (c - '0');
        if (parts[part] > 255)
            return engine::Color3::white();
    }
    if (part != kParts)
        return engine::Color3::white();
    return engine::Color3(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                          static_cast<uint8_t>(parts[2]));
}
