// The seat widget of the Xoc Dia tables: the seat's frame with the player's picture, full name,
// balance, VIP icon, host mark and a turn ring; it also keeps the money it last showed.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "kit/Avatar.h"
#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"

class XocDiaAvatar : public WSprite {
public:
    static constexpr float kNameWidth = 95;
    static constexpr float kLabelScale = 0.35555556f;
    static constexpr const char* kFrame = "img_game_avatar_bg.png";
    static constexpr const char* kMainFrame = "img_game_avatarmain_bg.png";

    static XocDiaAvatar* create();
    bool init() override;

    void setMain(bool main);
    void setStructTaLaPlayer(StructTaLaPlayer player);
    void setName(std::string userName) { m_userName = std::move(userName); }
    std::string getName() const { return m_userName; }
    void setFullName(const std::string& fullName);
    virtual void setMoneyHaved(unsigned money);
    virtual unsigned getMoneyHaved() const { return m_money; }
    void setAvatar(int avatarId, const std::string& socialId);
    void setVipLevel(int level);
    void setRoomMaster(bool master);
    bool getRoomMaster() const;
    void runTime(float seconds);
    void stopTime();
    uint8_t getPositionRoom() const { return m_player.position; }
    void setLevel(int) {}
    void clear() {}

    const StructTaLaPlayer& getPlayer() const { return m_player; }
    engine::Label* getNameLabel() const { return m_name; }
    engine::Label* getMoneyLabel() const { return m_moneyLabel; }
    WSprite* getVipIcon() const { return m_vip; }
    WSprite* getHostMark() const { return m_host; }
    engine::ProgressTimer* getTurnRing() const { return m_ring; }
    Avatar* getPicture() const { return m_picture; }

private:
    std::string m_userName;
    unsigned m_money = 0;
    StructTaLaPlayer m_player;
    Avatar* m_picture = nullptr;
    WSprite* m_vip = nullptr;
    engine::ProgressTimer* m_ring = nullptr;
    engine::Label* m_name = nullptr;
    engine::Label* m_moneyLabel = nullptr;
    WSprite* m_host = nullptr;
};
