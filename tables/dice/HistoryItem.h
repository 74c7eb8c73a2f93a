// One row of the Tai Xiu table's history: the roll's caption (triple, small or big) and its dice.
#pragma once

#include <array>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "kit/WSprite.h"
#include "tables/dice/TaiXiuRules.h"

class HistoryItem : public engine::LayerColor {
public:
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 50;

    static HistoryItem* create();
    bool init() override;

    // Each die's face picture, and the caption of the roll's kind; a total that is no kind (never
    // from three faces of 1 to 6) leaves the caption as it was.
    void setValues(const taixiu::Roll& faces);

    engine::Label* getCaption() const { return m_caption; }
    const std::array<WSprite*, 3>& getDice() const { return m_dice; }

    HistoryItem() = default;

private:
    engine::Label* m_caption = nullptr;
    std::array<WSprite*, 3> m_dice{};
};
