// The seat parts the comparing tables' seat widgets share (Lieng, Poker, Xi To and Ba Cay): the
// shared seat face on the frame, the user name the table finds the seat by, the balance in 64
// bits, the host mark's arrival, the same-address mark and the plate that carries the hand's mark.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/common/SeatFace.h"

class ComparingSeat : public WSprite, public SeatFace {
public:
    static constexpr const char* kMarkPlate = "background_threetreeavatar.png";
    static constexpr const char* kSameAddress = "img_invite_on.png";

    void setName(std::string userName) { m_userName = std::move(userName); }
    const std::string& getName() const { return m_userName; }
    // The balance, dot-grouped over the whole 64 bits.
    void setMoney(uint64_t amount);
    uint64_t getMoney() const { return m_money; }
    // Takes `amount` off the money shown; never below 0.
    void takeMoney(uint64_t amount);
    void setLevel(int) {}
    virtual void setIsRoomMaster(bool master) { setRoomMaster(master); }
    bool isRoomMaster() const { return getRoomMaster(); }
    // The host mark shown or hidden, then dropping into its place while it fades in.
    void runActionMasterIcon(bool shown);
    // 0 hides the mark, 1 shows it; other values change nothing.
    void setIsSameIp(uint8_t same);
    // The name, full name, picture, balance, host mark, level and VIP level of the record.
    void setAvatarInfo(const StructTaLaPlayer& player);

    // The mark plate: its text, shown with a jump of the text in place, and hidden.
    void setMarkText(const std::string& shown);
    void showMark();
    void hideMark();

    engine::Label* getMarkLabel() const { return m_markLabel; }
    WSprite* getMarkPlate() const { return m_markPlate; }
    WSprite* getSameAddressMark() const { return m_sameAddress; }

    // Money dot-grouped as the kit writes it, over the whole 64 bits.
    static std::string dotted(uint64_t amount);

protected:
    // The frame, the mark plate behind it and the seat face with its labels at `labelScale`.
    void initSeat(float labelScale);
    // The same-address mark, its centre at the frame's right less its width and at height y.
    WSprite* addSameAddressMark(float y);

private:
    std::string m_userName;
    uint64_t m_money = 0;
    engine::Label* m_markLabel = nullptr;
    WSprite* m_markPlate = nullptr;
    WSprite* m_sameAddress = nullptr;
    engine::Vec2 m_hostPlace;
};
