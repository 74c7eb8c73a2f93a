// The Xi Dzach table: six seats, two cards a player dealt in passes, then turns in which each
// player draws up to five cards or stands from 16 points; the host, last, settles with one player
// at a time or with all at once. The hall deals, runs the turns and settles; the table shows the
// hands and their values and offers the buttons of the own turn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Ref.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/StructCard.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/views/JoinReplies.h"
#include "tables/betting/MauBinhAvatar.h"
#include "tables/betting/MauBinhCard.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/BoxBets.h"
#include "tables/common/TableChrome.h"

// The table's state between the handlers.
struct XidzachState {
    // 1 waiting, 2 result shown, 3 dealing, 4 turns.
    int gameState = 1;
    int ownServerSeat = 0;
    // From the scene's creation until the join reply is handled.
    bool restoring = true;
    uint8_t countdownFrom = 15;
    uint8_t countdown = 15;
};

// What a screen seat shows besides its widget; the pictures and labels are made on first use.
struct XidzachSeat {
    MauBinhAvatar* avatar = nullptr;
    WButtonSprite* versus = nullptr;
    WSprite* achieve = nullptr;
    engine::Label* win = nullptr;
    engine::Label* lose = nullptr;
};

class XidzachScene : public BaseGameScene {
public:
    using JoinReply = MpJoinTableXiZachResponseMessage::Reader;

    static constexpr int kGameId = 19;
    static constexpr int kSeats = 6;
    static constexpr int kMaxCards = 5;
    static constexpr int kPoolStart = 12;
    static constexpr float kAwayX = -400;
    static constexpr float kAwayY = -100;
    static constexpr const char* kAutoReadyTimer = "autoReadyCountDown";
    // The deal: the step between two cards of a pass, the own card's flight and half-flips, the
    // others' flying speed.
    static constexpr double kDealStep = 0.1;
    static constexpr double kOwnFlight = 0.5;
    static constexpr double kHalfFlip = 0.125;
    static constexpr float kFlySpeed = 800;
    static constexpr float kCardScale = 0.16f;
    static constexpr float kPoolScale = 0.15f;
    // A final result shows this long before the table waits again.
    static constexpr double kResultShown = 3.0;
    static constexpr int kResultTimerTag = 0x19E5;
    static constexpr const char* kVersusPicture = "img_xizach_versus1.png";
    static constexpr const char* kWinPicture = "img_achieve_win.png";
    static constexpr const char* kLosePicture = "img_achieve_lose.png";

    // Builds the screen; touches and the back key on.
    static XidzachScene* scene();

    ~XidzachScene() override;
    bool init() override;
    void initScene() override;
    void onExit() override;

    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply);

    void executePacket(std::unique_ptr<Message> message) override;
    bool isPlaying() override;
    bool isHost() const override;
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    StructTaLaPlayer getInfoByUserName(std::string userName) override;
    size_t listedPlayers() const override { return m_players.size(); }
    void onKeyBack() override;

    // The hand value a seat shows and the own turn follows.
    static int checkListCard(const std::vector<StructCard>& cards);

    // ---- seats and players ----
    // The screen seat of a server seat for the own server seat: -1 outside 0 to 5.
    static int screenSeatOf(int serverSeat, int ownServerSeat);
    // Every record's seat byte becomes its screen seat; the own server seat is taken first.
    void resortListPlayer(std::vector<StructTaLaPlayer>& players);
    // Seats a record (its seat byte the screen seat) with its cards; one whose seat is taken or
    // outside the table is not added.
    void addUser(const StructTaLaPlayer& record);
    // The widget of the seat showing that user, or null.
    MauBinhAvatar* getAvatarByName(const std::string& userName) const;
    // The seat of that index, null (with a log line) outside 0 to 5.
    XidzachSeat* seatAt(int screenSeat);
    StructTaLaPlayer* playerNamed(const std::string& userName);
    const StructTaLaPlayer* own() const;
    void refreshInfoPlayer();

    // ---- the game ----
    void setStateGame(int state);
    void excuteStartGameNotify(const Message& message);
    // One pass: a card of `cards` (the first, shown on the own seat) to each seated player named.
    void _dealCard(std::vector<StructCard> cards, const std::vector<std::string>& names);
    void excuteDownCardNotify(const Message& message);
    void downCardNotifi(const std::string& userName, uint32_t seconds);
    void executeGetCardNotify(const Message& message);
    void excuteResultGame(const Message& message);
    void showTextNumResult(int screenSeat, int32_t change);

    // ---- requests ----
    void sendReadyRequest();
    void senGetCardRequest();
    void sendDownCard();
    // -1 settles with everyone left.
    void sendVersusRequest(int screenSeat);
    void sendChangeTableInfoMessage(unsigned amount);
    void btnBetsClicked();

    // ---- between games ----
    void excuteJoinTableNotify(const Message& message);
    void excuteLeaveTableNotify(const Message& message);
    void excuteNewHostNotify(const Message& message);
    void excuteReadyNotify(const Message& message);
    void excuteChangeTableInfo(const Message& message);
    void autoReadyCountDown(float);

    // The table as the screen shows it (tests).
    const XidzachState& state() const { return m_state; }
    const TableChrome& chrome() const { return m_chrome; }
    const std::vector<std::unique_ptr<StructTaLaPlayer>>& getPlayers() const { return m_players; }
    std::array<XidzachSeat, kSeats>& seats() { return m_seats; }
    const std::vector<MauBinhCard*>& pool() const { return m_pool; }
    WButtonSprite* leftButton() const { return m_left; }
    WButtonSprite* rightButton() const { return m_right; }
    engine::Label* leftCaption() const { return m_leftCaption; }
    engine::Label* rightCaption() const { return m_rightCaption; }
    BoxBets* getBetBox() const { return m_betBox.get(); }
    // The card the right button's action and caption stand for: "ready", "draw", "stand",
    // "versus all" as the key of its caption.
    const std::string& rightKey() const { return m_rightKey; }
    const std::string& leftKey() const { return m_leftKey; }

private:
    void _makeButtons();
    void _makeBetBox();
    void _makeSeats();
    MauBinhCard* _freeCard();
    void _setLeft(const char* key, std::function<void()> action);
    void _setRight(const char* key, std::function<void()> action);
    void _hideVersus();
    void _showVersus(int screenSeat);
    // The own turn's buttons for the own hand; `afterDraw` follows a drawn card.
    void _ownTurnButtons(bool afterDraw);
    bool _ownHost() const;
    int _ownValue() const;
    void _restartAutoReady();
    void _stopAutoReady();
    void _clearSeatCards(int screenSeat);
    // Where a card lands beside the seat when the seat holds `count` cards with it.
    engine::Vec2 _cardTarget(int screenSeat, int count, const MauBinhCard* card) const;
    int _seatOfPlayer(const StructTaLaPlayer& player) const;
    // The money label's fit to the screen, then moved off the seat's frame; its scale.
    float _fitBesideSeat(engine::Label& label, int screenSeat) const;

    XidzachState m_state;
    TableChrome m_chrome;
    std::array<XidzachSeat, kSeats> m_seats;
    std::vector<std::unique_ptr<StructTaLaPlayer>> m_players;
    std::vector<MauBinhCard*> m_pool;
    WButtonSprite* m_left = nullptr;
    WButtonSprite* m_right = nullptr;
    engine::Label* m_leftCaption = nullptr;
    engine::Label* m_rightCaption = nullptr;
    std::string m_leftKey;
    std::string m_rightKey;
    engine::RefPtr<BoxBets> m_betBox;
};
