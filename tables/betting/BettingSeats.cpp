// The betting table between games: the seats as data, entering from the join reply, sitting down,
// arrivals, departures, the host, readiness with its countdown, the stake and the tournament's
// match countdown.
#include <algorithm>

#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/common/JoinNotify.h"
#include "tables/common/MessageFields.h"

namespace {

// Seconds of the ready countdown, one step per kSecond. It is put back into m_state.countdownFrom
// when the own player hosts a waiting table and whenever a new host is announced.
constexpr uint8_t kCountdownFrom = 15;
constexpr double kSecond = 1.0;
// Drawing order on a seat: invite and avatar at 10, the ready mark one above them at 11, then the
// score at 200 and the hand mark at 201, so a result is not covered by the seat it belongs to.
constexpr int kScoreZ = 200;
constexpr int kHandMarkZ = 201;
constexpr int kSeatZ = 10;
constexpr int kTableNumberTag = 32;
constexpr int kSitPermissionTag = 54;
constexpr int kTournamentTag = 105;
constexpr int kMatchStartTag = 107;
constexpr int kMatchesLeftTag = 178;
constexpr unsigned int kSitRequest = 30;
constexpr unsigned int kTournamentSitRequest = 527;
constexpr const char* kButtonClick = "snd_button_clicked.mp3";
constexpr const char* kClick = "snd_click.mp3";

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

using message_fields::u32Of;
using message_fields::u8Of;

// The seat points by screen seat, as shares of the screen and fixed units: x = a + w * b,
// y = c + h * d.
struct SeatPoint {
    // On a screen 1280 wide and 480 high, {0, 0.5, 85, 0} gives x = 640, y = 85, and {720, 0, 0,
    // 1.3 / 4} gives x = 720, y = 156.
    float a, b, c, d;
};
// The index is the screen seat, not the server seat. Seats 0 and 3 are centred and face each
// other; 1 and 5 share one height, 2 and 4 the other.
constexpr SeatPoint kSixSeats[] = {
    {0, 0.5f, 85, 0},  {720, 0, 0, 1.3f / 4}, {720, 0, 0, 2.67f / 4},
    {6, 0.5f, 407, 0}, {90, 0, 0, 2.67f / 4}, {90, 0, 0, 1.3f / 4},
};
// The facing pair of the six-seat layout, its points 0 and 3, so with two players screen seat 1
// stands where seat 3 otherwise does.
constexpr SeatPoint kTwoSeats[] = {{0, 0.5f, 85, 0}, {6, 0.5f, 407, 0}};

}  // namespace

// Any count other than 2 uses the six-point layout, so a table for four takes its first four
// points. A seat without a point is sent to the away position instead of reading past the array.
engine::Vec2 BettingScene::seatPosition(int screenSeat, int count, const engine::Size& size) {
    const SeatPoint* points = count == 2 ? kTwoSeats : kSixSeats;
    const int laidOut = count == 2 ? 2 : 6;
    if (screenSeat < 0 || screenSeat >= laidOut)
        return engine::Vec2(kAwayX, kAwayY);
    const SeatPoint& p = points[screenSeat];
    return engine::Vec2(p.a + size.width * p.b, p.c + size.height * p.d);
}

// Turns the table so that referenceSeat lands on screen seat 0. With 6 seats and reference 4,
// server seat 1 gives -3 % 6 = -3, then (-3 + 6) % 6 = 3; the added count is needed because the
// C++ remainder keeps the minus sign. A seat outside the table gives -1, and the check on count
// also prevents a division by zero.
int BettingScene::screenSeatOf(int serverSeat, int referenceSeat, int count) {
    if (count <= 0 || serverSeat < 0 || serverSeat >= count)
        return -1;
    return ((serverSeat - referenceSeat) % count + count) % count;
}

BettingSeat* BettingScene::seatAt(int screenSeat) {
    return m_seats.at(screenSeat, m_state.seatCount);
}

