// The Xoc Dia handlers: seats coming and going, the host, readiness, the start, the shake, the
// bets, the coins, the result and the stake; the automatic ready and the result labels.
#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/JoinNotify.h"
#include "tables/dice/XocDiaScene.h"

namespace {

// The rise of a result label as it pops up, and its scale once up.
constexpr float kResultRise = 75;
constexpr float kResultScale = 0.8f;
constexpr float kResultGap = 3;
// The rising door amounts: green on the even-money doors, orange on the others.
const engine::Color3 kGreen(140, 250, 160);
const engine::Color3 kOrange(255, 220, 130);

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// An empty name is never the user's own, even if the stored user name is empty too.
bool isOwn(const std::string& userName) {
    return !userName.empty() && userName == UserInfo::getInstance()->getUserName();
}

}  // namespace

// ---- seats ----

void XocDiaScene::excuteJoinTableNotify(const Message& message) {
    playEffect("snd_join_table2.mp3");
    const StructTaLaPlayer arrival = join_notify::arrival(message);
    // A player already listed keeps his record (and with it his host mark).
    if (std::any_of(m_players.begin(), m_players.end(),
                    [&](const StructTaLaPlayer& p) { return p.userName == arrival.userName; }))
        return;
    m_players.push_back(arrival);
    _refreshSeats();
    // Exactly two, not two or more: the wait starts when a lone player gets company, and a third
    // arrival must not restart it.
    if (m_players.size() == 2)
        _startAutoReady();
}

void XocDiaScene::excuteLeaveTableNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpLeaveTableNotifyMessage>(message);
    std::string userName;
    notify.getUsername(userName);
    m_inGame.erase(std::remove_if(m_inGame.begin(), m_inGame.end(),
                                  [&](const StructPlayerGaming& p) { return p.userName == userName; }),
                   m_inGame.end());
    // The seat is looked up before the player leaves m_players and _refreshSeats lays the seats
    // out again; afterwards the name would no longer lead to the widget that must be hidden.
    const int s = _getPlayer(userName);
    if (XocDiaSeat* seat = s >= 0 ? seatAt(s) : nullptr) {
        playEffect("snd_leaveboard.mp3");
        m_players.erase(std::remove_if(m_players.begin(), m_players.end(),
                                       [&](const StructTaLaPlayer& p) { return p.userName == userName; }),
                        m_players.end());
        seat->avatar->stopAllActions();
        seat->avatar->setVisible(false);
        seat->readyMark->setVisible(false);
    }
    _refreshSeats();
    // A lone player has nobody to play with, so the pending automatic ready is cancelled.
    if (m_players.size() == 1)
        _stopAutoReady();
}

void XocDiaScene::excuteNewHostNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpNewhostNotifyMessage>(message);
    std::string host;
    std::string fullName;
    notify.getUsername(host);
    notify.getFullname(fullName);
    ToastLayer::getInstance()->push_back(TextFormat::fill(text("txt_gaming_new_host"), fullName));
    // Every record is rewritten, which clears the former host's flag in the same pass. The refresh
    // must come after it, since ownSeatIsHost reads the mark from the seat widget and not from
    // these records.
    for (StructTaLaPlayer& player : m_players)
        player.roomMaster = player.userName == host ? 1 : 0;
    _refreshSeats();
    if (m_players.size() == 1) {
        const int s = _getPlayer(host);
        if (XocDiaSeat* seat = s >= 0 ? seatAt(s) : nullptr) {
            seat->readyMark->setVisible(false);
            if (s == 0 && m_ready)
                m_ready->setVisible(true);
        }
    }
    _newHostReady(isOwn(host));
}

// A wait already running keeps its old length, so it is stopped and begun again with the new one.
// Someone who becomes host 3 seconds into a 5 second wait gets a full 10 seconds.
void XocDiaScene::_newHostReady(bool ownHost) {
    _stopAutoReady();
    m_autoReadyDelay = ownHost ? 10 : 5;
    if (m_players.size() > 1)
        _startAutoReady();
}

void XocDiaScene::excuteReadyNotify(const Message& message) {
    if (ownSeatIsHost() && m_players.size() == 1)
        return;
    const auto notify = mp::views::readAs<MpReadyNotifyMessage>(message);
    std::string userName;
    notify.getUsername(userName);
    // A notice without a name marks no seat: the ready button that processReady hid comes back and
    // the player is told why.
    if (userName.empty()) {
        if (m_ready)
            m_ready->setVisible(true);
        ToastLayer::getInstance()->push_back(text("txt_gaming_user_havent_bets"));
        return;
    }
    playEffect("snd_ready.mp3");
    const int s = _getPlayer(userName);
    if (XocDiaSeat* seat = s >= 0 ? seatAt(s) : nullptr)
        seat->readyMark->setVisible(true);
    // The user is ready already, so the automatic wait would only send a second request.
    if (isOwn(userName))
        _stopAutoReady();
}

