// The engine's slider with a step mode (the value snaps to n steps), a touch area widened by half
// a thumb at both ends, and a value-changed callback that reports the step.
#pragma once

#include <functional>
#include <string>

#include "engine/Slider.h"

class WSprite;

class SliderCustom : public engine::Slider {
public:
    // (step number as a float, step count) in step mode; (value, 100) outside it.
    using ValueChanged = std::function<void(float value, int count)>;

    // The slider over the three sprites, its size the track's, values 0 to 100.
    static SliderCustom* create(WSprite* track, WSprite* progress, WSprite* thumb);
    // The same with WSprite::create of each sprite-frame name.
    static SliderCustom* create(const std::string& track, const std::string& progress,
                                const std::string& thumb);

    virtual int getStepValue() { return m_stepValue; }
    virtual void setStepValue(int steps) { m_stepValue = steps; }
    virtual int getStepEnable() { return m_stepEnable; }
    virtual void setStepEnable(int enabled) { m_stepEnable = enabled; }
    virtual ValueChanged getValueChanged() { return m_valueChanged; }
    virtual void setValueChanged(ValueChanged fn) { m_valueChanged = std::move(fn); }

    // Moves to step k (a k above the count gives 100); a negative k does nothing.
    void setNowStep(int k);

    bool isTouchInside(engine::Touch* touch) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    SliderCustom() = default;

private:
    bool _init(WSprite* track, WSprite* progress, WSprite* thumb);
    // The step count, at least 1.
    int _steps() const { return m_stepValue > 0 ? m_stepValue : 1; }
    // The step position nearest to `percent`, the lower of two equally near ones.
    float _nearestStep(float percent) const;
    // Step mode: the value snaps to the step nearest to the node-space location.
    void _snapTo(const engine::Vec2& location);
    void _report(float value);

    int m_stepValue = 1;
    int m_stepEnable = 0;
    ValueChanged m_valueChanged;
};
