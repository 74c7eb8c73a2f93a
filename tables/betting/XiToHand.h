// The Xi To hand category: which poker category the five cards of a seat make, for the seat's
// picture and text at the result.
#pragma once

#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

struct XiToCategory {
    uint8_t category = 0;  // 1 to 9; 0 when the cards make no hand to show
    const char* picture = nullptr;
};

// The category of the first five cards after sorting by number with the ace lowest. Fewer than
// five cards, or a card that is no card, give no category.
XiToCategory classifyXiToHand(std::vector<StructCard> cards);
