// The screen base.
#include "kit/WScene.h"

#include "engine/Stage.h"
#include "kit/TouchBinding.h"
#include "kit/WAudioControl.h"

using touchbinding::attached;

namespace {
// The key codes that act as the back key: the device's back button and escape (6), and 2.
constexpr int kOtherBackKey = 2;

}  // namespace

// Connects input listeners to a scene and passes what they receive to virtual methods, whose touch
// versions run stored callbacks by default. One-touch and all-at-once input exclude each other, so
// registering either detaches the other first. Each register call creates a listener only when
// none of its kind is attached. The visible size is read once here, and also becomes the content
// size.
WScene::WScene() : m_visibleSize(engine::Stage::instance().getVisibleSize()) {
    setContentSize(m_visibleSize);
}

WScene::~WScene() = default;

bool WScene::init() {
    return true;
}

void WScene::registerTouch(bool swallow) {
    touchbinding::detach(m_multiListener);
    // Tests for attachment, so after unregisterTouch() or registerMultiTouch() a new listener is
    // made, and the swallow flag of that call takes effect.
    if (!attached(m_touchListener.get()))
        m_touchListener = touchbinding::oneByOne(this, swallow);
}

void WScene::registerMultiTouch() {
    touchbinding::detach(m_touchListener);
    if (!attached(m_multiListener.get()))
        m_multiListener = touchbinding::allAtOnce(this);
}

void WScene::unregisterTouch() {
    touchbinding::detach(m_touchListener);
    touchbinding::detach(m_multiListener);
}

bool WScene::isRegisteredTouch() const {
    return attached(m_touchListener.get()) || attached(m_multiListener.get());
}

void WScene::registerKeyback() {
    if (attached(m_keyListener.get()))
        return;
    // The handler below holds the scene by plain pointer, so this listener must not fire once the
    // scene is gone.
    m_keyListener = engine::KeyListener::create();
    // Presses are ignored: the back key acts when it comes up.
    m_keyListener->onKeyReleased = [this](int code, engine::Event*) {
        if (code == engine::kKeyBack || code == kOtherBackKey)
            onKeyBack();
    };
    engine::Stage::instance().input().addListener(m_keyListener.get(), this);
}

void WScene::registerAcceleration() {
    if (attached(m_accelerationListener.get()))
        return;
    engine::Input& input = engine::Stage::instance().input();
    input.setAccelerometerEnabled(true);
    m_accelerationListener = engine::AccelerationListener::create();
    // Calls the virtual method, so a screen's override receives the readings although the binding
    // is made in the base.
    m_accelerationListener->onAcceleration = [this](const engine::Acceleration& a, engine::Event* e) {
        onAcceleration(a, e);
    };
    input.addListener(m_accelerationListener.get(), this);
}

void WScene::playEffect(const std::string& name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

void WScene::playBackground(const std::string& name) {
    WAudioControl::getInstance()->playBackgroundMusic(name, true, nullptr);
}

void WScene::replaceScene(engine::Scene* scene) {
    engine::Stage::instance().replaceScene(scene);
}

void WScene::onAcceleration(const engine::Acceleration&, engine::Event*) {}

bool WScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A copy: the callback may replace itself.
    TouchBegan fn = m_funcTouchBegan;
    return fn ? fn(touch, event) : false;
}

void WScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // fn is a copy, so a callback that calls setFuncTouchMoved() does not destroy the function it
    // is running in.
    if (TouchHandler fn = m_funcTouchMoved)
        fn(touch, event);
}

void WScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // Copied for the same reason: the callback may set a new ended handler while it runs.
    if (TouchHandler fn = m_funcTouchEnded)
        fn(touch, event);
}
