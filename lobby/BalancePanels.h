// The two balance panels that the top bars of the lobby's home and room screens share: each a
// panel with its currency icon and its top-up button, and the label of the balance in the short
// money form (K, M, B).
#pragma once

#include <functional>

#include "engine/Label.h"
#include "engine/Node.h"
#include "kit/WSprite.h"

// The settings button stands 24 from the right edge of the top bars: its caption shrinks to this
// width, so that it stays inside the screen.
constexpr float kSettingsCaptionWidth = 46;

struct BalancePanels {
    WSprite* coinPanel = nullptr;
    WSprite* chipPanel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* chipLabel = nullptr;

    // Both panels and their labels on the bar of a screen `width` wide; a top-up button runs
    // `topUp` with its tab (3 on the coin panel, 0 on the chip panel). The labels show "0".
    void build(engine::Node* bar, float width, std::function<void(int tab)> topUp);
    // Kind 1 on the coin label, any other kind on the chip label.
    void setMoney(int kind, unsigned int value) const;
};
