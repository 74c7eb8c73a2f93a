// The Ba Cay seat: its own parts beside the comparing seat's, the stake and the chicken's moves.
#include "tables/betting/ThreeTreeAvatar.h"

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"

namespace {

constexpr float kChickenScale = 0.5f;
// The chicken rests in front of the frame's left side, under the name and over the picture's
// edge, so that it shows whole on every seat (above the top seat's frame the screen ends).
constexpr float kChickenX = 0.36f;
constexpr float kChickenY = 0.33f;
// The low point lies this far below the resting point; the chicken jumps up from it on joining and
// down to it on leaving.
constexpr float kChickenDrop = 20;
constexpr float kJumpHeight = 30;
constexpr double kJumpIn = 0.7;
constexpr double kJumpOut = 0.4;
constexpr float kFlashScale = 5.0f;
constexpr double kFlashFade = 0.6;
constexpr double kFlashShrink = 0.4;
constexpr float kFrameDelay = 0.1f;
constexpr float kStakeGap = 10;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

}  // namespace

ThreeTreeAvatar* ThreeTreeAvatar::create() {
    ThreeTreeAvatar* avatar = engine::makeNode<ThreeTreeAvatar>();
    avatar->initAvatar();
    return avatar;
}

// The seat is set up first because the chicken and the stake label are placed by its content size.
// The chicken starts hidden until setChickenState shows it.
void ThreeTreeAvatar::initAvatar() {
    initSeat(kLabelScale);
    m_chicken = WSprite::create(kChicken);
    m_chicken->setFlippedX(true);
    // Anchored at its lower right corner, the chicken reaches left and up from its resting point;
    // the flash's offset in setChickenState counts on this.
    m_chicken->setAnchorPoint(engine::Vec2(1, 0));
    m_chicken->setScale(kChickenScale);
    m_chicken->setPosition(chickenRest());
    m_chicken->setVisible(false);
    addChild(m_chicken, 1);
    m_stakeLabel = engine::Label::createWithBMFont("font.fnt", text("txt_three_tree_bets_money"));
    m_stakeLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_stakeLabel->setScale(kLabelScale);
    addChild(m_stakeLabel);
    setStakeAside(false);
    WSprite* same = addSameAddressMark(0);
    same->setPositionY(-same->getContentSize().height / 2);
}

// On a frame of 100 by 120 the chicken rests at (36, 39.6), and its low point is (36, 19.6).
engine::Vec2 ThreeTreeAvatar::chickenRest() const {
    const engine::Size size = getContentSize();
    return engine::Vec2(size.width * kChickenX, size.height * kChickenY);
}

engine::Vec2 ThreeTreeAvatar::chickenLow() const {
    return chickenRest() - engine::Vec2(0, kChickenDrop);
}

// The anchor and the position change together. Aside, the label's right edge stays 10 left of the
// frame, so a longer amount grows away from it. Otherwise it is centred below: with a scaled
// height of 20 its centre is at -20 and its top at -10.
void ThreeTreeAvatar::setStakeAside(bool aside) {
    const engine::Size size = getContentSize();
    if (aside) {
        m_stakeLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        m_stakeLabel->setPosition(-kStakeGap, size.height / 2);
        return;
    }
    m_stakeLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_stakeLabel->setPosition(size.width / 2,
                              -(m_stakeLabel->getContentSize().height * kLabelScale) / 2 - kStakeGap);
}

// The room master's seat shows no stake label; losing the role brings it back.
void ThreeTreeAvatar::setIsRoomMaster(bool master) {
    ComparingSeat::setIsRoomMaster(master);
    m_stakeLabel->setVisible(!master);
}

void ThreeTreeAvatar::setBetsMoney(uint64_t stake) {
    m_stake = stake;
    m_stakeLabel->setString(text("txt_three_tree_bets_money") + " " + dotted(stake));
}

// Takes the mark of a ThreeTreeMark: 11 and 12 have texts of their own, and any other value is
// printed as points before the common text.
std::string ThreeTreeAvatar::markText(int kind) {
    if (kind == 11)
        return text("txt_three_tree_sap");
    if (kind == 12)
        return text("txt_three_tree_donghoa");
    return TextFormat::fill("%d ", kind) + text("txt_three_tree_mark_text");
}

void ThreeTreeAvatar::setMark(int kind) {
    setMarkText(markText(kind));
}

// Ends the animation and restores the still picture, but leaves the stored state, the position and
// the visibility alone.
void ThreeTreeAvatar::resetChickenState() {
    m_chicken->stopAllActions();
    m_chicken->setFrame(kChicken, true);
}

void ThreeTreeAvatar::setChickenState(uint8_t state) {
    m_chickenState = state;
    // Without this stop, the winner's endless animation would run on into the next state, or a
    // leaving chicken's pending Hide would make a new one vanish.
    m_chicken->stopAllActions();
    switch (state) {
        case kChickenWinner: {
            m_chicken->setFrame(kChicken, true);
            m_chicken->setPosition(chickenRest());
            m_chicken->setVisible(true);
            // The content size is unscaled, so it is scaled here to find the middle of the visible
            // chicken: 80 by 60 shows as 40 by 30, which puts the flash 20 left of and 15 above
            // the resting point.
            const engine::Size shown = m_chicken->getContentSize() * kChickenScale;
            WSprite* flash = box_parts::centred(WSprite::create(kChickenFlash));
            flash->setFlippedX(true);
            flash->setOpacity(0);
            flash->setScale(kFlashScale);
            flash->setPosition(chickenRest() + engine::Vec2(-shown.width / 2, shown.height / 2));
            addChild(flash, 1);
            // Fading and shrinking run side by side: the flash reaches normal size after 0.4
            // seconds, is fully opaque at 0.6 and then removes itself. Being a separate node, it
            // is not stopped by a later change of state.
            flash->runAction(
                engine::Sequence::create({engine::FadeIn::create(kFlashFade), engine::RemoveSelf::create()}));
            flash->runAction(engine::ScaleTo::create(kFlashShrink, 1.0f));
            m_chicken->runAction(engine::RepeatForever::create(
                WSupport::createAnimateFrom("img_chicken_%d.png", 1, 2, kFrameDelay, true)));
            break;
        }
        case kChickenMember:
            m_chicken->setFrame(kChicken, true);
            m_chicken->setPosition(chickenLow());
            m_chicken->setVisible(true);
            // The jump's end point is absolute, so the chicken lands at its resting point.
            m_chicken->runAction(
                engine::Ease::create(engine::JumpTo::create(kJumpIn, chickenRest(), kJumpHeight, 1),
                                     engine::Easing::ExponentialIn));
            break;
        case kChickenLeft:
            m_chicken->setFrame(kChicken, true);
            m_chicken->setPosition(chickenRest());
            m_chicken->setVisible(true);
            // Hiding waits for the jump to end, so the chicken is seen going down before it
            // disappears.
            m_chicken->runAction(engine::Sequence::create(
                {engine::Ease::create(engine::JumpTo::create(kJumpOut, chickenLow(), kJumpHeight, 1),
                                      engine::Easing::QuadraticOut),
                 engine::Hide::create()}));
            break;
        default:
            m_chicken->setVisible(false);
            break;
    }
}
