// The table template of the three betting tables (Lieng, Poker, Xi To): up to six seats, the
// chrome every card table shares, the betting buttons, the pot, and the table's life between
// games: entering from the join reply, watching and sitting down, arrivals and departures, the
// host, readiness and its countdown, the stake, tournaments, the jackpot and the chat notice.
//
// The three classes differ by a BettingVariant record; what differs in kind (the deal, the extra
// notifies, the reading of a result) is each game's code behind the rows of the dispatch.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Ref.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/betting/BettingAvatar.h"
#include "tables/betting/BettingVariant.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/BoxBets.h"
#include "tables/common/CardItem.h"
#include "tables/common/SeatSlots.h"
#include "tables/common/TableChrome.h"

// A money label or chip of the table's pools, with the amount it carries to the pot. A label
// names the chip of the same bet, so a bet reaches the pot total once, by whichever of the two
// counts it first.
struct MoneyFlight {
    engine::Node* node = nullptr;
    uint64_t amount = 0;
    engine::Node* chip = nullptr;  // a label's chip of the same bet
};

// Free money labels and chips, and those in flight or lying on the table; a free one is reused
// before a new one is made.
struct MoneyPools {
    std::vector<MoneyFlight> freeLabels;
    std::vector<MoneyFlight> flyingLabels;
    std::vector<MoneyFlight> freeChips;
    std::vector<MoneyFlight> tableChips;
    size_t labelsMade = 0;
    size_t chipsMade = 0;
};

// The table's state between the handlers.
struct BettingState {
    int seatCount = 0;
    // The server seat drawn at the bottom: the own seat when seated, else 3.
    int referenceSeat = 0;
    uint8_t roomState = 0;
    bool seated = false;
    bool tournament = false;
    bool joinAllowed = false;
    bool playing = false;
    uint32_t stake = 0;
    uint8_t countdownFrom = 15;
    uint8_t countdown = 15;
    uint64_t pot = 0;
    bool raised = false;
    bool firstAction = false;
    bool gameOver = false;
    bool potPaid = false;
};

// What a screen seat shows. Entries past the seat count stay empty.
struct BettingSeat {
    WButtonSprite* invite = nullptr;
    BettingAvatar* avatar = nullptr;
    WSprite* readyMark = nullptr;
    engine::Label* score = nullptr;
    WSprite* handMark = nullptr;
    // The user drawn here, empty while the seat is free.
    std::string userName;
};

// The nodes the table's own screen is made of (the chrome holds the rest).
struct BettingScreen {
    WButtonSprite* ready = nullptr;
    WButtonSprite* raise = nullptr;
    WButtonSprite* allIn = nullptr;
    WButtonSprite* call = nullptr;
    engine::Label* callCaption = nullptr;
    WButtonSprite* fold = nullptr;
    WButtonSprite* next = nullptr;  // the continue button
    WButtonSprite* changeStake = nullptr;
    WButtonSprite* sit = nullptr;
    WSprite* potPlate = nullptr;
    engine::Label* potLabel = nullptr;
};

class BettingScene : public BaseGameScene {
public:
    static constexpr int kMaxSeats = 6;
    static constexpr int kCards = 18;
    // Where a player not seated is answered.
    static constexpr float kAwayX = -400;
    static constexpr float kAwayY = -100;
    static constexpr const char* kAutoReadyTimer = "autoReadyCountDown";
    static constexpr const char* kMatchTimer = "autoReadyCountDownForMatch";

    // One row of the dispatch: a message type and its handler.
    using Handler = void (BettingScene::*)(const Message&);
    struct Route {
        unsigned int type;
        Handler handler;
    };

    ~BettingScene() override;

    const BettingVariant& variant() const { return m_variant; }

    bool init() override;
    void initScene() override;
    void onExit() override;

    // Called by the hub once, right after scene(), with the table's typed join reply.
    template <class JoinReply>
    void executeJoinTable(const JoinReply& reply) {
        _executeJoinTable(reply.message());
    }

    // The dispatch; each message handled at once.
    void executePacket(std::unique_ptr<Message> message) override;
    // The handler of a type at this table, or null.
    Handler routeOf(unsigned int type) const;
    bool isPlaying() override { return m_state.playing; }
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    StructTaLaPlayer getInfoByUserName(std::string userName) override;
    size_t listedPlayers() const override { return m_players.size(); }
    bool isHost() const override;
    void newMessageEffect(const std::string& userName) override;
    void onKeyBack() override;

