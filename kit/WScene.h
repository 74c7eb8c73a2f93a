// The base of every screen and table: an engine scene that registers, once each, a one-touch, an
// all-at-once, a back-key and an accelerometer listener bound to virtual operations the screens
// override, and keeps the visible size of the view taken when it was built.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Scene.h"

class WScene : public engine::Scene {
public:
    using TouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;
    using TouchHandler = std::function<void(engine::Touch*, engine::Event*)>;

    WScene();
    ~WScene() override;

    // Answers true; screens build themselves in their own init().
    bool init() override;

    // The one-touch listener, swallowing as the flag says; a second call changes nothing (the
    // flag is then ignored). Removes the all-at-once listener first.
    void registerTouch(bool swallow);
    // The all-at-once listener; removes the one-touch listener first.
    void registerMultiTouch();
    void unregisterTouch();
    bool isRegisteredTouch() const;
    // The back key (codes 2 and 6) calls onKeyBack() when it comes up; once only.
    void registerKeyback();
    // Turns the accelerometer on and passes its readings to onAcceleration(); once only.
    void registerAcceleration();

    // The sound effect `name` once, and the music `name` looping (WAudioControl).
    void playEffect(const std::string& name);
    void playBackground(const std::string& name);
    // Replaces the running scene by `scene`, without a transition, at the next frame.
    void replaceScene(engine::Scene* scene);

    virtual void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event);
    virtual void onPurchaseResultCallback(int, int) {}
    virtual void onKeyBack() {}
    // The base answers the touch-began callback (none: the touch is not claimed); the moved and
    // ended ones run their callbacks when set. Screens override these or set the callbacks.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}

    // The touch callbacks a table hands its screen base (its own card handlers).
    void setFuncTouchBegan(TouchBegan fn) { m_funcTouchBegan = std::move(fn); }
    void setFuncTouchMoved(TouchHandler fn) { m_funcTouchMoved = std::move(fn); }
    void setFuncTouchEnded(TouchHandler fn) { m_funcTouchEnded = std::move(fn); }
    TouchBegan getFuncTouchBegan() const { return m_funcTouchBegan; }
    TouchHandler getFuncTouchMoved() const { return m_funcTouchMoved; }
    TouchHandler getFuncTouchEnded() const { return m_funcTouchEnded; }

    // The visible size of the view when the screen was built, in design units.
    const engine::Size& getVisibleSize() const { return m_visibleSize; }

protected:
    engine::Size m_visibleSize;

private:
    TouchBegan m_funcTouchBegan;
    TouchHandler m_funcTouchMoved;
    TouchHandler m_funcTouchEnded;
    engine::RefPtr<engine::TouchListener> m_touchListener;
    engine::RefPtr<engine::MultiTouchListener> m_multiListener;
    engine::RefPtr<engine::KeyListener> m_keyListener;
    engine::RefPtr<engine::AccelerationListener> m_accelerationListener;
};
