// The pieces the top-up and reward screen's files build their pages from: texts by key, centred
// pictures, bitmap-font labels and the colours the pages share.
#pragma once

#include <string>

#include "engine/Label.h"
#include "kit/WSprite.h"
#include "kit/WXmlReader.h"

namespace exchange_parts {

inline const engine::Vec2 kCentre(0.5f, 0.5f);
inline const engine::Vec2 kLeftMiddle(0, 0.5f);
inline const engine::Color3 kWhite(255, 255, 255);
inline const engine::Color3 kYellow(255, 255, 0);
inline const engine::Color3 kPlaceholder(125, 125, 125);
inline constexpr const char* kClick = "snd_button_clicked.mp3";

inline std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

inline WSprite* centred(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

inline engine::Label* label(const std::string& shown, float scale) {
    engine::Label* made = engine::Label::createWithBMFont("font.fnt", shown);
    made->setAnchorPoint(kCentre);
    made->setScale(scale);
    return made;
}

inline engine::Label* keyLabel(const char* key, float scale) {
    engine::Label* made = label(text(key), scale);
    made->setTextKey(key);
    return made;
}

}  // namespace exchange_parts
