// The Poker hand reading: the score of one sub-hand, and the best score of a player's hole and
// community cards with its category and picture, in the literal form and in the fast form the
// table calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

// A reading of a hand: its best score, its category (0: none to show) and the category's picture
// (nullptr: none).
struct PokerMark {
    int point = 0;
    uint8_t category = 0;
    const char* picture = nullptr;

    bool operator==(const PokerMark& o) const { return point == o.point && category == o.category; }
    bool operator!=(const PokerMark& o) const { return !(*this == o); }
};

class PokerAlgorithm {
public:
    // The score of a sub-hand of three, four or five cards (0 for any other count or a card that
    // is no card). Four-card sub-hands keep their own straights and flushes; the kickers a short
    // sub-hand lacks count 0.
    static int getPointCard(std::vector<StructCard> cards);

    // The category of a score by its range, tried from the straight flush down; a score below
    // the high card's range is category 1 without a picture.
    static PokerMark markOfPoint(int point);

    // What the table's showMarkResult shows, read step by step: the maximum score over every
    // sub-hand that leaves out two cards, with its category. A hand of fewer than five cards
    // (a result before the flop) or of more than seven shows no category.
    static PokerMark markResult(const std::vector<StructCard>& hand);

    // The same reading of two hole cards and 0 to 5 community cards, without allocation; equal
    // to markResult of the hole cards followed by the community cards on every hand of distinct
    // cards.
    static PokerMark fastMarkResult(const StructCard* hole, const StructCard* community,
                                    size_t communityCount);
};
