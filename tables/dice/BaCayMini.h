// The window of the floating Ba Cay mini game, which stands above any screen. The overlay keeps
// one instance, made by the first join answer, and only hides it when it closes.
#pragma once

#include "tables/dice/MiniGameWindow.h"

class BaCayMini : public MiniGameSpinWindow {
public:
    static BaCayMini* create();

    BaCayMini() = default;
};
