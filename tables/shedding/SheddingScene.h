// The table template of the five shedding and rummy tables (Sam, both Tien len tables, both Ta La
// tables): the table state every part of these games shares, the queue that holds the table's
// messages behind the dealing gate, the dispatch to the handlers, the frame loop that redraws the
// buttons and seats from the state, the chat badge, the back key and the screen.
//
// The five classes differ by a SheddingVariant record (values and flags) and by the play of their
// family (SamTienLenPlay, TaLaPlay), which the table makes once and holds.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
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
#include "tables/common/BaseGameScene.h"
#include "tables/common/BoxBets.h"
#include "tables/common/CardItem.h"
#include "tables/common/Countdown.h"
#include "tables/common/FloatingLabels.h"
#include "tables/common/NodePool.h"
#include "tables/common/QueuedTableScene.h"
#include "tables/common/SeatOrder.h"
#include "tables/common/SeatSlots.h"
#include "tables/common/TableChrome.h"
#include "tables/shedding/BoxXuongU.h"
#include "tables/shedding/SheddingAvatar.h"
#include "tables/shedding/SheddingPlay.h"
#include "tables/shedding/SheddingVariant.h"

// The state of a table that the handlers change and the frame loop reads.
struct SheddingState {
    RoomState roomState = RoomState::Waiting;
    // Sam and Tien len: not taking part, the declaration window, dealt. Ta La: the turn mode.
    OwnState ownState = OwnState::Fresh;
    // The screen seat whose turn it is (0 the own seat), -1 none.
    int currentSeat = -1;
    int seatCount = 0;
    // The last put notify's id, echoed by a pass; all bits set when there is none.
    uint32_t messageId = 0xFFFFFFFFu;
    // Not kept at Ta La 8: read through SheddingScene::isSeated and the like.
    bool seated = false;
    bool tournament = false;
    bool maySit = false;
    bool watching = false;
    bool freeLead = true;
    bool afterResult = false;
    bool firstPlay = false;
    // While set the queue stands still.
    bool dealing = false;
    CardItem* touchedCard = nullptr;
    bool dragging = false;
    engine::Vec2 touchStart;
    uint8_t readyCountdownStart = 15;
    uint8_t readyCountdown = 15;
    uint8_t turnCountdown = 5;
    // Sam: the seconds left of the declaration window on this client's clock.
    float declareLeft = 0;
    // When the Sam declaration window's start, or the eight-card call to declare a U, reached
    // the table (queued behind the deal), on the table's own clock; -1 when it came straight to
    // its handler.
    double declareArrival = -1;
    double clock = 0;
    // Sam: a turn button pressed down while the declaration window was open.
    bool pressedInWindow = false;
    // Ta La.
    bool drawn = true;
    bool layDown = true;
    bool send = true;
    bool sendPhase = true;
    std::string startingPlayer;
    std::string lastDiscarder;
    // Ta La 8.
    bool uChoice = false;
    int declaredLevel = -1;
    // Dealing: the number of the running (or last) deal, counted by each start that deals.
    unsigned dealNumber = 0;
};

// What the table shows and keeps for one screen seat. Entries above the seat count stay empty.
struct SheddingSeat {
    WButtonSprite* invite = nullptr;
    SheddingAvatar* avatar = nullptr;
    WSprite* readyMark = nullptr;
    WSprite* passMark = nullptr;
    WSprite* announce = nullptr;
    WSprite* rankSign = nullptr;
    // Sam and Tien len: the cards shown for the seat.
    std::vector<CardItem*> cards;
    // Ta La: the face-down hand (seats 1 to 3), the discards and the laid-down melds.
    std::vector<CardItem*> hand;
    std::vector<CardItem*> discards;
    std::vector<CardItem*> laidDown;
    bool laidDownFlag = false;
    // TLMN123: money labels shown since the game began.
    int moneyLabels = 0;
};

// The texts the Tien len and Ta La tables look up once.
struct SheddingTexts {
    std::string eat;
    std::string sort;
    std::string put;
    std::string ready;
    std::string draw;
    std::string layDown;
    std::string send;
    std::string resume;
    // Ta La 8: the ready text kept aside while the ready caption reads the resume text.
    std::string savedReady;
};

