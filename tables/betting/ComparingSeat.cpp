// The comparing tables' shared seat parts: their layout on the frame and what they show.
#include "tables/betting/ComparingSeat.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"

namespace {

const engine::Color3 kOrange(255, 165, 0);
constexpr float kMarkScale = 0.4f;
constexpr float kMarkInset = 13;
constexpr float kMasterDrop = 30;
constexpr double kMasterSeconds = 0.3;

}  // namespace

std::string ComparingSeat::dotted(uint64_t amount) {
    return WSupport::convertMoneyAndAddDot64(amount);
}

void ComparingSeat::initSeat(float labelScale) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The frame is set first because the content size read next comes from it, and the plate's
    // place is worked out from that size.
    WSupport::checkTextureCache(kFrame, true);
    setSpriteFrame(kFrame);
    const engine::Size size = getContentSize();
    m_markPlate = box_parts::centred(WSprite::create(kMarkPlate));
    m_markPlate->setPosition(size.width / 2 + 1, size.height / 2 + 10);
    m_markPlate->setVisible(false);
    addChild(m_markPlate, -2);
    const engine::Size plate = m_markPlate->getContentSize();
    m_markLabel = engine::Label::createWithBMFont("font.fnt", "");
    m_markLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_markLabel->setScale(kMarkScale);
    m_markLabel->setPosition(engine::Vec2(plate.width / 2, plate.height - kMarkInset));
    m_markLabel->setColor(kOrange);
    m_markPlate->addChild(m_markLabel);
    buildFace(this, Layout{labelScale, 23, 25});
    getNameLabel()->setString("wait xml");
    // The resting place is kept here once, after buildFace has put the host mark in position.
    // runActionMasterIcon moves the mark away from it and needs a fixed point to bring it back to.
    m_hostPlace = getHostMark()->getPosition();
}

WSprite* ComparingSeat::addSameAddressMark(float y) {
    m_sameAddress = box_parts::centred(WSprite::create(kSameAddress));
    // The x is that of the mark's centre, so its right edge ends half a mark's width inside the
    // frame.
    m_sameAddress->setPosition(getContentSize().width - m_sameAddress->getContentSize().width, y);
    m_sameAddress->setVisible(false);
    addChild(m_sameAddress);
    return m_sameAddress;
}

void ComparingSeat::setMoney(uint64_t amount) {
    m_money = amount;
    getMoneyLabel()->setString(dotted(amount));
}

void ComparingSeat::takeMoney(uint64_t amount) {
    // The comparison comes before the subtraction because the amounts are unsigned: taking 500
    // from 300 would wrap round to a huge balance, so it gives 0 instead.
    setMoney(amount >= m_money ? 0 : m_money - amount);
}

void ComparingSeat::runActionMasterIcon(bool shown) {
    WSprite* mark = getHostMark();
    mark->setVisible(shown);
    // A drop still under way is stopped before the mark is placed anew, or two moves would pull on
    // it at once.
    mark->stopAllActions();
    mark->setPosition(m_hostPlace + engine::Vec2(0, kMasterDrop));
    mark->setOpacity(0);
    mark->runAction(
        engine::Ease::create(engine::MoveTo::create(kMasterSeconds, m_hostPlace), engine::Easing::Out, 0.3f));
    mark->runAction(engine::FadeIn::create(kMasterSeconds));
}

void ComparingSeat::setIsSameIp(uint8_t same) {
    // The mark is null until addSameAddressMark has run, so a seat built without it passes through
    // here unchanged.
    if (m_sameAddress && (same == 0 || same == 1))
        m_sameAddress->setVisible(same == 1);
}

void ComparingSeat::setAvatarInfo(const StructTaLaPlayer& player) {
    setName(player.userName);
    setFullName(player.fullName);
    setAvatar(player.avatarId, player.facebookId);
    setMoney(player.balance);
    // This call is virtual, so a seat that overrides setIsRoomMaster gets its own handling of the
    // host mark here too.
    setIsRoomMaster(player.roomMaster == 1);
    setLevel(player.level);
    setVipLevel(static_cast<int>(player.vipLevel));
}

void ComparingSeat::setMarkText(const std::string& shown) {
    m_markLabel->setString(shown);
}

void ComparingSeat::showMark() {
    m_markPlate->setVisible(true);
    m_markLabel->stopAllActions();
    m_markLabel->runAction(engine::JumpBy::create(0.5, engine::Vec2(0, 0), 5, 1));
}

void ComparingSeat::hideMark() {
    m_markPlate->setVisible(false);
}
