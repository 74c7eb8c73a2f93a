// The Mau Binh table between games: entering from the join reply, sitting down, the four seats
// and their records, arrivals, departures, the host, readiness with its countdown, the stake, the
// tournament's countdown and the buttons each room state shows.
#include <algorithm>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/common/JoinNotify.h"
#include "tables/common/MessageFields.h"

namespace {

// One tick a second from 15, so the automatic ready request goes out on the fifteenth tick.
constexpr int kCountdownFrom = 15;
constexpr double kSecond = 1.0;
constexpr int kTableNumberTag = 32;
constexpr int kSitPermissionTag = 54;
constexpr int kTournamentTag = 105;
constexpr int kMatchStartTag = 107;
constexpr int kMatchesLeftTag = 178;
// Message type of the sit-down request at an ordinary table; a tournament table uses
// kTournamentSitRequest instead.
constexpr unsigned int kSitRequest = 30;
constexpr unsigned int kTournamentSitRequest = 527;
constexpr const char* kClick = "snd_click.mp3";
constexpr const char* kButtonClick = "snd_button_clicked.mp3";

using message_fields::u32Of;
using message_fields::u8Of;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void toast(const std::string& shown) {
    ToastLayer::getInstance()->push_back(shown);
}

}  // namespace

// ---- seats and records ----

std::string MauBinhScene::_own() const {
    return UserInfo::getInstance()->getUserName();
}

// Answers null for a seat outside 0 to kSeats - 1, so the -1 of seatOf can be passed straight in.
MauBinhAvatar* MauBinhScene::avatarAt(int seat) const {
    if (seat < 0 || seat >= kSeats)
        return nullptr;
    return m_seats[static_cast<size_t>(seat)];
}

// Null means either an index out of range or a seat with no record; callers treat both as nobody
// there.
StructTaLaPlayer* MauBinhScene::playerAt(int seat) const {
    if (seat < 0 || seat >= kSeats)
        return nullptr;
    return m_records[static_cast<size_t>(seat)].get();
}

// Compares names seat by seat and skips empty seats. The result is -1 for a name nobody at the
// table has.
int MauBinhScene::seatOf(const std::string& userName) const {
    for (int s = 0; s < kSeats; ++s) {
        if (playerAt(s) && playerAt(s)->userName == userName)
            return s;
    }
    return -1;
}

// An unknown name passes through as seat -1, which playerAt turns into null, so callers need only
// a null check.
StructTaLaPlayer* MauBinhScene::_player(const std::string& userName) const {
    return playerAt(seatOf(userName));
}

// The vector is new but the pointers still lead into m_records, so each stays valid only until its
// seat is emptied. The order is that of m_players, in which addUser appends, not seat order.
std::vector<const StructTaLaPlayer*> MauBinhScene::getPlayers() const {
    return std::vector<const StructTaLaPlayer*>(m_players.begin(), m_players.end());
}

// A user without a record counts as not ready.
bool MauBinhScene::_ownReady() const {
    const StructTaLaPlayer* own = _player(_own());
    return own && own->ready != 0;
}

// Seats a copy of the player on the lowest free seat and returns that seat, or -1 for a name
// already seated or a full table. With seats 0 and 2 taken, the newcomer gets 1. On an empty table
// the first player added gets 0, which is what _ownFirst relies on.
int MauBinhScene::addUser(const StructTaLaPlayer& player) {
    if (seatOf(player.userName) >= 0 || _playerCount() >= kSeats)
        return -1;
    int s = 0;
    while (s < kSeats && playerAt(s))
        ++s;
    if (s == kSeats)
        return -1;
    _returnHand(s);
    auto record = std::make_unique<StructTaLaPlayer>(player);
    record->position = static_cast<uint8_t>(s);
    // The raw pointer is taken before the move empties the local unique_ptr. Moving ownership
    // leaves the record at the same address, so the entry in m_players stays good.
    m_players.push_back(record.get());
    m_records[static_cast<size_t>(s)] = std::move(record);
    // The avatar gets the stored record through playerAt, because the local pointer is null after
    // the move.
    avatarAt(s)->setStructTaLaPlayer(playerAt(s));
    return s;
}

