// The seat widget of the shedding and rummy tables: the seat's frame with the player's picture,
// full name, balance, VIP icon, host mark and the ring that runs down during the player's turn.
// SamAvatar adds the Sam badge; the Tien len and Ta La tables use it as it is.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "kit/Avatar.h"
#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"

class SheddingAvatar : public WSprite {
public:
    // The widths a full name is drawn in at most, and the label's own scale.
    static constexpr float kNameWidth = 95;
    static constexpr float kLabelScale = 16.0f / 45.0f;
    // The sprite-frame names of the frame, the own seat's frame, the ring and the host mark.
    static constexpr const char* kFrame = "img_game_avatar_bg.png";
    static constexpr const char* kMainFrame = "img_game_avatarmain_bg.png";
    static constexpr const char* kRing = "img_game_avatar_load.png";
    static constexpr const char* kHostMark = "img_game_avatar_master.png";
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
    void setFullName(std::string fullName);
    void setMoneyHaved(unsigned amount);
    void setAvatar(int avatarId, std::string facebookId);
    void setRoomMaster(bool master);
    bool getRoomMaster() const;
    void setVipLevel(int level);
    // The own seat's frame (true) or the others'; the parts keep their points.
    void setMain(bool main);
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
    Avatar* getAvatarPicture() const { return m_avatar; }
    engine::ProgressTimer* getTurnRing() const { return m_ring; }
    engine::Label* getNameLabel() const { return m_nameLabel; }
    engine::Label* getMoneyLabel() const { return m_moneyLabel; }
    WSprite* getHostMark() const { return m_hostMark; }
    WSprite* getVipIcon() const { return m_vipIcon; }
    // Null but at the Sam table.
    WSprite* getSamBadge() const { return m_samBadge; }

    explicit SheddingAvatar(Kind kind) : m_kind(kind) {}

private:
    Kind m_kind;
    Avatar* m_avatar = nullptr;
    engine::ProgressTimer* m_ring = nullptr;
    engine::Label* m_nameLabel = nullptr;
    std::string m_userName;
    engine::Label* m_moneyLabel = nullptr;
    WSprite* m_hostMark = nullptr;
    WSprite* m_samBadge = nullptr;
    StructTaLaPlayer m_player;
    WSprite* m_vipIcon = nullptr;
};
