// The Ba Cay seat widget: the comparing seat's parts, the player's own stake under the frame
// (hidden for the host, who stakes nothing of his own), the hand's mark and the chicken that marks
// a member of the side pot, with its moves: jumping in, jumping out, and the winner's flapping.
// Stakes and money are held in 64 bits.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "kit/WSprite.h"
#include "tables/betting/ComparingSeat.h"

class ThreeTreeAvatar : public ComparingSeat {
public:
    static constexpr float kLabelScale = 0.35555556f;
    static constexpr const char* kChicken = "img_chicken_1.png";
    static constexpr const char* kChickenFlash = "img_chicken_2.png";
    // The chicken states: out of the pot, a member, the pot's winner; 3 and 4 show no chicken.
    static constexpr uint8_t kChickenLeft = 0;
    static constexpr uint8_t kChickenMember = 1;
    static constexpr uint8_t kChickenWinner = 2;
    static constexpr uint8_t kChickenNone = 3;
    static constexpr uint8_t kChickenHidden = 4;

    static ThreeTreeAvatar* create();
    void initAvatar();

    // The host mark; the stake label shows only for a player who is not the host.
    void setIsRoomMaster(bool master) override;
    // The stake label stands centred under the frame, or left of it (the own seat at the
    // screen's bottom edge, where nothing lies under the frame).
    void setStakeAside(bool aside);
    // The stake label: "Stake: 1.000".
    void setBetsMoney(uint64_t stake);
    uint64_t getBetsMoney() const { return m_stake; }

    uint8_t getChickenState() const { return m_chickenState; }
    void setChickenState(uint8_t state);
    // The still chicken where it stands, its moves stopped.
    void resetChickenState();

    // The mark label: 11 three alike, 12 a straight flush, else "<points> points".
    void setMark(int kind);
    static std::string markText(int kind);

    WSprite* getChicken() const { return m_chicken; }
    engine::Label* getStakeLabel() const { return m_stakeLabel; }
    // Where the chicken rests and where it jumps from and to.
    engine::Vec2 chickenRest() const;
    engine::Vec2 chickenLow() const;

private:
    uint64_t m_stake = 0;
    uint8_t m_chickenState = kChickenNone;
    WSprite* m_chicken = nullptr;
    engine::Label* m_stakeLabel = nullptr;
};
