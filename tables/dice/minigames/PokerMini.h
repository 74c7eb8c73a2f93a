// The window of the floating Poker mini game, which stands above any screen: five cards under
// covers that fall and lift again on a result. The overlay keeps one instance, made by the first
// join answer, and only hides it when it closes.
#pragma once

#include "tables/dice/minigames/MiniGameSpinWindow.h"

class PokerMini : public MiniGameSpinWindow {
public:
    static const SpinLook kLook;

    static PokerMini* create();

    PokerMini() : MiniGameSpinWindow(kLook) {}

protected:
    std::string levelPicture(uint8_t level, const std::vector<int>& numbers) const override;
    void revealCard(size_t i) override;
};