// The seat shows nobody: its cards back in the pool, its marks off, its record dropped.
void MauBinhScene::_emptySeat(int seat) {
    MauBinhAvatar* avatar = avatarAt(seat);
    StructTaLaPlayer* record = playerAt(seat);
    // An empty seat is left alone, so _dropAllPlayers can call this for the whole table.
    if (!avatar || !record)
        return;
    _returnHand(seat);
    avatar->sortComplete(false);
    // The avatar and m_players must let go of the record before the reset below destroys it, or
    // both would keep a dangling pointer.
    avatar->setStructTaLaPlayer(nullptr);
    m_players.erase(std::remove(m_players.begin(), m_players.end(), record), m_players.end());
    m_records[static_cast<size_t>(seat)].reset();
}

void MauBinhScene::_dropAllPlayers() {
    for (int s = 0; s < kSeats; ++s)
        _emptySeat(s);
    m_players.clear();
}

void MauBinhScene::refreshInfoPlayer() {
    // Once the user is seated, seat 0 is their own, so its balance is copied into the account's
    // gold or free balance. A spectator sees somebody else there, and a tournament table leaves
    // the account's balance untouched.
    if (m_state.seated && !m_state.tournament && playerAt(0)) {
        if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
            UserInfo::getInstance()->setBalanceGold(playerAt(0)->balance);
        else
            UserInfo::getInstance()->setBalanceFree(playerAt(0)->balance);
        TopLayer::getInstance()->reloadBalanceMiniGames();
    }
    for (int s = 0; s < kSeats; ++s) {
        if (playerAt(s))
            avatarAt(s)->refresh();
    }
}

std::vector<StructTaLaPlayer> MauBinhScene::_readPlayers(const Message& message) const {
    std::vector<StructTaLaPlayer> players;
    JoinReply(message).getLstPlayer(players);
    return players;
}

// Moves the user's own entry to the front so that addUser gives it seat 0. The others keep their
// order: A, B, own, C becomes own, A, B, C. A list without the user stays as it is.
void MauBinhScene::_ownFirst(std::vector<StructTaLaPlayer>& players) const {
    const std::string own = _own();
    auto found = std::find_if(players.begin(), players.end(),
                              [&](const StructTaLaPlayer& p) { return p.userName == own; });
    if (found != players.end())
        std::rotate(players.begin(), found, found + 1);
}

// ---- entering ----

