// The two-frame button and its press effects.
#include "kit/WButtonSprite.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"

namespace {
// Shows one of two frames and plays a press effect as touches begin and end. onTouchBegan applies
// the pressed frame and _pressEffect once the gate and the hit test pass; onTouchEnded plays the
// matching _endEffect, settles the frame and runs the tap if the touch stayed close and on the
// button. Effects that run as actions share kEffectTag, so starting one stops the last, and scale
// effects are measured from m_baseScale, which setScale records.
const engine::Color3 kPressedTint(166, 166, 166);
const engine::Color3 kReleasedTint(255, 255, 255);
constexpr double kEffectSeconds = 0.1;
}  // namespace

WButtonSprite* WButtonSprite::create(const std::string& normal, const std::string& pressed) {
    auto* button = new WButtonSprite();
    // The new object starts with one reference: a failure releases it and success hands it to
    // autorelease, so a caller that keeps the button must hold it.
    if (!button->WSprite::init() || !button->init(normal, pressed.empty() ? normal : pressed)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool WButtonSprite::init(const std::string& normal, const std::string& pressed) {
    setFrame(normal, pressed, m_frameCache);
    registerTouch();
    return true;
}

void WButtonSprite::setFrame(const std::string& normal, const std::string& pressed, bool fromCache) {
    m_frameCache = fromCache;
    m_normal = normal;
    m_pressed = pressed.empty() ? normal : pressed;
    WSprite::setFrame(m_normal, m_frameCache);
}

void WButtonSprite::reverseFrame() {
    std::swap(m_normal, m_pressed);
    WSprite::setFrame(m_normal, m_frameCache);
}

void WButtonSprite::setEffect(int kind, float value) {
    m_effectKind = kind;
    m_effectValue = value;
}

void WButtonSprite::enableOneClick(bool enabled) {
    WSprite::enableOneClick(enabled);
    // A one-click tap calls onTouchEnded without _pressEffect, so an effect left on would play its
    // release alone: kind 5 would move the button down at every tap. Disabling one-click does not
    // bring the old effect back.
    if (enabled)
        setEffect(0, 1.0f);
}

void WButtonSprite::setScale(float scale) {
    m_baseScale = scale;
    WSprite::setScale(scale);
}

bool WButtonSprite::_isTouched(engine::Touch* touch) {
    return WSprite::_isTouched(touch);
}

// --- Touches ---

bool WButtonSprite::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    m_beginPoint = touch->getLocation();
    if (!_passesGate() || !_isTouched(touch))
        return false;
    // The copy keeps the function alive if it replaces or clears funcPressDown while running.
    if (std::function<void()> fn = funcPressDown)
        fn();
    if (m_oneClick) {
        // The tap fires now and the touch is not claimed, so its end cannot fire it again.
        onTouchEnded(touch, event);
        return false;
    }
    if (m_changeFrame)
        WSprite::setFrame(m_pressed, m_frameCache);
    _pressEffect();
    return true;
}

void WButtonSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    m_endPoint = touch->getLocation();
    // The effect springs back before any test, so a press that slid off still returns.
    _endEffect();
    if (std::function<void()> fn = funcPressUp)
        fn();
    if (!_passesGate())
        return;
    if (m_changeFrame) {
        WSprite::setFrame(m_normal, m_frameCache);
    } else if (m_toggle) {
        WSprite::setFrame(m_toggled ? m_normal : m_pressed, m_frameCache);
        m_toggled = !m_toggled;
    }
    // The tap comes last, so a frame it sets is not overwritten here.
    if (!_movedTooFar() && _isTouched(touch))
        _runTap();
}

// --- Effects ---

float WButtonSprite::_amount(float defaultValue) const {
    // 1.0 stands for "not given" and yields the default of each kind, so a factor of exactly 1
    // cannot be asked for.
    return m_effectValue == 1.0f ? defaultValue : m_effectValue;
}

void WButtonSprite::_runEffect(engine::Action* action) {
    action->setTag(kEffectTag);
    runAction(action);
}

void WButtonSprite::_jump(float dy) {
    // Moves at once rather than by an action, so stopActionByTag cannot undo it; press and release
    // must move by equal amounts. With 0.1 and a height of 80, kind 5 goes 8 up, then 8 down.
    setPosition(getPosition() + engine::Vec2(0, dy));
}

void WButtonSprite::_pressEffect() {
    // Otherwise a quick second press would leave two actions changing the same property.
    stopActionByTag(kEffectTag);
    const float height = getContentSize().height;
    switch (m_effectKind) {
        case 1:
        case 3:
            _runEffect(engine::ScaleTo::create(kEffectSeconds, m_baseScale * _amount(1.05f)));
            break;
        case 2:
        case 4:
            _runEffect(engine::ScaleTo::create(kEffectSeconds, m_baseScale * _amount(0.95f)));
            break;
        case 5:
            _jump(_amount(0.1f) * height);
            break;
        case 6:
            _jump(-_amount(0.1f) * height);
            break;
        case 7:
            _runEffect(engine::TintTo::create(kEffectSeconds, kPressedTint));
            break;
        case 8:
            _runEffect(engine::RotateTo::create(kEffectSeconds, engine::Vec3(0, 180, 0)));
            break;
        default:
            break;
    }
}

void WButtonSprite::_endEffect() {
    stopActionByTag(kEffectTag);
    const float base = m_baseScale;
    const float height = getContentSize().height;
    // Targets are taken from the base scale, not from where the press stopped, so an interrupted
    // press still ends at the button's own scale.
    auto scale = [base](double seconds, float factor) {
        return engine::ScaleTo::create(seconds, base * factor);
    };
    switch (m_effectKind) {
        case 1:
        case 2:
            _runEffect(scale(kEffectSeconds, 1));
            break;
        case 3: {
            const float v = _amount(0.95f);
            // With the default 0.95 the factors are 0.8075, 1.045, 0.9025 and 1, over 0.27 seconds
            // in all.
            _runEffect(engine::Sequence::create(
                {scale(0.1, 0.85f * v), scale(0.08, 1.1f * v), scale(0.06, 0.95f * v), scale(0.03, 1)}));
            break;
        }
        case 4: {
            const float v = _amount(1.05f);
            _runEffect(engine::Sequence::create(
                {scale(0.1, 1.15f * v), scale(0.08, 0.9f * v), scale(0.06, 1.05f * v), scale(0.03, 1)}));
            break;
        }
        case 5:
            _jump(-_amount(0.1f) * height);
            break;
        case 6:
            _jump(_amount(0.1f) * height);
            break;
        case 7:
            _runEffect(engine::TintTo::create(kEffectSeconds, kReleasedTint));
            break;
        case 8:
            _runEffect(engine::RotateTo::create(kEffectSeconds, engine::Vec3(0, 0, 0)));
            break;
        default:
            break;
    }
}
