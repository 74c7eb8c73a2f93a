// The Lieng hand reading: the mark 0 to 12 of three cards and the hand-mark picture it picks.
#pragma once

#include <string>
#include <vector>

#include "mplib/StructCard.h"

struct LiengMark {
    bool marked = false;  // false: no hand to mark (mark 0, no picture)
    int mark = 0;         // 12 three alike, 11 a run, 10 three face cards, 0 to 9 points
    std::string picture;
};

class LiengAlgorithm {
public:
    // The reading of exactly three cards; any other count, or a card that is no card, gives the
    // reading of an empty hand.
    static LiengMark readHand(std::vector<StructCard> cards);
    // The hand-mark picture of a mark 0 to 12 (empty for any other value).
    static std::string markPicture(int mark);
};
