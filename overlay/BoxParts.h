// The small pieces the player box and the invitation box are built from: the click of their
// buttons, pictures placed by their centre and labels in the boxes' bitmap font.
#pragma once

#include <string>

#include "engine/Label.h"
#include "kit/WAudioControl.h"

namespace box_parts {

inline void clickSound() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

template <class T>
T* centred(T* node) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return node;
}

inline engine::Label* fontLabel(const std::string& content, float scale, engine::Vec2 anchor) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", content);
    label->setAnchorPoint(anchor);
    label->setScale(scale);
    return label;
}

}  // namespace box_parts
