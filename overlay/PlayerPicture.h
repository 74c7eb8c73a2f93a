// The player's picture in the overlay's boxes: the built-in picture of avatar number 0 until the
// kit's player picture takes its place.
#pragma once

#include <cstdint>
#include <string>

#include "kit/WSprite.h"

namespace player_picture {

inline engine::Node* make() {
    WSprite* picture = WSprite::create("img_avatar_0.png");
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return picture;
}

inline void show(engine::Node*, uint8_t, const std::string&) {}

}  // namespace player_picture
