// How the hall ranks the hands of its betting games: a Lieng hand of three cards by its mark, and
// a poker hand (Poker's best five of seven, Xi To's five) by its category and kickers.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/testserver/games/Deck.h"

namespace testserver::games {

// A hand's worth: the higher compares better; equal values split a pot.
struct HandValue {
    int category = 0;        // Lieng: the mark 0 to 12; poker: 1 high card to 9 straight flush
    std::vector<int> ranks;  // the tie-break, highest first

    bool operator<(const HandValue& other) const {
        return category != other.category ? category < other.category : ranks < other.ranks;
    }
    bool operator==(const HandValue& other) const {
        return category == other.category && ranks == other.ranks;
    }
};

// Lieng: 12 three alike, 11 a run (ace-two-three and queen-king-ace too), 10 three face cards,
// else the points 0 to 9. Equal marks go by the cards, the ace highest: a run by its top card
// (ace-two-three the lowest run), the others by their cards from the highest down.
HandValue liengValue(const Cards& hand);

// The best poker hand of five among the cards (five to seven): 9 straight flush, 8 four of a
// kind, 7 full house, 6 flush, 5 straight (ace high or, A-2-3-4-5, five high), 4 three of a
// kind, 3 two pairs, 2 one pair, 1 high card.
HandValue pokerValue(const Cards& cards);

}  // namespace testserver::games
