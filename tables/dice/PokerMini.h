// The window of the floating Poker mini game, which stands above any screen. The overlay keeps
// one instance, made by the first join answer, and only hides it when it closes.
#pragma once

#include "tables/dice/MiniGameWindow.h"

class PokerMini : public MiniGameSpinWindow {
public:
    static PokerMini* create();

    PokerMini() = default;
};
