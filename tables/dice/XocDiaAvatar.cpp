// The Xoc Dia seat widget: the seat face on its frame, the record it shows and its money.
#include "tables/dice/XocDiaAvatar.h"

#include "kit/WSupport.h"

XocDiaAvatar* XocDiaAvatar::create() {
    return engine::makeNode<XocDiaAvatar>();
}

bool XocDiaAvatar::init() {
    if (!WSprite::init())
        return false;
    // The table places each seat by its centre.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    WSupport::checkTextureCache(kFrame, true);
    setSpriteFrame(kFrame);
    buildFace(this, Layout{kLabelScale, 25, 25});
    return true;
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

void XocDiaAvatar::setMoneyHaved(unsigned money) {
    m_money = money;
    SeatFace::setMoneyHaved(money);
}
