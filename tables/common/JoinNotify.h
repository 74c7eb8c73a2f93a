// The record of the player a join notify names, as every table reads it. Header only.
#pragma once

#include "mplib/MpViews.h"
#include "mplib/StructTaLaPlayer.h"

namespace join_notify {

// Names, picture, level, balance, server seat and VIP level; what a table adds of its own (the
// host byte, the ready flag) it sets itself.
inline StructTaLaPlayer arrival(const mp::protocol::MpMessage& message) {
    const auto notify = mp::views::readAs<MpJoinTableNotifyMessage>(message);
    StructTaLaPlayer player;
    notify.getFullname(player.fullName);
    notify.getFacebookID(player.facebookId);
    notify.getUsername(player.userName);
    notify.getAvatarID(player.avatarId);
    notify.getLevel(player.level);
    notify.getBalance(player.balance);
    notify.getPosition(player.position);
    notify.getVipLevel(player.vipLevel);
    return player;
}

}  // namespace join_notify
