// The nine-slice picture.
#include "engine/Scale9Sprite.h"

namespace engine {

// Resolves a name to a frame and remembers both, then draws itself as one item that carries the
// picture name. All the ways to set a frame end in the setSpriteFrame that takes a pointer, which
// keeps frame, name and content size in step.
Scale9Sprite* Scale9Sprite::create() {
    return makeNode<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& name) {
    Scale9Sprite* sprite = create();
    sprite->setSpriteFrame(name);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Scale9Sprite* sprite = create();
    // A null frame leaves the sprite empty rather than failing.
    if (frame)
        sprite->setSpriteFrame(frame, frame->getPictureName());
    return sprite;
}

bool Scale9Sprite::setSpriteFrame(const std::string& name) {
    if (name.empty())
        return false;
    // The cache goes first, so a cached frame hides a picture of the same name.
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame)
        frame = SpriteFrame::createWithPicture(name);
    if (!frame)
        return false;
    setSpriteFrame(frame, name);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const std::string& name) {
    m_frame = frame;
    m_frameName = frame ? name : std::string();
    // This overwrites any preferred size, so set that after the frame.
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& world) {
    if (!m_frame)
        return;
    DrawItem& item = list.add("scale9", *this, world);
    item.setPicture(m_frameName);
}

}  // namespace engine
