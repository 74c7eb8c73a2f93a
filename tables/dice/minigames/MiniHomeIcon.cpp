// The mini-game launcher: its pulses, its ring of game icons, the tap and the drag.
#include "tables/dice/minigames/MiniHomeIcon.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "overlay/TopLayer.h"
#include "tables/dice/minigames/MiniGameWindow.h"

namespace {

// Runs a floating button with a ring of three icons and keeps its state in the node's tag: 1 open,
// 0 closed. A touch that ends near where it began calls showGames or hideGames, and m_ready holds
// back further toggles until the ring's scaling has finished. A tapped icon runs the join callback
// that the owner has set and closes the ring, unless that game's window is up already. While
// closed, three looping actions pulse the button and its glow and a delayed call dims the whole;
// opening stops them. Lit and plain icon pictures are set from outside, through joinGameSuccess
// and the reset methods.
const char* const kDimKey = "launcherDim";
constexpr int kGlowFadeTag = 1;
constexpr int kGlowGrowTag = 2;
constexpr int kPulseTag = 3;

void clicked() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

std::string iconPicture(int id, bool lit) {
    return TextFormat::fill(lit ? "icon_mini_%d_1.png" : "icon_mini_%d_0.png", id);
}

}  // namespace

MiniHomeIcon* MiniHomeIcon::create() {
    MiniHomeIcon* icon = engine::makeNode<MiniHomeIcon>();
    icon->initIcon();
    return icon;
}

bool MiniHomeIcon::initIcon() {
    WButtonSprite::init("icon_minihome_child.png", "icon_minihome_child.png");
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setTag(0);
    enableOpacity(true);
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    m_glow = MiniGameWindow::centred(WSprite::create("img_minihome_animatespr.png"));
    m_glow->setPosition(centre);
    addChild(m_glow, -1);

    m_ring = MiniGameWindow::centred(WSprite::create("icon_minihome_child1.png"));
    m_ring->setPosition(centre);
    m_ring->setScale(0.37f);
    // Starts turned back by 240 degrees, so the opening turn of +240 ends upright at 0 and the
    // closing turn of -240 returns here.
    m_ring->setRotation(-240);
    m_ring->setVisible(false);
    addChild(m_ring, -2);
    const engine::Size ring = m_ring->getContentSize();
    for (int i = 1; i <= 3; ++i) {
        WButtonSprite* icon = MiniGameWindow::centred(WButtonSprite::create(iconPicture(i, false), ""));
        icon->setOpacity(0);
        icon->setScale(0.7f);
        // The angles come out as 60, 180 and 300, which spreads the three icons evenly around the
        // ring's centre.
        icon->setPosition(WSupport::getPointInCircle(engine::Vec2(ring.width / 2, ring.height / 2), kRadius,
                                                     i * 120.0f - 60));
        icon->setOnTouchFunc([this, i] { iconClicked(i); });
        // Shown faded in only: a closed ring's icons take no touch (the kit's opacity rule).
        m_ring->addChild(icon);
        m_icons.push_back(icon);
    }
    startPulses();
    return true;
}

void MiniHomeIcon::startPulses() {
    m_glow->stopAllActions();
    m_glow->setOpacity(255);
    m_glow->setScale(0.9f);
    // The three loops last 2.15 s each (1.85 + 0.3 + 0 for the glow's fade and growth, 0.05 + 0.05
    // + 2.05 for the button), which keeps them in step. A change to one length has to be made in
    // the others too.
    engine::Action* fade = engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(1.85), engine::FadeOut::create(0.3), engine::FadeTo::create(0, 255)}));
    fade->setTag(kGlowFadeTag);
    m_glow->runAction(fade);
    engine::Action* grow = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(1.85, 1.2f), engine::ScaleTo::create(0.3, 1.6f),
                                  engine::ScaleTo::create(0, 0.9f)}));
    grow->setTag(kGlowGrowTag);
    m_glow->runAction(grow);
    // Stopped by tag, so other actions on the launcher go on; without this a restart would run two
    // pulses at once.
    stopActionByTag(kPulseTag);
    engine::Action* pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.05, 0.87f), engine::ScaleTo::create(0.05, 0.85f),
                                  engine::DelayTime::create(2.05)}));
    pulse->setTag(kPulseTag);
    runAction(pulse);
}

