// The seat widget: its layout and what it shows of a player.
#include "tables/shedding/SheddingAvatar.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"

// The badge offsets are measured from the widget's size, which comes from the frame, so the frame
// has to be set before the badge is placed.
void SheddingAvatar::initAvatar() {
    // The table places each seat by its centre.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (m_kind == Kind::TaLa) {
        setFrame(kFrame, true);
    } else {
        WSupport::checkTextureCache(kFrame, true);
        setSpriteFrame(kFrame);
    }
    buildFace(this, Layout{kLabelScale, 25, 25});
    if (m_kind == Kind::Sam) {
        const engine::Size size = getContentSize();
        // Built only for Sam. At the other tables, and before initAvatar has run, the pointer
        // stays null, which is why the Sam state methods test it.
        m_samBadge = box_parts::centred(WSprite::create(kSamBadge));
        m_samBadge->setPosition(engine::Vec2(size.width - 13, size.height - 10));
        m_samBadge->setVisible(false);
        addChild(m_samBadge);
    }
}

void SheddingAvatar::setStructTaLaPlayer(StructTaLaPlayer player) {
    // The setters below read the stored copy, since the parameter has been moved from.
    m_player = std::move(player);
    setName(m_player.userName);
    setFullName(m_player.fullName);
    setMoneyHaved(m_player.balance);
    setAvatar(m_player.avatarId, m_player.facebookId);
    if (m_kind == Kind::Sam) {
        setRoomMaster(m_player.roomMaster != 0);
        setVipLevel(static_cast<int>(m_player.vipLevel));
        // A newly set player starts undeclared, whatever the badge showed before.
        setSamState(false);
    } else {
        setVipLevel(static_cast<int>(m_player.vipLevel));
        setRoomMaster(m_player.roomMaster != 0);
    }
}

void SheddingAvatar::setAvatar(int avatarId, const std::string& facebookId) {
    SeatFace::setAvatar(avatarId, facebookId);
    if (m_kind == Kind::TienLen)
        engine::Log::print("%s\n", facebookId.c_str());
}

void SheddingAvatar::runTime(float seconds) {
    // Drops the ticks of an earlier clock, so that two runs never sound together.
    stopActionByTag(kAlarmTag);
    SeatFace::runTime(seconds);
    // The player's own clock ticks aloud once a second in its last seconds, until the turn ends
    // (stopTime, the next turn's runTime, or the widget's actions stopped).
    const std::string& own = UserInfo::getInstance()->getUserName();
    // The cast drops fractions: 20 seconds give 5 ticks after a wait of 15, 3.7 give 3 ticks after
    // 0.7, and less than one second gives none.
    const int ticks = std::min(kAlarmSeconds, static_cast<int>(seconds));
    // The test for an empty own name keeps an unnamed seat from matching when no user name is
    // known.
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
    // The tag is how runTime and stopTime find this action again to stop it.
    alarm->setTag(kAlarmTag);
    runAction(alarm);
}

void SheddingAvatar::stopTime() {
    SeatFace::stopTime();
    stopActionByTag(kAlarmTag);
}

void SheddingAvatar::setSamState(bool declared) {
    if (m_samBadge)
        m_samBadge->setVisible(declared);
}

bool SheddingAvatar::getSamState() const {
    return m_samBadge && m_samBadge->isVisible();
}
