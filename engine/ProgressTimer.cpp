// The progress timer.
#include "engine/ProgressTimer.h"

#include <algorithm>

namespace engine {

// Pairs a sprite with a percentage and, while there is a sprite and the percentage is above zero,
// draws one item under the sprite's frame name.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = makeNode<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // The size is copied at this moment; without a sprite it becomes Size().
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    m_percentage = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& world) {
    if (!m_sprite || m_percentage <= 0)
        return;
    DrawItem& item = list.add("progress", *this, world);
    item.setPicture(m_sprite->getFrameName());
}

}  // namespace engine
