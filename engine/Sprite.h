// A node that shows a picture, or a rectangle of one: from a picture file name, a sprite-frame
// name, a frame, or empty. Its content size is the size of the rectangle shown. Frame animations
// show their frames by name.
#pragma once

#include <string>

#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/ShaderProgram.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

class Sprite : public Node, public FrameTarget {
public:
    // An empty sprite: no picture, size 0 x 0.
    static Sprite* create();
    // The whole picture of that name. A missing picture (one log line) gives an empty sprite.
    static Sprite* create(const std::string& picture);
    static Sprite* create(const std::string& picture, const Rect& rect);
    // The frame of that name from the sprite-frame cache, else the picture of that name; empty
    // (with one log line) when there is neither.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    // Shows the frame of that name (cache first, then the picture); answers whether it could.
    // A missing picture leaves the sprite as it was.
    bool setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown, or null for an empty sprite.
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // The name the frame was shown by (frame or picture name); empty for an empty sprite.
    const std::string& getFrameName() const { return m_frameName; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == m_frame.get(); }
    // For frame animations: the same as setSpriteFrame(name) and getFrameName().
    void showFrame(const std::string& frameName) override { setSpriteFrame(frameName); }
    std::string shownFrame() const override { return m_frameName; }

    // Shows the whole texture; null makes the sprite empty.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_frame ? m_frame->getTexture() : nullptr; }
    // The name of the picture shown; empty for an empty sprite.
    std::string getPictureName() const;
    bool hasPicture() const { return static_cast<bool>(m_frame); }

    // The rectangle of the picture shown, in points; it becomes the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }

    void setFlippedX(bool flipped) { m_flipX = flipped; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }

    // The program it is drawn with; null: the default one.
    void setShaderProgram(ShaderProgram* program) { m_program = program; }
    ShaderProgram* getShaderProgram() const { return m_program.get(); }

    Sprite() = default;

    std::string getShownPicture() const override { return m_frameName; }

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    void show(SpriteFrame* frame, const std::string& name);

    RefPtr<SpriteFrame> m_frame;
    RefPtr<ShaderProgram> m_program;
    std::string m_frameName;
    Rect m_rect;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace engine