const BettingSeat* BettingScene::seatAt(int screenSeat) const {
    return m_seats.at(screenSeat, m_state.seatCount);
}

// Shares the const lookup below; casting const away is valid because this overload is only reached
// on a non-const scene.
BettingSeat* BettingScene::seatOf(const std::string& userName) {
    return const_cast<BettingSeat*>(static_cast<const BettingScene*>(this)->seatOf(userName));
}

const BettingSeat* BettingScene::seatOf(const std::string& userName) const {
    // A free seat has an empty userName, so without this check an empty name would find the first
    // free seat.
    if (userName.empty())
        return nullptr;
    for (int s = 0; s < m_state.seatCount && s < kMaxSeats; ++s) {
        const BettingSeat& seat = m_seats[static_cast<size_t>(s)];
        if (seat.userName == userName)
            return &seat;
    }
    return nullptr;
}

// Points into m_players, so the result holds only until that list is sorted, replaced, or has an
// element added or removed. Null means the user is watching.
const StructTaLaPlayer* BettingScene::_own() const {
    const std::string& own = UserInfo::getInstance()->getUserName();
    for (const StructTaLaPlayer& player : m_players) {
        if (player.userName == own)
            return &player;
    }
    return nullptr;
}

StructTaLaPlayer* BettingScene::_player(const std::string& userName) {
    for (StructTaLaPlayer& player : m_players) {
        if (player.userName == userName)
            return &player;
    }
    return nullptr;
}

// Sets the seat count and builds the nodes of seats that have none yet. A repeated call keeps the
// nodes already built, at the positions they were given then. It has to run before players are
// drawn, because _drawPlayer needs both the count and the avatars.
void BettingScene::_setMaxCounter(int count) {
    const int n = std::clamp(count, 0, kMaxSeats);
    m_state.seatCount = n;
    const engine::Size& size = getVisibleSize();
    const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    for (int i = 0; i < n; ++i) {
        BettingSeat& seat = m_seats[static_cast<size_t>(i)];
        if (seat.avatar)
            continue;
        const engine::Vec2 at = seatPosition(i, n, size);
        seat.invite = box_parts::centred(WButtonSprite::create("btn_game_adduser.png", ""));
        seat.invite->setPosition(at);
        seat.invite->setOnTouchFunc([this] {
            WAudioControl::getInstance()->playEffectSound(kButtonClick, false, nullptr);
            processLoadInvite();
        });
        addChild(seat.invite, kSeatZ);
        BettingAvatar* avatar = nullptr;
        switch (m_variant.avatar) {
            case BettingAvatar::Kind::Poker:
                avatar = engine::makeNode<PokerAvatar>();
                break;
            case BettingAvatar::Kind::XiTo:
                avatar = engine::makeNode<XiToAvatar>();
                break;
            case BettingAvatar::Kind::Lieng:
                avatar = engine::makeNode<LiengAvatar>();
                break;
        }
        avatar->initAvatar();
        // For a seated user the reference seat is his own, so screen seat 0 is where he appears.
        if (i == 0)
            avatar->setMain(true);
        avatar->setBetIconType(gold ? 1 : 0);
        avatar->setPosition(at);
        avatar->setVisible(false);
        // The seat index is captured rather than a name, since the occupant changes; the name is
        // looked up at the moment of the touch.
        avatar->setOnTouchFunc([this, i] {
            WAudioControl::getInstance()->playEffectSound(kButtonClick, false, nullptr);
            const BettingSeat* touched = seatAt(i);
            if (touched)
                processLoadPlayerInfo(0, touched->userName, m_state.seated);
        });
        addChild(avatar, kSeatZ);
        seat.avatar = avatar;
        seat.readyMark = box_parts::centred(WSprite::create("img_ready_status.png"));
        seat.readyMark->setPosition(at);
        seat.readyMark->setVisible(false);
        // Named for the script driver, which finds a seat's mark among the others by it.
        seat.readyMark->setName("ready_mark_" + std::to_string(i));
        addChild(seat.readyMark, kSeatZ + 1);
        seat.score = engine::Label::createWithBMFont("font_score_1.fnt", "");
        seat.score->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        seat.score->setPosition(at);
        seat.score->setVisible(false);
        addChild(seat.score, kScoreZ);
        seat.handMark = box_parts::centred(WSprite::create("img_1diem_l.png"));
        seat.handMark->setPosition(at);
        seat.handMark->setVisible(false);
        addChild(seat.handMark, kHandMarkZ);
    }
}

