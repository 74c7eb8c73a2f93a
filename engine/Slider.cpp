// The slider.
#include "engine/Slider.h"

#include <algorithm>
#include <cassert>

#include "engine/Stage.h"

namespace engine {

// Keeps one value inside a range and mirrors it in three pictures. A touch becomes a track
// position in locationFromTouch(), a value in valueForLocation(), and goes through setValue(),
// which clamps it, lays the pictures out and then runs the callback. initWithSprites() has to run
// before a value or range is set, because layoutPictures() uses the sprite pointers unchecked.
Slider* Slider::create(Sprite* track, Sprite* progress, Sprite* thumb) {
    Slider* slider = makeNode<Slider>();
    slider->initWithSprites(track, progress, thumb);
    return slider;
}

bool Slider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb) {
    assert(track && progress && thumb && "A slider needs its three pictures.");
    m_track = track;
    m_progress = progress;
    m_thumb = thumb;
    // The uncut rectangle is saved once: layoutPictures() cuts from it each time, since cutting
    // the current rectangle would shrink it further at every layout.
    m_progressFull = progress->getTextureRect();
    setContentSize(track->getContentSize());
    const Size& size = getContentSize();
    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(Vec2(size.width / 2, size.height / 2));
    // Anchored at its left edge, so a narrower rectangle loses its right end and the fill stays
    // put at x 0.
    progress->setAnchorPoint(Vec2(0, 0.5f));
    progress->setPosition(Vec2(0, size.height / 2));
    thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(track);
    addChild(progress);
    addChild(thumb);
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The lambdas call the virtual handlers through this, so a subclass's overrides are the ones
    // that run.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Stage::instance().input().addListener(listener, this);
    layoutPictures();
    return true;
}

void Slider::setValue(float value) {
    // std::clamp needs low <= high, which the inner max ensures. In a range of 0 to 1, setting 5
    // stores 1.
    m_value = std::clamp(value, m_min, std::max(m_min, m_max));
    layoutPictures();
    // Runs last, so the callback sees the new value and pictures. It runs even when the value is
    // unchanged, so a callback that sets the value again must have a stopping condition.
    if (m_onChanged)
        m_onChanged(this, m_value);
}

void Slider::setMinimumValue(float value) {
    m_min = value;
    // A minimum above the maximum drags the maximum along: 0 to 1 with a new minimum of 3 becomes
    // 3 to 3, and the value 3. The callback is not run here.
    m_max = std::max(m_max, m_min);
    m_value = std::clamp(m_value, m_min, m_max);
    layoutPictures();
}

void Slider::setMaximumValue(float value) {
    m_max = value;
    // The mirror case: a maximum below the minimum pulls the minimum down with it.
    m_min = std::min(m_min, m_max);
    m_value = std::clamp(m_value, m_min, m_max);
    layoutPictures();
}

float Slider::locationForValue(float value) const {
    float span = m_max - m_min;
    // An empty range puts the thumb at the left end instead of dividing by zero. With 10 to 20 and
    // a width of 200, the value 15 gives share 0.5 and x 100.
    float share = span > 0 ? (value - m_min) / span : 0;
    return share * getContentSize().width;
}

void Slider::layoutPictures() {
    float x = locationForValue(m_value);
    m_thumb->setPosition(Vec2(x, getContentSize().height / 2));
    float full = getContentSize().width;
    Rect rect = m_progressFull;
    // Scales from track width to picture width, as the two may differ: x 50 on a 200 wide track
    // shows 45 of a 180 wide picture.
    rect.size.width = full > 0 ? m_progressFull.size.width * x / full : 0;
    m_progress->setTextureRect(rect);
}

Vec2 Slider::locationFromTouch(const Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    // A drag past either end holds the minimum or maximum.
    p.x = std::clamp(p.x, 0.0f, getContentSize().width);
    return p;
}

// The inverse of locationForValue(): x 50 of 200 in a range of 10 to 20 gives 12.5. A track
// without width gives the minimum.
float Slider::valueForLocation(const Vec2& location) const {
    float width = getContentSize().width;
    float share = width > 0 ? location.x / width : 0;
    return m_min + share * (m_max - m_min);
}

bool Slider::isTouchInside(Touch* touch) {
    // Uses the unclamped point; locationFromTouch() would make touches beside the track count as
    // inside.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    return Rect(Vec2(), getContentSize()).contains(p);
}

bool Slider::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !m_enabled || !isVisibleWithAncestors())
        return false;
    sliderBegan(locationFromTouch(touch));
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    sliderMoved(locationFromTouch(touch));
}

void Slider::onTouchEnded(Touch* touch, Event*) {
    sliderEnded(locationFromTouch(touch));
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch keeps the value at its last location; the value from before the touch is
    // not restored.
    onTouchEnded(touch, event);
}

void Slider::sliderBegan(const Vec2& location) {
    m_selected = true;
    setValue(valueForLocation(location));
}

void Slider::sliderMoved(const Vec2& location) {
    setValue(valueForLocation(location));
}

void Slider::sliderEnded(const Vec2& location) {
    // Clearing the selection during a drag skips this last set. The flag falls only afterwards, so
    // the callback still sees the slider selected.
    if (m_selected)
        setValue(valueForLocation(location));
    m_selected = false;
}

}  // namespace engine
