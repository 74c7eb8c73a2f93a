// The Xoc Dia bowl: the phone's shake and its request, the simulated jiggle, the dish's two
// places, the host's drag that opens the bowl, the suggestions and their trail, and the doors.
#include <algorithm>
#include <cmath>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "mplib/MpViews.h"
#include "tables/dice/BowlEffects.h"
#include "tables/dice/XocDiaScene.h"

// Half the content size gives a point in the dish's own coordinates, so it stays valid while
// _actionBowl moves and scales the dish.
engine::Vec2 XocDiaScene::dishCentre() const {
    const engine::Size size = m_dish->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// ---- the shake ----

void XocDiaScene::onAcceleration(const engine::Acceleration& acceleration, engine::Event*) {
    // The flag is raised when a game starts or is restored in its shaking stage, and
    // _frameShakeRequest lowers it as the request goes out, so tilting the phone afterwards no
    // longer moves the bowl.
    if (!m_shakeArmed || !_inState(XocDiaState::Shaking))
        return;
    const double x = acceleration.x;
    const double y = acceleration.y;
    if (std::fabs(x) > kStrong || std::fabs(y) > kStrong) {
        if (m_debounceClock.getDelayMilisecond() > kDebounceSeconds) {
            m_debounceClock.start();
            // One continuous shake counts once: m_shaking must first drop on a calm reading.
            // Restarting m_shakeClock here also puts off the request in _frameShakeRequest, so a
            // player who keeps shaking afresh gets more time.
            if (!m_shaking) {
                m_shaking = true;
                m_shakeClock.start();
                playEffect(kShakeSound);
                WHelper::getInstance()->vibrator("", 500);
            }
        }
    } else if (std::fabs(x) < kCalm && std::fabs(y) < kCalm) {
        // Readings between kCalm and kStrong reach neither branch and leave the flag alone, so a
        // wavering hand does not count as several shakes.
        m_shaking = false;
    }
    // Clamping bounds the bowl's travel to 40 * kStrong on each axis. A clamped reading of 0.5
    // puts the bowl 20 units off the centre.
    const float cx = static_cast<float>(std::clamp(x, -kStrong, kStrong));
    const float cy = static_cast<float>(std::clamp(y, -kStrong, kStrong));
    m_bowl->setPosition(dishCentre() + engine::Vec2(40 * cx, 40 * cy));
}

// Nothing changes locally. The table moves on to betting when a message of this same type comes
// back and excuteShaked handles it.
void XocDiaScene::processShaked() {
    sendRequest<MpShakeRequestMessage>();
}

// Stopping by tag first means a second call cannot leave two jiggles running, and leaves the
// bowl's other actions, such as fades, alone.
void XocDiaScene::_actionShaking(bool on) {
    m_bowl->stopActionByTag(kJiggleTag);
    m_bowl->setPosition(dishCentre());
    if (!on)
        return;
    // The 0.3 second wait equals the dish's move in _actionBowl, so the jiggle begins once the
    // dish has arrived. The wait carries the tag too, so switching off during it also works.
    engine::Action* start = engine::Sequence::create(
        {engine::DelayTime::create(0.3), engine::CallFunc::create([this] { _jiggleStep(); })});
    start->setTag(kJiggleTag);
    m_bowl->runAction(start);
}

void XocDiaScene::_jiggleStep() {
    const engine::Size bowl = m_bowl->getContentSize();
    bowl_effects::jiggle(m_bowl, engine::Vec2(bowl.width / 2, bowl.height / 2), kJiggleTag,
                         [this] { playEffect(kShakeSound); });
}

// ---- the dish ----

void XocDiaScene::_actionBowl(bool centre, bool animated) {
    // Old moves and fades are dropped so they cannot pull against the new ones. The bowl's own
    // actions are not stopped here; callers deal with those.
    m_dish->stopAllActions();
    m_dark->stopAllActions();
    m_bowl->setPosition(dishCentre());
    const engine::Size& screen = getVisibleSize();
    const engine::Vec2 at = centre ? engine::Vec2(screen.width / 2, screen.height / 2) : _dishDownPlace();
    const float scale = centre ? 1.0f : _dishDownScale();
    const uint8_t dark = centre ? 155 : 0;
    if (!animated) {
        m_dish->setPosition(at);
        m_dish->setScale(scale);
        m_dark->setOpacity(dark);
        return;
    }
    m_dish->runAction(engine::MoveTo::create(0.3, at));
    m_dish->runAction(engine::ScaleTo::create(0.3, scale));
    m_dark->runAction(engine::FadeTo::create(0.3, dark));
}

engine::Vec2 XocDiaScene::_dishDownPlace() const {
    return engine::Vec2(getVisibleSize().width / 2, 110);
}

void XocDiaScene::_slideBowl(float direction, float delay) {
    const engine::Vec2 target = WSupport::getPointInCircle(dishCentre(), 80, direction);
    m_bowl->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::MoveTo::create(1.0, target)}));
    m_bowl->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeOut::create(0.8)}));
}