void MauBinhScene::executeJoinTable(const JoinReply& reply) {
    const Message& message = reply.message();
    uint32_t jackpot = 0;
    // A reply without the jackpot field leaves the shown jackpot unchanged.
    if (message.getUInt32(kJackpotTag, jackpot))
        m_chrome.showJackpot(jackpot);
    std::vector<StructTaLaPlayer> players = _readPlayers(message);
    uint8_t state = 0;
    reply.getStateRoom(state);
    uint32_t stake = 0;
    uint32_t origin = 0;
    uint32_t time = 0;
    reply.getBalance(stake);
    reply.getOriginBalance(origin);
    reply.getTime(time);
    m_chrome.setTableNumber(u32Of(message, kTableNumberTag));
    m_state.tournament = u8Of(message, kTournamentTag) == 1;
    if (m_state.tournament) {
        m_chrome.countdown->setFrame(TableChrome::kMatchCountdownPicture);
        m_state.countdown = static_cast<int>(u32Of(message, kMatchStartTag));
        // The countdown to the match is not started for reply states 3 and 4, which are room
        // states 4 and 5 after the shift by one below.
        if (state != 3 && state != 4)
            _startMatchCountdown(m_state.countdown);
        m_chrome.showMatchesLeft(u32Of(message, kMatchesLeftTag), true);
    }
    m_state.arrangeTime = static_cast<float>(time);
    // False only when field 54 holds 1 at a tournament table; every other combination gives true.
    m_state.canSit = u8Of(message, kSitPermissionTag) == 1 ? !m_state.tournament : true;
    const std::string own = _own();
    // The user is seated exactly when the reply's player list has their name; otherwise they are
    // watching.
    m_state.seated = std::any_of(players.begin(), players.end(),
                                 [&](const StructTaLaPlayer& p) { return p.userName == own; });
    if (players.size() < static_cast<size_t>(kSeats) && !m_state.seated)
        m_screen.join->setVisible(m_state.canSit);
    // Must come before the loop that calls addUser, since the order of the list decides the seats.
    if (m_state.seated)
        _ownFirst(players);
    // The reply counts room states from 0 and the scene from 1, so a reply state of 2 is stored as
    // 3.
    m_state.roomState = static_cast<uint8_t>(state + 1);
    m_state.stake = stake;
    m_betBox->setBetOrigin(origin);
    m_betBox->setBet(stake);
    m_chrome.setStake(stake);
    for (StructTaLaPlayer& player : players) {
        // Ready marks mean something only while the table waits, so in any other state they are
        // cleared before the players are seated.
        if (m_state.roomState != kWaiting)
            player.ready = 0;
        addUser(player);
    }
    const StructTaLaPlayer* ownRecord = _player(own);
    const bool ownHasCards = ownRecord && !ownRecord->cards.empty();
    // A game under way is laid out at once. A spectator, or a user without a record, passes an
    // empty hand.
    if (m_state.roomState > kResult)
        _dealCard(m_state.seated && ownRecord ? ownRecord->cards : std::vector<StructCard>(), true);
    // Entering during the result is handled as waiting, so the ready button and its countdown can
    // appear.
    if (m_state.roomState == kResult)
        m_state.roomState = kWaiting;
    // firstEntry is still true here, so a kDealing state skips the pool reset that would otherwise
    // follow the deal above. _afterEntry clears the flag.
    setStateGame(m_state.roomState);
    _afterEntry(ownHasCards);
    if (m_state.roomState == kWaiting) {
        m_screen.ready->setVisible(m_state.seated && !m_state.tournament);
        // Carries on from the count already in m_state rather than from kCountdownFrom.
        if (_playerCount() >= 2 && m_state.seated)
            _restartAutoReady(m_state.countdown);
    }
}

// The steps the join reply and the sit-and-play answer end alike with.
void MauBinhScene::_afterEntry(bool ownHasCards) {
    TopLayer::getInstance()->dialogHidden(-1);
    // Cleared before the early return, so that it is also off for a spectator.
    m_state.firstEntry = false;
    if (seatOf(_own()) < 0)
        return;
    // A seated user without cards during a game is told that play is going on.
    if (!ownHasCards && m_state.roomState != kWaiting) {
        toast(text("txt_gaming_playing"));
    } else if (ownHasCards) {
        // UserInfo is handed a list of record copies, not the pointers the table owns.
        std::vector<StructTaLaPlayer> list;
        for (const StructTaLaPlayer* p : m_players)
            list.push_back(*p);
        UserInfo::getInstance()->setLstPlayer(list);
    }
}