void MiniHomeIcon::showGames() {
    // A dim still waiting from the last close belongs to that close.
    unschedule(kDimKey);
    m_ring->setVisible(true);
    changeOpacity(255);
    clicked();
    // Taps on the launcher are ignored until the scaling ends after kOpenSeconds and sets this
    // again.
    m_ready = false;
    setTag(1);
    for (WButtonSprite* icon : m_icons) {
        icon->stopAllActions();
        icon->runAction(engine::FadeIn::create(kOpenSeconds));
    }
    // Also drops a closing that is still running, whose callback would hide the ring just opened.
    m_ring->stopAllActions();
    m_ring->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kOpenSeconds, 1.0f), engine::CallFunc::create([this] { m_ready = true; })}));
    m_ring->runAction(engine::RotateBy::create(kOpenSeconds, 240));
    m_glow->stopAllActions();
    m_glow->setOpacity(255);
    m_glow->setScale(0.9f);
    stopActionByTag(kPulseTag);
    // The pulse can stop at any point of its scaling, so the scale is put back by hand.
    setScale(getBaseScale());
}

void MiniHomeIcon::hideGames() {
    m_ready = false;
    setTag(0);
    for (WButtonSprite* icon : m_icons) {
        icon->stopAllActions();
        icon->runAction(engine::FadeOut::create(kCloseSeconds));
    }
    m_ring->stopAllActions();
    m_ring->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kCloseSeconds, 0.37f), engine::CallFunc::create([this] {
             m_ready = true;
             // Hidden only after the shrinking, or the closing movement would not be seen.
             m_ring->setVisible(false);
         })}));
    m_ring->runAction(engine::RotateBy::create(kCloseSeconds, -240));
    startPulses();
    scheduleOnce(
        kDimKey, [this](float) { changeOpacity(kDimmed); }, kDimSeconds);
}

void MiniHomeIcon::changeOpacity(uint8_t value) {
    setOpacity(value);
    m_ring->setOpacity(value);
    m_glow->setOpacity(value);
}

void MiniHomeIcon::iconClicked(int id) {
    clicked();
    if (id < MINI_TAI_XIU || id > MINI_BA_CAY) {
        hideGames();
        return;
    }
    if (TopLayer::getInstance()->checkMiniGameIsVisible(static_cast<MiniGameId>(id)))
        return;
    // A copy, so the function stays alive during the call even if the callback sets a new one on
    // this launcher.
    const std::function<void()> join = id == MINI_TAI_XIU ? m_joinTaiXiu
                                       : id == MINI_POKER ? m_joinPoker
                                                          : m_joinBaCay;
    if (join)
        join();
    hideGames();
}

void MiniHomeIcon::setIcon(unsigned char id, bool lit) {
    // Ids count from 1 and the vector from 0; id 0 and ids past the last icon are ignored.
    if (id < 1 || id > m_icons.size())
        return;
    WButtonSprite* icon = m_icons[id - 1];
    icon->setFrame(iconPicture(id, lit), "", true);
    icon->setScale(lit ? 1.0f : 0.7f);
}

void MiniHomeIcon::joinGameSuccess(unsigned char id) {
    for (unsigned char i = 1; i <= m_icons.size(); ++i)
        setIcon(i, false);
    setIcon(id, true);
}

void MiniHomeIcon::resetState(unsigned char id) {
    setIcon(id, false);
}

void MiniHomeIcon::resetStateAll() {
    for (unsigned char i = 1; i <= m_icons.size(); ++i)
        setIcon(i, false);
}

void MiniHomeIcon::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    WButtonSprite::onTouchMoved(touch, event);
    // The sum is clamped, not the delta: at x = 755 a delta of 10 gives 765 and is held at 760.
    const engine::Vec2 to = getPosition() + touch->getDelta();
    setPosition(std::clamp(to.x, kMinX, kMaxX), std::clamp(to.y, kMinY, kMaxY));
}

void MiniHomeIcon::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    WButtonSprite::onTouchEnded(touch, event);
    const engine::Vec2 moved = m_endPoint - m_beginPoint;
    // Distances are compared squared: a move of (30, 30) gives 1800 and toggles the ring, (40, 20)
    // gives 2000 and counts as a drag.
    if (moved.x * moved.x + moved.y * moved.y >= kTapDistanceSquared || !m_ready)
        return;
    if (isOpen())
        hideGames();
    else
        showGames();
}
