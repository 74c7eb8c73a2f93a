// The Tom Cua Ca table: three dice of six pictures under a bowl. The host shakes the phone, the
// other players in the game bet multiples of the stake on six doors (one a picture), the host
// drags the bowl off, the hall settles, and the dice fly onto the doors of their pictures, which
// light by how many dice landed on them. Seats follow arrival; messages are handled at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Ref.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/views/JoinReplies.h"
#include "tables/betting/MauBinhAvatar.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/BoxBets.h"
#include "tables/common/Countdown.h"
#include "tables/common/TableChrome.h"
#include "tables/dice/BowlEffects.h"
#include "tables/dice/StrokeBar.h"

// The table's state.
enum class TomCuaCaState { Waiting = 1, Settled = 2, Shaking = 3, Betting = 4, Opening = 5 };

struct TomCuaCaDoor {
    WButtonSprite* button = nullptr;
    // The bar's back, the fill bar, the total label, the light and the result badge (made when
    // needed): the door's children of tags 1, 2, 3, 4 and 6.
    WSprite* barBack = nullptr;
    engine::ProgressTimer* bar = nullptr;
    engine::Label* label = nullptr;
    StrokeBar* light = nullptr;
    WSprite* badge = nullptr;
    uint32_t total = 0;
    // Dice that landed on it in this game.
    int landed = 0;
};

class TomCuaCaScene : public BaseGameScene {
public:
    using JoinReply = MpJoinTableBauCuaResponseMessage::Reader;
    static constexpr int kSeats = 6;
    static constexpr int kDoors = 6;
    static constexpr int kDice = 3;
    static constexpr int kMultipliers = 6;
    // The bets of the multiplier buttons in stakes; the last one bets the whole balance.
    static constexpr uint32_t kFactors[kMultipliers - 1] = {1, 2, 5, 10, 20};
    // The door children's tags.
    static constexpr int kBarBackTag = 1;
    static constexpr int kBarTag = 2;
    static constexpr int kTotalTag = 3;
    static constexpr int kLightTag = 4;
    static constexpr int kBadgeTag = 6;
    // The plate behind a seat's change, a child of its label.
    static constexpr int kMoneyPlateTag = 7;
    static constexpr const char* kMoneyPlate = "img_tcc_money_plate.png";
    // The bowl's jiggle, the bowl's slide off the dish, the timers of one game's result.
    static constexpr int kJiggleTag = 0x71;
    static constexpr int kResultTag = 0x72;
    // The shake sum beyond which the phone was shaken, and the drag that opens the bowl.
    static constexpr float kShakeSum = 10;
    static constexpr float kOpenDrag = 30;
    static constexpr float kDiceSpeed = 800;
    static constexpr int kAutoReadySeconds = 15;
    // The highest a seat's centre stands: half a seat frame below the top edge.
    static constexpr float kTopSeatY = 480 - 65;
    // The rising bet amounts and the door totals: dark on the light doors.
    static constexpr engine::Color3 kOnDoor = engine::Color3(90, 30, 0);
    static constexpr const char* kAutoReadyTimer = "autoReadyCountDown";
    static constexpr const char* kShakeSound = "snd_xoc_dia.mp3";
    static constexpr const char* kBetSound = "snd_alert_bets.mp3";

    static TomCuaCaScene* scene();
    ~TomCuaCaScene() override;

    bool init() override;
    void initScene() override;
    // Called by the hub once, right after scene(), with the join reply (146).
    void executeJoinTable(const JoinReply& reply);

