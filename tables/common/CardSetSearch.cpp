// Counting and taking helpers of the shared set search.
#include "tables/common/CardSetSearch.h"

namespace rules {

// Tallies a hand into 13 counters, by rank slot or by plain number, and fetches the cards of a
// rank the search templates have chosen from those counts.
Counts countPerSlot(const std::vector<StructCard>& hand) {
    Counts counts{};
    for (const StructCard& c : hand) {
        int slot = rankSlot(c.number);
        if (slot >= 0)
            ++counts[slot];
    }
    return counts;
}

Counts countPerNumber(const std::vector<StructCard>& hand) {
    Counts counts{};
    for (const StructCard& c : hand) {
        // Keeps the index within 0 to 12.
        if (c.number >= 1 && c.number <= 13)
            ++counts[c.number - 1];
    }
    return counts;
}

bool allTwos(const std::vector<StructCard>& cards) {
    // Without this an empty list would fall through the loop and answer true.
    if (cards.empty())
        return false;
    for (const StructCard& c : cards) {
        if (c.number != 2)
            return false;
    }
    return true;
}

std::vector<StructCard> takeFromEnd(const std::vector<StructCard>& hand, uint8_t number, size_t count) {
    std::vector<StructCard> taken;
    // i stays one above the index read, so the unsigned counter never wraps below 0.
    for (size_t i = hand.size(); i > 0 && taken.size() < count; --i) {
        if (hand[i - 1].number == number)
            taken.push_back(hand[i - 1]);
    }
    return taken;
}

}  // namespace rules
