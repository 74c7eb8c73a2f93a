// The Xoc Dia table: four two-coloured coins on a dish under a bowl; the host shakes the bowl
// (the phone's shake, or a simulated jiggle for the others), the other seated players bet on six
// doors, the host drags the bowl off the dish, and the server settles every bet. The table
// takes its messages through its own queue, one a frame. Each handler, each step of the screen's
// set-up, the automatic ready and the steps of the state notify are members of their own, so the
// door-selling table can replace what differs there.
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
#include "kit/WClock.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/views/JoinReplies.h"
#include "tables/common/BoxBets.h"
#include "tables/common/FloatingLabels.h"
#include "tables/common/QueuedTableScene.h"
#include "tables/common/SeatOrder.h"
#include "tables/common/SeatSlots.h"
#include "tables/common/TableChrome.h"
#include "tables/dice/BowlEffects.h"
#include "tables/dice/XocDiaAvatar.h"

// The table's room state, as the handlers set it.
enum class XocDiaState { Waiting = 1, Settled = 2, Shaking = 3, Betting = 4, Opening = 5 };

struct XocDiaSeat {
    WButtonSprite* invite = nullptr;
    XocDiaAvatar* avatar = nullptr;
    WSprite* readyMark = nullptr;
};

struct XocDiaDoor {
    WButtonSprite* button = nullptr;
    engine::Label* label = nullptr;
    unsigned total = 0;
};

class XocDiaScene : public QueuedTableScene {
public:
    using JoinReply = MpJoinTableXocDiaResponseMessage::Reader;
    static constexpr int kSeats = 6;
    static constexpr int kDoors = 6;
    static constexpr int kCoins = 4;
    // The automatic ready's action.
    static constexpr int kAutoReadyTag = 5;
    // The bowl's jiggle and the bowl's slide off the dish.
    static constexpr int kJiggleTag = 0x51;
    // The shake's thresholds: strong beyond, calm below, the bowl's offset clamp; the debounce
    // and the time from the last shake's start to the request.
    static constexpr double kStrong = 0.7;
    static constexpr double kCalm = 0.5;
    static constexpr double kDebounceSeconds = 0.2;
    static constexpr double kShakeSeconds = 1.8;
    // The drag that opens the bowl must be longer than this.
    static constexpr float kOpenDrag = 30;
    static constexpr const char* kShakeSound = "snd_xoc_dia.mp3";

    static XocDiaScene* scene();
    ~XocDiaScene() override;

    bool init() override;
    void initScene() override;
    // Called by the hub once, right after scene(), with the join reply (150).
    virtual void executeJoinTable(const JoinReply& reply);

    void executeNotWaitPacket(const Message& message) override;
    void update(float dt) override;
    void onExit() override;
    void onKeyBack() override;
    bool isPlaying() override;
    bool isHost() const override;
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    StructTaLaPlayer getInfoByUserName(std::string userName) override;
    size_t listedPlayers() const override { return m_players.size(); }
    // A chat line of someone not at the table while the chat is closed sounds and is counted.
    void newMessageEffect(const std::string& userName) override;
    void onAcceleration(const engine::Acceleration& acceleration, engine::Event* event) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- the handlers (XocDiaPlay.cpp) ----
    virtual void excuteShaked(const Message& message);
    virtual void excuteJoinTableNotify(const Message& message);
    virtual void excuteLeaveTableNotify(const Message& message);
    virtual void excuteNewHostNotify(const Message& message);
    virtual void excuteReadyNotify(const Message& message);
    virtual void excuteStartNotify(const Message& message);
    virtual void excuteResultNotify(const Message& message);
    virtual void excuteChangeTableInfo(const Message& message);
    virtual void excuteBetNotify(const Message& message);
    virtual void excuteChangeState(const Message& message);

    // ---- the state notify's steps (280) ----
    virtual void _stateStopRing();
    virtual void _stateToOpening();
    virtual void _stateShowCoins(const std::vector<int>& coins);

    // ---- readiness ----
    // The ready request, the table cleared for the next game.
    virtual void processReady();
    // The automatic ready: after the delay, processReady (tag 5); started again stops the last.
    virtual void _startAutoReady();
    virtual void _stopAutoReady();
    uint8_t autoReadyDelay() const { return m_autoReadyDelay; }

