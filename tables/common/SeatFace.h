// The parts every table's seat widget shows of a player, built on the seat's frame: the picture,
// the full name fitted to the frame, the balance, the VIP icon, the host mark and the ring that
// runs down during the player's turn. A seat widget derives from it beside its node and adds
// what its own table shows.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "kit/Avatar.h"
#include "kit/WSprite.h"

class SeatFace {
public:
    // The width a full name is drawn in at most.
    static constexpr float kNameWidth = 95;
    // The sprite-frame names of the frame, the own seat's frame, the ring and the host mark.
    static constexpr const char* kFrame = "img_game_avatar_bg.png";
    static constexpr const char* kMainFrame = "img_game_avatarmain_bg.png";
    static constexpr const char* kRing = "img_game_avatar_load.png";
    static constexpr const char* kHostMark = "img_game_avatar_master.png";

    // Where a table's seat draws its two labels: their scale, the name's centre this far below
    // the frame's top edge and the balance's this far above its bottom edge.
    struct Layout {
        float labelScale;
        float nameInset;
        float moneyInset;
    };

    virtual ~SeatFace() = default;

    void setFullName(const std::string& fullName);
    void setMoneyHaved(unsigned amount);
    void setAvatar(int avatarId, const std::string& facebookId);
    void setRoomMaster(bool master);
    bool getRoomMaster() const;
    // Level 1 or more shows its icon; otherwise the icon hides and keeps its picture.
    void setVipLevel(int level);
    // The own seat's frame (true) or the others'; the parts keep their points.
    void setMain(bool main);
    // The ring runs down over the turn's seconds, green, then yellow from the half and red in the
    // last quarter; stopTime empties it at once.
    void runTime(float seconds);
    void stopTime();

    Avatar* getAvatarPicture() const { return m_avatar; }
    engine::ProgressTimer* getTurnRing() const { return m_ring; }
    engine::Label* getNameLabel() const { return m_nameLabel; }
    engine::Label* getMoneyLabel() const { return m_moneyLabel; }
    WSprite* getHostMark() const { return m_hostMark; }
    WSprite* getVipIcon() const { return m_vipIcon; }

    // A ring like the turn ring (radial over kRing, running in reverse, empty), for a seat's
    // further clocks.
    static engine::ProgressTimer* createRing();

protected:
    // Adds the picture, the VIP icon, the ring, the name, the balance and the host mark to the
    // frame, in this order, at their points for the frame's size.
    void buildFace(engine::Sprite* frame, const Layout& layout);
    engine::Sprite* getFaceFrame() const { return m_frame; }

private:
    engine::Sprite* m_frame = nullptr;
    float m_labelScale = 1;
    Avatar* m_avatar = nullptr;
    engine::ProgressTimer* m_ring = nullptr;
    engine::Label* m_nameLabel = nullptr;
    engine::Label* m_moneyLabel = nullptr;
    WSprite* m_hostMark = nullptr;
    WSprite* m_vipIcon = nullptr;
};