void MauBinhScene::progressSitAndPlay() {
    WAudioControl::getInstance()->playEffectSound(kButtonClick, false, nullptr);
    unsigned int type = kSitRequest;
    if (m_state.tournament) {
        // At an ordinary table the button stays until executeSitAndPlay succeeds, so a refused
        // request leaves it in place.
        m_screen.join->setVisible(false);
        type = kTournamentSitRequest;
    }
    auto* message = new Message(type);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    message->addUInt32(32, static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
    message->addUInt32(54, 1);
    MpClientManager::getInstance()->sendMessage(message, true);
}

// The answer empties every seat and drops every record before it seats the answer's players, so
// that no seat keeps a record the list no longer holds.
void MauBinhScene::executeSitAndPlay(const Message& message) {
    const auto answer = mp::views::readAs<MpResponseMessage>(message);
    // A refusal shows the server's text and returns before any seat, flag or timer is changed.
    if (const int code = answer.getErrorCode(); code != 0) {
        TopLayer::getInstance()->notificationFromServer(code, answer.getErrorDesciption(), nullptr, nullptr,
                                                        nullptr);
        return;
    }
    m_screen.join->setVisible(false);
    m_state.seated = true;
    std::vector<StructTaLaPlayer> players = _readPlayers(message);
    const JoinReply reply(message);
    uint8_t state = 0;
    uint32_t time = 0;
    reply.getStateRoom(state);
    // Without a time in the answer, the arranging time set earlier stays in force.
    if (reply.getTime(time))
        m_state.arrangeTime = static_cast<float>(time);
    schedule(
        kGameTimer, [this](float dt) { updateGame(dt); }, kSecond);
    _ownFirst(players);
    m_state.roomState = static_cast<uint8_t>(state + 1);
    ++m_state.dealNumber;
    // A spectator may have had another player on seat 0. Emptying the table first lets addUser put
    // the user there, and it also keeps addUser from refusing names that were already seated.
    _dropAllPlayers();
    refreshInfoPlayer();
    for (const StructTaLaPlayer& player : players)
        addUser(player);
    // Looked up only after the players are seated again, because the records from before were
    // destroyed.
    const StructTaLaPlayer* ownRecord = _player(_own());
    const bool ownHasCards = ownRecord && !ownRecord->cards.empty();
    if (m_state.roomState == kResult)
        m_state.roomState = kWaiting;
    setStateGame(m_state.roomState);
    // Dealt after setStateGame, the reverse of executeJoinTable: once the first entry is over, a
    // kDealing state resets the pool there, and that has to happen before the cards go out.
    if (m_state.roomState > kResult)
        _dealCard(ownHasCards ? ownRecord->cards : std::vector<StructCard>(), true);
    _afterEntry(ownHasCards);
    // Ends a countdown left from before the user sat down; it starts again below only for a
    // waiting table with at least two players.
    _stopAutoReady();
    if (m_state.roomState == kWaiting) {
        m_screen.ready->setVisible(!m_state.tournament);
        if (_playerCount() >= 2 && !m_state.tournament)
            _restartAutoReady(m_state.countdown);
    }
}

// ---- arrivals, departures, the host, readiness, the stake ----

void MauBinhScene::excuteJoinTableNotify(const Message& message) {
    StructTaLaPlayer player = join_notify::arrival(message);
    // Field 105 fills the host mark in this message, while in the join reply the same number tells
    // a tournament.
    player.roomMaster = u8Of(message, kTournamentTag);
    addUser(player);
    playEffect("snd_join_table2.mp3");
    if (_playerCount() >= kSeats)
        m_screen.join->setVisible(false);
    if (m_state.seated && !_ownReady() && _playerCount() >= 2 && m_state.roomState == kWaiting)
        m_screen.ready->setVisible(!m_state.tournament);
    // The arrival that brings the table to two starts a full countdown; a third or fourth player
    // does not restart it.
    if (_playerCount() == 2 && m_state.seated && !m_state.tournament)
        _restartAutoReady(kCountdownFrom);
}

void MauBinhScene::excuteLeaveTableNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpLeaveTableNotifyMessage>(message);
    std::string userName;
    notify.getUsername(userName);
    // The throw-item layer is closed when the player it was opened for leaves.
    if (getLayerThrowItem() && rememberedName == userName)
        closeLayerThrowItem();
    if (const int s = seatOf(userName); s >= 0) {
        playEffect("snd_leaveboard.mp3");
        // Done before _emptySeat, which sends the seat's cards back to the pool.
        for (MauBinhCard* card : avatarAt(s)->getCards())
            card->upCard();
        _emptySeat(s);
        // The last player left has nobody to play with, so an earlier ready mark must not carry
        // over to the next arrival.
        if (_playerCount() == 1)
            m_players.front()->ready = 0;
        refreshInfoPlayer();
    }
    if (_playerCount() < kSeats && !m_state.seated)
        m_screen.join->setVisible(m_state.canSit);
    // One player alone must not be made ready by the timer, so both the picture and the timer go.
    if (_playerCount() == 1 && !m_state.tournament) {
        m_chrome.countdown->setVisible(false);
        _stopAutoReady();
    }
}

