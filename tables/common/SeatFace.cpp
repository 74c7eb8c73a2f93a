// The seat's common parts: their layout on the frame and what they show of a player.
#include "tables/common/SeatFace.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"

namespace {

// Creates the common parts of a seat once, as children of its frame, and afterwards changes them
// in place. buildFace has to run first: it stores the pointers that the setters, the getters of
// the parts and the turn clock work on. It also keeps the layout's label scale, which setFullName
// needs for each new name.
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kRingPlenty(70, 220, 90);
const engine::Color3 kRingHalf(250, 210, 40);
const engine::Color3 kRingLow(240, 50, 40);
constexpr float kRingFade = 0.3f;

engine::Label* addLabel(engine::Node* parent, const engine::Vec2& at, float scale) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Left);
    // Anchored in the middle, so setFullName can rescale the name without moving its centre.
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

void SeatFace::buildFace(engine::Sprite* frame, const Layout& layout) {
    m_frame = frame;
    m_labelScale = layout.labelScale;
    const engine::Size size = frame->getContentSize();
    const float w = size.width;
    const float h = size.height;
    m_avatar = Avatar::create();
    m_avatar->setScale(0.75f);
    m_avatar->setPosition(engine::Vec2(w / 2, h / 2 + 1));
    frame->addChild(m_avatar);
    m_vipIcon = box_parts::centred(WSprite::create());
    m_vipIcon->setScale(0.45f);
    m_vipIcon->setPosition(engine::Vec2(w - 25, h / 2));
    m_vipIcon->setVisible(false);
    frame->addChild(m_vipIcon);
    m_ring = createRing();
    m_ring->setPosition(engine::Vec2(w / 2, h / 2));
    frame->addChild(m_ring);
    m_nameLabel = addLabel(frame, engine::Vec2(w / 2, h - layout.nameInset), layout.labelScale);
    m_moneyLabel = addLabel(frame, engine::Vec2(w / 2, layout.moneyInset), layout.labelScale);
    m_moneyLabel->setColor(kYellow);
    m_hostMark = box_parts::centred(WSprite::create(kHostMark));
    const engine::Size mark = m_hostMark->getContentSize();
    m_hostMark->setPosition(engine::Vec2(mark.width / 2 + 5, h - mark.height / 2));
    m_hostMark->setVisible(false);
    frame->addChild(m_hostMark);
}

engine::ProgressTimer* SeatFace::createRing() {
    engine::ProgressTimer* ring = box_parts::centred(engine::ProgressTimer::create(WSprite::create(kRing)));
    ring->setType(engine::ProgressTimer::Type::Radial);
    ring->setReverseDirection(true);
    ring->setPercentage(0);
    return ring;
}

void SeatFace::setFullName(const std::string& fullName) {
    m_nameLabel->setString(fullName);
    // The label's own size is unscaled: a long name is drawn smaller so that it fits the frame.
    const float width = m_nameLabel->getContentSize().width;
    // The scale starts from m_labelScale each time, so a short name after a long one returns to
    // full size. With a label scale of 0.4, a width of 190 allows 0.5 and stays at 0.4, while 380
    // shrinks to 95 / 380 = 0.25. An empty name has width 0 and must not reach the division.
    if (width != 0)
        m_nameLabel->setScale(std::min(kNameWidth / width, m_labelScale));
}

void SeatFace::setMoneyHaved(unsigned amount) {
    m_moneyLabel->setString(WSupport::convertMoneyAndAddDot(amount));
}

void SeatFace::setAvatar(int avatarId, const std::string& facebookId) {
    m_avatar->setAvatarId(avatarId, facebookId, "");
}

void SeatFace::setRoomMaster(bool master) {
    m_hostMark->setVisible(master);
}

bool SeatFace::getRoomMaster() const {
    return m_hostMark->isVisible();
}

void SeatFace::setVipLevel(int level) {
    if (level > 0)
        m_vipIcon->setFrame(TextFormat::fill("ico_vip%d.png", level), true);
    m_vipIcon->setVisible(level > 0);
}

void SeatFace::setMain(bool main) {
    const char* frame = main ? kMainFrame : kFrame;
    WSupport::checkTextureCache(frame, true);
    m_frame->setSpriteFrame(frame);
}

void SeatFace::runTime(float seconds) {
    // The old clock has to go first, or its sweep and tints would run on beside the new ones.
    m_ring->stopAllActions();
    // One action runs the clock: its sweep, and its colour green while there is time, yellow
    // from the half and red in the last quarter.
    m_ring->setColor(kRingPlenty);
    // Capped at an eighth of the turn so that both tints fit into a short one. For 20 seconds the
    // fade is 0.3: yellow is reached at 9.7 + 0.3 = 10 and red at 10 + 4.7 + 0.3 = 15. For 2
    // seconds it is 0.25, with yellow at 1 and red at 1.5.
    const float fade = std::min(kRingFade, seconds / 8);
    m_ring->runAction(engine::Spawn::create(
        {engine::ProgressFromTo::create(seconds, 100, 0),
         engine::Sequence::create({engine::DelayTime::create(std::max(seconds / 2 - fade, 0.0f)),
                                   engine::TintTo::create(fade, kRingHalf),
                                   engine::DelayTime::create(std::max(seconds / 4 - fade, 0.0f)),
                                   engine::TintTo::create(fade, kRingLow)})}));
}

void SeatFace::stopTime() {
    m_ring->stopAllActions();
    // Stopping the action alone would leave the ring standing at its last percentage.
    m_ring->setPercentage(0);
}