// ---- readiness ----

void XocDiaScene::processReady() {
    // The ready button is hidden at once, without waiting for the answer. The last game's labels
    // and door totals are cleared here, so they stay readable until the player is ready again.
    sendRequest<MpReadyRequestMessage>();
    if (m_ready)
        m_ready->setVisible(false);
    _clearResultLabels();
    _resetDoors();
    // The bowl was faded out when the last game opened, so it has to be brought back to cover the
    // dish.
    if (m_bowl)
        m_bowl->runAction(engine::FadeTo::create(0.3, 255));
}

// Stopping first keeps at most one wait alive, so callers may start it repeatedly; each call
// begins the full m_autoReadyDelay again.
void XocDiaScene::_startAutoReady() {
    _stopAutoReady();
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(m_autoReadyDelay), engine::CallFunc::create([this] { processReady(); })});
    wait->setTag(kAutoReadyTag);
    runAction(wait);
}

void XocDiaScene::_stopAutoReady() {
    stopActionByTag(kAutoReadyTag);
}

// ---- a game ----

void XocDiaScene::excuteStartNotify(const Message& message) {
    // A wait left running would call processReady in the middle of the game and wipe the door
    // totals.
    _stopAutoReady();
    m_betBox->setVisible(false);
    m_betBox->setBet(m_betBox->getBetByHost());
    TopLayer::getInstance()->dialogHidden(-1);
    // The fade in processReady may not have finished, so the bowl is made opaque at once; it must
    // hide the coins from here on.
    m_bowl->setOpacity(255);
    _resetDoors();
    const auto notify = mp::views::readAs<MpXocDiaStartGameNotifyMessage>(message);
    m_inGame.clear();
    notify.getLstPlayer(m_inGame);
    _setState(XocDiaState::Shaking);
    _actionBowl(true, true);
    _showSuggestShake(true);
    // The host moves the bowl with his own phone through onAcceleration; the others watch a
    // simulated jiggle instead.
    if (!ownSeatIsHost())
        _actionShaking(true);
    m_shaking = false;
    // The clock starts with the game and not with the first shake, so the request goes out after
    // kShakeSeconds even if the phone is never shaken.
    m_shakeClock.start();
    m_shakeArmed = true;
    std::vector<StructTaLaPlayer> playing;
    // Only players who are both seated and in the started game are kept, in the order of
    // m_players. With A, B and C seated and A and C in the game, the list is A, C.
    for (const StructTaLaPlayer& player : m_players) {
        if (std::any_of(m_inGame.begin(), m_inGame.end(),
                        [&](const StructPlayerGaming& p) { return p.userName == player.userName; }))
            playing.push_back(player);
    }
    UserInfo::getInstance()->setLstPlayer(playing);
}

void XocDiaScene::excuteShaked(const Message& message) {
    const auto notify = mp::views::readAs<MpShakeRequestMessage>(message);
    uint32_t seconds = 0;
    notify.getTime(seconds);
    // The jiggle is ended before the dish goes down, which leaves the bowl centred over it while
    // bets are placed.
    _actionShaking(false);
    _actionBowl(false, true);
    _showSuggestShake(false);
    _setState(XocDiaState::Betting);
    m_ring->stopAllActions();
    m_ring->setVisible(true);
    // The ring shows the betting time by running from full to empty. With 20 seconds it loses 5
    // points a second.
    m_ring->runAction(engine::ProgressFromTo::create(seconds, 100, 0));
}

// Betting is closed first, then the dish comes to the centre, then the coins get their faces. All
// of it happens in one call, while the drag that uncovers them is still to come.
void XocDiaScene::excuteChangeState(const Message& message) {
    const auto notify = mp::views::readAs<MpChangeStateNotifyMessage>(message);
    std::vector<int> coins;
    notify.getListResult(coins);
    _stateStopRing();
    _stateToOpening();
    _stateShowCoins(coins);
}

void XocDiaScene::_stateStopRing() {
    m_ring->stopAllActions();
    m_ring->setVisible(false);
    m_betBox->setVisible(false);
}

void XocDiaScene::_stateToOpening() {
    _setState(XocDiaState::Opening);
    _actionBowl(true, true);
    _showSuggestOpen(true);
    // The lock left by the previous game's drag is released only after 0.3 seconds, when the dish
    // has reached the centre, so a drag meant for something else does not open the bowl on the
    // way.
    m_bowl->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3), engine::CallFunc::create([this] { m_dragLock = false; })}));
}