// The nodes of the screen, made once by initScene.
struct SheddingScreen {
    WSprite* background = nullptr;
    WSprite* centre = nullptr;
    WSprite* drawPile = nullptr;
    WButtonSprite* exit = nullptr;
    WSprite* stakePlate = nullptr;
    WButtonSprite* addMoney = nullptr;
    engine::Label* stakeLabel = nullptr;
    engine::Label* tableNumber = nullptr;
    WButtonSprite* setting = nullptr;
    WButtonSprite* chat = nullptr;
    WSprite* chatBadge = nullptr;
    engine::Label* chatCount = nullptr;
    WButtonSprite* left = nullptr;
    WButtonSprite* right = nullptr;
    WButtonSprite* sort = nullptr;
    WButtonSprite* ready = nullptr;
    WButtonSprite* quickPlay = nullptr;
    WButtonSprite* bet = nullptr;
    engine::Label* leftCaption = nullptr;
    engine::Label* rightCaption = nullptr;
    engine::Label* sortCaption = nullptr;
    engine::Label* readyCaption = nullptr;
    engine::Label* deckCount = nullptr;
    WSprite* readyClock = nullptr;
    engine::Label* readyNumber = nullptr;
    WSprite* passHint = nullptr;
    engine::Label* turnNumber = nullptr;
    WButtonSprite* sit = nullptr;
    BoxXuongU* chooser = nullptr;
    WSprite* waitHolder = nullptr;
    NodePool<WSprite> sprites;
    FloatingLabels labels;
};

class SamTienLenPlay;
class TaLaPlay;

class SheddingScene : public QueuedTableScene {
public:
    // One row of the dispatch: a message type, its handler and the tables that have it.
    using Route = SheddingRoute;
    using Handler = SheddingRoute::Handler;
    // The route table's handler that calls `member` (of the table, or of its family's play).
    template <auto member>
    static void on(SheddingScene& table, const Message& message);
    // The most per-seat entries a table has (Sam's five).
    static constexpr int kMaxSeats = kSheddingSeats;
    // The art tags the frame loop stores on the left and right buttons.
    static constexpr int kNoArt = 0;

    ~SheddingScene() override;

    const SheddingVariant& variant() const { return m_variant; }
    SheddingFamily family() const { return m_variant.family; }

    // Builds the screen, runs the frame loop, takes single touches and the back key.
    bool init() override;
    // The base's part, then the screen (SheddingScreen.cpp).
    void initScene() override;

    // Called by the hub once, right after scene(), with the table's typed join reply.
    template <class JoinReply>
    void executeJoinTable(const JoinReply& reply) {
        _executeJoinTable(reply.message());
    }
    // The rig tests' short road in: the players and room state as a join reply would list them.
    void enterTable(std::vector<StructTaLaPlayer> players, int roomState);

    // The poll's messages: a result of result type 1 at once, everything else queued (the
    // arrival of a declaration window noted first).
    void executePacket(std::unique_ptr<Message> message) override;
    // Hands one message to its handler; a type the table has no handler for is dropped.
    void executeNotWaitPacket(const Message& message) override;
    // The row that handles a message type at this table, or null.
    const Route* routeOf(unsigned int type) const;
    // Hands the message to the handler of that type's row (nothing without a row).
    void _routed(unsigned int type, const Message& message);

    // The frame hook and the exit hook.
    void update(float dt) override;
    void onExit() override;
    // The bet box first; otherwise the overlay and the leave question.
    void onKeyBack() override;
    bool isPlaying() override;
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;

    // The chat badge: a line of someone not at the table while the chat box is closed sounds and
    // counts (a table without the badge shows nothing).
    void newMessageEffect(const std::string& userName) override;

    // Ta La 8 keeps no seated, tournament or may-sit flag: it acts as seated, never a tournament,
    // and may not sit.
    bool isSeated() const { return m_variant.seatFlags ? m_state.seated : true; }
    bool isTournament() const { return m_variant.seatFlags && m_state.tournament; }
    bool maySit() const { return m_variant.seatFlags && m_state.maySit; }

    // The one way to a seat from a seat number: null for a seat outside the table's arrays or
    // not below the seat count (with a log line).
    SheddingSeat* seatAt(int seat);
    const SheddingSeat* seatAt(int seat) const;
    // The seat slots themselves, for the seat layout.
    std::array<SheddingSeat, kMaxSeats>& seatSlots() { return m_seats.all(); }
    // The own seat's widget, or null.
    SheddingAvatar* ownAvatar() const;
    // Whether the own seat's player hosts the table.
    bool ownSeatIsHost() const;