    // ---- seats ----
    // Builds the per-seat widgets of `count` screen seats (6, or 2).
    void _setMaxCounter(int count);
    // The screen seat of a server seat: (s - reference) mod n; -1 for a seat byte at or past n.
    static int screenSeatOf(int serverSeat, int referenceSeat, int count);
    // The one way to a seat's widgets: null (with a log line) outside the laid-out seats.
    BettingSeat* seatAt(int screenSeat);
    const BettingSeat* seatAt(int screenSeat) const;
    // The seat showing that user, or null (a player listed but not drawn has none).
    BettingSeat* seatOf(const std::string& userName);
    const BettingSeat* seatOf(const std::string& userName) const;
    // The players become the list, sorted by seat, each drawn on his seat (when it is free and
    // laid out; else listed only, with a log line).
    void loadPlayersInfo(const std::vector<StructTaLaPlayer>& players, bool showReady);
    // The seat positions on the design, by screen seat and seat count.
    static engine::Vec2 seatPosition(int screenSeat, int count, const engine::Size& size);

    // ---- joining, readiness, the stake ----
    void progressSitAndPlay();
    void executeSitAndPlay(const Message& message);
    void excuteJoinTableNotify(const Message& message);
    void excuteLeaveTableNotify(const Message& message);
    void excuteNewHostNotify(const Message& message);
    void excuteReadyNotify(const Message& message);
    void sendReadyMessage();
    void autoReadyCountDown(float);
    void autoReadyCountDownForMatch(float);
    void btnContinueClicked();
    void excuteChangeTableInfo(const Message& message);
    void sendChangeTableInfoMessage(unsigned amount);
    // The change-stake button (kept hidden): the bet box in mode 1 at the host's bet.
    void btnChangeStakeClicked();
    // The stake label.
    void _setBalanceMoney(unsigned stake);

    // ---- the game: the part the three share ----
    static constexpr double kDealStep = 0.2;
    static constexpr double kResultEnd = 3.0;
    static constexpr const char* kAnteTimer = "firstBetWhenstartGame";
    static constexpr const char* kDealSoundTimer = "dealSound";
    static constexpr const char* kFrameTimer = "moneyFrame";
    // A point of the pot area chips fly to: x in [370, 429], y in [yFrom, 239] (Poker's from 190).
    static engine::Vec2 getPosRandom(int yFrom = 200);

    virtual void excuteStartGame(const Message& message);
    // The deal of the hole cards to the players in this game, in passes; the deal sound and, at
    // the tables that take one, the ante follow.
    virtual void distributionCard(const std::vector<StructCard>& ownCards,
                                  const std::vector<StructPlayerGaming>& inGame);
    // Every ready player's stake into the pot.
    void firstBetWhenstartGame();
    void excuteResultNotify(const Message& message);
    virtual void executeBetsNotify(const Message& message);
    // The further notifies of Poker and Xi To, named until their handlers come.
    virtual void executeGameNotify(const Message& message);
    void sendBetRequest(uint8_t action, unsigned amount);
    void sendIncreaseMessage(unsigned amount);
    // The own actions behind the buttons (fold and all-in ask first).
    void btnCallClicked();
    void btnFoldClicked();
    void btnAllInClicked();
    void btnRaiseClicked();
    // A running game seen on entering or sitting down: the pot, each player's bet, action and
    // cards, and one chip a player in the pot.
    virtual void drawCardsWhenResumeGame(const std::string& currentUser, uint64_t pot);
    // The per-frame pass: finished labels back to the pool, landed chips into the pot.
    void collectMoney(float);
    // A label of "-amount" rising from the seat and a chip flying from it into the pot; a chip of
    // a bet (not of the ante) stays hidden and counts nothing when the game is over by its time.
    void flyMoney(const engine::Vec2& from, uint64_t amount, bool ofBet);
    // The screen seat a card deal or a reveal goes to fans leftwards (the right-hand seats).
    bool fansLeft(int screenSeat) const;
    // Where the k-th card (1, 2, 3 outwards) of a screen seat lies.
    engine::Vec2 cardPlace(int screenSeat, int k) const;

