// Helpers that the two Ta La meld searches share: meld kinds and sums, the leftover orders and the
// shape of their answers (the melds, then one element of leftover cards).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

namespace rules {

using Cards = std::vector<StructCard>;
using MeldList = std::vector<Cards>;

// No game hands a meld search more than 11 cards; longer lists are refused so that a bad server
// list cannot make the look-ahead run away.
constexpr size_t kMaxMeldSearchCards = 13;
// Logs and answers true when the hand is too long to search.
bool refusesLongHand(const Cards& hand, const char* engineName);

// A meld is told apart as a same-number meld when its first two cards have the same number.
bool isSameNumberMeld(const Cards& meld);
// Sums of number bytes.
int cardSum(const Cards& cards);
int cardSum(const MeldList& lists);
// Cards whose third byte is 1 (eaten).
int eatenCount(const Cards& cards);
int eatenCount(const MeldList& lists);
// The lists' cards one after the other.
Cards mergeLists(const MeldList& lists);
// Removes the first card equal (number and suit) to card; answers whether one was there.
bool removeOne(Cards& cards, const StructCard& card);
// A copy of cards less the first card equal to card.
Cards without(Cards cards, const StructCard& card);

// Stable orders.
void sortByNumber(Cards& cards);
void sortByFlag(Cards& cards);

// Leftover orders: by number, each number's cards by suit descending; then cards that could grow
// into a meld moved next to each other across neighbouring blocks.
void sortLeftoversByNumber(Cards& cards);
void pairLeftoversAcross(Cards& cards);
// Leftover order by suit: suit blocks 4, 3, 2, 1, each by number (other suits are dropped).
void sortLeftoversBySuit(Cards& cards);
// The first pair (x of first, y of second) that could grow into a meld, or an empty list.
Cards halfDeck(const Cards& first, const Cards& second);

// The answer of a meld search: the melds, then the hand less their cards ordered by the sort mode
// (1 by number, 0 by suit) as the last element.
MeldList withLeftovers(MeldList melds, const Cards& hand, uint8_t sortMode);

}  // namespace rules
