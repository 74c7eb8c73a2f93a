// The screen base.
#include "kit/WScene.h"

#include "engine/Stage.h"
#include "kit/WAudioControl.h"

namespace {
// The key codes that act as the back key: the device's back button and escape (6), and 2.
constexpr int kOtherBackKey = 2;

// Whether a listener we keep is still attached (a cleanup of the node drops it).
bool attached(const engine::EventListener* listener) {
    return listener && listener->isRegistered();
}
}  // namespace

WScene::WScene() : m_visibleSize(engine::Stage::instance().getVisibleSize()) {
    setContentSize(m_visibleSize);
}

WScene::~WScene() = default;

bool WScene::init() {
    return true;
}

void WScene::registerTouch(bool swallow) {
    engine::Stage::instance().input().removeListener(m_multiListener.get());
    m_multiListener.reset();
    if (attached(m_touchListener.get()))
        return;
    m_touchListener = engine::TouchListener::create();
    m_touchListener->setSwallowTouches(swallow);
    m_touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Stage::instance().input().addListener(m_touchListener.get(), this);
}

void WScene::registerMultiTouch() {
    engine::Stage::instance().input().removeListener(m_touchListener.get());
    m_touchListener.reset();
    if (attached(m_multiListener.get()))
        return;
    using Touches = const std::vector<engine::Touch*>&;
    m_multiListener = engine::MultiTouchListener::create();
    m_multiListener->onTouchesBegan = [this](Touches t, engine::Event* e) { onTouchesBegan(t, e); };
    m_multiListener->onTouchesMoved = [this](Touches t, engine::Event* e) { onTouchesMoved(t, e); };
    m_multiListener->onTouchesEnded = [this](Touches t, engine::Event* e) { onTouchesEnded(t, e); };
    m_multiListener->onTouchesCancelled = [this](Touches t, engine::Event* e) { onTouchesEnded(t, e); };
    engine::Stage::instance().input().addListener(m_multiListener.get(), this);
}

void WScene::unregisterTouch() {
    engine::Stage::instance().input().removeListener(m_touchListener.get());
    m_touchListener.reset();
    engine::Stage::instance().input().removeListener(m_multiListener.get());
    m_multiListener.reset();
}

bool WScene::isRegisteredTouch() const {
    return attached(m_touchListener.get()) || attached(m_multiListener.get());
}

void WScene::registerKeyback() {
    if (attached(m_keyListener.get()))
        return;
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
    if (TouchHandler fn = m_funcTouchMoved)
        fn(touch, event);
}

void WScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (TouchHandler fn = m_funcTouchEnded)
        fn(touch, event);
}