// The player on the seat his server seat maps to; a seat past the layout, or one another listed
// player holds, leaves him listed but not drawn.
void BettingScene::_drawPlayer(const StructTaLaPlayer& player, bool showReady) {
    // The mapping depends on referenceSeat and seatCount, so both must be up to date before a
    // player is drawn.
    const int s = screenSeatOf(player.position, m_state.referenceSeat, m_state.seatCount);
    BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
    if (!seat || !seat->avatar) {
        engine::Log::print("%s: %s at seat %d has no place on the table\n", m_variant.name,
                           player.userName.c_str(), static_cast<int>(player.position));
        return;
    }
    // The same name passes, so drawing a player again refreshes his seat; only a different
    // occupant blocks it.
    if (!seat->userName.empty() && seat->userName != player.userName) {
        engine::Log::print("%s: %s at seat %d, which %s holds, is not drawn\n", m_variant.name,
                           player.userName.c_str(), static_cast<int>(player.position),
                           seat->userName.c_str());
        return;
    }
    seat->userName = player.userName;
    seat->avatar->setVisible(true);
    seat->avatar->setAvatarInfo(player);
    seat->avatar->setIsRoomMaster(player.roomMaster == 1);
    // Without showReady the mark is left as it is, not hidden; loadPlayersInfo has already hidden
    // the marks by then.
    if (showReady && seat->readyMark)
        seat->readyMark->setVisible(player.ready == 1);
}

// Rebuilds the table from a list: empties the seats, finds the own player, fixes the reference
// seat and then draws everyone. Readers of m_players, seatOf and the ready marks must come after
// it.
void BettingScene::loadPlayersInfo(const std::vector<StructTaLaPlayer>& players, bool showReady) {
    m_players = players;
    for (BettingSeat& seat : m_seats) {
        // The names have to go first, because _drawPlayer refuses a seat that still carries
        // another player's name.
        seat.userName.clear();
        if (seat.avatar) {
            seat.avatar->setVisible(false);
            seat.avatar->stopProgressTimer();
        }
        if (seat.readyMark)
            seat.readyMark->setVisible(false);
    }
    // Taken from m_players before the sort below, which may move another player into the place
    // this pointer refers to; the position is copied out in time.
    const StructTaLaPlayer* own = _own();
    m_state.seated = own != nullptr;
    // A watcher sees the table from server seat 3. With 6 seats that puts server seat 3 on screen
    // seat 0 and server seat 0 on 3; with 2 seats server seat 1 lands on 0 and server seat 0 on 1.
    m_state.referenceSeat = own ? own->position : 3;
    // The stable sort keeps the reply's order for equal positions, so of two players sent with one
    // seat the first listed is drawn and the second is only logged.
    std::stable_sort(
        m_players.begin(), m_players.end(),
        [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) { return a.position < b.position; });
    for (const StructTaLaPlayer& player : m_players)
        _drawPlayer(player, showReady);
}

std::vector<StructTaLaPlayer> BettingScene::_readPlayers(const Message& reply) const {
    std::vector<StructTaLaPlayer> players;
    // The reply is read through the view of the game's own join message; the avatar kind tells
    // which one, and every kind but Poker uses the Lieng view.
    if (m_variant.avatar == BettingAvatar::Kind::Poker)
        mp::views::readAs<MpJoinTablePokerResponseMessage>(reply).getLstPlayer(players);
    else
        mp::views::readAs<MpJoinTableLiengResponseMessage>(reply).getLstPlayer(players);
    return players;
}

