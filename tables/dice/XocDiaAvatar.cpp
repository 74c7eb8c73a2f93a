// The Xoc Dia seat widget: its parts and what it shows of a player.
#include "tables/dice/XocDiaAvatar.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"

namespace {

engine::Label* addLabel(engine::Node* parent, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Left);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(XocDiaAvatar::kLabelScale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

XocDiaAvatar* XocDiaAvatar::create() {
    return engine::makeNode<XocDiaAvatar>();
}

bool XocDiaAvatar::init() {
    if (!WSprite::init())
        return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setMain(false);
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    m_picture = Avatar::create();
    m_picture->setScale(0.75f);
    m_picture->setPosition(engine::Vec2(w / 2, h / 2 + 1));
    addChild(m_picture);
    m_vip = box_parts::centred(WSprite::create());
    m_vip->setScale(0.45f);
    m_vip->setPosition(engine::Vec2(w - 25, h / 2));
    m_vip->setVisible(false);
    addChild(m_vip);
    m_ring = box_parts::centred(engine::ProgressTimer::create(WSprite::create("img_game_avatar_load.png")));
    m_ring->setType(engine::ProgressTimer::Type::Radial);
    m_ring->setReverseDirection(true);
    m_ring->setPercentage(0);
    m_ring->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(m_ring);
    m_name = addLabel(this, engine::Vec2(w / 2, h - 25));
    m_moneyLabel = addLabel(this, engine::Vec2(w / 2, 25));
    m_moneyLabel->setColor(engine::Color3(255, 255, 0));
    m_host = box_parts::centred(WSprite::create("img_game_avatar_master.png"));
    const engine::Size mark = m_host->getContentSize();
    m_host->setPosition(engine::Vec2(mark.width / 2 + 5, h - mark.height / 2));
    m_host->setVisible(false);
    addChild(m_host);
    return true;
}

void XocDiaAvatar::setMain(bool main) {
    const char* frame = main ? kMainFrame : kFrame;
    WSupport::checkTextureCache(frame, true);
    setSpriteFrame(frame);
}

void XocDiaAvatar::setStructTaLaPlayer(StructTaLaPlayer player) {
    m_player = std::move(player);
    setName(m_player.userName);
    setFullName(m_player.fullName);
    setMoneyHaved(m_player.balance);
    setAvatar(m_player.avatarId, m_player.facebookId);
    setVipLevel(static_cast<int>(m_player.vipLevel));
    setRoomMaster(m_player.roomMaster != 0);
}

void XocDiaAvatar::setFullName(const std::string& fullName) {
    m_name->setString(fullName);
    // The label's own size is unscaled: a long name is drawn smaller so that it fits the frame.
    const float width = m_name->getContentSize().width;
    if (width != 0)
        m_name->setScale(std::min(kNameWidth / width, kLabelScale));
}

void XocDiaAvatar::setMoneyHaved(unsigned money) {
    m_money = money;
    m_moneyLabel->setString(WSupport::convertMoneyAndAddDot(money));
}

void XocDiaAvatar::setAvatar(int avatarId, const std::string& socialId) {
    m_picture->setAvatarId(avatarId, socialId, "");
}

void XocDiaAvatar::setVipLevel(int level) {
    if (level > 0)
        m_vip->setFrame(TextFormat::fill("ico_vip%d.png", level), true);
    m_vip->setVisible(level > 0);
}

void XocDiaAvatar::setRoomMaster(bool master) {
    m_host->setVisible(master);
}

bool XocDiaAvatar::getRoomMaster() const {
    return m_host->isVisible();
}

void XocDiaAvatar::runTime(float seconds) {
    m_ring->stopAllActions();
    m_ring->runAction(engine::ProgressFromTo::create(seconds, 100, 0));
}

void XocDiaAvatar::stopTime() {
    m_ring->stopAllActions();
    m_ring->setPercentage(0);
}
