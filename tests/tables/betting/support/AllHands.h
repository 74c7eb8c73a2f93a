// Walks every hand of a given size from a 52-card deck, for the oracles over all hands.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tables/common/support/CardText.h"

namespace allhands {

// The category counts of the oracles: index 1 to 9, index 0 for hands that gave none.
using CategoryCounts = std::array<long, 10>;

// The category counts of every five-card hand.
inline CategoryCounts fiveCardCategoryCounts() {
    return {0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
}

// Calls visit(hand) with every hand of size cards of deck, each once, in a reused vector.
template <class Visit>
void forEachHand(const cardtext::Cards& deck, size_t size, Visit visit) {
    std::vector<size_t> at(size);
    for (size_t i = 0; i < size; ++i)
        at[i] = i;
    cardtext::Cards hand(size);
    while (true) {
        for (size_t i = 0; i < size; ++i)
            hand[i] = deck[at[i]];
        visit(hand);
        size_t i = size;
        while (i > 0 && at[i - 1] == deck.size() - size + i - 1)
            --i;
        if (i == 0)
            return;
        ++at[i - 1];
        for (size_t j = i; j < size; ++j)
            at[j] = at[j - 1] + 1;
    }
}

}  // namespace allhands
