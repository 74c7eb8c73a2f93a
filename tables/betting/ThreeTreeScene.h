// The Ba Cay table: up to six players, three cards each dealt face down, each player staking an
// amount of his own against the table and turning his cards by touch or with one button; each
// turned hand shows its points as a picture beside the seat. Beside the stakes runs the chicken,
// a side pot the seated players join or leave between games, its members marked on their seats and
// its winner named by the result. The hall decides the deal, the result and the money; the table
// shows them and reads the turned hands for display only.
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
#include "mplib/StructCard.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/views/JoinReplies.h"
#include "tables/betting/ThreeTreeAlgorithm.h"
#include "tables/betting/ThreeTreeAvatar.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/BoxBets.h"
#include "tables/common/CardItem.h"
#include "tables/common/SeatSlots.h"
#include "tables/common/TableChrome.h"

// The table's state between the handlers.
struct ThreeTreeState {
    int seatCount = 0;
    // The server seat drawn at the bottom: the own seat when seated (0 when the own record is
    // missing), else 3.
    int referenceSeat = 3;
    uint8_t roomState = 0;
    bool seated = false;
    bool playing = false;
    // The deal's animation has ended: the own cards may be turned.
    bool dealFinished = false;
    // Own cards turned by touch in this deal.
    int turned = 0;
    // Set by the chicken notify only.
    bool inChicken = false;
    uint8_t countdownFrom = 15;
    uint8_t countdown = 15;
    uint32_t stake = 0;
};

// What a screen seat shows. Entries past the seat count stay empty.
struct ThreeTreeSeat {
    WButtonSprite* invite = nullptr;
    ThreeTreeAvatar* avatar = nullptr;
    WSprite* readyMark = nullptr;
    engine::Label* score = nullptr;
    WSprite* points = nullptr;
    // The user drawn here, empty while the seat is free.
    std::string userName;
};

// The table's own buttons (the chrome holds the rest).
struct ThreeTreeScreen {
    WButtonSprite* ready = nullptr;
    WButtonSprite* turnCards = nullptr;
    WButtonSprite* next = nullptr;  // the continue button
    WButtonSprite* sit = nullptr;
    WButtonSprite* stake = nullptr;
    engine::Label* stakeCaption = nullptr;
    WButtonSprite* chicken = nullptr;
    engine::Label* chickenCaption = nullptr;
};

class ThreeTreeScene : public BaseGameScene {
public:
    using JoinReply = MpJoinTableBaCayResponseMessage::Reader;

    static constexpr int kGameId = 1;
    static constexpr int kMaxSeats = 6;
    static constexpr int kCards = 18;
    static constexpr float kAwayX = -400;
    static constexpr float kAwayY = -100;
    static constexpr const char* kAutoReadyTimer = "autoReadyCountDown";
    // Requests and notifies of the chicken, and the join reply that answers the sit request.
    static constexpr unsigned int kJoinReply = 46;
    static constexpr unsigned int kChickenRequest = 516;
    static constexpr unsigned int kChickenNotify = 291;
    // The seconds a dealt card waits per card before it flies, and its flight.
    static constexpr double kDealStep = 0.2;
    static constexpr double kDealFlight = 0.4;

    // Builds the screen; touches and the back key on.
    static ThreeTreeScene* scene();

    ~ThreeTreeScene() override;
    bool init() override;
    void initScene() override;
    void onExit() override;

    // Called by the hub once, right after scene(), with the join reply.
    void executeJoinTable(const JoinReply& reply);

    void executePacket(std::unique_ptr<Message> message) override;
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
    // Builds the five elements of each screen seat below `count` (6, or 2) and keeps the stake.
    void _setMaxCounter(int count, uint32_t stake);
    // The one way to a seat's elements: null (with a log line) outside the laid-out seats.
    ThreeTreeSeat* seatAt(int screenSeat);
    const ThreeTreeSeat* seatAt(int screenSeat) const;
    // The seat showing that user, or null.
    ThreeTreeSeat* seatOf(const std::string& userName);
    const ThreeTreeSeat* seatOf(const std::string& userName) const;
    // The screen seat of that user, -1 when he is not drawn.
    int screenSeatOfUser(const std::string& userName) const;
    // The players become the list, sorted by seat, each drawn on his seat.
    void loadPlayersInfo(const std::vector<StructTaLaPlayer>& players, bool withReady);