// ---- opening ----

bool XocDiaScene::_touchOnDark(engine::Touch*) const {
    // The opacity tells where the dish is: _actionBowl takes it to 155 at the centre and to 0 when
    // the dish is down. The touch's position plays no part.
    return m_dark && m_dark->isVisible() && m_dark->getOpacity() > 0;
}

bool XocDiaScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_touchStart = touch->getLocation();
    return true;
}

void XocDiaScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_dragLock || !_inState(XocDiaState::Opening))
        return;
    const engine::Vec2 now = touch->getLocation();
    // The distance runs from where the touch began, not from the last move, so a slow drag adds up
    // to kOpenDrag as well.
    if (WSupport::countDistance(m_touchStart, now) <= kOpenDrag || !ownSeatIsHost())
        return;
    // Taken before anything else, the lock lets one drag send one request. It stays set after the
    // drag, which excuteResultNotify relies on.
    m_dragLock = true;
    _showSuggestOpen(false);
    const float direction = WSupport::getDirectionByRotate(m_touchStart, now);
    // This also drops an unlock still pending from _stateToOpening, which would otherwise release
    // the lock just taken.
    m_bowl->stopAllActions();
    m_bowl->runAction(engine::MoveTo::create(1.0, WSupport::getPointInCircle(dishCentre(), 80, direction)));
    m_bowl->runAction(engine::FadeOut::create(0.8));
    sendRequest<MpChangeStateRequestMessage>();
}

void XocDiaScene::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---- betting ----

void XocDiaScene::processSendBetMoneyByType(int door) {
    if (!_inState(XocDiaState::Betting) || ownSeatIsHost() || m_viewer)
        return;
    m_betBox->setVisible(true);
    m_betBox->showBox(2, 0);
    // The request waits until the box reports an amount. The door's total is left alone here and
    // grows only when excuteBetNotify hears of the bet.
    m_betBox->setFunChangeBets([this, door](unsigned amount) {
        playEffect("snd_alert_bets.mp3");
        sendRequest<MpBetMoneyRequestMessage>([&](auto& request) {
            request.setType(static_cast<uint8_t>(door));
            request.setBalance(amount);
        });
    });
}

void XocDiaScene::_setDoorTotal(int door, unsigned total) {
    if (door < 0 || door >= kDoors)
        return;
    XocDiaDoor& d = m_doors[static_cast<size_t>(door)];
    d.total = total;
    if (d.label)
        d.label->setString(WSupport::convertMoneyAndAddText(total));
}

void XocDiaScene::_resetDoors() {
    for (XocDiaDoor& d : m_doors) {
        d.total = 0;
        if (d.label)
            d.label->setString("0");
    }
}

// ---- suggestions ----

void XocDiaScene::_showSuggestShake(bool shown) {
    // Only showing is restricted to a playing host. Hiding always passes, so a hint can be taken
    // down after the host has changed.
    if (shown && (!ownSeatIsHost() || m_viewer))
        return;
    m_hints.showShake(shown, engine::Vec2(700, getVisibleSize().height - 80));
}

void XocDiaScene::_showSuggestOpen(bool shown) {
    if (shown && (!ownSeatIsHost() || m_viewer))
        return;
    const engine::Size& screen = getVisibleSize();
    m_hints.showOpen(shown, engine::Vec2(screen.width / 2, screen.height / 2));
}
