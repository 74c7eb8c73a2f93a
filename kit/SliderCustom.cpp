// The stepped slider.
#include "kit/SliderCustom.h"

#include <cmath>

#include "kit/WSprite.h"

namespace {
// Turns the engine slider's 0 to 100 value into numbered steps when step mode is on. A touch
// becomes a percentage of the width, is moved to the nearest step and set as the value; the
// engine's change callback then passes through _report, which converts the value back to a step
// number for the handler. Outside step mode, touches go to the engine's own handling and the plain
// value is reported.
constexpr float kMaximum = 100;
}  // namespace

SliderCustom* SliderCustom::create(WSprite* track, WSprite* progress, WSprite* thumb) {
    auto* slider = new SliderCustom();
    if (!slider->init() || !slider->_init(track, progress, thumb)) {
        slider->release();
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

SliderCustom* SliderCustom::create(const std::string& track, const std::string& progress,
                                   const std::string& thumb) {
    return create(WSprite::create(track), WSprite::create(progress), WSprite::create(thumb));
}

bool SliderCustom::_init(WSprite* track, WSprite* progress, WSprite* thumb) {
    if (!initWithSprites(track, progress, thumb))
        return false;
    // No handler can have been set yet, so value changes during set-up are reported to no one.
    setValueChangedCallback([this](engine::Slider*, float value) { _report(value); });
    setMinimumValue(0);
    setMaximumValue(kMaximum);
    return true;
}

void SliderCustom::_report(float value) {
    // Works on a copy, so a handler may replace itself while it runs.
    ValueChanged fn = m_valueChanged;
    if (!fn)
        return;
    if (m_stepEnable) {
        const int n = _steps();
        // Dividing by the width of one step gives its number: with 4 steps, a value of 75 is
        // reported as step 3 of 4.
        fn(value / (kMaximum / static_cast<float>(n)), n);
    } else {
        fn(value, static_cast<int>(kMaximum));
    }
}

float SliderCustom::_nearestStep(float percent) const {
    // The scan starts from 0 with the slider's width as the best distance, and a candidate wins
    // only when strictly nearer.
    const int n = _steps();
    float best = 0;
    float bestDistance = getContentSize().width;
    auto consider = [&](float candidate) {
        const float distance = std::fabs(candidate - percent);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    // With 4 steps the candidates are 0, 25, 50, 75 and 100. A percent of 60 gives 50, and 37.5
    // gives 25 because the later equal distance does not win.
    for (int i = 0; i < n; ++i)
        consider(kMaximum * static_cast<float>(i) / static_cast<float>(n));
    consider(kMaximum);
    return best;
}

void SliderCustom::_snapTo(const engine::Vec2& location) {
    const float width = getContentSize().width;
    // A track without width has no percentage to give: the slider rests at 0.
    if (!(width > 0)) {
        setValue(0);
        return;
    }
    // Touches beyond the ends need no clamp here, since the candidates stop at 0 and 100: on a
    // width of 200, x = -20 becomes -10 percent and snaps to 0.
    setValue(_nearestStep(kMaximum * location.x / width));
}

void SliderCustom::setNowStep(int k) {
    if (k < 0)
        return;
    setValue(_nearestStep(kMaximum * static_cast<float>(k) / static_cast<float>(_steps())));
}

bool SliderCustom::isTouchInside(engine::Touch* touch) {
    engine::Sprite* thumb = getThumbSprite();
    const engine::Size& size = thumb->getContentSize();
    const engine::Vec2 onThumb = thumb->convertToNodeSpaceAnchored(touch->getLocation());
    // The point is relative to the thumb's anchor, so this rectangle fits a thumb anchored at its
    // centre.
    if (engine::Rect(-size.width / 2, -size.height / 2, size.width, size.height).contains(onThumb))
        return true;
    if (!getParent())
        return false;
    engine::Rect box = getBoundingBox();
    // At the ends the thumb hangs half over the track. With a width of 200 and a thumb of 40, the
    // area runs from -20 to 220. The box is in the parent's space, hence the conversion below.
    box.origin.x -= size.width / 2;
    box.size.width += size.width;
    return box.contains(getParent()->convertToNodeSpace(touch->getLocation()));
}

bool SliderCustom::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible())
        return false;
    if (m_stepEnable) {
        setSelected(true);
        _snapTo(locationFromTouch(touch));
    } else {
        sliderBegan(locationFromTouch(touch));
    }
    return true;
}

void SliderCustom::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (m_stepEnable) {
        _snapTo(locationFromTouch(touch));
        return;
    }
    engine::Slider::onTouchMoved(touch, event);
}

void SliderCustom::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // In step mode the last snap has already set the value, so only the selection is cleared.
    if (!m_stepEnable && isSelected())
        engine::Slider::onTouchEnded(touch, event);
    setSelected(false);
}
