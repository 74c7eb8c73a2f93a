// The profile of a player as the player-info box and the profile screen show it, filled from the
// load-info reply. A plain record, copied by value.
#pragma once

#include <cstdint>
#include <string>

struct StructPlayerInfo {
    uint8_t avatarId = 0;
    std::string fullName;
    std::string userName;
    uint8_t gender = 0;
    uint32_t birthday = 0;
    std::string phoneNumber;
    // The xu balance.
    uint32_t balance = 0;
    uint32_t goldBalance = 0;
    // 16 bits on the wire.
    uint32_t level = 0;
    uint32_t winCounter = 0;
    uint32_t loseCounter = 0;
    std::string email;
    uint8_t isInorceKick = 0;
    uint8_t isFriend = 0;
    uint32_t vipLevel = 0;
    std::string facebookId;
    // Only the hub's profile handler fills these two; the overlay's leaves them 0.
    uint32_t timePlayed = 0;
    uint32_t biggestWin = 0;
};
