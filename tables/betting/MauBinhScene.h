// The Mau Binh table: four seats, thirteen cards a player arranged by swaps into a back group of
// five, a middle group of five and a front group of three within the arranging time, the check of
// the arrangement drawn on the own hand while it is arranged, finishing, reopening and declaring a
// special hand, and the table's life between games (entering, sitting down, arrivals, departures,
// the host, readiness, the stake, tournaments, the jackpot and the chat notice).
//
// The scene owns its player records (a seat widget only points at one) and its pool of 52 cards:
// a card lies either in the pool or in exactly one seat's hand.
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
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/views/JoinReplies.h"
#include "tables/betting/MauBinhAlgorithm.h"
#include "tables/betting/MauBinhAvatar.h"
#include "tables/betting/MauBinhCard.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/BoxBets.h"
#include "tables/common/TableChrome.h"

// The table's state between the handlers.
struct MauBinhState {
    // 1 waiting, 2 result, 3 dealing, 4 arranging.
    uint8_t roomState = 1;
    // The own card (its 1-based index) picked for a swap, or -1.
    int selected = -1;
    bool valid = false;
    // The own finish has gone and has not been withdrawn.
    bool done = false;
    bool firstEntry = true;
    bool enlarged = false;
    float arrangeTime = 0;
    // The whole seconds the clock shows, -1 before the first.
    int clockShown = -1;
    int autoReadyFrom = 15;
    int countdown = 15;
    bool seated = false;
    bool tournament = false;
    bool canSit = true;
    uint32_t stake = 0;
    // The deal under way; a start, a result or a join answer begins another.
    unsigned dealNumber = 0;
    // The hand level of the last check.
    int handLevel = 0;
};

// What the main button does when pressed.
enum class MauBinhMain { Bets, Finish, Reopen };

// The table's own nodes (the chrome holds the rest).
struct MauBinhScreen {
    WButtonSprite* ready = nullptr;
    WButtonSprite* main = nullptr;
    engine::Label* mainCaption = nullptr;
    WButtonSprite* declare = nullptr;
    WButtonSprite* join = nullptr;
    WSprite* clock = nullptr;
    engine::Label* clockLabel = nullptr;
    WSprite* handBox = nullptr;
    std::array<WSprite*, 3> markers{};
    std::array<WSprite*, 3> groupLabels{};
    WSprite* badge = nullptr;
    WSprite* badgeLight = nullptr;
    WSprite* badgeText = nullptr;
    WSprite* specialLabel = nullptr;
    WSprite* banner = nullptr;
};

class MauBinhScene : public BaseGameScene {
public:
    using JoinReply = MpJoinTableMauBinhResponseMessage::Reader;

    static constexpr int kSeats = 4;
    static constexpr int kHand = 13;
    static constexpr int kPool = 52;
    static constexpr uint8_t kWaiting = 1;
    static constexpr uint8_t kResult = 2;
    static constexpr uint8_t kDealing = 3;
    static constexpr uint8_t kArranging = 4;
    // Where a user without a seat is answered.
    static constexpr float kAwayX = -400;
    static constexpr float kAwayY = -100;
    static constexpr const char* kAutoReadyTimer = "autoReadyCountDown";
    static constexpr const char* kMatchTimer = "autoReadyCountDownForMatch";
    static constexpr const char* kGameTimer = "updateGame";
    // The tint of the card picked for a swap and of a group's combination cards.
    static constexpr uint8_t kPickedTint[3] = {102, 255, 102};
    static constexpr uint8_t kCombinationTint[3] = {255, 204, 102};
    // The client message that asks before an arrangement out of order is finished.
    static constexpr int kAskUnordered = 64;
    // The action tags of the declare button's blink and of a hand part's move.
    static constexpr int kDeclareBlinkTag = 0x4D42;
    static constexpr int kMoveTag = 0x4D43;
    // The result boxes the table shows at most at once.
    static constexpr size_t kResultBoxes = 8;
    // The action tag of the result's timeline.
    static constexpr int kResultTag = 0x4D44;

    using Handler = void (MauBinhScene::*)(const Message&);
    struct Route {
        unsigned int type;
        Handler handler;
    };

