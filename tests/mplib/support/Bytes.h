// Byte-string helpers for protocol tests: hexadecimal text to bytes and back, message encodings.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "mplib/MpMessage.h"

namespace testing_bytes {

// A 32-bit number as the wire carries it: four bytes, the highest first.
inline std::string be32(uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// "30 05 02 01 00" (spaces optional) to the bytes it spells.
inline std::string fromHex(const std::string& hex) {
    std::string out;
    int high = -1;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        if (high < 0) {
            high = nibble;
        } else {
            out.push_back(static_cast<char>(high * 16 + nibble));
            high = -1;
        }
    }
    return out;
}

// Bytes as upper-case hexadecimal pairs separated by blanks.
inline std::string toHex(const std::string& bytes) {
    std::string out;
    char pair[4];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof(pair), out.empty() ? "%02X" : " %02X", c);
        out += pair;
    }
    return out;
}

// The message's DER encoding; empty when it does not encode.
inline std::string encode(const mp::protocol::MpMessage& message) {
    std::string out(20480, '\0');
    int length = static_cast<int>(out.size());
    if (!message.getRawData(&out[0], length))
        return std::string();
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace testing_bytes