// Running states start at runningFrom and are open upwards unless the variant ends them at 3. With
// a runningFrom of 2, for example, states 2 and 3 are running, and 4 is only without that limit.
bool BettingScene::_runningState(uint8_t roomState) const {
    if (roomState < m_variant.runningFrom)
        return false;
    return !m_variant.runningUpToThree || roomState <= 3;
}

// Takes over the join reply step by step: room state and tournament flag first, then the seats and
// stake, last the players. _loadForRoomState relies on all of the earlier steps.
void BettingScene::_executeJoinTable(const Message& reply) {
    uint32_t jackpot = 0;
    if (m_variant.jackpot && reply.getUInt32(kJackpotTag, jackpot))
        m_chrome.showJackpot(jackpot);
    const std::vector<StructTaLaPlayer> players = _readPlayers(reply);
    reply.getUInt8(37, m_state.roomState);
    uint32_t stake = 0;
    uint32_t origin = 0;
    reply.getUInt32(18, stake);
    reply.getUInt32(55, origin);
    m_chrome.setTableNumber(u32Of(reply, kTableNumberTag));
    m_state.tournament = u8Of(reply, kTournamentTag) == 1;
    if (m_state.tournament) {
        m_chrome.countdown->setFrame(TableChrome::kMatchCountdownPicture);
        m_chrome.showMatchesLeft(u32Of(reply, kMatchesLeftTag), true);
        // The clock to the match matters only while no game runs. The mask keeps the low byte, so
        // 300 would count from 44.
        if (!_runningState(m_state.roomState))
            _startMatchCountdown(static_cast<uint8_t>(u32Of(reply, kMatchStartTag) & 0xFF));
    }
    // In a tournament a 1 at this tag forbids sitting down; at an ordinary table the tag is not
    // considered and sitting is allowed.
    m_state.joinAllowed = !(m_state.tournament && u8Of(reply, kSitPermissionTag) == 1);
    m_state.stake = stake;
    _setMaxCounter(configuration::Config::getMaxCounterForGameIdAndLevel(-1, -1));
    m_betBox->setBetOrigin(origin);
    m_betBox->setBet(stake);
    _setBalanceMoney(stake);
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Worked out from the reply's list, because m_players is not filled until loadPlayersInfo
    // runs, while the sit button just below already needs the answer.
    m_state.seated = std::any_of(players.begin(), players.end(),
                                 [&](const StructTaLaPlayer& p) { return p.userName == own; });
    if (players.size() < static_cast<size_t>(kMaxSeats) && !m_state.seated && m_state.joinAllowed)
        m_screen.sit->setVisible(true);
    std::string current;
    reply.getString(4, current);
    readRunningGame(reply);
    uint64_t bets = 0;
    // At joining, the pot is the sum of the players' stakes: 200, 200 and 400 give 800.
    for (const StructTaLaPlayer& player : players)
        bets += player.stake;
    _loadForRoomState(players, current, bets);
}

// The players on their seats: at a running game as it is seen (its hand is each game's own), at a
// waiting table with their ready marks and the own ready steps; the join's waiting indicator ends.
void BettingScene::_loadForRoomState(const std::vector<StructTaLaPlayer>& players,
                                     const std::string& currentUser, uint64_t pot) {
    if (_runningState(m_state.roomState)) {
        m_screen.ready->setVisible(false);
        m_screen.changeStake->setVisible(false);
        m_state.playing = true;
        // The seats are filled before the hand is drawn, so each game can find its players on
        // them. Ready marks stay hidden during a game.
        loadPlayersInfo(players, false);
        drawCardsWhenResumeGame(currentUser, pot);
    } else {
        loadPlayersInfo(players, true);
        // Must follow the load, since it reads the own player, the size of the list and the
        // visible ready mark.
        _waitingSeated();
    }
    TopLayer::getInstance()->dialogHidden(-1);
}