    // ---- seats (XocDiaSeats.cpp) ----
    virtual void _setMaxCounter(int count);
    // Where seat `seat` of a `count`-seat layout stands (its invite button; at two seats the
    // widgets stand beside it).
    static engine::Vec2 seatPoint(int count, int seat, const engine::Size& screen);
    virtual void _setPlayerInfo(std::vector<StructTaLaPlayer> players);
    // The seat-ordered list rebuilt and every seat widget filled again.
    void _refreshSeats();
    int _getPlayer(const std::string& userName) const { return m_order.screenSeatOf(userName); }
    // The one way to a seat: null outside 0 to n-1 (with a log line).
    XocDiaSeat* seatAt(int seat);
    const XocDiaSeat* seatAt(int seat) const;
    // The own seat's record hosts the table.
    bool ownSeatIsHost() const;
    // The overlay's host test: between games and the own seat hosts.
    bool _isHost() const;

    // ---- betting, the bowl and the shake (XocDiaBowl.cpp) ----
    virtual void processSendBetMoneyByType(int door);
    virtual void processShaked();
    // The dish to the centre or the bottom, animated or at once.
    virtual void _actionBowl(bool centre, bool animated);
    // The simulated jiggle of a non-host (on), or the bowl back at the dish centre (off).
    virtual void _actionShaking(bool on);
    virtual void _showSuggestShake(bool shown);
    virtual void _showSuggestOpen(bool shown);
    // The bowl slides 80 from the dish centre in `direction` (degrees) and fades.
    void _slideBowl(float direction, float delay);
    // The shown change of a seat after a result.
    virtual void _showMoneyAdd(int seat, int change, unsigned balance);
    // Where a seat's result label of that size (as shown) comes to stand: above the seat's frame,
    // or beside it for a seat along the top edge, clear of its name, picture, VIP mark and
    // balance and of the doors.
    virtual engine::Vec2 _resultPlace(const XocDiaAvatar& avatar, float width, float height) const;
    // The stake label.
    void _setBalanceMoney(unsigned stake) { m_chrome.setStake(stake); }
    void _setDoorTotal(int door, unsigned total);
    void _resetDoors();
    void _sendChangeTableInfoMessage(unsigned stake);

    // ---- the room state ----
    // The state by its name as this table numbers it: the plain table 1 to 5 as XocDiaState
    // has them; a variant numbers them its own way and adds stages between them.
    virtual int _stateOf(XocDiaState named) const { return static_cast<int>(named); }
    bool _inState(XocDiaState named) const { return m_roomState == _stateOf(named); }
    void _setState(XocDiaState named) { m_roomState = _stateOf(named); }
    // A join reply's room state (tag 37) as this table's state; -1 leaves the state as it was.
    virtual int _stateFromJoin(uint8_t value) const { return value <= 4 ? value + 1 : -1; }
    int roomState() const { return m_roomState; }

    // ---- what the tests read ----
    XocDiaState state() const { return static_cast<XocDiaState>(m_roomState); }
    bool viewer() const { return m_viewer; }
    bool shakeArmed() const { return m_shakeArmed; }
    bool shaking() const { return m_shaking; }
    bool dragLock() const { return m_dragLock; }
    bool resultSeen() const { return m_resultSeen; }
    int seatCount() const { return m_seatCount; }
    const std::vector<StructTaLaPlayer>& players() const { return m_players; }
    const std::vector<StructTaLaPlayer>& sortedPlayers() const { return m_order.players; }
    const std::vector<StructPlayerGaming>& inGamePlayers() const { return m_inGame; }
    std::array<XocDiaSeat, kSeats>& seatSlots() { return m_seats.all(); }
    const XocDiaDoor& door(int d) const { return m_doors[static_cast<size_t>(d)]; }
    WSprite* dish() const { return m_dish; }
    WSprite* bowl() const { return m_bowl; }
    WSprite* coin(int i) const { return m_coins[static_cast<size_t>(i)]; }
    engine::LayerColor* darkLayer() const { return m_dark; }
    engine::ProgressTimer* countdownRing() const { return m_ring; }
    BoxBets* getBetBox() const { return m_betBox.get(); }
    WButtonSprite* readyButton() const { return m_ready; }
    engine::Label* readyCaption() const { return m_readyCaption; }
    WButtonSprite* stakeButton() const { return m_stakeButton; }
    engine::Label* stakeLabel() const { return m_chrome.stakeLabel; }
    WSprite* suggestShake() const { return m_hints.shake(); }
    WSprite* suggestOpen() const { return m_hints.open(); }
    const FloatingLabels& resultLabels() const { return m_resultLabels; }
    const std::vector<engine::Label*>& doorLabels() const { return m_doorAmounts; }
    const TableChrome& chrome() const { return m_chrome; }
    // The centre of the dish (screen) where the bowl rests, in the dish's frame.
    engine::Vec2 dishCentre() const;

