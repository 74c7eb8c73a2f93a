// A nine-slice picture: the corners keep their size, the edges and the middle stretch to the
// preferred size. Empty (no picture, 0 x 0) when made from a name no picture bears.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // The frame of that name from the sprite-frame cache, else the picture of that name.
    static Scale9Sprite* create(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name) { return create(name); }
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);

    // Answers whether a frame of that name (or picture) exists; a missing one changes nothing.
    // The content size becomes the frame's size; the insets stay as they were set.
    bool setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    const std::string& getFrameName() const { return m_frameName; }
    bool isEmpty() const { return !m_frame; }
    // The frame's own size.
    Size getOriginalSize() const { return m_frame ? m_frame->getOriginalSize() : Size(); }

    // The middle rectangle, in the frame's points; a zero rectangle means the middle third.
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    void setInsetLeft(float v) { m_left = v; }
    void setInsetTop(float v) { m_top = v; }
    void setInsetRight(float v) { m_right = v; }
    void setInsetBottom(float v) { m_bottom = v; }
    float getInsetLeft() const { return m_left; }
    float getInsetTop() const { return m_top; }
    float getInsetRight() const { return m_right; }
    float getInsetBottom() const { return m_bottom; }

    // The size it is stretched to: the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    Scale9Sprite() = default;

    std::string getShownPicture() const override { return m_frameName; }

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    RefPtr<SpriteFrame> m_frame;
    std::string m_frameName;
    Rect m_capInsets;
    float m_left = 0;
    float m_top = 0;
    float m_right = 0;
    float m_bottom = 0;
};

}  // namespace engine