    static MauBinhScene* scene() { return engine::makeNode<MauBinhScene>(); }
    MauBinhScene();
    ~MauBinhScene() override;

    bool init() override;
    void initScene() override;
    void onExit() override;

    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply);
    void executePacket(std::unique_ptr<Message> message) override;
    Handler routeOf(unsigned int type) const;

    bool isPlaying() override;
    bool isHost() const override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    StructTaLaPlayer getInfoByUserName(std::string userName) override;
    size_t listedPlayers() const override { return m_players.size(); }
    void newMessageEffect(const std::string& userName) override;
    void onKeyBack() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // ---- layouts ----
    // The own card at hand position p (0 to 12) in the compact or the enlarged layout.
    static engine::Vec2 handPoint(int p, bool enlarged, float width);
    static int handDepth(int p);
    // The seat's point for a widget of `avatar` size on a screen of `screen` size.
    static engine::Vec2 seatPosition(int seat, const engine::Size& avatar, const engine::Size& screen);

    // ---- seats ----
    // Seats a copy of the record on the first free seat (0 first); -1 for a user already listed
    // or a fifth player.
    int addUser(const StructTaLaPlayer& player);
    // The seat showing the user, or -1.
    int seatOf(const std::string& userName) const;
    MauBinhAvatar* avatarAt(int seat) const;
    StructTaLaPlayer* playerAt(int seat) const;
    void refreshInfoPlayer();

    // ---- handlers ----
    void executeSitAndPlay(const Message& message);
    void excuteJoinTableNotify(const Message& message);
    void excuteLeaveTableNotify(const Message& message);
    void excuteNewHostNotify(const Message& message);
    void excuteReadyNotify(const Message& message);
    void excuteChangeTableInfo(const Message& message);
    void excuteStartGameNotify(const Message& message);
    void excuteResultGame(const Message& message);
    void excuteSwapDone(const Message& message);

    // ---- requests ----
    void progressSitAndPlay();
    void sendReadyRequest();
    void sendChangeTableInfoMessage(unsigned stake);
    void btnBetsClicked();
    // The main button: what it does stands in mainMode().
    void btnMainClicked();
    // Finishing: at once when in order, else after the question of message 64.
    void sendSwapDone();
    void finishArranging();
    void reopenArranging();
    void sendBingoRequest();

    // ---- the game ----
    void setStateGame(uint8_t state);
    // Deals from the pool to every playing seat, 0 to 3; the own hand takes `cards`.
    void _dealCard(const std::vector<StructCard>& cards, bool immediate);
    // The end of the deal numbered `deal`; nothing once another deal began.
    void finishDealCard(unsigned deal);
    void updateGame(float dt);
    // A tap on an own card (its sprite).
    void chooseCardSwap(MauBinhCard* card);
    void reSortMyCard();
    void reSizeBoxCard(bool enlarged);
    void checkGroupCard();
    // The level banner under the hand; the entrance it took.
    static constexpr int kBannerSlide = 0;
    static constexpr int kBannerJump = 1;
    static constexpr int kBannerGrow = 2;
    static constexpr int kBannerPulses = 3;
    int showTextGroup(int level);
    void autoReadyCountDown(float);
    void autoReadyCountDownForMatch(float);
    // ---- the result ----
    // The settlement lists of a result, by their stages.
    struct ResultLists {
        std::vector<StructPlayerResult> specials, groups[3], sweeps, misSets;
    };
    // The own hand and every listed seat's cards in display order, with their statuses.
    void result(const std::vector<StructTaLaPlayer>& players);
    // The stages on the clock from the result's arrival; the time of the totals.
    double resultBegin(const ResultLists& lists);
    void resultGroup(int group, const std::vector<StructPlayerResult>& list);
    void resultGame(const std::vector<StructPlayerResult>& list, bool special);
    void resultAll();
    // The seat's gain or loss label rising from the seat (seat 0: from the hand box).
    void showTextNumResult(int seat, int64_t change);
    // A result box of the pool of eight, 10 below the point; none when all eight show.
    void showBoxresult(int64_t change, const engine::Vec2& position, const std::string& suffix);
    // The floating label over the own hand box.
    void showOwnChange(int64_t change);
    // "+1.500", "-1.500", "+0": the magnitude taken in 64 bits.
    static std::string moneyText(int64_t change);
    engine::Label* gainLabel(int seat) const { return m_gain[static_cast<size_t>(seat)]; }
    engine::Label* lossLabel(int seat) const { return m_loss[static_cast<size_t>(seat)]; }
    const std::vector<WSprite*>& resultBoxes() const { return m_boxes; }
    const std::vector<StructPlayerResult>& finalBalances() const { return m_finalBalances; }

    // Every card of the pool lies once in the pool or in one seat's hand, and on the table.
    bool checkCardPool() const;

    // The table as the screen shows it (tests).
    const MauBinhState& state() const { return m_state; }
    const MauBinhScreen& screen() const { return m_screen; }
    const TableChrome& chrome() const { return m_chrome; }
    MauBinhMain mainMode() const { return m_mainMode; }
    const MauBinhArrangement& arrangement() const { return m_arrangement; }
    const std::vector<MauBinhCard*>& pool() const { return m_pool; }
    const std::vector<MauBinhCard*>& allCards() const { return m_allCards; }
    std::vector<const StructTaLaPlayer*> getPlayers() const;
    BoxBets* getBetBox() const { return m_betBox.get(); }
    WButtonSprite* getLeaveButton() const { return m_chrome.exit; }
    WButtonSprite* getTopUpButton() const { return m_chrome.addMoney; }
    WButtonSprite* getChatButton() const { return m_chrome.chat; }
    unsigned int getUnreadChatCount() const { return m_chrome.unread(); }

