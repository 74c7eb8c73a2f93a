// The bet area: its three looks and the chip stack's height.
#include "tables/dice/BtnBetTaiXiu.h"

#include "engine/Node.h"
#include "tables/dice/TaiXiuRules.h"

// Names a bet area's picture from its type and look, so type 3 chosen gives btn_taixiu_3_1.png,
// swaps it as bets and results come in, and turns the stack height into a landing point.
std::string BtnBetTaiXiu::pictureOf(int type, int look) {
    return "btn_taixiu_" + std::to_string(type) + "_" + std::to_string(look) + ".png";
}

BtnBetTaiXiu* BtnBetTaiXiu::create(uint8_t type, uint8_t index, uint8_t maxIndex) {
    auto* button = engine::makeNode<BtnBetTaiXiu>();
    // The argument is used here because m_type is still 0 until after init.
    const std::string normal = pictureOf(type, 0);
    button->init(normal, normal);
    button->m_type = type;
    button->m_index = index;
    button->m_maxIndex = maxIndex;
    return button;
}

void BtnBetTaiXiu::otherPlayersBets() {
    m_nextIndex = taixiu::raisedStack(m_nextIndex, m_maxIndex);
}

void BtnBetTaiXiu::effectChoosed() {
    m_nextIndex = taixiu::chosenStack(m_nextIndex, m_maxIndex);
    showLook(1);
}

void BtnBetTaiXiu::effectResult() {
    showLook(2);
}

void BtnBetTaiXiu::resetEffect() {
    m_nextIndex = 0;
    showLook(0);
}

engine::Vec2 BtnBetTaiXiu::stackPosition() const {
    const engine::Rect box = getBoundingBox();
    // With a stack height of 4 the chip lands 15 + 12 = 27 above the box's lower edge.
    return engine::Vec2(box.origin.x + 15, box.origin.y + 15 + 3.0f * m_nextIndex);
}

void BtnBetTaiXiu::showLook(int look) {
    m_look = look;
    const std::string picture = pictureOf(m_type, look);
    setFrame(picture, picture, true);
}