    SheddingState& state() { return m_state; }
    const SheddingState& state() const { return m_state; }
    const SheddingScreen& screen() const { return m_screen; }
    const TableChrome& chrome() const { return m_chrome; }
    SheddingTexts& texts() { return m_texts; }
    BoxBets* getBetBox() const { return m_betBox.get(); }
    engine::Sprite* getResultGlow() const { return m_resultGlow.get(); }

    std::vector<StructTaLaPlayer>& allPlayers() { return m_allPlayers; }
    size_t listedPlayers() const override { return m_allPlayers.size(); }
    std::vector<StructTaLaPlayer>& sortedPlayers() { return m_order.players; }
    std::vector<StructPlayerGaming>& inGamePlayers() { return m_inGame; }
    std::vector<CardItem*>& ownHand() { return m_ownHand; }
    std::vector<CardItem*>& cardPool() { return m_cardPool; }
    std::vector<CardItem*>& tablePile() { return m_tablePile; }

    // ---- Seats, players and table settings (SheddingSeats.cpp, SheddingLayout.cpp) ----
    // Lays the seats out for `count` seats (invite buttons, seat widgets, ready marks, the pass
    // marks and Sam's announce signs and centre sign); a count the table has no layout for builds
    // no seats.
    void _setMaxCounter(int count);
    // Rebuilds the sorted players list from the all-players list: by server seat, turned so that
    // a seated own player comes first.
    void _sortPlayer();
    // Replaces the all-players list by `players`, sorts it and shows each player on his seat.
    void _setPlayerInfo(std::vector<StructTaLaPlayer> players);
    // The screen seat of a listed user, -1 for one not in the sorted players list. It may lie at
    // or above the seat count: such a player has no seat on screen (seatAt answers null).
    int _getPlayer(const std::string& userName) const;
    // The screen seat of the sorted players list's entry at `index` (-1 outside the list).
    int screenSeatAt(size_t index) const;
    // A copy of the listed record with the player's user name; an empty record with seat 255 when
    // none is listed.
    StructTaLaPlayer _getPlayer(const StructPlayerGaming& player) const;
    // A copy of the record of `list` with the result's user name, or an empty record.
    static StructTaLaPlayer _getPlayer(const StructPlayerResult& result,
                                       const std::vector<StructTaLaPlayer>& list);
    // The user name after `userName` in `list`, the first one when it is last or not listed, an
    // empty one for an empty list.
    static std::string _nextUser(const std::vector<StructTaLaPlayer>& list, const std::string& userName);
    // The stake label: the dotted stake, never drawn wider than 225 x 17/40 units.
    void _setBalanceMoney(unsigned stake);
    // 266: the host changed the stake.
    void excuteChangeTableInfo(const Message& message);
    void _sendChangeBetsMoneyMessage(unsigned amount);
    void _sendChangeTableInfoMessage(unsigned stake);
    // Sam's centre sign (null elsewhere).
    WSprite* centreSign() const { return m_centreSign; }
    // The floating labels and sprites in use back to their free pools (hidden, actions stopped,
    // the labels at scale 1 and full opacity).
    void _returnFloatingNodes();
    // The seat's new balance in its record and on its widget; with a change, the floating label
    // that shows it (font and text set, shown), or null without a change or a free label.
    engine::Label* _seatMoneyLabel(SheddingAvatar* avatar, int seat, int change, unsigned balance);
    // Where a seat's result money label (of the given width as shown) and its rank sign come to
    // stand beside its widget, clear of the widget's name, picture and balance, of each other and
    // of the seat's cards: a side seat's above it (the sign over the label), a top seat's on
    // either side of it (the label outwards), the own seat's sign on its right edge and the label
    // right of its top, above the own hand.
    struct ResultPlaces {
        engine::Vec2 money;
        engine::Vec2 sign;
    };
    ResultPlaces _resultPlaces(int seat, const SheddingAvatar& avatar, float labelWidth) const;
    // A pooled node taken for a seat, or null (with a log line) when the pool is empty; and back.
    engine::Label* _takeSeatLabel(int seat);
    WSprite* _takeSeatSprite(int seat);
    // A pooled sprite for a seat's effect picture, shown with nothing of it seen yet (opacity and
    // scale 0, upright) for its animation to bring in; null when the pool is empty.
    WSprite* _seatEffectSprite(int seat, const char* picture);
    void _giveBack(engine::Label* label);
    void _giveBack(WSprite* sprite);
    // The seat's money labels still shown back to the pool.
    void _giveBackSeatLabels(int seat);

private:
    // The sorted players list and each entry's server seat after the turn of _sortPlayer.
    SeatOrder m_order;
    WSprite* m_centreSign = nullptr;
    // _setMaxCounter's steps.
    void _clearSeatNodes();
    void _hideReadyWhileRunning();
    bool _inviteHidden(size_t s, int count) const;
    void _placeSeat(size_t s, WButtonSprite* invite, SheddingAvatar* avatar, const engine::Vec2& point);
    void _placeSeatMarks(size_t s, const engine::Vec2& point, const engine::Vec2& shift);
    void _enableSeatWidgets(size_t placed);

public:
    // ---- end of seats ----

