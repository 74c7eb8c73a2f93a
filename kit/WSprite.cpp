// The touch sprite.
#include "kit/WSprite.h"

#include "kit/TouchBinding.h"
#include "kit/WSupport.h"

using touchbinding::attached;

// Shows a named picture and turns touches on it into calls of m_onTouch. onTouchBegan() checks the
// gate and the touch area, and onTouchEnded() checks both again, so a sprite hidden or disabled in
// between does not fire. One-touch and all-at-once listeners exclude each other; the all-at-once
// handlers pass the first touch of the list to the same two methods.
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
    // The name is recorded before the picture is checked, so getimageNameNow() gives the name last
    // asked for even when the check fails and the former frame stays.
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
    touchbinding::detach(m_multi);
    if (!attached(m_single.get()))
        m_single = touchbinding::oneByOne(this, true);
}

void WSprite::registerMultiTouch() {
    touchbinding::detach(m_single);
    if (!attached(m_multi.get()))
        m_multi = touchbinding::allAtOnce(this);
}

void WSprite::unregisterTouch() {
    touchbinding::detach(m_single);
    touchbinding::detach(m_multi);
}

bool WSprite::isRegisteredTouch() const {
    return attached(m_single.get()) || attached(m_multi.get());
}

void WSprite::enableSwallow(bool swallow) {
    // Acts only on an attached one-touch listener. registerTouch() makes new ones swallowing, so
    // this call has to follow it.
    if (attached(m_single.get()))
        m_single->setSwallowTouches(swallow);
}

// --- Geometry ---

engine::Rect WSprite::getRect() const {
    // A touch rectangle that is not zero replaces the area derived from the content size.
    if (!m_touchRect.isZero())
        return m_touchRect;
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    // The anchor point is the origin here, matching the anchored conversion in _isTouched(): a
    // size of 100 by 40 with anchor 0.5, 0.5 gives left -50 and bottom -20.
    return engine::Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
}

bool WSprite::_isVisible(const engine::Node* node) {
    // The node itself is tested first, then its ancestors; one hidden node on the way up is enough
    // for false.
    for (; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

float WSprite::getPositionX1() const {
    // Left edge in the parent's space, without scale or rotation: at x 200 with width 100 and
    // anchor 0.25 it is 175, and getPositionX2() gives 275.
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
    // The rotation is taken from the old position towards the new one, so it must be set before
    // the base call overwrites the old one.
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
    // A sprite that is fading takes no taps: opacity 253 is refused unless m_opacityOverride is
    // set.
    return isVisibleInScene() && m_touchEnabled && (getOpacity() >= 254 || m_opacityOverride);
}

bool WSprite::_movedTooFar() const {
    // A listener that does not swallow lets other listeners have the touch too, so a long move is
    // taken as a drag and not a tap. With swallowing on, or in all-at-once mode, the distance is
    // not checked.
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
    // The begin and end points are the same in this case, so the distance check cannot refuse the
    // tap.
    if (m_oneClick) {
        // The tap fires now; the touch is not kept, so its end cannot fire it a second time.
        onTouchEnded(touch, event);
        return false;
    }
    return true;
}

void WSprite::onTouchMoved(engine::Touch*, engine::Event*) {}

void WSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Stored first, because _movedTooFar() measures from m_beginPoint to this point.
    m_endPoint = touch->getLocation();
    if (!_passesGate() || _movedTooFar())
        return;
    if (_isTouched(touch))
        _runTap();
}

void WSprite::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    // The check for an empty list is needed because front() on an empty vector is undefined.
    if (!touches.empty())
        onTouchBegan(touches.front(), event);
}

void WSprite::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}

void WSprite::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!touches.empty())
        onTouchEnded(touches.front(), event);
}
