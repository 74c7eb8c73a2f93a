// The card orders and rank helpers that the Sam and Tien len rule engines share.
#pragma once

#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

// Number order with the ace high and the two low: 2 < 3 < ... < K < A.
bool sortCardByNumber_KA(const StructCard& a, const StructCard& b);
// Shedding rank order: 3 < ... < K < A < 2.
bool sortCardByNumber_KA2(const StructCard& a, const StructCard& b);
// Shedding rank order; within one rank the higher suit byte first (4, 3, 2, 1).
bool sortCardByNumber_KA2_and_Format(const StructCard& a, const StructCard& b);
// The number byte as it stands: A = 1 < 2 < ... < K = 13.
bool sortCardByPlainNumber(const StructCard& a, const StructCard& b);

namespace rules {

// Shedding rank of a card number: its number, with ace 14 and two 15.
int sheddingRank(uint8_t number);
// A card number with the ace high (14) and the two low (2).
int aceHighNumber(uint8_t number);

// Count-per-rank tables index 13 rank slots: 3 at slot 0 up to king at 10, ace 11, two 12.
constexpr int kRankSlots = 13;
// The slot of a card number, or -1 for a number outside 1 to 13 (such cards are not counted).
int rankSlot(uint8_t number);
// The card number held at a slot.
uint8_t slotNumber(int slot);

// Sorts a card list in place, keeping the input order of cards that compare equal.
void stableSort(std::vector<StructCard>& cards, bool (*order)(const StructCard&, const StructCard&));

// Removes from list one card equal (number and suit) to each card of cards, where there is one.
void removeCards(std::vector<StructCard>& list, const std::vector<StructCard>& cards);
// Whether list holds a card equal (number and suit) to card.
bool containsCard(const std::vector<StructCard>& list, const StructCard& card);

}  // namespace rules
