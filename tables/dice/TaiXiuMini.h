// The window of the floating Tai Xiu mini game, which stands above any screen. The overlay keeps
// one instance, made by the first join answer, and only hides it when it closes.
#pragma once

#include "tables/dice/MiniGameWindow.h"

class TaiXiuMini : public MiniGameWindow {
public:
    static TaiXiuMini* create();

    TaiXiuMini() = default;
};
