// Joining, sitting down and readiness: the table built from its join reply, the own sit answer,
// arrivals, departures, host changes, ready marks, the ready request and the one-second
// countdowns (auto-ready, the turn countdown of Sam and TLMN, the tournament's match countdown).
#include <algorithm>
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/JoinNotify.h"
#include "tables/common/MessageFields.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/SheddingScene.h"

namespace {

// Tags of the join replies read with the plain getters.
constexpr int kTableNumberTag = 32;
constexpr int kSitPermissionTag = 54;
// In a join reply this tag tells whether the table is a tournament; in a join notify _readArrival
// reads the same number as the host flag.
constexpr int kTournamentTag = 105;
constexpr int kMatchStartTag = 107;
constexpr int kMatchesLeftTag = 178;
// The sit request and its tournament form; their table id and type tags.
constexpr unsigned int kSitRequest = 30;
constexpr unsigned int kTournamentSitRequest = 527;
constexpr int kTableIdTag = 32;
// The same number as kSitPermissionTag, but in the request and not in the reply.
constexpr int kSitTypeTag = 54;
constexpr int kTokenTag = 0;
// The value the auto-ready countdown restarts from once the own player is found to be host, or
// after a host change where the variant asks for it.
constexpr uint8_t kReadyFrom = 15;
constexpr double kSecond = 1.0;
constexpr const char* kMatchClock = "img_autoready_ingame_for_match.png";
constexpr const char* kJoinSound = "snd_join_table2.mp3";
// A free floating node carries no seat.

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

using message_fields::u32Of;
using message_fields::u8Of;

// The typed fields of a join reply; the Sam and Tien len replies also carry the turn's time.
template <class View, bool timed, class Fields>
void readInto(const mp::protocol::MpMessage& reply, Fields& join) {
    const auto view = mp::views::readAs<View>(reply);
    view.getLstPlayer(join.players);
    view.getStateRoom(join.roomState);
    view.getBalance(join.balance);
    view.getOriginBalance(join.originBalance);
    view.getCurrentPlayer(join.currentPlayer);
    // The branch is dropped at compile time for the Ta La views, so they need no getTime, and the
    // join's time keeps its initial value.
    if constexpr (timed)
        view.getTime(join.time);
}

// The last entry of the user in the in-game list goes.
void eraseLast(std::vector<StructPlayerGaming>& inGame, const std::string& user) {
    for (auto it = inGame.rbegin(); it != inGame.rend(); ++it) {
        if (it->userName == user) {
            // A reverse iterator's base lies one past its element, so it is advanced first to hit
            // the entry itself. For the names a, b, a and the user a, the third entry goes. The
            // erase invalidates the iterator, hence the immediate return.
            inGame.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

// Serves both the join reply and the sit answer, which carry the same fields. Any reply kind not
// named in the cases is read as Ta La 8.
SheddingScene::JoinFields SheddingScene::_readJoinReply(const Message& reply) const {
    JoinFields join;
    switch (m_variant.replies) {
        case TableReplies::Sam:
            readInto<MpJoinTableSamResponseMessage, true>(reply, join);
            break;
        case TableReplies::Tlmn:
            readInto<MpJoinTableTLMNResponseMessage, true>(reply, join);
            break;
        case TableReplies::Tlmn123:
            readInto<MpJoinTableTLMN1234ResponseMessage, true>(reply, join);
            break;
        case TableReplies::TaLa:
            readInto<MpJoinTableTalaResponseMessage, false>(reply, join);
            break;
        default:
            readInto<MpJoinTableTaLa8CardResponseMessage, false>(reply, join);
            break;
    }
    return join;
}

// Tells whether joining means restoring a game. At a Ta La table only Running does; Sam and Tien
// len also restore a dealt table, and a declaring one where the variant has declarations.
bool SheddingScene::_runningState(RoomState roomState) const {
    if (m_variant.family == SheddingFamily::TaLa)
        return roomState == RoomState::Running;
    return roomState == RoomState::Dealt || roomState == RoomState::Running ||
           (m_variant.samDeclaration && roomState == RoomState::Declaring);
}

// Unlike _runningState this makes no exception for Ta La, so a dealt table counts as being in a
// match for every family and the match countdown is not started.
bool SheddingScene::_matchFreeState(RoomState roomState) const {
    return roomState == RoomState::Dealt || roomState == RoomState::Running ||
           (m_variant.samDeclaration && roomState == RoomState::Declaring);
}

void SheddingScene::_executeJoinTable(const Message& reply) {
    if (m_variant.joinSound == JoinSound::First)
        playEffect(kJoinSound);
    uint32_t jackpot = 0;
    if (m_variant.jackpot && reply.getUInt32(kJackpotTag, jackpot))
        m_chrome.showJackpot(jackpot);
    if (m_variant.joinSound == JoinSound::AfterJackpot)
        playEffect(kJoinSound);
    JoinFields join = _readJoinReply(reply);
    // The room state must be set before the seat flags are read, because _joinTournament uses it
    // to decide whether a match countdown starts.
    m_state.roomState = static_cast<RoomState>(join.roomState);
    m_chrome.setTableNumber(u32Of(reply, kTableNumberTag));
    // The flags come before _joinSeats and _finishJoin, since both choose by whether this is a
    // tournament and the latter also by whether the own player is seated.
    if (m_variant.seatFlags)
        _joinSeatFlags(reply, join);
    m_state.dealing = false;
    _joinResetRules();
    _joinSeats(join);
    // A game under way is rebuilt from the same reply, and the ready button and auto-ready clock
    // of _finishJoin are left out.
    if (_runningState(m_state.roomState)) {
        _restoreRunningGame(reply, false);
        TopLayer::getInstance()->dialogHidden(-1);
        return;
    }
    _finishJoin();
}

// The seated, tournament and may-sit flags of the reply; the sit button of a table with room.
void SheddingScene::_joinSeatFlags(const Message& reply, const JoinFields& join) {
    const uint8_t sitPermission = u8Of(reply, kSitPermissionTag);
    m_state.tournament = u8Of(reply, kTournamentTag) == 1;
    if (m_state.tournament)
        _joinTournament(reply);
    // Sitting is barred only when both hold: permission 1 at an ordinary table still allows it,
    // and so does permission 0 at a tournament.
    m_state.maySit = !(sitPermission == 1 && m_state.tournament);
    const std::string& own = UserInfo::getInstance()->getUserName();
    // The reply has no seated flag of its own; the own player is seated when his name is among the
    // listed players.
    m_state.seated = std::any_of(join.players.begin(), join.players.end(),
                                 [&](const StructTaLaPlayer& p) { return p.userName == own; });
    if (join.players.size() < _fullCount() && !m_state.seated && m_screen.sit)
        m_screen.sit->setVisible(m_state.maySit);
}

// The stake, the seats laid out with the reply's players, and the bet box.
void SheddingScene::_joinSeats(const JoinFields& join) {
    _setBalanceMoney(join.balance);
    int seats = configuration::Config::getMaxCounterForGameIdAndLevel(-1, -1);
    // A tournament seat count of 0 means the variant has none of its own, and the configured
    // number stays.
    if (isTournament() && m_variant.tournamentSeats != 0)
        seats = m_variant.tournamentSeats;
    // The number of seats is fixed before the players are laid out on them.
    _setMaxCounter(seats);
    _setPlayerInfo(join.players);
    // The report box lists the table's players.
    UserInfo::getInstance()->setLstPlayer(m_allPlayers);
    m_betBox->setBetOrigin(join.originBalance);
    m_betBox->setBet(join.balance);
    _startTurnTimer(join);
}

// The meld engine starts afresh at the Ta La tables; Ta La 8 awaits no U.
void SheddingScene::_joinResetRules() {
    if (m_variant.rules == CardRules::TaLa) {
        TalaAlgorithm::create()->reset();
    } else if (m_variant.rules == CardRules::TaLaEight) {
        m_state.declaredLevel = -1;
        m_state.uChoice = false;
        TaLa8CardAlgorithm::getInstance()->reset();
    }
}

void SheddingScene::_joinTournament(const Message& reply) {
    m_screen.readyClock->setFrame(kMatchClock);
    m_screen.readyNumber->setPosition(198, 22);
    m_chrome.showMatchesLeft(u32Of(reply, kMatchesLeftTag), m_variant.finalMatchSign);
    // Only the low byte of the tag is kept, so 300 would count from 44. While a match is on, no
    // countdown is started.
    if (!_matchFreeState(m_state.roomState))
        _startMatchCountdown(static_cast<uint8_t>(u32Of(reply, kMatchStartTag) & 0xFF));
}

void SheddingScene::_startMatchCountdown(uint8_t seconds) {
    // The match countdown and the auto-ready countdown share this field, which is why _finishJoin
    // starts no auto-ready clock at a tournament table.
    m_state.readyCountdown = seconds;
    // With zero seconds the clock's picture and the number's place are left as they are.
    if (seconds != 0) {
        m_screen.readyNumber->setPosition(198, 22);
        m_screen.readyClock->setFrame(kMatchClock);
    }
    // The clock only runs at a tournament table; the step keeps the table's count.
    m_matchCountdown.setDisplay(m_screen.readyNumber, m_screen.readyClock,
                                [](int left) { return TableChrome::matchClock(static_cast<uint8_t>(left)); });
    m_matchCountdown.setStepsWhile([this] { return isTournament(); });
    // Copies each step back into the table's state. The callbacks hold the scene itself, so they
    // must not be called after it is gone.
    m_matchCountdown.setOnTick([this](int left) { m_state.readyCountdown = static_cast<uint8_t>(left); });
    m_matchCountdown.start(seconds);
}

// The Ta La replies carry no turn time, so those tables leave at once. The current player is
// looked up among the seats, so this runs after _setPlayerInfo; a player without a seat starts no
// clock.
void SheddingScene::_startTurnTimer(const JoinFields& join) {
    if (m_variant.family != SheddingFamily::SamTienLen)
        return;
    const int s = _getPlayer(join.currentPlayer);
    const SheddingSeat* seat = s == -1 ? nullptr : seatAt(s);
    if (seat && seat->avatar)
        seat->avatar->runTime(static_cast<float>(join.time));
}

void SheddingScene::_finishJoin() {
    // This has to come first: it may show the button even to a Ta La watcher or, at TLMN123, at a
    // tournament, and the check below then hides it again.
    _finishJoinReadyButton();
    TopLayer::getInstance()->dialogHidden(-1);
    const bool tournament = isTournament();
    // A watcher has no ready button at any table (the screen builds it shown, and at TLMN123 it
    // would cover the sit button).
    if (!isSeated() || (m_variant.tournamentHidesReady && tournament)) {
        m_screen.ready->setVisible(false);
        return;
    }
    // A tournament table's clock is the match countdown's: the auto-ready step would stop at
    // once there and only overwrite it.
    if (tournament || (m_state.roomState != RoomState::Waiting && m_state.roomState != RoomState::Ready))
        return;
    // Done before the check for a second player, so that a host who sits alone already has his
    // start value when an arrival calls _restartAutoReady.
    _hostCountsFromStart();
    if (m_allPlayers.size() < 2)
        return;
    m_screen.readyNumber->setString(std::to_string(m_state.readyCountdown));
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, kSecond);
    m_screen.readyClock->setVisible(true);
}

// The own player as the host counts down from the full start.
void SheddingScene::_hostCountsFromStart() {
    const std::string& ownName = UserInfo::getInstance()->getUserName();
    // Searches from the back and stops at the first match, so the last entry under the own name
    // decides.
    for (auto it = m_allPlayers.rbegin(); it != m_allPlayers.rend(); ++it) {
        if (it->userName == ownName) {
            if (it->roomMaster == 1)
                m_state.readyCountdownStart = kReadyFrom;
            break;
        }
    }
}

// The ready button of a table that waits for its players, by the table's rule; hidden once the
// own player is ready.
void SheddingScene::_finishJoinReadyButton() {
    const bool seated = isSeated();
    const SheddingSeat* own = seatAt(0);
    const bool ownReady = own && own->readyMark && own->readyMark->isVisible();
    // Three rules in one: Ta La shows the button to anyone, TLMN123 to a seated player even at a
    // tournament, the others to a seated player outside tournaments.
    if (m_state.roomState == RoomState::Ready &&
        (m_variant.hostReady == HostReadyRule::TaLa ||
         (m_variant.hostReady == HostReadyRule::Tlmn123 && seated) || (seated && !isTournament()))) {
        // _frameSeats hides the button in any state but Waiting while the own player has not
        // finished, so the state has to change along with it.
        if (m_variant.family == SheddingFamily::TaLa)
            m_state.roomState = RoomState::Waiting;
        m_screen.ready->setVisible(true);
    } else if (ownReady) {
        m_screen.ready->setVisible(false);
    }
}

// Only sends the request; the seat is taken in executeSitAndPlay once the answer agrees. Tables
// without seat flags have no such request.
void SheddingScene::progressSitAndPlay() {
    if (!m_variant.seatFlags)
        return;
    unsigned int type = kSitRequest;
    if (m_state.tournament) {
        // A tournament hides the button as soon as the request goes out. Elsewhere it stays until
        // a successful answer, so a refused player can press it again.
        m_screen.sit->setVisible(false);
        type = kTournamentSitRequest;
    }
    auto* message = new Message(type);
    message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
    message->addUInt32(kTableIdTag, static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
    message->addUInt32(kSitTypeTag, 1);
    MpClientManager::getInstance()->sendMessage(message, true);
}

void SheddingScene::executeSitAndPlay(const Message& message) {
    const auto answer = mp::views::readAs<MpResponseMessage>(message);
    const int code = answer.getErrorCode();
    // A refusal changes nothing at the table: the player goes on watching the seats as they were.
    if (code != 0) {
        TopLayer::getInstance()->notificationFromServer(code, answer.getErrorDesciption(), nullptr, nullptr,
                                                        nullptr);
        return;
    }
    if (m_variant.sitSound)
        playEffect(kJoinSound);
    m_screen.sit->setVisible(false);
    // Set before _sitOnTable, whose _finishJoin would otherwise treat the player as a watcher and
    // hide his ready button. The watcher's layout is then cleared before the new one is built.
    m_state.seated = true;
    _clearForSit();
    _sitOnTable(message);
}

// The sit answer's table as its join reply would list it.
void SheddingScene::_sitOnTable(const Message& message) {
    JoinFields join = _readJoinReply(message);
    m_state.roomState = static_cast<RoomState>(join.roomState);
    m_state.dealing = false;
    if (m_variant.sitResetsMelds)
        TalaAlgorithm::create()->reset();
    _setPlayerInfo(join.players);
    UserInfo::getInstance()->setLstPlayer(m_allPlayers);
    _startTurnTimer(join);
    if (m_variant.sitClearsPile)
        _removeAllCardUser(-1);
    if (_runningState(m_state.roomState)) {
        // The flag tells the restore that it follows a sit answer; _executeJoinTable passes false.
        _restoreRunningGame(message, true);
        TopLayer::getInstance()->dialogHidden(-1);
        return;
    }
    _finishJoin();
}

void SheddingScene::_clearForSit() {
    m_allPlayers.clear();
    int seats = m_variant.seats;
    // A table laid out for two clears only those two seats; with any other layout all seats of the
    // variant are cleared.
    if (m_variant.sitKeepsTwoSeats)
        seats = m_state.seatCount == 2 ? 2 : m_variant.seats;
    for (int s = 0; s < seats; ++s) {
        _clearSeatForSit(m_seats[static_cast<size_t>(s)]);
        _removeAllCardUser(s);
        if (m_variant.sitClearsPileBySeat)
            _removeAllCardUser(-1);
        _returnSeatFloaters(s);
    }
    if (m_variant.family == SheddingFamily::SamTienLen) {
        // Cards still listed at the own seat go back to the pool. The seat's list is emptied
        // afterwards, so no card is held by both the seat and the pool.
        for (CardItem* card : m_seats[0].cards) {
            card->reset();
            m_cardPool.push_back(card);
        }
        m_seats[0].cards.clear();
    }
}

// A seat's marks, signs and widget hidden, its clock stopped.
void SheddingScene::_clearSeatForSit(SheddingSeat& seat) {
    for (WSprite* sign : {seat.passMark, seat.rankSign, seat.readyMark}) {
        if (sign)
            sign->setVisible(false);
    }
    if (seat.announce) {
        // The actions are stopped before the scale is reset, or a running one could change it
        // again.
        seat.announce->stopAllActions();
        seat.announce->setScale(1);
        seat.announce->setVisible(false);
    }
    if (seat.avatar) {
        seat.avatar->stopAllActions();
        seat.avatar->stopTime();
        seat.avatar->setVisible(false);
        if (m_variant.samMarks)
            seat.avatar->setSamState(false);
    }
    seat.laidDownFlag = false;
}

void SheddingScene::_returnSeatFloaters(int seat) {
    m_screen.sprites.giveBackSeat(seat);
    m_screen.labels.giveBackSeat(seat);
}

// Seat -1 stands for the table pile. Sam and Tien len clear it together with the seats, while the
// Ta La path of processReady leaves it. Seats without an avatar are passed over.
void SheddingScene::_returnAllCards(bool pile) {
    if (pile)
        _removeAllCardUser(-1);
    for (int s = 0; s < std::min(m_state.seatCount, m_variant.seats); ++s) {
        if (m_seats[static_cast<size_t>(s)].avatar)
            _removeAllCardUser(s);
    }
}

void SheddingScene::_hideRankSigns() {
    for (SheddingSeat& seat : m_seats) {
        if (seat.rankSign)
            seat.rankSign->setVisible(false);
    }
}

// Reads the order that _sortPlayer produces, so callers sort first. It only shows and fills seats;
// a seat that has become empty is hidden by _emptySeat. Entries without a name or outside the
// current layout are skipped.
void SheddingScene::_refreshSeats() {
    for (size_t i = 0; i < m_order.players.size(); ++i) {
        const StructTaLaPlayer& player = m_order.players[i];
        const int s = screenSeatAt(i);
        if (player.userName.empty() || s < 0 || s >= m_state.seatCount)
            continue;
        SheddingSeat* seat = seatAt(s);
        if (!seat || !seat->avatar)
            continue;
        seat->avatar->setVisible(true);
        seat->avatar->setStructTaLaPlayer(player);
    }
}

void SheddingScene::excuteJoinTableNotify(const Message& message) {
    playEffect(kJoinSound);
    const StructTaLaPlayer arrival = _readArrival(message);
    auto listed = std::find_if(m_allPlayers.begin(), m_allPlayers.end(),
                               [&](const StructTaLaPlayer& p) { return p.userName == arrival.userName; });
    if (listed != m_allPlayers.end()) {
        // A repeated notify with nothing new ends here, before the seats are redrawn, so it cannot
        // restart a countdown already running.
        if (listed->avatarId == arrival.avatarId && listed->position == arrival.position &&
            listed->roomMaster == arrival.roomMaster)
            return;
        // The same player with a changed seat or host flag: listed once, as he is now.
        *listed = arrival;
    } else {
        m_allPlayers.push_back(arrival);
    }
    _sortPlayer();
    _refreshSeats();
    if (m_allPlayers.size() >= _fullCount() && !isSeated() && m_screen.sit)
        m_screen.sit->setVisible(false);
    // The countdown begins when the table reaches two players. A third arrival leaves the clock
    // running as it is.
    if (m_allPlayers.size() != 2)
        return;
    // Despite its name this covers TLMN too: these two rules have no auto-ready at a tournament,
    // while Ta La and TLMN123 restart it there as well.
    const bool sam = m_variant.hostReady == HostReadyRule::Sam || m_variant.hostReady == HostReadyRule::Tlmn;
    if (isSeated() && !(sam && isTournament()))
        _restartAutoReady();
}

// The record of the player a join notify names.
StructTaLaPlayer SheddingScene::_readArrival(const Message& message) const {
    StructTaLaPlayer arrival = join_notify::arrival(message);
    if (m_variant.seatFlags)
        arrival.roomMaster = u8Of(message, kTournamentTag);
    return arrival;
}

void SheddingScene::_restartAutoReady() {
    // The old timer is removed first, so the new countdown gets a full first second and a single
    // step per second.
    unschedule(kAutoReadyTimer);
    m_state.readyCountdown = m_state.readyCountdownStart;
    m_screen.readyNumber->setString(std::to_string(m_state.readyCountdown));
    m_screen.readyClock->setVisible(true);
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, kSecond);
}

void SheddingScene::excuteLeaveTableNotify(const Message& message) {
    std::string leaver;
    mp::views::readAs<MpLeaveTableNotifyMessage>(message).getUsername(leaver);
    eraseLast(m_inGame, leaver);
    // The leaver goes from the list whatever his seat: the table-full and lone-player rules
    // count the list.
    auto listed = std::find_if(m_allPlayers.begin(), m_allPlayers.end(),
                               [&](const StructTaLaPlayer& p) { return p.userName == leaver; });
    // The seat is looked up while the leaver is still listed; after the erase and the new sort his
    // name would no longer lead to it.
    const int s = _getPlayer(leaver);
    if (listed != m_allPlayers.end())
        m_allPlayers.erase(listed);
    if (s != -1)
        _emptySeat(s);
    _sortPlayer();
    _refreshSeats();
    // A place is free again, so a watcher gets the sit button back if the table lets him sit.
    if (m_allPlayers.size() < _fullCount() && !isSeated() && m_screen.sit)
        m_screen.sit->setVisible(maySit());
    // Auto-ready needs an opponent; the next arrival starts it afresh from the start value.
    if (m_allPlayers.size() == 1 && isSeated()) {
        m_screen.readyClock->setVisible(false);
        unschedule(kAutoReadyTimer);
    }
}

// The seat a player left: his widget, marks, cards and floating nodes go.
void SheddingScene::_emptySeat(int s) {
    // The sound belongs to the departure and plays even if the seat has no widget to clear.
    playEffect("snd_leaveboard.mp3");
    SheddingSeat* seat = seatAt(s);
    if (!seat || !seat->avatar)
        return;
    seat->avatar->stopAllActions();
    seat->avatar->setVisible(false);
    if (seat->readyMark)
        seat->readyMark->setVisible(false);
    if (seat->rankSign)
        seat->rankSign->setVisible(false);
    _removeAllCardUser(s);
    _returnSeatFloaters(s);
}

void SheddingScene::excuteNewHostNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpNewhostNotifyMessage>(message);
    std::string host;
    std::string fullName;
    notify.getUsername(host);
    notify.getFullname(fullName);
    ToastLayer::getInstance()->push_back(TextFormat::fill(text("txt_gaming_new_host"), fullName));
    // Every listed player's flag is rewritten, so the former host loses his in the same pass. If
    // the name is not listed, nobody is marked as host.
    for (StructTaLaPlayer& player : m_allPlayers)
        player.roomMaster = player.userName == host ? 1 : 0;
    _sortPlayer();
    _refreshSeats();
    // Looked up after the sort, because the new host flag may change the order of the seats.
    const int s = _getPlayer(host);
    SheddingSeat* seat = s == -1 ? nullptr : seatAt(s);
    if (seat && (m_variant.anyHostReady || m_allPlayers.size() == 1))
        _offerHostReady(*seat, s);
    if (m_variant.newHostReadyFrom15)
        m_state.readyCountdownStart = kReadyFrom;
}

// The new host's ready mark goes; the own player as the host is offered the ready button.
void SheddingScene::_offerHostReady(SheddingSeat& seat, int s) {
    if (seat.readyMark)
        seat.readyMark->setVisible(false);
    // Under the Sam rule a tournament host is not offered the button; under the others being
    // seated is enough.
    const bool offer = m_variant.hostReady == HostReadyRule::Sam ? isSeated() && !isTournament() : isSeated();
    // Seat 0 is the own seat of a seated player, so a host elsewhere only loses his ready mark.
    if (s != 0 || !offer)
        return;
    m_screen.ready->setVisible(true);
    if (m_variant.readyReadsResume)
        m_texts.ready = m_texts.savedReady;
}

void SheddingScene::excuteReadyNotify(const Message& message) {
    if (!m_variant.readyNotifyAtTournament && isTournament())
        return;
    if (ownSeatIsHost() && m_allPlayers.size() == 1)
        return;
    std::string name;
    mp::views::readAs<MpReadyNotifyMessage>(message).getUsername(name);
    // A notify without a name means the ready request was not accepted. _sendReady had hidden the
    // button, so it is shown again for another try.
    if (name.empty()) {
        ToastLayer::getInstance()->push_back(text("txt_gaming_user_havent_bets"));
        if (isSeated() && !(m_variant.tournamentHidesReady && isTournament()))
            m_screen.ready->setVisible(true);
        return;
    }
    playEffect("snd_ready.mp3");
    const int s = _getPlayer(name);
    if (SheddingSeat* seat = s == -1 ? nullptr : seatAt(s); seat && seat->readyMark)
        seat->readyMark->setVisible(true);
    // Ta La goes by the name. Sam and Tien len go by seat 0 and must also ask for a seated player,
    // because for a watcher that seat can belong to somebody else.
    const bool own = m_variant.family == SheddingFamily::TaLa ? name == UserInfo::getInstance()->getUserName()
                                                              : s == 0 && isSeated();
    if (own)
        _ownReady();
}

// The own player is ready: the auto-ready clock stops; Sam and Tien len clear the last game.
void SheddingScene::_ownReady() {
    m_screen.readyClock->setVisible(false);
    unschedule(kAutoReadyTimer);
    if (m_variant.family != SheddingFamily::SamTienLen)
        return;
    m_state.roomState = RoomState::Waiting;
    m_state.ownState = OwnState::Fresh;
    // _frameHostReady leaves the button alone while this flag is set, so clearing it lets the
    // host's button be decided each frame again.
    m_state.afterResult = false;
    _hideRankSigns();
    _returnAllCards(true);
}

// Ends the last game locally and asks for the next. Ta La sends the request before it clears the
// table; Sam and Tien len clear everything first and send last.
void SheddingScene::processReady() {
    if (m_variant.family == SheddingFamily::TaLa) {
        if (m_variant.chooserBox && m_screen.waitHolder) {
            m_screen.waitHolder->stopAllActions();
            m_screen.waitHolder->setVisible(false);
        }
        _sendReady();
        _returnFloatingNodes();
        _returnAllCards(false);
        for (SheddingSeat& seat : m_seats)
            seat.laidDownFlag = false;
        return;
    }
    if (m_variant.newGameResetsTurn) {
        m_state.roomState = RoomState::Waiting;
        m_state.currentSeat = -1;
        m_state.freeLead = true;
        m_state.firstPlay = false;
        m_state.messageId = 0xFFFFFFFFu;
    }
    m_state.afterResult = false;
    _clearLastGame();
    _sendReady();
}

void SheddingScene::_sendReady() {
    sendRequest<MpReadyRequestMessage>();
    m_screen.ready->setVisible(false);
}

// Sam and Tien len: what the last game left on the table goes before the ready request.
void SheddingScene::_clearLastGame() {
    _hideRankSigns();
    if (m_variant.samMarks) {
        for (SheddingSeat& seat : m_seats) {
            if (seat.avatar)
                seat.avatar->setSamState(false);
        }
    }
    _returnAllCards(true);
    for (SheddingSeat& seat : m_seats) {
        if (seat.passMark)
            seat.passMark->setVisible(false);
    }
    _returnFloatingNodes();
    if (WSprite* centre = centreSign()) {
        centre->setOpacity(0);
        centre->setVisible(false);
    }
}

// One timer serves two clocks. During a game, at tables with a turn countdown, it steps the turn;
// otherwise it steps the auto-ready count.
void SheddingScene::autoReadyCountDown(float) {
    if (m_variant.turnCountdown && isPlaying()) {
        _turnCountdownStep();
        return;
    }
    // Watchers and tournament players are never made ready by the clock, so the timer removes
    // itself.
    if (m_variant.seatFlags && (m_state.tournament || !m_state.seated)) {
        unschedule(kAutoReadyTimer);
        return;
    }
    // Stops at zero instead of wrapping below it. From 15 the request goes out on the fifteenth
    // step; from 1 on the very next.
    if (m_state.readyCountdown > 0)
        --m_state.readyCountdown;
    m_screen.readyNumber->setString(std::to_string(m_state.readyCountdown));
    if (m_state.readyCountdown == 0) {
        m_screen.readyClock->setVisible(false);
        // The timer is removed before processReady, so the request is sent once and not again a
        // second later.
        unschedule(kAutoReadyTimer);
        processReady();
    }
}

// One second of the own turn's countdown; at 0 the own player passes.
void SheddingScene::_turnCountdownStep() {
    if (!isSeated()) {
        m_screen.readyClock->setVisible(false);
        unschedule(kAutoReadyTimer);
        return;
    }
    if (m_state.turnCountdown > 0)
        --m_state.turnCountdown;
    engine::Label* number = m_screen.turnNumber;
    // Each new number starts unseen at double size, fades in while it shrinks to 0.5, then settles
    // at 0.7. The whole effect takes 0.2 seconds and is over before the next step.
    number->setOpacity(0);
    number->setScale(2.0f);
    number->setString(std::to_string(m_state.turnCountdown));
    number->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1, 0.5f), engine::ScaleTo::create(0.1, 0.7f)}));
    number->runAction(engine::FadeTo::create(0.1, 255));
    if (m_state.turnCountdown != 0)
        return;
    number->setVisible(false);
    m_screen.passHint->setVisible(false);
    // The timer goes before the pass is played, so one expired turn passes just once.
    unschedule(kAutoReadyTimer);
    // Where play is on the left, the pass action is the right one, and the other way round.
    if (m_variant.playOnLeft)
        _actionExecuteRight();
    else
        _actionExecuteLeft();
}

void SheddingScene::autoReadyCountDownForMatch(float) {
    // The step's effects come from the callbacks set in _startMatchCountdown, so that must have
    // run first for the clock to show the count.
    m_matchCountdown.tick();
}
