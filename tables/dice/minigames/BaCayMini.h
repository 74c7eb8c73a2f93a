// The window of the floating Ba Cay mini game, which stands above any screen: three cards turned
// over on a result, and their points. The overlay keeps one instance, made by the first join
// answer, and only hides it when it closes.
#pragma once

#include "tables/dice/minigames/MiniGameSpinWindow.h"

class BaCayMini : public MiniGameSpinWindow {
public:
    static const SpinLook kLook;

    static BaCayMini* create();
    // The points of three numbers: their sum's last digit, 10 for 0.
    static int points(const std::vector<int>& numbers);

    BaCayMini() : MiniGameSpinWindow(kLook) {}

protected:
    std::string levelPicture(uint8_t level, const std::vector<int>& numbers) const override;
    void revealCard(size_t i) override;
};
