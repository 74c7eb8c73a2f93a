// The picture node.
#include "engine/Sprite.h"

namespace engine {
namespace {
// The cached frame of that name, else a frame of the whole picture of that name, else null.
SpriteFrame* findFrame(const std::string& name) {
    // An empty name ends here, before the cache or the texture loader is asked.
    if (name.empty())
        return nullptr;
    // The cache goes first, so a cached frame hides a picture of the same name.
    if (SpriteFrame* cached = SpriteFrameCache::instance().getSpriteFrameByName(name))
        return cached;
    return SpriteFrame::createWithPicture(name);
}
}  // namespace

Sprite* Sprite::create() {
    return makeNode<Sprite>();
}

Sprite* Sprite::create(const std::string& picture) {
    Sprite* sprite = create();
    if (SpriteFrame* frame = SpriteFrame::createWithPicture(picture))
        sprite->show(frame, picture);
    return sprite;
}

Sprite* Sprite::create(const std::string& picture, const Rect& rect) {
    Sprite* sprite = create(picture);
    // Without a picture the rectangle is dropped, so an empty sprite keeps its zero size.
    if (sprite->hasPicture())
        sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(name);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = findFrame(name);
    if (!frame)
        return false;
    show(frame, name);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The name recorded is the picture's, even if the frame is cached under another one;
    // getFrameName() then differs from what the overload by name would leave.
    show(frame, frame ? frame->getPictureName() : std::string());
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        show(nullptr, std::string());
        return;
    }
    // Each call makes a new frame, so isFrameDisplayed(), which compares pointers, is false for an
    // earlier frame of the same texture.
    show(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())), texture->getName());
}

std::string Sprite::getPictureName() const {
    return m_frame ? m_frame->getPictureName() : std::string();
}

// Changes frame, name and rectangle together, so they always match after a switch. A rectangle set
// earlier through setTextureRect() is replaced by the frame's own.
void Sprite::show(SpriteFrame* frame, const std::string& name) {
    m_frame = frame;
    m_frameName = frame ? name : std::string();
    setTextureRect(frame ? frame->getRect() : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    // Only the sprite's copy changes; the frame may be shared with other sprites through the
    // cache.
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& list, const AffineTransform& world) {
    if (!m_frame)
        return;
    DrawItem& item = list.add("sprite", *this, world);
    item.setPicture(m_frameName);
}

}  // namespace engine
