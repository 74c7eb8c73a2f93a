// The card checks and rank helpers that every hand reading of the comparing tables shares, and
// the poker hand categories 1 to 9 that the Poker and Xi To seats show, with their pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

namespace hands {

// The hand categories, the one-byte scale the Poker, Xi To and Mau Binh tables share.
enum HandCategory : uint8_t {
    kNoCategory = 0,
    kHighCard = 1,
    kOnePair = 2,
    kTwoPairs = 3,
    kThreeOfAKind = 4,
    kStraight = 5,
    kFlush = 6,
    kFullHouse = 7,
    kFourOfAKind = 8,
    kStraightFlush = 9,
};

// A card the readings can use: number 1 to 13 and suit 1 to 4. Any other card gives no category,
// mark or value, so that no count array is ever indexed with a byte from the wire.
inline bool isValidCard(const StructCard& card) {
    return card.number >= 1 && card.number <= 13 && card.suit >= 1 && card.suit <= 4;
}
bool allValid(const std::vector<StructCard>& cards);

// The rank of a card number in scores: 2 to 13 as the number, the ace 14.
inline int rankOf(uint8_t number) {
    return number == 1 ? 14 : number;
}

// Sorts a few cards by number, the ace lowest, in place. A plain insertion sort: the readings
// sort three to thirteen cards, and the oracles run them over millions of hands.
inline void sortByNumber(StructCard* cards, size_t count) {
    for (size_t i = 1; i < count; ++i) {
        const StructCard card = cards[i];
        size_t j = i;
        for (; j > 0 && cards[j - 1].number > card.number; --j)
            cards[j] = cards[j - 1];
        cards[j] = card;
    }
}

// Sorts a few ints from the highest down, in place.
inline void sortDescending(int* values, size_t count) {
    for (size_t i = 1; i < count; ++i) {
        const int value = values[i];
        size_t j = i;
        for (; j > 0 && values[j - 1] < value; --j)
            values[j] = values[j - 1];
        values[j] = value;
    }
}

// The pictures of categories 1 to 9, by category.
inline constexpr const char* kCategoryPictures[10] = {
    nullptr,        "img_mauthau.png", "img_doi.png",  "img_thu.png",   "img_samco.png",
    "img_sanh.png", "img_thung.png",   "img_culu.png", "img_tuquy.png", "img_thungphasanh.png",
};

// The picture of category 1 to 9, or nullptr for any other value.
inline const char* categoryPicture(int category) {
    return category >= kHighCard && category <= kStraightFlush ? kCategoryPictures[category] : nullptr;
}

}  // namespace hands