private:
    void _makeButtons();
    void _makeHandParts();
    void _makeSeats();
    void _makeBetBox();
    void _makeMoneyLabels();
    void _atResultTime(double seconds, std::function<void()> stage);
    static int _groupLevel(const std::vector<StructCard>& cards, int group, bool display);
    WButtonSprite* _button(const char* picture, bool flipped, const char* key, float captionScale);
    void _setMain(MauBinhMain mode, const char* key);
    void _parkButtons(bool offer, bool slide);
    std::vector<StructTaLaPlayer> _readPlayers(const Message& message) const;
    void _ownFirst(std::vector<StructTaLaPlayer>& players) const;
    StructTaLaPlayer* _player(const std::string& userName) const;
    void _emptySeat(int seat);
    void _dropAllPlayers();
    void _afterEntry(bool ownHasCards);
    void _restartAutoReady(int from);
    void _stopAutoReady();
    void _startMatchCountdown(int seconds);
    void _resetPool();
    void _returnHand(int seat);
    MauBinhCard* _takeFromPool();
    void _showHandParts(bool shown, float fade);
    void _markPlaying(const Message& message);
    int _playerCount() const { return static_cast<int>(m_players.size()); }
    std::string _own() const;
    bool _ownReady() const;
    engine::Vec2 _fanPoint(int seat, int i) const;

    MauBinhState m_state;
    MauBinhScreen m_screen;
    TableChrome m_chrome;
    MauBinhMain m_mainMode = MauBinhMain::Bets;
    MauBinhArrangement m_arrangement;
    std::array<MauBinhAvatar*, kSeats> m_seats{};
    // The records, each seen on the seat of the same index; null for an empty seat.
    std::array<std::unique_ptr<StructTaLaPlayer>, kSeats> m_records;
    // The records in list order (arrival, the own first).
    std::vector<StructTaLaPlayer*> m_players;
    std::vector<StructPlayerResult> m_finalBalances;
    std::array<engine::Label*, kSeats> m_gain{};
    std::array<engine::Label*, kSeats> m_loss{};
    std::vector<WSprite*> m_boxes;
    // Every card of the table, and those lying in the pool.
    std::vector<MauBinhCard*> m_allCards;
    std::vector<MauBinhCard*> m_pool;
    std::vector<engine::RefPtr<MauBinhCard>> m_held;
    engine::RefPtr<BoxBets> m_betBox;
};