void MauBinhScene::excuteNewHostNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpNewhostNotifyMessage>(message);
    std::string userName;
    std::string fullName;
    notify.getUsername(userName);
    notify.getFullname(fullName);
    if (StructTaLaPlayer* player = _player(userName)) {
        // The toast appears only when the mark changes, so a repeated notice for the same host
        // stays silent.
        if (!userName.empty() && player->roomMaster == 0)
            toast(TextFormat::fill(text("txt_maubinh_new_host"), fullName));
        player->roomMaster = 1;
        player->ready = 0;
        avatarAt(seatOf(userName))->refresh();
    }
    // Run after the ready mark is cleared, so that the ready button is worked out from the new
    // value.
    setStateGame(m_state.roomState);
    m_state.autoReadyFrom = kCountdownFrom;
}

void MauBinhScene::excuteReadyNotify(const Message& message) {
    if (m_state.tournament)
        return;
    std::string userName;
    mp::views::readAs<MpReadyNotifyMessage>(message).getUsername(userName);
    // A notice without a name is treated as a refused ready request: the button that
    // sendReadyRequest hid comes back with a toast.
    if (userName.empty()) {
        m_screen.ready->setVisible(true);
        toast(text("txt_gaming_user_havent_bets"));
        return;
    }
    if (const int s = seatOf(userName); s >= 0) {
        playerAt(s)->ready = 1;
        avatarAt(s)->refresh();
        // Seat 0 is the user's own once seated, so their confirmed readiness ends the countdown
        // before it can send a second request.
        if (s == 0 && m_state.roomState == kWaiting) {
            m_screen.ready->setVisible(false);
            m_chrome.countdown->setVisible(false);
            _stopAutoReady();
        }
    }
    playEffect("snd_ready.mp3");
}

void MauBinhScene::excuteChangeTableInfo(const Message& message) {
    uint32_t stake = 0;
    mp::views::readAs<MpChangeTableInfoNotifyMessage>(message).getBetsMoney(stake);
    m_state.stake = stake;
    m_betBox->setBet(stake);
    m_chrome.setStake(stake);
    // A new stake voids everyone's readiness. The marks are cleared before setStateGame, which
    // shows the ready button only if seat 0 is not ready.
    for (StructTaLaPlayer* player : m_players)
        player->ready = 0;
    refreshInfoPlayer();
    setStateGame(m_state.roomState);
    if (_playerCount() >= 2 && m_state.seated)
        _restartAutoReady(kCountdownFrom);
    toast(TextFormat::fill(text("txt_gaming_change_bets"), WSupport::convertMoneyAndAddDot(stake)));
}

// Only asks the server; the ready mark itself is set when excuteReadyNotify arrives.
// autoReadyCountDown also calls this when it reaches 0.
void MauBinhScene::sendReadyRequest() {
    m_screen.ready->setVisible(false);
    sendRequest<MpReadyRequestMessage>();
    playEffect(kClick);
}

// ---- the countdowns ----

void MauBinhScene::_restartAutoReady(int from) {
    // Both countdowns share m_state.countdown and the same picture, so a tournament table must
    // keep this one from overwriting the match clock.
    if (m_state.tournament)
        return;
    // Removes a countdown already running, so that the new one begins with a whole second.
    unschedule(kAutoReadyTimer);
    m_state.countdown = from;
    m_chrome.countdown->setFrame(TableChrome::kCountdownPicture);
    m_chrome.countdownNumber->setString(std::to_string(from));
    m_chrome.countdown->setVisible(true);
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, kSecond);
}

// Stops the ticks but leaves the picture as it is; callers that want it gone hide it themselves.
void MauBinhScene::_stopAutoReady() {
    unschedule(kAutoReadyTimer);
}

void MauBinhScene::autoReadyCountDown(float) {
    if (m_state.tournament) {
        _stopAutoReady();
        return;
    }
    // The check keeps the count from going below 0. From 15 the first tick shows 14; a countdown
    // started at 0 sends the request on its first tick.
    if (m_state.countdown > 0)
        --m_state.countdown;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        _stopAutoReady();
        sendReadyRequest();
    }
}