    // ---- between games ----
    void progressSitAndPlay();
    void executeSitAndPlay(const Message& message);
    void excuteJoinTableNotify(const Message& message);
    void excuteLeaveTableNotify(const Message& message);
    void excuteNewHostNotify(const Message& message);
    void excuteReadyNotify(const Message& message);
    void sendReadyMessage();
    void btnContinueClicked();
    void autoReadyCountDown(float);
    void btnBetsClicked();
    void sendChangeBetsMoneyMessage(unsigned amount);
    void sendChangeTableInfoMessage(unsigned amount);
    void excuteChangeBetsPlayer(const Message& message);
    void excuteChangeTableInfo(const Message& message);
    void progressJoinChicken();
    void excuteChickenNotify(const Message& message);
    void _setBalanceMoney(unsigned stake);
    // The stake a seat shows after the table stake changes to `tableStake`: raised to it, or cut
    // to five times it, in 64 bits.
    static uint64_t clampStake(uint64_t stake, uint32_t tableStake);

    // ---- the game ----
    void excuteStartGame(const Message& message);
    void distributionCard();
    void turnOneCard(CardItem* card);
    void btnTurnCardsClicked();
    void sendDownCardMessage();
    void excuteDownCardNotify(const Message& message);
    void drawCardsWhenResumeGame();
    void excuteResultNotify(const Message& message);
    // Run once the result labels have risen: the between-games buttons and the countdown.
    void afterResult();

    // The pieces of `text` between the delimiters, as the hub splits them.
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // The table as the screen shows it (tests).
    const ThreeTreeState& state() const { return m_state; }
    const ThreeTreeScreen& screen() const { return m_screen; }
    const TableChrome& chrome() const { return m_chrome; }
    const std::vector<StructTaLaPlayer>& getPlayers() const { return m_players; }
    std::array<ThreeTreeSeat, kMaxSeats>& seatSlots() { return m_seats.all(); }
    const std::vector<CardItem*>& cards() const { return m_cards; }
    const std::vector<CardItem*>& ownCards() const { return m_ownCards; }
    const std::vector<StructCard>& ownHand() const { return m_ownHand; }
    BoxBets* getBetBox() const { return m_betBox.get(); }
    WButtonSprite* getLeaveButton() const { return m_chrome.exit; }
    WButtonSprite* getTopUpButton() const { return m_chrome.addMoney; }
    WButtonSprite* getChatButton() const { return m_chrome.chat; }
    unsigned int getUnreadChatCount() const { return m_chrome.unread(); }

private:
    void _makeButtons();
    void _makeCards();
    void _makeBetBox();
    WButtonSprite* _addButton(const char* picture, bool flipped, const char* key,
                              engine::Label** caption = nullptr);
    const StructTaLaPlayer* _own() const;
    StructTaLaPlayer* _player(const std::string& userName);
    void _drawPlayer(const StructTaLaPlayer& player, bool withReady);
    void _showStakes();
    void _loadRunning(const std::vector<StructTaLaPlayer>& players);
    void _markChickens(const std::string& members);
    void _setStakeFrame();
    void _restartAutoReady();
    void _stopAutoReady();
    void _resetCards();
    void _resetCard(CardItem* card);
    void _takeOwnCard(CardItem* card);
    // Clears what the last game left: result labels, point pictures, marks, the winner's chicken.
    void _clearResults(bool resetWinner);
    // Where a dealt card of pass r lands by a seat, and its depth.
    engine::Vec2 _cardTarget(int screenSeat, int pass, const CardItem* card) const;
    bool _leftwards(int screenSeat) const;
    // A turned hand on a seat: the picture, the mark and the slide.
    void _showPoints(int screenSeat, const ThreeTreeMark& mark, bool slide);
    void _scoreLabel(ThreeTreeSeat& seat, int32_t change);

    ThreeTreeState m_state;
    ThreeTreeScreen m_screen;
    TableChrome m_chrome;
    SeatSlots<ThreeTreeSeat, kMaxSeats> m_seats;
    std::vector<StructTaLaPlayer> m_players;
    std::vector<StructCard> m_ownHand;
    std::vector<CardItem*> m_cards;
    std::vector<CardItem*> m_ownCards;
    engine::RefPtr<BoxBets> m_betBox;
};
