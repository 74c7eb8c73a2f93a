// The Xoc Dia table with door selling: the plain table's game with two stages between the betting
// and the opening, in which the host sells shares of doors that carry bets and the other players
// buy them. Its states run 0 to 6 as the hall numbers them; the doors stand on a board with a
// sell label and a badge each, whose opacity tells a door on sale; a ready countdown from 15
// readies the player between games. Built on XocDiaScene by replacing what differs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/dice/XocDiaScene.h"

// The door a button stands for, as the bet, sale and purchase requests carry it (tag 54).
enum class Xocdia2BetType : uint8_t { Even, Odd, FourWhite, FourBlack, ThreeWhite, ThreeBlack };

// The room state as the hall sends it (join tag 37) and the handlers set it.
enum class Xocdia2State {
    Waiting = 0,
    AfterResult = 1,
    Shaking = 2,
    Betting = 3,
    Selling = 4,
    Buying = 5,
    Opening = 6
};

// The seat widget is the plain table's: it behaves identically.
using Xocdia2Avatar = XocDiaAvatar;

struct Xocdia2DoorParts {
    Xocdia2BetType type = Xocdia2BetType::Even;
    // The door's picture, and the one the own player sees once he has bought it.
    const char* picture = "";
    const char* bought = "";
    WSprite* badge = nullptr;
    engine::Label* sellLabel = nullptr;
};

class Xocdia2Scene : public XocDiaScene {
public:
    using JoinReply = MpJoinTableXocDia2ResponseMessage::Reader;
    // What a bet request or notify is (tag 34).
    enum class BetKind : uint8_t { Bet = 0, Sale = 1, Purchase = 2 };
    // The badge's opacity on a door put on sale (or bought), and otherwise.
    static constexpr uint8_t kOnSaleOpacity = 150;
    static constexpr uint8_t kPlainOpacity = 255;
    static constexpr const char* kSellBadge = "img_xocdia_status_1.png";
    static constexpr const char* kBuyBadge = "img_xocdia_status_2.png";
    static constexpr int kReadyFrom = 15;
    static constexpr const char* kReadyTimer = "xocdia2ReadyCountdown";

    static Xocdia2Scene* scene();
    void initScene() override;
    // Called by the hub once, right after scene(), with the join reply (179).
    void executeJoinTable(const JoinReply& reply);

    // ---- what differs in the handlers ----
    void excuteShaked(const Message& message) override;
    void excuteJoinTableNotify(const Message& message) override;
    void excuteLeaveTableNotify(const Message& message) override;
    void excuteReadyNotify(const Message& message) override;
    void excuteStartNotify(const Message& message) override;
    void excuteResultNotify(const Message& message) override;
    void excuteChangeTableInfo(const Message& message) override;
    void excuteBetNotify(const Message& message) override;
    void excuteChangeState(const Message& message) override;

    // A door's touch by the state: a bet, the host's sale or a purchase.
    void processSendBetMoneyByType(int door) override;
    void processReady() override;

    // ---- the ready countdown, in place of the plain table's automatic ready ----
    void _startAutoReady() override;
    void _stopAutoReady() override;
    void _newHostReady(bool ownHost) override;
    int readyCount() const { return m_readyCount; }
    int readyStart() const { return m_readyStart; }

    // ---- the doors ----
    // The selling stage as the badge carries it: a door put on sale (or bought) shows its badge
    // at the on-sale opacity.
    bool _doorOnSale(int door) const;
    // Every door button takes touches, or refuses them.
    void _enableDoors(bool enabled);
    // Every door's normal picture, every badge and sell label hidden.
    void _clearDoorMarks();
    // The host put the door on sale for the amount.
    void _markOnSale(int door, uint32_t amount);
    // The door was bought by `buyer`; the own player sees the bought picture.
    void _markBought(int door, const std::string& buyer);
    // The buying begins: the doors on sale show the buy badge, the others none.
    void _badgesToBuying();
    // The game number, "#%d" with the number as the unsigned number it is.
    void _setGameNumber(uint32_t number);

    // ---- what the tests read ----
    Xocdia2State doorState() const { return static_cast<Xocdia2State>(m_roomState); }
    const Xocdia2DoorParts& doorParts(int d) const { return m_doorParts[static_cast<size_t>(d)]; }
    WSprite* board() const { return m_board; }
    WSprite* stagePicture() const { return m_stage; }
    engine::Label* gameNumber() const { return m_chrome.tableNumber; }
    WSprite* countdownBadge() const { return m_chrome.countdown; }
    engine::Label* countdownNumber() const { return m_chrome.countdownNumber; }
    // The ring's picture now.
    std::string ringPicture() const { return m_ringPicture; }

    Xocdia2Scene();

protected:
    int _stateOf(XocDiaState named) const override;
    int _stateFromJoin(uint8_t value) const override { return value <= 6 ? value : -1; }
    engine::Vec2 _dishDownPlace() const override { return engine::Vec2(400, 291.5f); }
    float _dishDownScale() const override { return 0.36f; }
    const char* _coinPicture(bool white) const override;
    engine::Vec2 _doorAmountStart(int door) const override;
    void _seatTouched(XocDiaAvatar* avatar) override;
    // A top seat's label stands beside its lower half, clear of the game number under the
    // balance panel.
    engine::Vec2 _resultPlace(const XocDiaAvatar& avatar, float width, float height) const override;
    void _restoreState(uint32_t seconds, const std::vector<int>& coins) override;

    void _makeBackground() override;
    void _makeTopBar() override;
    void _makeCountdownRing() override {}
    void _makeDoors() override;
    void _makeDish() override;
    void _frameButtons() override;

private:
    void _setRing(const char* picture);
    void _runRing(uint32_t seconds);
    void _showStage(const char* picture);
    void _readyTick();
    void _restoreSales(const JoinReply& reply);

    std::array<Xocdia2DoorParts, kDoors> m_doorParts{};
    WSprite* m_board = nullptr;
    WSprite* m_stage = nullptr;
    std::string m_ringPicture;
    int m_readyStart = kReadyFrom;
    int m_readyCount = kReadyFrom;
};
