// A nine-slice sprite made from a sprite-frame name: the stretchable background of boxes, panels
// and edit boxes.
#pragma once

#include <string>

#include "engine/Scale9Sprite.h"

class WScale9Sprite : public engine::Scale9Sprite {
public:
    // Shows the frame `name` (loading its picture into the frame cache when needed); empty when
    // no picture bears the name (the check logs it).
    static WScale9Sprite* create(const std::string& name);
    static WScale9Sprite* create();

    WScale9Sprite() = default;
};
