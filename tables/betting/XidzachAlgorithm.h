// The Xi Dzach hand value that a seat shows and the own turn's buttons follow.
#pragma once

#include <vector>

#include "mplib/StructCard.h"

class XidzachAlgorithm {
public:
    // The value of two to five cards: 101 two aces, 100 an ace with a ten-value card, 99 five
    // cards not over 20, else the total (16 to 21 standing, 22 and more bust). Any other count,
    // or a card that is no card, gives 0, the value of an empty hand.
    static int checkListCard(std::vector<StructCard> cards);
};
