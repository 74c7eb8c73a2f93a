// The two-frame image button: a WSprite that shows its pressed frame while held, plays a short
// press effect (kinds 0 to 8) and fires its tap callback when the touch ends on it.
#pragma once

#include <functional>
#include <string>

#include "kit/WSprite.h"

class WButtonSprite : public WSprite {
public:
    // Every press and end effect runs under this action tag, so a new one stops the old one.
    static constexpr int kEffectTag = 999;

    // An empty `pressed` stands for `normal`.
    static WButtonSprite* create(const std::string& normal, const std::string& pressed);
    // Shows the normal frame and registers the touch listener; subclasses call it from their own
    // set-up.
    virtual bool init(const std::string& normal, const std::string& pressed);
    using WSprite::init;

    // Stores the flag and both names (empty `pressed`: `normal`) and shows the normal frame.
    void setFrame(const std::string& normal, const std::string& pressed, bool fromCache);
    using WSprite::setFrame;
    // Swaps the two names and shows the new normal frame.
    void reverseFrame();
    void enableChangeFrame(bool enabled) { m_changeFrame = enabled; }
    // Toggle mode: with the change-frame flag off, each tap flips between the two frames.
    void enableReverse(bool enabled) { m_toggle = enabled; }
    bool isFrameFirst() const { return !m_toggled; }

    // Kind 0 to 8; a value of 1.0 stands for the kind's default amount.
    void setEffect(int kind, float value);
    int getEffectKind() const { return m_effectKind; }
    // Turning it on also drops the effect (kind 0, value 1.0).
    void enableOneClick(bool enabled) override;
    // Remembers the scale as the one the effects start from and return to.
    void setScale(float scale) override;
    float getBaseScale() const { return m_baseScale; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool _isTouched(engine::Touch* touch) override;

    // Run when a touch on the button begins (it is pressed) and when that touch ends.
    std::function<void()> funcPressDown;
    std::function<void()> funcPressUp;

    WButtonSprite() = default;

private:
    void _pressEffect();
    void _endEffect();
    // The effect value, or the kind's default when it is 1.0.
    float _amount(float defaultValue) const;
    void _runEffect(engine::Action* action);
    void _jump(float dy);

    bool m_frameCache = true;
    int m_effectKind = 0;
    float m_baseScale = 1;
    float m_effectValue = 1;
    std::string m_normal;
    std::string m_pressed;
    bool m_changeFrame = true;
    bool m_toggled = false;
    bool m_toggle = true;
};