    // ---- Joining, sitting down and readiness (SheddingJoin.cpp) ----
    // The timers of the auto-ready countdown (which at Sam and TLMN is also the turn countdown
    // during play) and of the tournament's match countdown, each every second.
    static constexpr const char* kAutoReadyTimer = "autoReadyCountDown";
    static constexpr const char* kMatchTimer = "autoReadyCountDownForMatch";
    static constexpr const char* kDeclareTimer = "samDeclarationCountDown";
    // The table built from its join reply: what executeJoinTable hands over.
    void _executeJoinTable(const Message& reply);
    // The answer to the own sit request (the table's own join-reply type).
    void executeSitAndPlay(const Message& message);
    // 256 to 259: a player arrived, another left, the host changed, a player is ready (or, with
    // no name, the own ready was refused for money).
    void excuteJoinTableNotify(const Message& message);
    void excuteLeaveTableNotify(const Message& message);
    void excuteNewHostNotify(const Message& message);
    void excuteReadyNotify(const Message& message);
    // Clears what the last game left and sends the ready request.
    void processReady();
    // The sit button: the sit request (527 on a tournament table), a reply awaited.
    void progressSitAndPlay();
    // One step of the auto-ready countdown, or of the turn countdown while the own player plays.
    void autoReadyCountDown(float);
    // One step of the match countdown (tournament tables only).
    void autoReadyCountDownForMatch(float);
    // The auto-ready countdown from its start value: the clock shown and the timer running.
    void _restartAutoReady();
    // The match countdown from `seconds` ("02:05" for 125); from 0 there is no clock and no timer.
    void _startMatchCountdown(uint8_t seconds);
    // The match countdown on the ready clock (its count is the table's ready-countdown counter).
    Countdown& matchCountdown() { return m_matchCountdown; }
    // The tournament's matches-left sign and its number (null until a tournament table's join).
    WSprite* matchesLeftSign() const { return m_chrome.matchesLeft; }
    engine::Label* matchesLeftNumber() const { return m_chrome.matchesLeftNumber; }

private:
    // What the join replies of the five tables carry in their typed fields.
    struct JoinFields {
        std::vector<StructTaLaPlayer> players;
        uint8_t roomState = 0;
        unsigned balance = 0;
        unsigned originBalance = 0;
        std::string currentPlayer;
        uint32_t time = 0;
    };
    JoinFields _readJoinReply(const Message& reply) const;
    void _joinSeatFlags(const Message& reply, const JoinFields& join);
    void _joinResetRules();
    void _joinSeats(const JoinFields& join);
    void _hostCountsFromStart();
    void _waitAfterStakeChange();
    void _clearMarksForStake(bool passMarks);
    void _showPlayerOnSeat(SheddingSeat& seat, const StructTaLaPlayer& player);
    void _clearSeatForSit(SheddingSeat& seat);
    void _ownReady();
    void _turnCountdownStep();
    StructTaLaPlayer _readArrival(const Message& message) const;
    void _emptySeat(int s);
    void _offerHostReady(SheddingSeat& seat, int s);
    void _sendReady();
    void _clearLastGame();
    void _finishJoinReadyButton();
    void _sitOnTable(const Message& message);
    // The room states in which a game runs (restored, not waited for), and those in which a
    // tournament table starts no match countdown.
    bool _runningState(RoomState roomState) const;
    bool _matchFreeState(RoomState roomState) const;
    // The seat widget of the player whose turn it is runs his remaining time (Sam, Tien len).
    void _startTurnTimer(const JoinFields& join);
    // Entering's and the sit answer's end: the ready button of a waiting table, the waiting
    // indicator closed, the auto-ready countdown.
    void _finishJoin();
    void _joinTournament(const Message& reply);
    // Each listed player shown on his seat, nothing hidden.
    void _refreshSeats();
    // The table emptied as for a new game before the sit answer rebuilds it.
    void _clearForSit();
    // The shown floating sprites and labels of the seat back to their pools.
    void _returnSeatFloaters(int seat);
    // Every seat that has a widget, and the table pile first when `pile`.
    void _returnAllCards(bool pile);
    void _hideRankSigns();
    size_t _fullCount() const { return static_cast<size_t>(m_variant.seats); }

public:
    // ---- end of joining ----

