// A playing card as it travels in messages: number, suit and a flag byte, three bytes in this order.
#pragma once

#include <cstdint>

struct StructCard {
    uint8_t number = 0;  // 1 ace, 2..10 pip cards, 11 jack, 12 queen, 13 king
    uint8_t suit = 0;    // 1 and 2 red, 3 and 4 black, 4 spades
    uint8_t flag = 0;    // 0 normally; in Ta La non-zero marks an eaten card

    StructCard() = default;
    StructCard(uint8_t n, uint8_t s, uint8_t f = 0) : number(n), suit(s), flag(f) {}

    // Two cards are the same card when number and suit match; the flag takes no part.
    bool operator==(const StructCard& o) const { return number == o.number && suit == o.suit; }
    bool operator!=(const StructCard& o) const { return !(*this == o); }

    // True when all three bytes are equal.
    bool compare(const StructCard& o) const { return *this == o && flag == o.flag; }
};