    // The table as the screen shows it (tests).
    const BettingState& state() const { return m_state; }
    const BettingScreen& screen() const { return m_screen; }
    const TableChrome& chrome() const { return m_chrome; }
    const std::vector<StructTaLaPlayer>& getPlayers() const { return m_players; }
    std::array<BettingSeat, kMaxSeats>& seatSlots() { return m_seats.all(); }
    const std::vector<CardItem*>& cards() const { return m_cards; }
    const MoneyPools& pools() const { return m_pools; }
    // The card sprites dealt to a screen seat, in sprite order.
    std::vector<CardItem*> cardsOf(int screenSeat) const;
    // The screen seat of a listed player, or -1.
    int screenSeatOfUser(const std::string& userName) const;
    const std::vector<StructCard>& ownCards() const { return m_ownCards; }
    BoxBets* getBetBox() const { return m_betBox.get(); }
    // The buttons the lobby's tests reach every table by.
    WButtonSprite* getLeaveButton() const { return m_chrome.exit; }
    WButtonSprite* getTopUpButton() const { return m_chrome.addMoney; }
    WButtonSprite* getChatButton() const { return m_chrome.chat; }
    unsigned int getUnreadChatCount() const { return m_chrome.unread(); }

protected:
    explicit BettingScene(const BettingVariant& variant);
    // The game's own reading of the result's hands (Lieng turns them up and marks them); the
    // template's does nothing.
    virtual void revealHands(const std::vector<StructTaLaPlayer>& hands);
    // A fold's cards at a screen seat: turned down and closed up onto the first of them.
    virtual void foldCards(int screenSeat);
    // Every card sprite of the table back to the centre, hidden, face down, free.
    virtual void resetCards();
    // The cards of a screen seat whose player left: hidden, free, at the centre.
    virtual void releaseCardsOf(int screenSeat);
    // What a game's table reads of a running game's join reply besides the players (Poker's
    // community cards); called before the restore.
    virtual void readRunningGame(const Message&) {}
    // The own turn's call caption (the template: "Call" when the notify names an acting user).
    virtual std::string ownTurnCaption(bool named) const;
    void showActionButtons() { _showActionButtons(); }
    BettingState& mutableState() { return m_state; }
    BettingScreen& screenNodes() { return m_screen; }
    std::vector<StructTaLaPlayer>& players() { return m_players; }
    StructTaLaPlayer* playerNamed(const std::string& userName) { return _player(userName); }
    MoneyPools& moneyPools() { return m_pools; }
    BoxBets* betBox() { return m_betBox.get(); }
    // A chip lying in the pot already (a restored game's), counting nothing.
    void layChip();

private:
    void _executeJoinTable(const Message& reply);
    void _makeButtons();
    void _makePot();
    void _makeBetBox();
    void _makeSitButton();
    WButtonSprite* _addButton(const char* picture, bool flipped, const char* key, float offset, float dy = 0);
    bool _runningState(uint8_t roomState) const;
    std::vector<StructTaLaPlayer> _readPlayers(const Message& reply) const;
    const StructTaLaPlayer* _own() const;
    StructTaLaPlayer* _player(const std::string& userName);
    // `currentUser` and `pot`: the player to act and the pot of a running game.
    void _loadForRoomState(const std::vector<StructTaLaPlayer>& players, const std::string& currentUser,
                           uint64_t pot);
    // Entering's and the own join reply's steps of a waiting table.
    void _waitingSeated();
    void _restartAutoReady();
    void _stopAutoReady();
    void _startMatchCountdown(uint8_t seconds);
    // The table cleared for the next game (score labels, hand marks, actions, bets, cards, pot).
    void _clearTable();
    // The same but the pot.
    void _clearSeatsAndCards();

    void _showSitButton();
    void _drawPlayer(const StructTaLaPlayer& player, bool showReady);
    void _hideActionButtons();
    void _showActionButtons();
    void _returnChipsToPool();
    void _takeFromOwnBalance(uint64_t amount);
    // The own balance of the table's money kind.
    static uint32_t _ownBalance();
    void _showPot();
    void _payPotTo(const engine::Vec2& winner);
    void _endOfResult();
    MoneyFlight _takeLabel();
    MoneyFlight _takeChip();

    const BettingVariant& m_variant;
    BettingState m_state;
    BettingScreen m_screen;
    TableChrome m_chrome;
    SeatSlots<BettingSeat, kMaxSeats> m_seats;
    std::vector<StructTaLaPlayer> m_players;
    std::vector<CardItem*> m_cards;
    std::string m_chip;
    engine::RefPtr<BoxBets> m_betBox;
    MoneyPools m_pools;
    std::vector<StructCard> m_ownCards;
};