    // ---- Dealing and card rows (SheddingDeal.cpp, SheddingRows.cpp) ----
    // 260: a game starts; the table is cleared and the cards are dealt behind the dealing gate
    // (the route table's row of the table's family).
    void excuteStartNotify(const Message& message);
    // The deal animation for the own cards (in the server's order) and the game's players.
    void _dealCard(std::vector<StructCard> cards, std::vector<StructPlayerGaming> players);
    // The end of the deal, one operation for the timed end and for a play notify that finds the
    // deal still running: the dealing gate opens, the own hand is put in rule order and laid out.
    // `cutShort` (the play notify's form): own cards still on their way are released at once
    // (movable, actions stopped, opaque). The timed end of the same deal then does nothing.
    void _endDeal(bool cutShort);
    // Counts the deals: the timed end and the card waits of one deal act only while it runs.
    unsigned dealNumber() const { return m_state.dealNumber; }
    // Takes the pool's last sprite for a seat (the own hand for seat 0); null with an empty pool
    // or a seat outside the layout (nothing is taken then). Either form serves every table (the
    // other family's arguments are left aside). Sam and Tien len:
    CardItem* _addUserExecute(int seat, int number, int suit, bool animate, double delay = 0,
                              bool visible = true);
    // The Ta La tables: `eaten` 1 shows the card face up with the eaten mark at any seat.
    CardItem* _addUserExecute(int seat, int number, int suit, uint8_t eaten, bool animate);
    // Every sprite of the seat (-1: the table pile) back to the pool, hidden, reset and still.
    void _removeAllCardUser(int seat);
    // The card's scale at that seat (-1: the table pile) for the seat count.
    void _scaleItem(CardItem* card, int seat);
    // Lays out the seat's rows (-1: the table pile); without `animate` the cards are put there at
    // once, else they glide.
    void _sortCardOtherUser(int seat, bool animate);
    // The seat's played card to the table pile (Sam, Tien len) or its discard pile (Ta La).
    void _addUserDropCard(int seat, int number, int suit);
    // Reveals the seat's first face-down placeholder as that card.
    void _addUserUpCard(int seat, int number, int suit);
    // The first sprite of the seat's list with that number and suit, or null.
    CardItem* _getCardItem(int seat, int number, int suit);
    // A copy of the hand list of that user's seat; empty for a user without a seat.
    std::vector<CardItem*> _getListCardByName(const std::string& userName);
    // Every card sprite lies in exactly one list (pool, own hand, seat cards, table pile, Ta La
    // hands, discards, laid-down cards), is this table's child, and the lists hold 52 (60 at Ta La)
    // in all. Logs what is wrong when not.
    bool checkCardPool() const;
    // The Ta La deal step: 0.1 - 0.01 n seconds in double, kept as a 32-bit float.
    static float taLaDealStep(int players);

private:
    void _startCommon(const Message& message);
    // The own seat made untouchable and the tournament's matches left.
    void _startTail(const Message& message);
    void _startMatchesLeft(const Message& message);
    void _dealSamTienLen(const std::vector<StructCard>& cards,
                         const std::vector<StructPlayerGaming>& players);
    void _dealTaLa(const std::vector<StructCard>& cards, const std::vector<StructPlayerGaming>& players);
    void _dealFromDealer(CardItem* card, int j, float widgetY, unsigned deal);
    void _dealTienLenSeat(int s, float widgetY, unsigned deal);
    std::vector<std::string> _dealOrderFromStarter(const std::vector<StructPlayerGaming>& players);
    void _dealTaLaSeat(int s, int k, int n, const std::vector<StructCard>& cards);
    // The timed end of deal `deal`: nothing once that deal is over or replaced.
    void _dealEnded(unsigned deal);
    // The cards of the seat's lists with the table's row rules.
    void _sortSamTienLenRows(int seat, bool animate);
    void _sortTaLaRows(int seat, bool animate);
    void _returnCards(std::vector<CardItem*>& list);
    void _discardToPile(int seat, int number, int suit);
    void _dealToSamSeat(CardItem* card, int seat, bool animate, double delay);
    // The pool's last sprite made ready for the seat: reset, centred, its target the seat's
    // place, the card given, white, z 200, scaled, face up for the own seated hand; null for an
    // empty pool or a seat outside the layout.
    CardItem* _takeFromPool(int seat, int number, int suit, bool visible);
    void _dealReturnFloatingNodes();

public:
    // ---- end of dealing ----

