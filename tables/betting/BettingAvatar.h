// The seat widget of the betting tables (Lieng, Poker, Xi To): the framed player picture with the
// name and money, the host mark, the VIP icon, the label of the last bet action or the hand's
// mark, the turn ring, and the running total of what the player has bet in this game beside the
// bet icon. PokerAvatar adds the regency badge; XiToAvatar writes hand categories as Poker does.
// Money is held in 64 bits: a balance above 2^31 shows as it is, and a deduction that would take
// the seat below 0 shows 0 until the next balance comes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "kit/WSprite.h"
#include "tables/betting/ComparingSeat.h"

// The frame, picture, name, money, VIP icon, host mark, same-address mark and the plate of the
// hand's mark are the comparing seat's; the widget adds the state texts, the bet icon and total.
class BettingAvatar : public ComparingSeat {
public:
    static constexpr float kLabelScale = 0.3556f;
    static constexpr const char* kStatePlate = kMarkPlate;
    static constexpr const char* kBetIcon = "img_bet_center_table5.png";

    // How the hand mark of setState(2, v) reads: Lieng's points and names, or the poker groups.
    enum class Kind { Lieng, Poker, XiTo };

    void initAvatar();

    // The state label's text: type 1 a bet action, type 2 the hand's mark (by the kind).
    void setState(int type, int value);
    void showState() { showMark(); }
    void hideState() { hideMark(); }
    void runProgressTimer(float seconds) { runTime(seconds); }
    void stopProgressTimer() { stopTime(); }
    void setBetIconType(uint8_t type);
    // v > 0 adds to the bet total and shows it; 0 clears the total and hides the label and icon.
    void setBetsMoney(uint64_t v);
    uint64_t getBetsMoney() const { return m_bets; }

    Kind getKind() const { return m_kind; }
    engine::Label* getStateLabel() const { return getMarkLabel(); }
    engine::Label* getBetLabel() const { return m_betLabel; }
    WSprite* getStatePlate() const { return getMarkPlate(); }
    WSprite* getBetIcon() const { return m_betIcon; }

    explicit BettingAvatar(Kind kind) : m_kind(kind) {}

    // The text setState writes, for a kind.
    static std::string stateText(Kind kind, int type, int value);

protected:
    Kind m_kind;

private:
    uint64_t m_bets = 0;
    engine::Label* m_betLabel = nullptr;
    WSprite* m_betIcon = nullptr;
};

class LiengAvatar : public BettingAvatar {
public:
    LiengAvatar() : BettingAvatar(Kind::Lieng) {}
};

class PokerAvatar : public BettingAvatar {
public:
    PokerAvatar() : BettingAvatar(Kind::Poker) {}
    // 0 hides the badge; 1 to 3 show their picture (4 shows the first), growing in with two turns.
    void setRegency(uint8_t regency);
    WSprite* getRegencyBadge() const { return m_regency; }
    // The picture of a regency, empty for none.
    static std::string regencyPicture(uint8_t regency);

private:
    WSprite* m_regency = nullptr;
};

class XiToAvatar : public BettingAvatar {
public:
    XiToAvatar() : BettingAvatar(Kind::XiTo) {}
};
