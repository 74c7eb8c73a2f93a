// What the client knows about the signed-in player and the current sign-in: a plain store with
// a getter and a setter for every field and nothing more.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mplib/StructTaLaPlayer.h"

// The fields in their documented order: (type, name, initial value).
#define USER_INFO_FIELDS(FIELD)                       \
    FIELD(std::string, UserName, )                    \
    FIELD(std::string, FullName, )                    \
    FIELD(std::string, PhoneNumber, )                 \
    FIELD(std::string, Email, )                       \
    FIELD(std::string, TokenId, )                     \
    FIELD(std::string, FacebookId, )                  \
    FIELD(std::string, GoogleId, )                    \
    FIELD(std::string, FanpageLink, )                 \
    FIELD(uint16_t, Level, 0)                         \
    FIELD(uint8_t, Avatar, 0)                         \
    FIELD(uint32_t, BalanceFree, 0)                   \
    FIELD(uint32_t, BalanceGold, 0)                   \
    FIELD(uint32_t, Birthday, 0)                      \
    FIELD(uint8_t, Gender, 0)                         \
    FIELD(std::string, GameIp, )                      \
    FIELD(std::string, GamePort, )                    \
    FIELD(int, UnreadMessCounter, 0)                  \
    FIELD(int, RoomId, 0)                             \
    FIELD(int, RoomLevel, 0)                          \
    FIELD(int, TableID, 1)                            \
    FIELD(int, GameId, 0)                             \
    FIELD(int, VipLevel, 0)                           \
    FIELD(int, VipExp, 0)                             \
    FIELD(int, EventStatus, 0)                        \
    FIELD(bool, Leaved, true)                         \
    FIELD(bool, ShowInvite, true)                     \
    FIELD(bool, LoginFacebook, false)                 \
    FIELD(bool, LoginGoogle, false)                   \
    FIELD(bool, EventOpen, false)                     \
    FIELD(bool, HasBackToLogin, true)                 \
    FIELD(uint8_t, RewardStatus, 0)                   \
    FIELD(uint8_t, GiftCodeStatus, 0)                 \
    FIELD(uint8_t, PurcharseStatus, 0)                \
    FIELD(uint8_t, RechacInGameStatus, 0)             \
    FIELD(uint8_t, TournamentState, 0)                \
    FIELD(uint8_t, XoSoState, 0)                      \
    FIELD(uint8_t, TypeSwapGame, 0)                   \
    FIELD(uint8_t, ShareGameStatus, 0)                \
    FIELD(uint32_t, GiftCounter, 0)                   \
    FIELD(std::vector<StructTaLaPlayer>, LstPlayer, ) \
    FIELD(std::vector<unsigned char>, LstGameId, )    \
    FIELD(uint32_t, BalanceLimitTranfer, 0)           \
    FIELD(uint32_t, XsBalancePerScore, 0)             \
    FIELD(bool, IsInTournament, false)                \
    FIELD(uint8_t, PlayType, 1)                       \
    FIELD(uint8_t, CoinType, 1)                       \
    FIELD(uint8_t, ExchangeRate, 1)                   \
    FIELD(bool, IsKickByOutMoney, false)

class UserInfo {
public:
    // The one instance, made on first use on the main thread and kept to the end of the process
    // (the test rig resets it).
    static UserInfo* getInstance();
    virtual ~UserInfo() = default;

    // Getters return copies; setters take their value by copy.
#define USER_INFO_ACCESSORS(type, name, initial) \
    virtual type get##name() {                   \
        return m_##name;                         \
    }                                            \
    virtual void set##name(type value) {         \
        m_##name = std::move(value);             \
    }
    USER_INFO_FIELDS(USER_INFO_ACCESSORS)
#undef USER_INFO_ACCESSORS

    // Every field back to its initial value (tests; the program never resets the player state).
    void reset();

protected:
    UserInfo() = default;

private:
#define USER_INFO_MEMBER(type, name, initial) type m_##name{initial};
    USER_INFO_FIELDS(USER_INFO_MEMBER)
#undef USER_INFO_MEMBER
};