    XocDiaScene();

protected:
    // ---- initScene's steps (XocDiaScreen.cpp) ----
    virtual void _keepTexts();
    virtual void _makeResultLabels();
    virtual void _makeBackground();
    virtual void _makeTopBar();
    virtual void _makeCountdownRing();
    virtual void _makeBottomButtons();
    virtual void _makeDoors();
    virtual void _makeDish();
    virtual void _makeBetBox();
    virtual void _wireOverlay();

    // ---- the per-frame steps ----
    virtual void _frameShakeRequest();
    virtual void _frameButtons();
    virtual void _frameSeats();

    // The join restore's steps by state.
    virtual void _joinRunning(const JoinReply& reply, const std::vector<StructTaLaPlayer>& players);
    virtual void _restoreState(uint32_t seconds, const std::vector<int>& coins);
    // A join while betting: the bet box hidden, the dish down at once, the ring running over the
    // seconds left.
    void _restoreBetting(uint32_t seconds);

    // ---- what a variant draws or does in its own way ----
    // The dish's place and scale while it is down.
    virtual engine::Vec2 _dishDownPlace() const;
    virtual float _dishDownScale() const { return 0.5f; }
    virtual const char* _coinPicture(bool white) const;
    // Where a door's rising amount starts, in the table's frame.
    virtual engine::Vec2 _doorAmountStart(int door) const;
    // A touch on a seat widget.
    virtual void _seatTouched(XocDiaAvatar* avatar);
    // What a new host does to the automatic ready: the last one stopped, the delay by who hosts,
    // started again with more than one player.
    virtual void _newHostReady(bool ownHost);

    // The own seat's widget (seat 0), or null.
    XocDiaAvatar* ownAvatar() const;
    unsigned moneyOf(unsigned gold, unsigned free) const;
    // The door-amount label that rises from a door button (a hidden one reused).
    engine::Label* _doorAmountLabel();
    void _clearResultLabels();
    void _jiggleStep();
    bool _touchOnDark(engine::Touch* touch) const;

    int m_roomState = static_cast<int>(XocDiaState::Waiting);
    bool m_viewer = false;
    bool m_resultSeen = false;
    bool m_shakeArmed = false;
    bool m_shaking = false;
    bool m_dragLock = false;
    uint8_t m_autoReadyDelay = 5;
    engine::Vec2 m_touchStart;
    WClock m_debounceClock;
    WClock m_shakeClock;
    int m_seatCount = 0;
    // The depth of the rising door amounts.
    int m_doorAmountZ = 10;

    std::vector<StructTaLaPlayer> m_players;
    SeatOrder m_order;
    std::vector<StructPlayerGaming> m_inGame;
    SeatSlots<XocDiaSeat, kSeats> m_seats;
    std::array<XocDiaDoor, kDoors> m_doors{};
    std::array<WSprite*, kCoins> m_coins{};

    std::string m_resumeText;
    std::string m_readyText;
    TableChrome m_chrome;
    engine::ProgressTimer* m_ring = nullptr;
    WButtonSprite* m_ready = nullptr;
    engine::Label* m_readyCaption = nullptr;
    WButtonSprite* m_stakeButton = nullptr;
    std::array<WButtonSprite*, 2> m_spareButtons{};
    engine::LayerColor* m_dark = nullptr;
    WSprite* m_dish = nullptr;
    WSprite* m_bowl = nullptr;
    BowlHints m_hints{this};
    FloatingLabels m_resultLabels;
    std::vector<engine::Label*> m_doorAmounts;
    // Kept beyond the overlay's hold: the exit hook takes the box off the overlay, and the back
    // key may still ask it afterwards.
    engine::RefPtr<BoxBets> m_betBox;
    engine::RefPtr<engine::TouchListener> m_darkListener;
};
