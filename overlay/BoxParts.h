// The small pieces the overlay's boxes are built from: the click of their buttons, pictures placed
// by their centre, the centre of a node's own box, texts of the text table and labels in the
// boxes' bitmap font.
#pragma once

#include <string>

#include "engine/Label.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"

namespace box_parts {

inline void clickSound() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

template <class T>
T* centred(T* node) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return node;
}

inline engine::Vec2 centreOf(const engine::Node* node) {
    return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

inline std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

inline engine::Label* fontLabel(const std::string& content, float scale, engine::Vec2 anchor) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", content);
    label->setAnchorPoint(anchor);
    label->setScale(scale);
    return label;
}

}  // namespace box_parts