// The tournament's countdown stops at 0; from 0 it shows and schedules nothing.
void MauBinhScene::_startMatchCountdown(int seconds) {
    unschedule(kMatchTimer);
    // A negative number of seconds becomes 0 and takes the hidden path below.
    m_state.countdown = std::max(seconds, 0);
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        return;
    }
    m_chrome.countdownNumber->setString(TableChrome::matchClock(m_state.countdown));
    m_chrome.countdown->setVisible(true);
    schedule(
        kMatchTimer, [this](float dt) { autoReadyCountDownForMatch(dt); }, kSecond);
}

// Unlike the automatic ready countdown, reaching 0 here sends nothing; it only hides the picture
// and ends the timer.
void MauBinhScene::autoReadyCountDownForMatch(float) {
    if (m_state.countdown > 0)
        --m_state.countdown;
    if (m_state.tournament)
        m_chrome.countdownNumber->setString(TableChrome::matchClock(m_state.countdown));
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        unschedule(kMatchTimer);
    }
}

// ---- the buttons of each room state ----

void MauBinhScene::setStateGame(uint8_t state) {
    // Everything is hidden first, and each branch below shows only what its state needs, so no
    // button survives from the previous state.
    for (WButtonSprite* button : {m_screen.ready, m_screen.main, m_screen.declare})
        button->setVisible(false);
    m_screen.declare->stopActionByTag(kDeclareBlinkTag);
    m_screen.declare->setColor(engine::Color3(255, 102, 0));
    m_screen.clock->setVisible(false);
    m_screen.clockLabel->setVisible(false);
    _parkButtons(false, false);
    for (int s = 0; s < kSeats; ++s) {
        avatarAt(s)->setChangeMoney(0);
        avatarAt(s)->setStatusCard(0);
    }
    const StructTaLaPlayer* first = playerAt(0);
    // clearMarks takes the sorted marks off all avatars at the end, and store records the state in
    // m_state; branches switch them off where the marks or the old state must stay.
    bool clearMarks = true;
    bool store = true;
    if (state == kDealing) {
        m_screen.badge->setVisible(false);
        m_screen.specialLabel->setVisible(false);
        _showHandParts(false, 0);
        if (!m_state.firstEntry)
            _resetPool();
    } else if (state == kArranging && first && first->state == 1) {
        if (m_state.seated) {
            _setMain(MauBinhMain::Finish, "txt_maubinh_sortcomplete");
            m_screen.main->setVisible(true);
            m_screen.declare->setVisible(true);
            m_screen.ready->setVisible(!m_state.tournament);
        }
        // Cleared before the groups are checked, so a result from an earlier hand cannot linger.
        m_state.valid = false;
        checkGroupCard();
        clearMarks = false;
    } else if (state == kArranging && first && first->state == 2) {
        if (m_state.seated)
            checkGroupCard();
        // Set after checkGroupCard, so a hand already handed in counts as valid whatever that
        // check left behind.
        m_state.valid = true;
        m_state.done = true;
        if (m_state.seated) {
            _setMain(MauBinhMain::Reopen, "txt_box_resort_mb");
            m_screen.main->setVisible(true);
        }
        reSizeBoxCard(false);
        _parkButtons(false, false);
        clearMarks = false;
    } else if (state == kArranging) {
        // Seat 0 is empty or its player is in neither of the two states above: only the marks are
        // kept and the state stored.
        clearMarks = false;
    } else if (state == kWaiting) {
        m_state.done = false;
        for (int s = 0; s < kSeats; ++s) {
            avatarAt(s)->setStatusCard(0);
            if (StructTaLaPlayer* player = playerAt(s))
                player->state = 0;
        }
        // For a spectator neither the marks nor the stored state change here; executeJoinTable has
        // already assigned the room state itself.
        if (!m_state.seated) {
            clearMarks = false;
            store = false;
        } else {
            // Ready is offered only to a user who is not ready yet and has at least one opponent.
            if (first && first->ready == 0 && _playerCount() >= 2)
                m_screen.ready->setVisible(!m_state.tournament);
            m_screen.main->setVisible(false);
            _setMain(MauBinhMain::Bets, "txt_three_tree_setting_bets");
        }
    }
    if (clearMarks) {
        for (int s = 0; s < kSeats; ++s)
            avatarAt(s)->sortComplete(false);
    }
    if (store)
        m_state.roomState = state;
}