    // ---- Selecting, dragging and sorting the hand (SheddingTouch.cpp) ----
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event);
    void ccTouchMoved(engine::Touch* touch, engine::Event* event);
    void ccTouchEnded(engine::Touch* touch, engine::Event* event);
    // The sort button.
    void _actionExecuteSort();
    // Sam and Tien len: raises an own card that is not raised yet.
    void _autoPickCard(CardItem* card);
    // Puts a seat's cards in rule order (seat 0 the own hand); the caller lays them out. Ta La,
    // full: the whole hand melds first, then the leftovers; otherwise only the melds come first.
    void _placementCardUser(int seat, bool full);
    void _dragAlongHand(CardItem* touched);
    void _tapTaLaCard(CardItem* tapped);
    void _placeSamTienLenHand();
    void _placeOwnMelds(bool full);
    void _placeOtherHand(int seat);
    // ---- end of the hand ----

    // ---- The play of the table's family (SamTienLenPlay.h, TaLaPlay.h) ----
    // The left and right buttons go to the play; the play's notifies reach it by the route table.
    void _actionExecuteLeft();
    void _actionExecuteRight();
    // The play, put down and result notifies by the route table, as if the poll had taken them.
    void excutePutCardNotify(const Message& message);
    void excuteDownCardNotify(const Message& message);
    void excuteResultNotify(const Message& message);
    SheddingPlay& play() { return *m_play; }
    // The play of a Sam or Tien len table, and of a Ta La table (only at such a table).
    SamTienLenPlay& samTienLenPlay();
    TaLaPlay& taLaPlay();
    // The card records of card sprites (number and suit), in list order.
    static std::vector<StructCard> _getStructCard(const std::vector<CardItem*>& cards);
    // Same length and the same number and suit at every place; the flag byte takes no part.
    static bool _isSameVector(const std::vector<StructCard>& a, const std::vector<StructCard>& b);
    // Takes the first card of equal number and suit out of the list; nothing when absent.
    static void _removeCardInListCard(std::vector<StructCard>& list, const StructCard& card);
    // Ta La: moves one card into a seat's laid-down cards (eaten: Ta La 8's eaten byte), and lays
    // the seat's laid-down melds out.
    void _addUserDownCard(int seat, int number, int suit, int eaten = 0);
    void _sortDownOtherUser(int seat, bool animate);
    // The own player takes part in the running game: only then is seat 0's turn his own to
    // answer (a watcher's seat 0 is another player's).
    bool _ownInGame() const;
    // The seconds left of a window of `seconds` that opens now (Sam's declaration, Ta La 8's U
    // chooser): less the time its message waited in the queue (declareArrival, which this clears).
    float _windowSecondsLeft(float seconds);
    // ---- end of the play ----

    // ---- Restoring a game in progress (SheddingRestore.cpp) ----
    // The running game of a join reply or of the sit answer (the table's own join-reply type),
    // after the players are on their seats: who takes part, whose turn it is, the cards on the
    // table and, on the own turn, what the own buttons do. The watcher of a running game is told
    // so (`sitAnswer`: at every table; the join reply: TLMN123 and both Ta La tables).
    void _restoreRunningGame(const Message& reply, bool sitAnswer);
    // Puts every listed player's cards back on his seat by each card's flag byte (hand, eaten,
    // discard, laid down) and lays the seats out; a card the pool has no sprite for is left out.
    void _restorePlayerCards();
    void _restoreCard(int s, const StructCard& card);
    bool _restoreInGame(const std::vector<StructTaLaPlayer>& players);

