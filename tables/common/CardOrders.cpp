// Card orders and rank helpers of the shedding rule engines.
#include "tables/common/CardOrders.h"

#include <algorithm>

// Ranks cards by turning the number byte into a comparable rank and comparing the ranks. The
// comparators that look at the number alone treat cards of different suits as equal, so stableSort
// leaves such cards in the order they came in. The slot helpers map the same rank to an index of
// the count tables and back.
bool sortCardByNumber_KA(const StructCard& a, const StructCard& b) {
    return rules::aceHighNumber(a.number) < rules::aceHighNumber(b.number);
}

bool sortCardByNumber_KA2(const StructCard& a, const StructCard& b) {
    return rules::sheddingRank(a.number) < rules::sheddingRank(b.number);
}

bool sortCardByNumber_KA2_and_Format(const StructCard& a, const StructCard& b) {
    int ra = rules::sheddingRank(a.number);
    int rb = rules::sheddingRank(b.number);
    if (ra != rb)
        return ra < rb;
    // Reached only on equal ranks; the reversed comparison puts suit 4 before suit 1.
    return a.suit > b.suit;
}

bool sortCardByPlainNumber(const StructCard& a, const StructCard& b) {
    return a.number < b.number;
}

namespace rules {

int sheddingRank(uint8_t number) {
    if (number == 1)
        return 14;
    if (number == 2)
        return 15;
    return number;
}

int aceHighNumber(uint8_t number) {
    return number == 1 ? 14 : number;
}

int rankSlot(uint8_t number) {
    if (number < 1 || number > 13)
        return -1;
    // Rank 3 gives slot 0, king 13 - 3 = 10, ace 14 - 3 = 11, two 15 - 3 = 12.
    return sheddingRank(number) - 3;
}

uint8_t slotNumber(int slot) {
    if (slot == 11)
        return 1;
    if (slot == 12)
        return 2;
    return static_cast<uint8_t>(slot + 3);
}

void stableSort(std::vector<StructCard>& cards, bool (*order)(const StructCard&, const StructCard&)) {
    std::stable_sort(cards.begin(), cards.end(), order);
}

// The two arguments must be different vectors, because erasing from list would upset the loop over
// cards.
void removeCards(std::vector<StructCard>& list, const std::vector<StructCard>& cards) {
    for (const StructCard& c : cards) {
        auto it = std::find(list.begin(), list.end(), c);
        // A card that is not found is skipped; erasing end() would be undefined.
        if (it != list.end())
            list.erase(it);
    }
}

bool containsCard(const std::vector<StructCard>& list, const StructCard& card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

}  // namespace rules