void XocDiaScene::_stateShowCoins(const std::vector<int>& coins) {
    // The shorter of the list and the coin row sets the limit. Any nonzero entry is a white coin,
    // and coins past the end of a short list keep their picture.
    for (size_t i = 0; i < coins.size() && i < kCoins; ++i)
        m_coins[i]->setFrame(_coinPicture(coins[i] != 0));
}

const char* XocDiaScene::_coinPicture(bool white) const {
    return white ? "img_xd_coin_white.png" : "img_xd_coin_black.png";
}

void XocDiaScene::excuteBetNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpBetMoneyNotifyMessage>(message);
    std::string userName;
    uint32_t amount = 0;
    uint8_t door = 255;
    notify.getUserName(userName);
    notify.getBalance(amount);
    notify.getType(door);
    const int s = _getPlayer(userName);
    if (XocDiaSeat* seat = s >= 0 ? seatAt(s) : nullptr) {
        // Both values are unsigned, so taking 300 from 100 would wrap to a huge balance. A seat
        // showing less than the bet keeps its figure until the result brings the exact one.
        if (seat->avatar->getMoneyHaved() >= amount)
            seat->avatar->setMoneyHaved(seat->avatar->getMoneyHaved() - amount);
    }
    // The bettor's money has been reduced by now; a door out of range only skips the door's total
    // and its rising label.
    if (door >= kDoors)
        return;
    XocDiaDoor& d = m_doors[door];
    // The notice carries a single bet, so it is added to the total: a door at 500 that receives
    // 200 shows 700.
    _setDoorTotal(door, d.total + amount);
    engine::Label* label = _doorAmountLabel();
    label->setString("+" + std::to_string(amount));
    label->setColor(door <= 1 ? kGreen : kOrange);
    label->setPosition(_doorAmountStart(door));
    label->setOpacity(255);
    label->setVisible(true);
    label->runAction(engine::MoveBy::create(3.0, engine::Vec2(0, 50)));
    // The wait of 2.5 and the fade of 0.5 seconds end together with the 3 second rise. The final
    // Hide matters: _doorAmountLabel takes an invisible label as free for reuse.
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2.5), engine::FadeOut::create(0.5), engine::Hide::create()}));
}

engine::Vec2 XocDiaScene::_doorAmountStart(int door) const {
    return m_doors[static_cast<size_t>(door)].button->getPosition();
}

// Visibility marks a label as in use. Hidden ones are handed out again and a new one is made only
// when all are showing, so the list grows to the largest number of amounts shown at once.
engine::Label* XocDiaScene::_doorAmountLabel() {
    for (engine::Label* label : m_doorAmounts) {
        if (!label->isVisible()) {
            label->stopAllActions();
            return label;
        }
    }
    engine::Label* label = engine::Label::createWithBMFont("font-result.fnt", "");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(label, m_doorAmountZ);
    m_doorAmounts.push_back(label);
    return label;
}

void XocDiaScene::excuteResultNotify(const Message& message) {
    TopLayer::getInstance()->dialogHidden(34);
    m_betBox->setVisible(false);
    _actionBowl(false, true);
    // With the lock set by the host's drag, onTouchMoved has already begun the bowl's slide and
    // fade. Everyone else's bowl still covers the coins and is faded here.
    if (!m_dragLock)
        m_bowl->runAction(engine::FadeOut::create(0.2));
    _setState(XocDiaState::Settled);
    if (m_ready)
        m_ready->setVisible(true);
    _showSuggestOpen(false);
    // From now on _frameButtons may show the resume caption and _frameSeats leaves the host's
    // ready button alone. Clearing m_viewer lets someone who only watched this game take part in
    // the next.
    m_resultSeen = true;
    m_viewer = false;
    const auto notify = mp::views::readAs<MpResultGameNotifyMessage>(message);
    std::vector<StructPlayerResult> results;
    notify.getLstPlayerResult(results);
    for (const StructPlayerResult& result : results) {
        const int s = _getPlayer(result.userName);
        XocDiaSeat* seat = s >= 0 ? seatAt(s) : nullptr;
        // A player who left before the result has no seat any more, and his entry is passed over.
        if (!seat)
            continue;
        seat->avatar->setMoneyHaved(result.balance);
        _showMoneyAdd(s, result.change, result.balance);
        // Seat 0 is the user's own. An unchanged balance plays neither sound.
        if (s == 0 && result.change > 0)
            playEffect("snd_win.mp3");
        else if (s == 0 && result.change < 0)
            playEffect("snd_lose.mp3");
    }
    _startAutoReady();
}

