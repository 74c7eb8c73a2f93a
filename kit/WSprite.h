// The sprite nearly every screen is built from: a picture chosen by name and a tap callback, with
// the kit's touch rule (it and every ancestor visible, touch enabled, opacity 254 or 255) and the
// 20-point tap rule for sprites that let touches through.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Sprite.h"

class WSprite : public engine::Sprite {
public:
    // A sprite that lets touches through ends its tap within this many points of where it began.
    static constexpr float kTapDistance = 20;

    // An empty sprite (no picture).
    static WSprite* create();
    // The same showing the sprite frame `name` (setFrame(name, true)).
    static WSprite* create(const std::string& name);

    // Shows the picture `name`: from the sprite-frame cache (loading the file into it when needed)
    // when fromCache is set, else a frame of the whole picture file. An empty name does nothing; a
    // missing picture keeps the picture shown (the check logs it) but the name is remembered.
    void setFrame(const std::string& name, bool fromCache = true);
    virtual std::string getimageNameNow();
    virtual void setimageNameNow(std::string name);

    void setOnTouchFunc(std::function<void()> fn) { m_onTouch = std::move(fn); }
    std::function<void()> getFunction() const { return m_onTouch; }

    // The one-touch listener (swallowing until told otherwise) or the all-at-once one; each
    // replaces the other, and registering twice keeps one.
    void registerTouch();
    void registerMultiTouch();
    void unregisterTouch();
    bool isRegisteredTouch() const;

    void enableTouch(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Only once the one-touch listener exists.
    void enableSwallow(bool swallow);
    // Lets a sprite of opacity 253 or less take touches.
    void enableOpacity(bool enabled) { m_opacityOverride = enabled; }
    // The tap fires when the touch begins.
    virtual void enableOneClick(bool enabled) { m_oneClick = enabled; }

    // The touch rectangle in node space relative to the anchor; the zero rectangle stands for the
    // content rectangle.
    void setRect(const engine::Rect& rect) { m_touchRect = rect; }
    engine::Rect getRect() const;

    // Whether the node and every ancestor are visible (an absent node counts as visible).
    static bool _isVisible(const engine::Node* node);
    bool isVisibleInScene() const { return _isVisible(this); }

    // Edges in the parent's space, from the unscaled content size.
    float getPositionX1() const;
    float getPositionX2() const;
    float getPositionY1() const;
    float getPositionY2() const;

    // With automatic rotation, a move first turns the sprite to face its direction of travel.
    void setAutomaticRotate(bool enabled) { m_automaticRotate = enabled; }
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;

    // No picture, a zero content size and no image name.
    void clearTexture();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Whether the touch lies inside getRect().
    virtual bool _isTouched(engine::Touch* touch);

    const engine::Vec2& getBeginPoint() const { return m_beginPoint; }
    const engine::Vec2& getEndPoint() const { return m_endPoint; }

    WSprite() = default;

protected:
    // The kit's touch rule: visible with every ancestor, touch enabled, opaque enough.
    bool _passesGate() const;
    // A sprite that lets touches through and whose touch travelled more than kTapDistance.
    bool _movedTooFar() const;
    void _runTap();

    bool m_oneClick = false;
    engine::Vec2 m_beginPoint;
    engine::Vec2 m_endPoint;

private:
    std::function<void()> m_onTouch;
    engine::RefPtr<engine::TouchListener> m_single;
    engine::RefPtr<engine::MultiTouchListener> m_multi;
    std::string m_imageNameNow;
    engine::Rect m_touchRect;
    bool m_touchEnabled = true;
    bool m_automaticRotate = false;
    bool m_opacityOverride = false;
};