// A waiting table: the ready button for a seated player and, with two or more players, the ready
// countdown until he is ready.
void BettingScene::_waitingSeated() {
    if (!m_state.seated) {
        m_screen.ready->setVisible(false);
        return;
    }
    const StructTaLaPlayer* own = _own();
    // The host of an ordinary table counts from the full 15 seconds; for other players
    // countdownFrom keeps its present value.
    if (own && own->roomMaster == 1 && !m_state.tournament) {
        m_screen.changeStake->setVisible(false);
        m_state.countdownFrom = kCountdownFrom;
    }
    // Readiness is judged here by the visible mark, so a player who is listed but has no seat on
    // the screen counts as not marked.
    const BettingSeat* ownSeat = seatOf(UserInfo::getInstance()->getUserName());
    const bool marked = ownSeat && ownSeat->readyMark && ownSeat->readyMark->isVisible();
    // One player alone has nobody to get ready for. A variant with countdownWhenReady runs the
    // clock even for a player already marked.
    if (m_players.size() >= 2 && (!marked || m_variant.countdownWhenReady) && !m_state.tournament) {
        m_state.countdown = m_state.countdownFrom;
        _restartAutoReady();
    }
    if (own && own->ready == 1) {
        m_screen.ready->setVisible(false);
        m_screen.changeStake->setVisible(false);
    }
}

void BettingScene::_restartAutoReady() {
    if (m_state.tournament || !m_state.seated)
        return;
    // Ending the old timer first makes a restart begin again at the full time with a single timer
    // running. From 15 the label shows 15 at once, then 14 after a second, and reaches 0 after
    // fifteen steps.
    unschedule(kAutoReadyTimer);
    m_state.countdown = m_state.countdownFrom;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    m_chrome.countdown->setVisible(true);
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, kSecond);
}

// Ends the timer only; the countdown picture keeps its visibility, so a caller that wants it gone
// hides it as well.
void BettingScene::_stopAutoReady() {
    unschedule(kAutoReadyTimer);
}

void BettingScene::autoReadyCountDown(float) {
    // The user may have stopped being seated since the timer was started, so the condition of
    // _restartAutoReady is checked again at each step.
    if (m_state.tournament || !m_state.seated) {
        _stopAutoReady();
        return;
    }
    if (m_state.countdown > 0)
        --m_state.countdown;
    m_chrome.countdownNumber->setString(std::to_string(m_state.countdown));
    // Running out counts as pressing continue, which clears the table and asks to be ready. The
    // timer is ended first, so one run presses once.
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        _stopAutoReady();
        btnContinueClicked();
    }
}

// The match countdown: from 0 (tag 107 absent, 0, or a multiple of 256, as it is kept in one
// byte) nothing shows and nothing is scheduled, so no first step wraps it to "04:15".
void BettingScene::_startMatchCountdown(uint8_t seconds) {
    // This clock shares m_state.countdown and the label with the ready countdown. They do not
    // compete, because _restartAutoReady does nothing in a tournament.
    unschedule(kMatchTimer);
    m_state.countdown = seconds;
    if (seconds == 0) {
        m_chrome.countdown->setVisible(false);
        return;
    }
    m_chrome.countdownNumber->setString(TableChrome::matchClock(seconds));
    m_chrome.countdown->setVisible(true);
    schedule(
        kMatchTimer, [this](float dt) { autoReadyCountDownForMatch(dt); }, kSecond);
}

void BettingScene::autoReadyCountDownForMatch(float) {
    if (m_state.countdown > 0)
        --m_state.countdown;
    m_chrome.countdownNumber->setString(TableChrome::matchClock(m_state.countdown));
    // Unlike the ready countdown, reaching 0 sends nothing: the picture goes and the timer ends.
    if (m_state.countdown == 0) {
        m_chrome.countdown->setVisible(false);
        unschedule(kMatchTimer);
    }
}