void XocDiaScene::_showMoneyAdd(int seat, int change, unsigned balance) {
    XocDiaSeat* slot = seatAt(seat);
    if (!slot)
        return;
    // Only the user's own seat touches the stored account, and the balance goes to gold or free by
    // the same test as moneyOf.
    if (seat == 0) {
        UserInfo* user = UserInfo::getInstance();
        if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
            user->setBalanceGold(balance);
        else
            user->setBalanceFree(balance);
        TopLayer::getInstance()->reloadBalanceMiniGames();
    }
    XocDiaAvatar* avatar = slot->avatar;
    if (!avatar->isVisible())
        return;
    // The record needs the new balance as well as the widget; otherwise the next seat refresh
    // would bring back the old figure. The order is then sorted again from the updated records.
    for (StructTaLaPlayer& player : m_players) {
        if (player.userName == avatar->getName())
            player.balance = balance;
    }
    m_order.sort(m_players, UserInfo::getInstance()->getUserName(), true, m_seatCount);
    avatar->setMoneyHaved(balance);
    engine::Label* label = m_resultLabels.take(seat, "XocDiaScene", "result label");
    // Running out of labels costs only the animation, since the balances have been stored by this
    // point.
    if (!label)
        return;
    // The font and text are set before the place is worked out, because the label's size depends
    // on both. A change of zero uses the same font as a gain.
    label->setBMFontFilePath(change < 0 ? "font_score_2.fnt" : "font_score_1.fnt");
    label->setString(_moneyText(change));
    // The content size is unscaled, so it is multiplied by the final scale: a text 100 wide takes
    // up 80 on the screen.
    const engine::Vec2 end = _resultPlace(*avatar, label->getContentSize().width * kResultScale,
                                          label->getContentSize().height * kResultScale);
    // The label starts below its place by the same distance that the MoveBy later lifts it, so it
    // comes to rest exactly at the computed point.
    label->setPosition(end.x, end.y - kResultRise);
    label->setScale(0);
    label->setOpacity(0);
    label->setVisible(true);
    // The label overshoots to 0.96, dips to 0.72 and settles at 0.8. With the first wait that
    // makes 0.5 seconds, as long as the fade in. It then stays up until _clearResultLabels.
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1), engine::ScaleTo::create(0.2, 0.96f),
         engine::ScaleTo::create(0.1, 0.72f), engine::ScaleTo::create(0.1, kResultScale)}));
    label->runAction(engine::MoveBy::create(0.2, engine::Vec2(0, kResultRise)));
    label->runAction(engine::FadeIn::create(0.5));
}

engine::Vec2 XocDiaScene::_resultPlace(const XocDiaAvatar& avatar, float width, float height) const {
    const engine::Vec2 at = avatar.getPosition();
    const engine::Size size = avatar.getContentSize();
    const engine::Size& screen = getVisibleSize();
    // A seat along the top edge: beside it, away from the middle of the screen.
    if (at.y > 0.7f * screen.height) {
        // Positions are centres, so half of each width is added. For a frame 100 wide and a label
        // 80 wide the offset is 50 + 3 + 40 = 93, to the left on the left half of the screen and
        // to the right otherwise.
        const float side = at.x < screen.width / 2 ? -1.0f : 1.0f;
        return engine::Vec2(at.x + side * (size.width / 2 + kResultGap + width / 2), at.y);
    }
    // Any other: just above its frame.
    return engine::Vec2(at.x, at.y + size.height / 2 + kResultGap + height / 2);
}

void XocDiaScene::_clearResultLabels() {
    m_resultLabels.returnAll();
}

void XocDiaScene::excuteChangeTableInfo(const Message& message) {
    const auto notify = mp::views::readAs<MpChangeTableInfoNotifyMessage>(message);
    uint32_t stake = 0;
    notify.getBetsMoney(stake);
    m_betBox->setBet(stake);
    _setBalanceMoney(stake);
    // Readiness given under the old stake no longer counts: marks on the occupied seats go, and a
    // player who is not host gets the ready button back. The host's button is left to _frameSeats.
    for (XocDiaSeat& seat : m_seats) {
        if (seat.avatar && seat.avatar->isVisible() && seat.readyMark)
            seat.readyMark->setVisible(false);
    }
    if (!ownSeatIsHost() && m_ready)
        m_ready->setVisible(true);
    _clearResultLabels();
    _setState(XocDiaState::Waiting);
    // The wait starts over, so everyone has the whole delay to look at the new stake.
    if (m_players.size() >= 2)
        _startAutoReady();
    ToastLayer::getInstance()->push_back(
        TextFormat::fill(text("txt_gaming_change_bets"), WSupport::convertMoneyAndAddDot(stake)));
}

// The bet box and the shown stake are not touched here; they follow when excuteChangeTableInfo
// receives the notice.
void XocDiaScene::_sendChangeTableInfoMessage(unsigned stake) {
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& request) { request.setBetsMoney(stake); });
}
