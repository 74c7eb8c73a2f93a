// Sprite frames: a named rectangle of a picture, and the cache that keeps them by name.
//
// A frame keeps its own reference to its texture, so dropping the picture from the texture
// cache leaves the frame usable. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The frame of a rectangle of the texture (in points).
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // The frame of the whole picture of that name, or null when the picture is missing.
    static SpriteFrame* createWithPicture(const std::string& picture);

    SpriteFrame(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return m_texture.get(); }
    const std::string& getPictureName() const;
    const Rect& getRect() const { return m_rect; }
    const Size& getOriginalSize() const { return m_rect.size; }

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null; loads nothing.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return m_frames.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    size_t size() const { return m_frames.size(); }
    void clear();

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace engine
