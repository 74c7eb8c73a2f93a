// The seat widget: its layout and what it shows of a player.
#include "tables/shedding/SheddingAvatar.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"

namespace {

const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kRingPlenty(70, 220, 90);
const engine::Color3 kRingHalf(250, 210, 40);
const engine::Color3 kRingLow(240, 50, 40);
constexpr float kRingFade = 0.3f;

engine::Label* addLabel(engine::Node* parent, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Left);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(SheddingAvatar::kLabelScale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

void SheddingAvatar::initAvatar() {
    // The table places each seat by its centre.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (m_kind == Kind::TaLa) {
        setFrame(kFrame, true);
    } else {
        WSupport::checkTextureCache(kFrame, true);
        setSpriteFrame(kFrame);
    }
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    m_avatar = Avatar::create();
    m_avatar->setScale(0.75f);
    m_avatar->setPosition(engine::Vec2(w / 2, h / 2 + 1));
    addChild(m_avatar);
    m_vipIcon = box_parts::centred(WSprite::create());
    m_vipIcon->setScale(0.45f);
    m_vipIcon->setPosition(engine::Vec2(w - 25, h / 2));
    m_vipIcon->setVisible(false);
    addChild(m_vipIcon);
    m_ring = box_parts::centred(engine::ProgressTimer::create(WSprite::create(kRing)));
    m_ring->setType(engine::ProgressTimer::Type::Radial);
    m_ring->setReverseDirection(true);
    m_ring->setPercentage(0);
    m_ring->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(m_ring);
    m_nameLabel = addLabel(this, engine::Vec2(w / 2, h - 25));
    m_moneyLabel = addLabel(this, engine::Vec2(w / 2, 25));
    m_moneyLabel->setColor(kYellow);
    m_hostMark = box_parts::centred(WSprite::create(kHostMark));
    const engine::Size mark = m_hostMark->getContentSize();
    m_hostMark->setPosition(engine::Vec2(mark.width / 2 + 5, h - mark.height / 2));
    m_hostMark->setVisible(false);
    addChild(m_hostMark);
    if (m_kind == Kind::Sam) {
        m_samBadge = box_parts::centred(WSprite::create(kSamBadge));
        m_samBadge->setPosition(engine::Vec2(w - 13, h - 10));
        m_samBadge->setVisible(false);
        addChild(m_samBadge);
    }
}

void SheddingAvatar::setStructTaLaPlayer(StructTaLaPlayer player) {
    m_player = std::move(player);
    setName(m_player.userName);
    setFullName(m_player.fullName);
    setMoneyHaved(m_player.balance);
    setAvatar(m_player.avatarId, m_player.facebookId);
    if (m_kind == Kind::Sam) {
        setRoomMaster(m_player.roomMaster != 0);
        setVipLevel(static_cast<int>(m_player.vipLevel));
        setSamState(false);
    } else {
        setVipLevel(static_cast<int>(m_player.vipLevel));
        setRoomMaster(m_player.roomMaster != 0);
    }
}

void SheddingAvatar::setFullName(std::string fullName) {
    m_nameLabel->setString(fullName);
    // The label's own size is unscaled: a long name is drawn smaller so that it fits the frame.
    const float width = m_nameLabel->getContentSize().width;
    if (width != 0)
        m_nameLabel->setScale(std::min(kNameWidth / width, kLabelScale));
}

void SheddingAvatar::setMoneyHaved(unsigned amount) {
    m_moneyLabel->setString(WSupport::convertMoneyAndAddDot(amount));
}

void SheddingAvatar::setAvatar(int avatarId, std::string facebookId) {
    m_avatar->setAvatarId(avatarId, facebookId, "");
    if (m_kind == Kind::TienLen)
        engine::Log::print("%s\n", facebookId.c_str());
}

void SheddingAvatar::setRoomMaster(bool master) {
    m_hostMark->setVisible(master);
}

bool SheddingAvatar::getRoomMaster() const {
    return m_hostMark->isVisible();
}

void SheddingAvatar::setVipLevel(int level) {
    if (level > 0)
        m_vipIcon->setFrame(TextFormat::fill("ico_vip%d.png", level), true);
    m_vipIcon->setVisible(level > 0);
}

void SheddingAvatar::setMain(bool main) {
    const char* frame = main ? kMainFrame : kFrame;
    WSupport::checkTextureCache(frame, true);
    setSpriteFrame(frame);
}

void SheddingAvatar::runTime(float seconds) {
    m_ring->stopAllActions();
    stopActionByTag(kAlarmTag);
    // One action runs the clock: its sweep, and its colour green while there is time, yellow
    // from the half and red in the last quarter.
    m_ring->setColor(kRingPlenty);
    const float fade = std::min(kRingFade, seconds / 8);
    m_ring->runAction(engine::Spawn::create(
        {engine::ProgressFromTo::create(seconds, 100, 0),
         engine::Sequence::create({engine::DelayTime::create(std::max(seconds / 2 - fade, 0.0f)),
                                   engine::TintTo::create(fade, kRingHalf),
                                   engine::DelayTime::create(std::max(seconds / 4 - fade, 0.0f)),
                                   engine::TintTo::create(fade, kRingLow)})}));
    // The player's own clock ticks aloud once a second in its last seconds, until the turn ends
    // (stopTime, the next turn's runTime, or the widget's actions stopped).
    const std::string& own = UserInfo::getInstance()->getUserName();
    const int ticks = std::min(kAlarmSeconds, static_cast<int>(seconds));
    if (ticks <= 0 || own.empty() || m_userName != own)
        return;
    engine::Action* tick = engine::Sequence::create({engine::CallFunc::create([] {
                                                         WAudioControl::getInstance()->playEffectSound(
                                                             kAlarmSound, false, nullptr);
                                                     }),
                                                     engine::DelayTime::create(1)});
    engine::Action* alarm =
        engine::Sequence::create({engine::DelayTime::create(seconds - ticks),
                                  engine::Repeat::create(tick, static_cast<unsigned>(ticks))});
    alarm->setTag(kAlarmTag);
    runAction(alarm);
}

void SheddingAvatar::stopTime() {
    m_ring->stopAllActions();
    m_ring->setPercentage(0);
    stopActionByTag(kAlarmTag);
}

void SheddingAvatar::setSamState(bool declared) {
    if (m_samBadge)
        m_samBadge->setVisible(declared);
}

bool SheddingAvatar::getSamState() const {
    return m_samBadge && m_samBadge->isVisible();
}
