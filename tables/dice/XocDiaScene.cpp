// The Xoc Dia table: entry, the dispatch of its queued messages, the frame's work, the join
// restore, the seats and the overlay's look-ups.
#include "tables/dice/XocDiaScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "kit/WAudioControl.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/GameCatalogue.h"
#include "state/UserInfo.h"

XocDiaScene::XocDiaScene() = default;

// Messages still queued go with the queue.
XocDiaScene::~XocDiaScene() = default;

XocDiaScene* XocDiaScene::scene() {
    return engine::makeNode<XocDiaScene>();
}

bool XocDiaScene::init() {
    if (!QueuedTableScene::init())
        return false;
    // Update must run each frame, because the shake request, the state of the buttons and the
    // message queue all depend on it.
    scheduleUpdate();
    registerTouch(true);
    registerAcceleration();
    registerKeyback();
    return true;
}

// The wire type picks the handler, which reads the message through its own view. The shake's
// answer arrives under the request's type, and unknown types are dropped without effect.
void XocDiaScene::executeNotWaitPacket(const Message& message) {
    switch (message.getType()) {
        case MpShakeRequestMessage::kWireType:
            excuteShaked(message);
            break;
        case MpJoinTableNotifyMessage::kWireType:
            excuteJoinTableNotify(message);
            break;
        case MpLeaveTableNotifyMessage::kWireType:
            excuteLeaveTableNotify(message);
            break;
        case MpNewhostNotifyMessage::kWireType:
            excuteNewHostNotify(message);
            break;
        case MpReadyNotifyMessage::kWireType:
            excuteReadyNotify(message);
            break;
        case MpXocDiaStartGameNotifyMessage::kWireType:
            excuteStartNotify(message);
            break;
        case MpResultGameNotifyMessage::kWireType:
            excuteResultNotify(message);
            break;
        case MpChangeTableInfoNotifyMessage::kWireType:
            excuteChangeTableInfo(message);
            break;
        case MpBetMoneyNotifyMessage::kWireType:
            excuteBetNotify(message);
            break;
        case MpChangeStateNotifyMessage::kWireType:
            excuteChangeState(message);
            break;
        default:
            break;
    }
}

// The queue comes last, so what a message changes reaches the button and seat rules in the next
// frame. Those rules run every frame and override visibility set by a handler.
void XocDiaScene::update(float) {
    _frameShakeRequest();
    _frameButtons();
    _frameSeats();
    _frameQueue();
}

void XocDiaScene::_frameShakeRequest() {
    if (!m_shakeArmed || !_inState(XocDiaState::Shaking))
        return;
    if (m_shakeClock.getDelayMilisecond() < kShakeSeconds)
        return;
    // Disarmed before sending, so that the following frames, still in the shaking stage until the
    // answer arrives, do not send the request again.
    m_shakeArmed = false;
    processShaked();
}

void XocDiaScene::_frameButtons() {
    const bool host = ownSeatIsHost();
    for (XocDiaSeat& seat : m_seats) {
        if (seat.invite)
            seat.invite->setOpacity(host ? 255 : 100);
    }
    // The resume caption needs a finished game that the user has seen and no current watching;
    // otherwise the plain ready caption is shown.
    if (m_readyCaption)
        m_readyCaption->setString(m_resultSeen && !m_viewer ? m_resumeText : m_readyText);
    if (m_stakeButton)
        m_stakeButton->setVisible(!isPlaying() && host);
    for (WButtonSprite* spare : m_spareButtons) {
        if (spare)
            spare->setVisible(false);
    }
}

void XocDiaScene::_frameSeats() {
    const bool between = _inState(XocDiaState::Waiting) || _inState(XocDiaState::Settled);
    // Both limits are needed: the table may use fewer seats than the array holds, and a larger
    // count must not run past its end.
    for (int s = 0; s < std::min(m_seatCount, kSeats); ++s) {
        XocDiaSeat& seat = m_seats[static_cast<size_t>(s)];
        if (!seat.invite || !seat.avatar)
            continue;
        if (between) {
            // Between games an invite button stands in for each hidden avatar, so a seat shows
            // either its player or the invitation.
            seat.invite->setVisible(!seat.avatar->isVisible());
        } else {
            if (seat.readyMark)
                seat.readyMark->setVisible(false);
            // During a game the ready marks and button are hidden again every frame, so a late
            // ready notice cannot leave them on the screen.
            if (m_ready)
                m_ready->setVisible(false);
        }
    }
    XocDiaSeat* own = m_seatCount > 0 ? &m_seats[0] : nullptr;
    if (own && own->readyMark && m_players.size() <= 1)
        own->readyMark->setVisible(false);
    // The rules below steer only the host's button before his first result. After that the
    // handlers decide when it is shown.
    if (!m_ready || !ownSeatIsHost() || m_resultSeen)
        return;
    // A host alone or in a running game has nothing to be ready for. Otherwise the button is the
    // opposite of his own mark: visible until he is ready.
    if (m_order.players.size() <= 1 || isPlaying())
        m_ready->setVisible(false);
    else if (own && own->readyMark)
        m_ready->setVisible(!own->readyMark->isVisible());
}