private:
    SheddingRunningGame _readRunningGame(const Message& reply) const;

public:
    // ---- end of restoring ----

    // The overlay's host test: seated (no tournament), not in a running game, the own seat hosts.
    bool _isHost();
    // Ta La 8: the U declaration of the chooser box.
    void _sendBinGo(uint8_t level);

protected:
    explicit SheddingScene(const SheddingVariant& variant);

private:
    // initScene's parts (SheddingScreen.cpp).
    void _makePools();
    void _makeTopBar();
    void _makeFloatingPools();
    void _makePassHint();
    void _makeSitButton();
    void _wireActionButton(int slot, WButtonSprite* button, engine::Label* caption);
    void _keepTexts();
    void _wireOverlay();
    void _makeBetBox();
    void _makeChooser();
    void _makeDrawPile();
    void _makeActionButtons();
    void _makeLowerParts();
    WButtonSprite* _addButton(const std::string& picture, int effect, const engine::Vec2& at, bool flipped);
    engine::Label* _addCaption(WButtonSprite* button, const std::string& text, float offset);
    void _betClicked();

    // The frame loop's steps (SheddingFrame.cpp, SheddingButtons.cpp).
    void _frameInviteOpacity();
    void _frameReadyCaption();
    void _frameActionButtons();
    void _frameSeats();
    void _frameLonePlayer();
    void _frameHostReady();
    void _frameSortButton();
    void _frameDrawPile();
    void _frameParkPool();
    void _frameCards(float dt);
    void _frameGlidingPile(float dt);
    void _frameSeatCards(float dt);
    void _frameTaLaCards(float dt);
    bool _hostMayReady();
    // The queue stands still while a deal runs.
    bool queueHolds() const override { return m_state.dealing; }
    bool _ownHandSorted() const;

    friend class SheddingPlay;
    friend class SamTienLenPlay;
    friend class TaLaPlay;

    const SheddingVariant& m_variant;
    SheddingState m_state;
    SheddingTexts m_texts;
    SheddingScreen m_screen;
    // The felt, the top bar, the countdown panel and the tournament badge, which the screen's
    // fields name too.
    TableChrome m_chrome;
    SeatSlots<SheddingSeat, kMaxSeats> m_seats;
    std::vector<StructTaLaPlayer> m_allPlayers;
    std::vector<StructPlayerGaming> m_inGame;
    std::vector<CardItem*> m_ownHand;
    std::vector<CardItem*> m_cardPool;
    std::vector<CardItem*> m_tablePile;
    // The tournament's match countdown on the ready clock.
    Countdown m_matchCountdown;
    // Kept beyond the overlay's own hold: the exit hook takes the box off the overlay, and the back
    // key may still ask it afterwards.
    engine::RefPtr<BoxBets> m_betBox;
    // Held outside the node tree until a Ta La result shows it.
    engine::RefPtr<engine::Sprite> m_resultGlow;
    // The play of the table's family, made by the constructor.
    std::unique_ptr<SheddingPlay> m_play;
};

namespace shedding_routes {

template <class Member>
struct OwnerOf;
template <class Owner>
struct OwnerOf<void (Owner::*)(const BaseGameScene::Message&)> {
    using type = Owner;
};

// The table's play of the handler's class (the route rows' table bits keep it the table's own).
template <class Owner>
Owner& owner(SheddingScene& table) {
    return static_cast<Owner&>(table.play());
}
template <>
inline SheddingScene& owner<SheddingScene>(SheddingScene& table) {
    return table;
}
// A handler the table takes from its base (the jackpot amount).
template <>
inline BaseGameScene& owner<BaseGameScene>(SheddingScene& table) {
    return table;
}

}  // namespace shedding_routes

template <auto member>
void SheddingScene::on(SheddingScene& table, const Message& message) {
    using Owner = typename shedding_routes::OwnerOf<decltype(member)>::type;
    (shedding_routes::owner<Owner>(table).*member)(message);
}
