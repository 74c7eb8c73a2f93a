// The Ba Cay points of three cards, by the two rules the table keeps: the one of a hand turned in
// the running game, and the one of a hand laid out again when a player joins a running game.
#pragma once

#include <string>
#include <vector>

#include "mplib/StructCard.h"

struct ThreeTreeMark {
    bool marked = false;  // false: no hand to mark
    int points = 0;       // the sum of the numbers modulo 10, 0 shown as 10
    int mark = 0;         // 11 three alike, 12 a straight flush, else the points
    std::string picture;
    std::vector<StructCard> shown;  // c1, c2, c3 as the seat shows them (the sprites take c3, c2, c1)
};

class ThreeTreeAlgorithm {
public:
    // The hand of a turned-cards notify: a hand of one suit is shown in number order; a 10-point
    // picture comes before the three-alike and straight-flush pictures, while the mark tests them
    // first, and 10 points with the ace of suit 2 show their own picture.
    static ThreeTreeMark readTurnedHand(std::vector<StructCard> cards);
    // The hand of a player record laid out when joining a running game: three alike and straight
    // flushes are tested before the points, and 10 points show only the plain 10-point picture.
    static ThreeTreeMark readResumedHand(std::vector<StructCard> cards);
};