void XocDiaScene::onExit() {
    if (m_betBox)
        m_betBox->removeFromParent(engine::Cleanup::Yes);
    QueuedTableScene::onExit();
}

void XocDiaScene::onKeyBack() {
    // An open bet box gets the back key first; only when it has nothing to close does the key
    // reach the table itself.
    if (m_betBox && m_betBox->closeOnBack())
        return;
    QueuedTableScene::onKeyBack();
}

// Every state other than waiting and settled counts as playing, so shaking, betting and opening
// all do.
bool XocDiaScene::isPlaying() {
    return !_inState(XocDiaState::Waiting) && !_inState(XocDiaState::Settled);
}

bool XocDiaScene::isHost() const {
    return _isHost();
}

// True only between games. Code that needs the host during a game, such as the drag and the hints,
// must call ownSeatIsHost, which ignores the state.
bool XocDiaScene::_isHost() const {
    return (_inState(XocDiaState::Waiting) || _inState(XocDiaState::Settled)) && ownSeatIsHost();
}

XocDiaAvatar* XocDiaScene::ownAvatar() const {
    return m_seatCount > 0 ? m_seats[0].avatar : nullptr;
}

// The answer comes from the widget of seat 0, not from m_players, so a changed host flag counts
// only after the seats are refreshed. A hidden avatar is never host.
bool XocDiaScene::ownSeatIsHost() const {
    const XocDiaAvatar* own = ownAvatar();
    return own && own->isVisible() && own->getRoomMaster();
}

unsigned XocDiaScene::moneyOf(unsigned gold, unsigned free) const {
    return configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
}

XocDiaSeat* XocDiaScene::seatAt(int seat) {
    return m_seats.at(seat, m_seatCount);
}

const XocDiaSeat* XocDiaScene::seatAt(int seat) const {
    return m_seats.at(seat, m_seatCount);
}

engine::Vec2 XocDiaScene::getPositionByUserName(const std::string& userName) const {
    const int s = _getPlayer(userName);
    const XocDiaSeat* seat = s >= 0 && s < m_seatCount ? seatAt(s) : nullptr;
    // An unknown player gets a point outside the screen's lower left corner, so an effect aimed at
    // him is not seen.
    if (!seat || !seat->avatar)
        return engine::Vec2(-400, -100);
    return seat->avatar->getPosition();
}

// The caller gets a copy, and an unknown name gives a default record, so check its userName before
// using the rest.
StructTaLaPlayer XocDiaScene::getInfoByUserName(std::string userName) {
    for (const StructTaLaPlayer& player : m_players) {
        if (player.userName == userName)
            return player;
    }
    return StructTaLaPlayer();
}

void XocDiaScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                      int vipLevel) {
    const int s = _getPlayer(userName);
    XocDiaSeat* seat = s >= 0 && s < m_seatCount ? seatAt(s) : nullptr;
    if (!seat || !seat->avatar)
        return;
    // The seat shows only the kind of money this table plays with, while the user's account below
    // takes both amounts.
    seat->avatar->setMoneyHaved(moneyOf(gold, free));
    seat->avatar->setVipLevel(vipLevel);
    UserInfo* user = UserInfo::getInstance();
    if (userName != user->getUserName())
        return;
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

void XocDiaScene::newMessageEffect(const std::string& userName) {
    // Membership is judged by the player list, so someone listed counts as at the table even if no
    // seat shows him.
    const bool atTable = std::any_of(m_players.begin(), m_players.end(),
                                     [&](const StructTaLaPlayer& p) { return p.userName == userName; });
    m_chrome.newMessage(userName, atTable);
}

// ---- the join restore ----

void XocDiaScene::executeJoinTable(const JoinReply& reply) {
    playEffect("snd_join_table2.mp3");
    std::vector<StructTaLaPlayer> players;
    reply.getLstPlayer(players);
    uint32_t stake = 0;
    reply.getBalance(stake);
    _setBalanceMoney(stake);
    // The counter limit is set before the players are placed, and the door totals and state are
    // restored only after the seats exist, because the restore asks who is host.
    _setMaxCounter(configuration::Config::getMaxCounterForGameIdAndLevel(-1, -1));
    _setPlayerInfo(players);
    uint32_t origin = 0;
    reply.getOriginBalance(origin);
    m_betBox->setBetOrigin(origin);
    m_betBox->setBet(stake);
    TopLayer::getInstance()->dialogHidden(-1);
    uint8_t roomState = 255;
    // A room state that is absent or that _stateFromJoin does not know leaves m_roomState as it
    // was.
    if (reply.getStateRoom(roomState) && _stateFromJoin(roomState) >= 0)
        m_roomState = _stateFromJoin(roomState);
    m_dragLock = false;
    m_shakeArmed = false;
    m_shaking = false;
    // The user counts as a watcher until _joinRunning finds his name among the players in the
    // game, or _restoreState finds that no game is running.
    m_viewer = true;
    _joinRunning(reply, players);
}

void XocDiaScene::_joinRunning(const JoinReply& reply, const std::vector<StructTaLaPlayer>& players) {
    const std::string& own = UserInfo::getInstance()->getUserName();
    m_inGame.clear();
    for (const StructTaLaPlayer& player : players) {
        // Only players with state 1 are in the running game; the rest are seated but not entered
        // in m_inGame.
        if (player.state != 1)
            continue;
        m_inGame.push_back(StructPlayerGaming{player.userName, 0});
        if (player.userName == own) {
            m_viewer = false;
            UserInfo::getInstance()->setLstPlayer(players);
        }
    }
    std::vector<int> totals;
    reply.getListBet(totals);
    // The totals go in before _restoreState, which clears them again for the waiting, settled and
    // shaking stages and keeps them for betting and opening.
    for (size_t d = 0; d < totals.size() && d < kDoors; ++d)
        _setDoorTotal(static_cast<int>(d), static_cast<unsigned>(totals[d]));
    uint32_t seconds = 0;
    reply.getTime(seconds);
    std::vector<int> coins;
    reply.getListResult(coins);
    _restoreState(seconds, coins);
}

void XocDiaScene::_restoreState(uint32_t seconds, const std::vector<int>& coins) {
    if (_inState(XocDiaState::Waiting) || _inState(XocDiaState::Settled)) {
        m_viewer = false;
        _resetDoors();
        // The index runs over m_order, not over screen seats; screenSeatAt turns it into the seat
        // where that player is drawn.
        for (size_t i = 0; i < m_order.players.size(); ++i) {
            XocDiaSeat* seat = seatAt(m_order.screenSeatAt(i));
            if (!seat || !seat->readyMark || m_order.players[i].ready == 0)
                continue;
            seat->readyMark->setVisible(true);
            // The user was ready before he rejoined, so his button is hidden as processReady would
            // have done.
            if (seat == &m_seats[0] && m_ready)
                m_ready->setVisible(false);
        }
        const std::string& own = UserInfo::getInstance()->getUserName();
        for (const StructTaLaPlayer& player : m_players) {
            // The same 10 seconds that _newHostReady gives a host. It has to be set before the
            // wait starts, which reads the delay once.
            if (player.userName == own && player.roomMaster != 0)
                m_autoReadyDelay = 10;
        }
        if (m_players.size() > 1)
            _startAutoReady();
    } else if (_inState(XocDiaState::Shaking)) {
        m_betBox->setVisible(false);
        m_bowl->setOpacity(255);
        _resetDoors();
        // The joiner did not see the dish move, so it is put in the centre at once. The shake
        // clock then starts from zero, which gives him the full kShakeSeconds.
        _actionBowl(true, false);
        _showSuggestShake(true);
        if (!ownSeatIsHost())
            _actionShaking(true);
        m_shaking = false;
        m_shakeClock.start();
        m_shakeArmed = true;
    } else if (_inState(XocDiaState::Betting)) {
        _restoreBetting(seconds);
    } else if (_inState(XocDiaState::Opening)) {
        // Going through the betting layout first puts the dish in its lower place, so the animated
        // move to the centre has the same start as in a game followed live. The ring it starts is
        // stopped again right away.
        _restoreBetting(seconds);
        m_ring->stopAllActions();
        m_ring->setVisible(false);
        _actionBowl(true, true);
        _showSuggestOpen(true);
        m_bowl->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.3), engine::CallFunc::create([this] { m_dragLock = false; })}));
        // The slide begins 1 second after the dish's 0.3 second move ends. Its direction is a
        // random whole degree from 0 to 359, and the coins get their faces in this same call,
        // before the bowl uncovers them.
        if (!ownSeatIsHost())
            _slideBowl(static_cast<float>(engine::Random::nextInt(0, 359)), 1.3f);
        _stateShowCoins(coins);
    }
}

void XocDiaScene::_restoreBetting(uint32_t seconds) {
    m_betBox->setVisible(false);
    _actionBowl(false, false);
    m_ring->stopAllActions();
    m_ring->setVisible(true);
    // The ring begins full however much time has already passed: with 8 seconds in the reply it
    // empties from 100 to 0 in those 8 seconds.
    m_ring->runAction(engine::ProgressFromTo::create(seconds, 100, 0));
}
