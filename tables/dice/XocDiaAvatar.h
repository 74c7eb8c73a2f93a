// The seat widget of the Xoc Dia tables: the seat face (frame, picture, full name, balance, VIP
// icon, host mark and turn ring) with the player's record, and the money it last showed.
#pragma once

#include <string>

#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/common/SeatFace.h"

class XocDiaAvatar : public WSprite, public SeatFace {
public:
    static constexpr float kLabelScale = 0.35555556f;

    static XocDiaAvatar* create();
    bool init() override;

    // Keeps a copy of the record and shows its name, full name, balance, picture, VIP level and
    // host flag.
    void setStructTaLaPlayer(StructTaLaPlayer player);
    void setName(std::string userName) { m_userName = std::move(userName); }
    std::string getName() const { return m_userName; }
    virtual void setMoneyHaved(unsigned money);
    virtual unsigned getMoneyHaved() const { return m_money; }
    uint8_t getPositionRoom() const { return m_player.position; }
    void setLevel(int) {}
    void clear() {}
    const StructTaLaPlayer& getPlayer() const { return m_player; }

private:
    std::string m_userName;
    unsigned m_money = 0;
    StructTaLaPlayer m_player;
};