void BettingScene::_showSitButton() {
    // Reads m_players, so the list must be updated before the call. It only ever shows the button;
    // hiding it is left to arrivals and to sitting down.
    if (m_players.size() <= static_cast<size_t>(kMaxSeats - 1) && !m_state.seated && m_state.joinAllowed)
        m_screen.sit->setVisible(true);
}

void BettingScene::progressSitAndPlay() {
    WAudioControl::getInstance()->playEffectSound(kButtonClick, false, nullptr);
    unsigned int type = kSitRequest;
    // In a tournament the button goes at once, so the request cannot be repeated from it. At an
    // ordinary table it stays until executeSitAndPlay receives an answer without an error.
    if (m_state.tournament) {
        m_screen.sit->setVisible(false);
        type = kTournamentSitRequest;
    }
    auto* message = new Message(type);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    message->addUInt32(32, static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
    message->addUInt32(54, 1);
    MpClientManager::getInstance()->sendMessage(message, true);
}

void BettingScene::releaseCardsOf(int screenSeat) {
    const engine::Size& size = getVisibleSize();
    for (CardItem* card : m_cards) {
        // A card's tag is the screen seat holding it and -1 means none, so the argument must be a
        // screen seat, not a server seat.
        if (card->getTag() == screenSeat) {
            card->setVisible(false);
            card->setTag(-1);
            card->setPosition(size.width / 2, size.height / 2);
        }
    }
}

void BettingScene::resetCards() {
    const engine::Size& size = getVisibleSize();
    for (CardItem* card : m_cards) {
        // Actions are stopped before the card is put back, otherwise a move still running would
        // carry it away from the centre again.
        card->stopAllActions();
        card->setVisible(false);
        card->downCard();
        card->setRotation(0);
        card->setTag(-1);
        card->setPosition(size.width / 2, size.height / 2);
    }
}

// The full clearing before a new game, pot included; _clearSeatsAndCards is the part that leaves
// the pot alone.
void BettingScene::_clearTable() {
    _clearSeatsAndCards();
    m_screen.potLabel->setString("0");
    m_state.pot = 0;
    m_state.potPaid = false;
}

void BettingScene::_clearSeatsAndCards() {
    for (BettingSeat& seat : m_seats) {
        if (seat.score) {
            seat.score->stopAllActions();
            seat.score->setVisible(false);
        }
        if (seat.handMark) {
            seat.handMark->stopAllActions();
            seat.handMark->setVisible(false);
        }
        if (seat.avatar) {
            seat.avatar->hideState();
            seat.avatar->setBetsMoney(0);
        }
    }
    resetCards();
}

void BettingScene::executeSitAndPlay(const Message& message) {
    const auto answer = mp::views::readAs<MpResponseMessage>(message);
    // On an error only the notification appears: the user remains a watcher and the table stays as
    // it was.
    if (const int code = answer.getErrorCode(); code != 0) {
        TopLayer::getInstance()->notificationFromServer(code, answer.getErrorDesciption(), nullptr, nullptr,
                                                        nullptr);
        return;
    }
    m_screen.sit->setVisible(false);
    m_state.seated = true;
    m_screen.ready->setVisible(true);
    m_screen.changeStake->setVisible(false);
    // The pot a watcher saw stays: it is the running game's.
    _clearSeatsAndCards();
    const std::vector<StructTaLaPlayer> players = _readPlayers(message);
    // Set to 0 first so that the state kept from joining is not carried over if the reply brings
    // none.
    m_state.roomState = 0;
    message.getUInt8(37, m_state.roomState);
    std::string current;
    message.getString(4, current);
    readRunningGame(message);
    // Passes on the pot the table already keeps, where joining adds up the players' stakes.
    _loadForRoomState(players, current, m_state.pot);
}

void BettingScene::excuteJoinTableNotify(const Message& message) {
    playEffect("snd_join_table2.mp3");
    StructTaLaPlayer player = join_notify::arrival(message);
    // In this message tag 105 carries the host flag, whereas the join reply uses the same number
    // for the tournament flag.
    player.roomMaster = u8Of(message, 105);
    player.ready = 0;
    // A repeated notice for a listed player changes nothing; otherwise he would be counted twice
    // for the sit button and the countdown.
    if (_player(player.userName))
        return;
    m_players.push_back(player);
    if (m_players.size() > static_cast<size_t>(kMaxSeats - 1))
        m_screen.sit->setVisible(false);
    _drawPlayer(player, false);
    // Clears a bet that the seat's previous occupant may have left on the avatar. A player without
    // a seat on the screen is skipped.
    if (BettingSeat* seat = seatOf(player.userName); seat && seat->avatar)
        seat->avatar->setBetsMoney(0);
    // Exactly two, so the countdown starts when a game first becomes possible and a third arrival
    // does not set it back.
    if (m_players.size() == 2 && m_state.seated)
        _restartAutoReady();
}

void BettingScene::excuteLeaveTableNotify(const Message& message) {
    playEffect("snd_leaveboard.mp3");
    std::string user;
    mp::views::readAs<MpLeaveTableNotifyMessage>(message).getUsername(user);
    const auto listed = std::find_if(m_players.begin(), m_players.end(),
                                     [&](const StructTaLaPlayer& p) { return p.userName == user; });
    if (listed != m_players.end()) {
        m_players.erase(listed);
        if (BettingSeat* seat = seatOf(user)) {
            // The seat's offset from the start of the array is its screen seat, the number that
            // the cards carry as their tag.
            const int s = static_cast<int>(seat - m_seats.all().data());
            // Emptying the name frees the seat; while it stood, _drawPlayer would turn away the
            // next player mapped here.
            seat->userName.clear();
            for (engine::Node* node :
                 {static_cast<engine::Node*>(seat->readyMark), static_cast<engine::Node*>(seat->score),
                  static_cast<engine::Node*>(seat->handMark)}) {
                if (node)
                    node->setVisible(false);
            }
            seat->avatar->hideState();
            seat->avatar->setVisible(false);
            releaseCardsOf(s);
        }
    }
    // With one player left no game can start, so his readiness is withdrawn in both the list and
    // the mark, and a seated user's countdown ends.
    if (m_players.size() == 1) {
        m_screen.ready->setVisible(false);
        if (m_state.seated) {
            if (!m_state.tournament) {
                m_screen.next->setVisible(true);
                m_screen.changeStake->setVisible(false);
            }
            m_players[0].ready = 0;
            if (BettingSeat* own = seatOf(m_players[0].userName); own && own->readyMark)
                own->readyMark->setVisible(false);
            m_chrome.countdown->setVisible(false);
            _stopAutoReady();
        } else {
            m_players[0].ready = 0;
            if (BettingSeat* last = seatOf(m_players[0].userName); last && last->readyMark)
                last->readyMark->setVisible(false);
        }
    }
    // Comes after the removal, as the place just freed may be what allows a watcher to sit down.
    _showSitButton();
}

void BettingScene::excuteNewHostNotify(const Message& message) {
    std::string host;
    mp::views::readAs<MpNewhostNotifyMessage>(message).getUsername(host);
    for (StructTaLaPlayer& player : m_players) {
        // Sets the flag for every listed player, so the former host loses it in the same pass; a
        // name not in the list leaves nobody as host.
        player.roomMaster = player.userName == host ? 1 : 0;
        if (BettingSeat* seat = seatOf(player.userName); seat && seat->avatar) {
            if (player.roomMaster == 1)
                seat->avatar->runActionMasterIcon(true);
            else
                seat->avatar->setIsRoomMaster(false);
        }
    }
    m_screen.changeStake->setVisible(false);
    // Takes effect at the next _restartAutoReady; a countdown already running goes on from where
    // it is.
    m_state.countdownFrom = kCountdownFrom;
}

void BettingScene::excuteReadyNotify(const Message& message) {
    if (m_state.tournament)
        return;
    std::string user;
    // A notice without a name is treated as a refusal: the next button comes back and a toast is
    // shown, and nobody is marked ready.
    if (!mp::views::readAs<MpReadyNotifyMessage>(message).getUsername(user) || user.empty()) {
        m_screen.next->setVisible(true);
        ToastLayer::getInstance()->push_back(text("txt_gaming_user_havent_bets"));
        return;
    }
    playEffect("snd_ready.mp3");
    StructTaLaPlayer* player = _player(user);
    if (!player)
        return;
    player->ready = 1;
    if (BettingSeat* seat = seatOf(user)) {
        seat->readyMark->setVisible(true);
        // The result of the last game gives way to the ready mark, which stands at the same
        // position.
        seat->score->setVisible(false);
        seat->handMark->setVisible(false);
    }
    // Once the own readiness is confirmed the countdown must end, or it would run out and press
    // continue again.
    if (user == UserInfo::getInstance()->getUserName()) {
        m_chrome.countdown->setVisible(false);
        _stopAutoReady();
    }
}

// Sends the request only with another player present and no game running. The own mark is not set
// here: it appears when the server's notice reaches excuteReadyNotify, and on the other two paths
// the ready button is left as it was.
void BettingScene::sendReadyMessage() {
    playEffect(kClick);
    if (m_players.size() <= 1) {
        ToastLayer::getInstance()->push_back(text("txt_wait_player"));
    } else if (m_state.playing) {
        ToastLayer::getInstance()->push_back(text("txt_wait_game_end"));
    } else {
        sendRequest<MpReadyRequestMessage>();
        m_screen.ready->setVisible(false);
    }
    m_screen.potLabel->setString("0");
    m_state.pot = 0;
    m_state.potPaid = false;
}

// Reached also from autoReadyCountDown when the time runs out, so it must work without a touch. A
// player who is alone keeps the next button for another try.
void BettingScene::btnContinueClicked() {
    playEffect(kClick);
    if (m_players.size() >= 2)
        m_screen.next->setVisible(false);
    _clearTable();
    sendReadyMessage();
    _returnChipsToPool();
}

void BettingScene::excuteChangeTableInfo(const Message& message) {
    uint32_t stake = 0;
    mp::views::readAs<MpChangeTableInfoNotifyMessage>(message).getBetsMoney(stake);
    m_betBox->setBet(stake);
    _setBalanceMoney(stake);
    m_state.stake = stake;
    // A new stake cancels the readiness given for the old one. Flags and marks are cleared
    // together, because _waitingSeated reads both.
    for (StructTaLaPlayer& player : m_players)
        player.ready = 0;
    for (BettingSeat& seat : m_seats) {
        if (seat.readyMark)
            seat.readyMark->setVisible(false);
    }
    if (m_players.size() >= 2 && m_state.seated) {
        // Seated players have to agree again: the next button replaces the ready button and the
        // countdown restarts in full.
        m_screen.next->setVisible(true);
        m_screen.ready->setVisible(false);
        _restartAutoReady();
    }
    ToastLayer::getInstance()->push_back(
        TextFormat::fill(text("txt_gaming_change_bets"), WSupport::convertMoneyAndAddDot(stake)));
}

// Only asks the server; the stake shown and m_state.stake change when excuteChangeTableInfo
// receives the notice.
void BettingScene::sendChangeTableInfoMessage(unsigned amount) {
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& request) { request.setBetsMoney(amount); });
}

void BettingScene::btnChangeStakeClicked() {
    playEffect(kClick);
    // The stake cannot be changed in a tournament, and a second press while the box is open must
    // not set it up anew.
    if (m_state.tournament || m_betBox->isVisible())
        return;
    m_betBox->setVisible(true);
    m_betBox->showBox(1, 0);
    m_betBox->refreshDisplayBetForHost();
}
