// The seat widget of the shedding and rummy tables: the seat's frame with the player's picture,
// full name, balance, VIP icon, host mark and turn ring (the tables' common seat face), and the
// own turn clock's last seconds ticked aloud. SamAvatar adds the Sam badge; the Tien len and Ta La
// tables use it as it is.
#pragma once

#include <string>

#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/common/SeatFace.h"

class SheddingAvatar : public WSprite, public SeatFace {
public:
    // The labels' own scale.
    static constexpr float kLabelScale = 16.0f / 45.0f;
    static constexpr const char* kSamBadge = "img_sam_1.png";
    // The own turn clock's last seconds, each ticked by this sound.
    static constexpr int kAlarmSeconds = 5;
    static constexpr const char* kAlarmSound = "sound_time_countdown.mp3";
    static constexpr int kAlarmTag = 0x5EC;  // the widget's action that ticks them

    enum class Kind { Sam, TienLen, TaLa };

    void initAvatar();

    void setStructTaLaPlayer(StructTaLaPlayer player);
    void setName(std::string userName) { m_userName = std::move(userName); }
    std::string getName() const { return m_userName; }
    void setAvatar(int avatarId, const std::string& facebookId);
    // The ring runs down over the turn's seconds; the own player's also ticks its last ones.
    void runTime(float seconds);
    void stopTime();
    void setSamState(bool declared);
    bool getSamState() const;
    void setLevel(int) {}
    void clear() {}
    uint8_t getPositionRoom() const { return m_player.position; }

    Kind getKind() const { return m_kind; }
    const StructTaLaPlayer& getPlayer() const { return m_player; }
    // Null but at the Sam table.
    WSprite* getSamBadge() const { return m_samBadge; }

    explicit SheddingAvatar(Kind kind) : m_kind(kind) {}

private:
    Kind m_kind;
    std::string m_userName;
    WSprite* m_samBadge = nullptr;
    StructTaLaPlayer m_player;
};