    void executePacket(std::unique_ptr<Message> message) override;
    void onExit() override;
    void onKeyBack() override;
    bool isPlaying() override;
    bool isHost() const override;
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    StructTaLaPlayer getInfoByUserName(std::string userName) override;
    size_t listedPlayers() const override { return seatedCount(); }
    void newMessageEffect(const std::string& userName) override;
    void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event) override;
    // The dark layer's touches: where a drag starts, and the host's drag that opens the bowl.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- the handlers (TomCuaCaPlay.cpp) ----
    void excuteShaked(const Message& message);
    void excuteJoinTableNotify(const Message& message);
    void excuteLeaveTableNotify(const Message& message);
    void excuteNewHostNotify(const Message& message);
    void excuteReadyNotify(const Message& message);
    void excuteStartGameNotify(const Message& message);
    void excuteResultGame(const Message& message);
    void excuteChangeTableInfo(const Message& message);
    void excuteBetNotify(const Message& message);
    void excuteChangeState(const Message& message);

    // ---- the game ----
    void setStateGame(int state);
    // The dish to the centre (with the dark layer) or back to its corner, over 0.5 s.
    void scaleBowl(bool centre);
    // The bowl's jiggle, until the state changes.
    void vibrate();
    void chooseBetIndex(int index);
    void sendBetMoney(int door);
    void sendShake();
    void sendReadyRequest();
    void sendChangeTableInfoMessage(unsigned stake);
    // The dice fly to their doors; the money shows when the last lands.
    void showResult();
    // A die landed on the door.
    void result(int door);
    void resultMoney();
    void showTextNumResult(int seat, int64_t change);
    // The trail of the shake hint (every 0.1 s).
    void updateGame(float dt);
    // The bet a door tap sends with the chosen multiplier.
    uint32_t betOfIndex(int index) const;
    // A door's fill in percent: total x 100 / cap in 64 bits, held at 100; 0 without a cap.
    static float fillOf(uint32_t total, uint32_t cap);
    // The auto-ready countdown from its start value, or stopped.
    void startAutoReady();
    void stopAutoReady();

    // ---- seats (TomCuaCaScene.cpp) ----
    // The first empty seat takes the player (null when he is there already or every seat is
    // taken); names are matched without regard to case.
    StructTaLaPlayer* addPlayer(const StructTaLaPlayer& player);
    void removePlayer(const std::string& userName);
    // The seat of a user name, or -1.
    int seatOf(const std::string& userName) const;
    StructTaLaPlayer* recordAt(int seat) const;
    // The seated records in seat order.
    std::vector<StructTaLaPlayer> playerList() const;
    size_t seatedCount() const;
    void refreshSeats();
    // The own seat's balance copied to the player's balance of the room's money, and the mini
    // games told (after a leave or a stake change).
    void copyOwnBalance();
    static engine::Vec2 seatPoint(int seat);
    static bool sameName(const std::string& a, const std::string& b);
    // A numbered picture's name ("img_dice%d.png" and the like).
    static std::string picture(const char* pattern, int a, int b = 0);
    // The own record, or null.
    StructTaLaPlayer* ownRecord() const;
    bool ownIsHost() const;

    // ---- what the tests read ----
    TomCuaCaState state() const { return m_state; }
    int multiplierIndex() const { return m_multiplier; }
    bool shaken() const { return m_shaken; }
    bool bowlOpened() const { return m_bowlOpened; }
    float shakeSum() const { return m_shakeSum; }
    uint32_t doorCap() const { return m_doorCap; }
    uint32_t maxFactor() const { return m_maxFactor; }
    unsigned gameNumber() const { return m_gameNumber; }
    const std::array<int, kDice>& dice() const { return m_dice; }
    const TomCuaCaDoor& door(int d) const { return m_doors[static_cast<size_t>(d)]; }
    MauBinhAvatar* seat(int s) const { return m_seats[static_cast<size_t>(s)]; }
    WButtonSprite* multiplierButton(int i) const { return m_multiplierButtons[static_cast<size_t>(i)]; }
    WSprite* multiplierBar() const { return m_multiplierBar; }
    WSprite* dish() const { return m_dish; }
    WSprite* bowl() const { return m_bowl; }
    WSprite* dishDie(int i) const { return m_dishDice[static_cast<size_t>(i)]; }
    engine::LayerColor* darkLayer() const { return m_dark; }
    engine::ProgressTimer* timeRing() const { return m_ring; }
    WButtonSprite* readyButton() const { return m_ready; }
    engine::Label* readyCaption() const { return m_readyCaption; }
    WButtonSprite* stakeButton() const { return m_stakeButton; }
    WSprite* autoReadyBox() const { return m_autoReadyBox; }
    engine::Label* autoReadyLabel() const { return m_autoReadyLabel; }
    const Countdown& autoReady() const { return m_autoReady; }
    WSprite* shakeHint() const { return m_hints.shake(); }
    WSprite* openHint() const { return m_hints.open(); }
    const BowlHints& hints() const { return m_hints; }
    engine::Label* winLabel(int s) const { return m_winLabels[static_cast<size_t>(s)]; }
    engine::Label* lossLabel(int s) const { return m_lossLabels[static_cast<size_t>(s)]; }
    const std::vector<engine::Label*>& betLabels() const { return m_betLabels; }
    const std::vector<WSprite*>& flyingDice() const { return m_flying; }
    BoxBets* getBetBox() const { return m_betBox.get(); }
    const TableChrome& chrome() const { return m_chrome; }
    engine::Label* matchLabel() const { return m_chrome.tableNumber; }
    engine::Vec2 dishCentre() const;
    engine::Vec2 doorCentre(int door) const;

    TomCuaCaScene();

