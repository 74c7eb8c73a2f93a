// A horizontal slider: a track picture, a progress picture that fills it up to the value, and a
// thumb picture at the value; a value range, and a callback at every value set.
//
// Its content size is the track's. Touches pass through virtual handlers (and a virtual hit
// test), so a subclass can change how a touch moves the value.
#pragma once

#include <functional>

#include "engine/Input.h"
#include "engine/Sprite.h"

namespace engine {

class Slider : public Node {
public:
    using ValueChanged = std::function<void(Slider* slider, float value)>;

    static Slider* create(Sprite* track, Sprite* progress, Sprite* thumb);
    bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb);

    Sprite* getBackgroundSprite() const { return m_track; }
    Sprite* getProgressSprite() const { return m_progress; }
    Sprite* getThumbSprite() const { return m_thumb; }

    // Kept within the range; the pictures follow and the callback hears of every set.
    virtual void setValue(float value);
    float getValue() const { return m_value; }
    void setMinimumValue(float value);
    void setMaximumValue(float value);
    float getMinimumValue() const { return m_min; }
    float getMaximumValue() const { return m_max; }
    void setValueChangedCallback(ValueChanged fn) { m_onChanged = std::move(fn); }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }

    // The touch in node space, with x kept on the track.
    Vec2 locationFromTouch(const Touch* touch) const;
    float valueForLocation(const Vec2& location) const;
    // The thumb's x for a value.
    float locationForValue(float value) const;

    virtual bool isTouchInside(Touch* touch);
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    Slider() = default;

protected:
    // Touch begin, move and end at a node-space location: set the value there.
    void sliderBegan(const Vec2& location);
    void sliderMoved(const Vec2& location);
    void sliderEnded(const Vec2& location);

private:
    void layoutPictures();

    Sprite* m_track = nullptr;
    Sprite* m_progress = nullptr;
    Sprite* m_thumb = nullptr;
    Rect m_progressFull;
    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
    bool m_enabled = true;
    bool m_selected = false;
    ValueChanged m_onChanged;
};

}  // namespace engine
