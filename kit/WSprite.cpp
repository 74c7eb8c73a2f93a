// The touch sprite.
#include "kit/WSprite.h"

#include "engine/Stage.h"
#include "kit/WSupport.h"

namespace {
// Whether a listener we keep is still attached (a cleanup of the node drops it).
bool attached(const engine::EventListener* listener) {
    return listener && listener->isRegistered();
}
}  // namespace

WSprite* WSprite::create() {
    return engine::makeNode<WSprite>();
}

WSprite* WSprite::create(const std::string& name) {
    WSprite* sprite = create();
    sprite->setFrame(name, true);
    return sprite;
}

void WSprite::setFrame(const std::string& name, bool fromCache) {
    if (name.empty())
        return;
    setimageNameNow(name);
    if (fromCache) {
        if (WSupport::checkTextureCache(name.c_str(), true))
            setSpriteFrame(name);
        return;
    }
    if (WSupport::checkTextureFile(name.c_str(), true))
        setSpriteFrame(engine::SpriteFrame::createWithPicture(name));
}

std::string WSprite::getimageNameNow() {
    return m_imageNameNow;
}

void WSprite::setimageNameNow(std::string name) {
    m_imageNameNow = std::move(name);
}

// --- Listeners ---

void WSprite::registerTouch() {
    engine::Stage::instance().input().removeListener(m_multi.get());
    m_multi.reset();
    if (attached(m_single.get()))
        return;
    m_single = engine::TouchListener::create();
    m_single->setSwallowTouches(true);
    m_single->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_single->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    // A touch the system cancels counts as ended.
    m_single->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_single->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Stage::instance().input().addListener(m_single.get(), this);
}

void WSprite::registerMultiTouch() {
    engine::Stage::instance().input().removeListener(m_single.get());
    m_single.reset();
    if (attached(m_multi.get()))
        return;
    using Touches = const std::vector<engine::Touch*>&;
    m_multi = engine::MultiTouchListener::create();
    m_multi->onTouchesBegan = [this](Touches t, engine::Event* e) { onTouchesBegan(t, e); };
    m_multi->onTouchesMoved = [this](Touches t, engine::Event* e) { onTouchesMoved(t, e); };
    m_multi->onTouchesEnded = [this](Touches t, engine::Event* e) { onTouchesEnded(t, e); };
    m_multi->onTouchesCancelled = [this](Touches t, engine::Event* e) { onTouchesEnded(t, e); };
    engine::Stage::instance().input().addListener(m_multi.get(), this);
}

void WSprite::unregisterTouch() {
    engine::Stage::instance().input().removeListener(m_single.get());
    m_single.reset();
    engine::Stage::instance().input().removeListener(m_multi.get());
    m_multi.reset();
}

bool WSprite::isRegisteredTouch() const {
    return attached(m_single.get()) || attached(m_multi.get());
}

void WSprite::enableSwallow(bool swallow) {
    if (attached(m_single.get()))
        m_single->setSwallowTouches(swallow);
}

// --- Geometry ---

engine::Rect WSprite::getRect() const {
    if (!m_touchRect.isZero())
        return m_touchRect;
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    return engine::Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
}

bool WSprite::_isVisible(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

float WSprite::getPositionX1() const {
    return getPositionX() - getContentSize().width * getAnchorPoint().x;
}

float WSprite::getPositionX2() const {
    return getPositionX() + getContentSize().width * (1 - getAnchorPoint().x);
}

float WSprite::getPositionY1() const {
    return getPositionY() - getContentSize().height * getAnchorPoint().y;
}

float WSprite::getPositionY2() const {
    return getPositionY() + getContentSize().height * (1 - getAnchorPoint().y);
}

void WSprite::setPosition(const engine::Vec2& position) {
    if (m_automaticRotate)
        setRotation(WSupport::getDirectionByRotate(getPosition(), position));
    engine::Sprite::setPosition(position);
}

void WSprite::clearTexture() {
    setTexture(nullptr);
    setTextureRect(engine::Rect());
    m_imageNameNow.clear();
}

// --- Touches ---

bool WSprite::_passesGate() const {
    return isVisibleInScene() && m_touchEnabled && (getOpacity() >= 254 || m_opacityOverride);
}

bool WSprite::_movedTooFar() const {
    const bool passesThrough = attached(m_single.get()) && !m_single->isSwallowTouches();
    return passesThrough && WSupport::countDistance(m_beginPoint, m_endPoint) > kTapDistance;
}

void WSprite::_runTap() {
    // Copied first: the callback may replace itself.
    if (std::function<void()> fn = m_onTouch)
        fn();
}

bool WSprite::_isTouched(engine::Touch* touch) {
    return getRect().contains(convertToNodeSpaceAnchored(touch->getLocation()));
}

bool WSprite::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    m_beginPoint = touch->getLocation();
    if (!_passesGate() || !_isTouched(touch))
        return false;
    if (m_oneClick) {
        // The tap fires now; the touch is not kept, so its end cannot fire it a second time.
        onTouchEnded(touch, event);
        return false;
    }
    return true;
}

void WSprite::onTouchMoved(engine::Touch*, engine::Event*) {}

void WSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    m_endPoint = touch->getLocation();
    if (!_passesGate() || _movedTooFar())
        return;
    if (_isTouched(touch))
        _runTap();
}

void WSprite::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!touches.empty())
        onTouchBegan(touches.front(), event);
}

void WSprite::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}

void WSprite::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!touches.empty())
        onTouchEnded(touches.front(), event);
}
