// Sprite frames and their cache.
#include "engine/SpriteFrameCache.h"

#include <cassert>

namespace engine {

// Pairs textures with rectangles and keeps such frames by name. Frames hold a counted reference to
// their texture, and the cache holds one to each frame, so removing a name does not take the frame
// from a sprite that shows it.
SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect) : m_texture(texture), m_rect(rect) {}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    assert(texture && "A sprite frame needs a texture.");
    auto* frame = new SpriteFrame(texture, rect);
    // The caller gets no reference of its own and must retain the frame to keep it past the next
    // pool drain.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithPicture(const std::string& picture) {
    Texture* texture = TextureCache::instance().addImage(picture);
    if (!texture)
        return nullptr;
    return create(texture, Rect(Vec2(), texture->getContentSize()));
}

const std::string& SpriteFrame::getPictureName() const {
    return m_texture->getName();
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    assert(frame && "addSpriteFrame() needs a frame.");
    // A name already present gets the new frame, and the cache drops its reference to the old one.
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::clear() {
    m_frames.clear();
}

}  // namespace engine