private:
    // ---- initScene's steps (TomCuaCaScreen.cpp) ----
    void _makeTopBar();
    void _makeDoors();
    void _makeSeats();
    void _makeMultipliers();
    void _makeBottom();
    void _makeDish();
    void _makeAutoReady();
    void _makeResultLabels();
    void _wireOverlay();

    // The own seat's balance kind: gold at gold tables, else the free balance.
    static uint32_t moneyOf(uint32_t gold, uint32_t free);
    static uint32_t ownBalance();
    void _setDoorTotal(int door, uint32_t total);
    void _showDoorParts(int door, bool shown);
    // The bowl moves 80 off the dish centre in `direction` (degrees) over 1 s and fades.
    void _openBowl(float direction);
    // Shows a die on the dish: false (with a log line) for a face outside 0 to 5.
    bool _setDishDie(int i, int face);
    void _showReadyIfDue();
    // Runs `step` after `seconds` unless another game started meanwhile.
    void _later(double seconds, std::function<void()> step);
    engine::Label* _betLabel();
    void _stopResult();
    bool _touchOnDark() const;

    TomCuaCaState m_state = TomCuaCaState::Waiting;
    int m_multiplier = 0;
    std::array<int, kDice> m_dice{};
    int m_diceShown = 0;
    uint32_t m_doorCap = 0;
    uint32_t m_maxFactor = 1;
    bool m_shaken = false;
    bool m_bowlOpened = false;
    float m_shakeSum = 0;
    float m_lastX = 0;
    float m_lastY = 0;
    engine::Vec2 m_touchStart;
    // Counts the games; what a game left pending checks it was started in this one.
    unsigned m_gameNumber = 0;

    std::array<std::unique_ptr<StructTaLaPlayer>, kSeats> m_records;
    std::array<MauBinhAvatar*, kSeats> m_seats{};
    std::array<TomCuaCaDoor, kDoors> m_doors{};
    std::array<WButtonSprite*, kMultipliers> m_multiplierButtons{};
    std::array<WSprite*, kDice> m_dishDice{};
    std::array<engine::Label*, kSeats> m_winLabels{};
    std::array<engine::Label*, kSeats> m_lossLabels{};
    std::vector<engine::Label*> m_betLabels;
    std::vector<WSprite*> m_flying;

    TableChrome m_chrome;
    BowlHints m_hints{this};
    Countdown m_autoReady{this, kAutoReadyTimer};
    WSprite* m_multiplierBar = nullptr;
    engine::ProgressTimer* m_ring = nullptr;
    WButtonSprite* m_ready = nullptr;
    engine::Label* m_readyCaption = nullptr;
    WButtonSprite* m_stakeButton = nullptr;
    engine::LayerColor* m_dark = nullptr;
    WSprite* m_dish = nullptr;
    WSprite* m_bowl = nullptr;
    WSprite* m_autoReadyBox = nullptr;
    engine::Label* m_autoReadyLabel = nullptr;
    engine::RefPtr<BoxBets> m_betBox;
    engine::RefPtr<engine::TouchListener> m_darkListener;
};
