// The Xoc Dia table with door selling: its states, the door touch by state, the bet, sale and
// purchase notifies, the stage notifies, the handlers' differences, the ready countdown and the
// join restore.
#include "tables/dice/Xocdia2Scene.h"

#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"

namespace {

// An empty name is nobody's: when a notify carries no name, the string stays empty and must not
// match an own name that is empty as well.
bool isOwn(const std::string& userName) {
    return !userName.empty() && userName == UserInfo::getInstance()->getUserName();
}

constexpr const char* kRingPlain = "img_xocdia_bowl_bg_2.png";
constexpr const char* kRingSelling = "img_xocdia_bowl_bg_3.png";
constexpr const char* kRingBuying = "img_xocdia_bowl_bg_4.png";
constexpr const char* kStageBetting = "img_xocdia_stage1.png";
constexpr const char* kStageSelling = "img_xocdia_stage2.png";
constexpr const char* kStageBuying = "img_xocdia_stage3.png";

// The game number (tag 32), which the start notify and the join reply carry as a raw number.
bool gameNumberOf(const mp::protocol::MpMessage& message, uint32_t& number) {
    return message.getUInt32(32, number);
}

}  // namespace

Xocdia2Scene::Xocdia2Scene() = default;

Xocdia2Scene* Xocdia2Scene::scene() {
    return engine::makeNode<Xocdia2Scene>();
}

// Turns the plain table's named states into this table's numbers, so code shared with the base can
// set and compare m_roomState. Selling and Buying have no name here; excuteChangeState sets them
// straight from the hall's stage number. The -1 is no Xocdia2State value.
int Xocdia2Scene::_stateOf(XocDiaState named) const {
    switch (named) {
        case XocDiaState::Waiting:
            return static_cast<int>(Xocdia2State::Waiting);
        case XocDiaState::Settled:
            return static_cast<int>(Xocdia2State::AfterResult);
        case XocDiaState::Shaking:
            return static_cast<int>(Xocdia2State::Shaking);
        case XocDiaState::Betting:
            return static_cast<int>(Xocdia2State::Betting);
        case XocDiaState::Opening:
            return static_cast<int>(Xocdia2State::Opening);
    }
    return -1;
}

const char* Xocdia2Scene::_coinPicture(bool white) const {
    return white ? "img_xocdia_coin_white.png" : "img_xocdia_coin_black.png";
}

void Xocdia2Scene::_seatTouched(XocDiaAvatar* avatar) {
    playEffect("snd_button_clicked.mp3");
    processLoadPlayerInfo(0, avatar->getName(), true);
}

// The stake button is hidden after the base has run, so it ends hidden whatever the base does with
// it. On this table the amount is chosen in the bet box that a door touch opens.
void Xocdia2Scene::_frameButtons() {
    XocDiaScene::_frameButtons();
    if (m_stakeButton)
        m_stakeButton->setVisible(false);
}

// ---- the doors ----

bool Xocdia2Scene::_doorOnSale(int door) const {
    // A door number out of range gives no badge and so answers false, as does a door whose badge
    // is not built yet.
    const WSprite* badge =
        door >= 0 && door < kDoors ? m_doorParts[static_cast<size_t>(door)].badge : nullptr;
    // The opacity is itself the flag, 150 for on sale or bought and 255 for plain; visibility is
    // not asked. Code that changes a badge's opacity for looks alone would change this answer.
    return badge && badge->getOpacity() == kOnSaleOpacity;
}

// Gates the touches only. A touch that comes through is still checked against state, role and bets
// in processSendBetMoneyByType.
void Xocdia2Scene::_enableDoors(bool enabled) {
    for (XocDiaDoor& door : m_doors) {
        if (door.button)
            door.button->enableTouch(enabled);
    }
}

// Also undoes the bought picture that _markBought gave the own player's doors. Hiding a badge is
// not enough: its opacity must return to 255, or _doorOnSale would still answer true for the door
// in the next game.
void Xocdia2Scene::_clearDoorMarks() {
    for (int d = 0; d < kDoors; ++d) {
        Xocdia2DoorParts& parts = m_doorParts[static_cast<size_t>(d)];
        if (m_doors[static_cast<size_t>(d)].button)
            m_doors[static_cast<size_t>(d)].button->setFrame(parts.picture, "", true);
        if (parts.badge) {
            parts.badge->setOpacity(kPlainOpacity);
            parts.badge->setVisible(false);
        }
        if (parts.sellLabel)
            parts.sellLabel->setVisible(false);
    }
}

// The door may come straight from a notify, so the range is checked first: a missing door field
// arrives as 255 and is dropped. Past that check the label and badge are used without a null test,
// so _makeDoors must have run.
void Xocdia2Scene::_markOnSale(int door, uint32_t amount) {
    if (door < 0 || door >= kDoors)
        return;
    Xocdia2DoorParts& parts = m_doorParts[static_cast<size_t>(door)];
    parts.sellLabel->setString(WSupport::convertMoneyAndAddDot(amount));
    parts.sellLabel->setVisible(true);
    parts.badge->setFrame(kSellBadge);
    parts.badge->setOpacity(kOnSaleOpacity);
    parts.badge->setVisible(true);
}

// A bought door takes the same opacity as one on sale, so _doorOnSale is true for both; the frame
// tells them apart. The sell label is left as it stands, and other players' purchases change the
// badge but not the door's picture.
void Xocdia2Scene::_markBought(int door, const std::string& buyer) {
    if (door < 0 || door >= kDoors)
        return;
    Xocdia2DoorParts& parts = m_doorParts[static_cast<size_t>(door)];
    parts.badge->setFrame(kBuyBadge);
    parts.badge->setOpacity(kOnSaleOpacity);
    parts.badge->setVisible(true);
    if (isOwn(buyer))
        m_doors[static_cast<size_t>(door)].button->setFrame(parts.bought, "", true);
}

void Xocdia2Scene::_badgesToBuying() {
    for (int d = 0; d < kDoors; ++d) {
        WSprite* badge = m_doorParts[static_cast<size_t>(d)].badge;
        // Read before the opacity is reset below, or every door would look unsold. A door at 150
        // ends visible at 255, one at 255 ends hidden. The call uses up the sale marks: a second
        // one in a row would hide every badge.
        const bool onSale = _doorOnSale(d);
        badge->setFrame(kBuyBadge);
        badge->setOpacity(kPlainOpacity);
        badge->setVisible(onSale);
    }
}

void Xocdia2Scene::_setGameNumber(uint32_t number) {
    if (m_chrome.tableNumber)
        m_chrome.tableNumber->setString(TextFormat::fill("#%d", number));
}

// The name is kept beside the sprite because ringPicture() answers from it; change the ring
// through here so the two stay in step.
void Xocdia2Scene::_setRing(const char* picture) {
    m_ringPicture = picture;
    m_ring->setSprite(WSprite::create(picture));
}

// The previous run is stopped first, so two actions never drive the percentage together. The ring
// then empties from 100 to 0 over the given seconds and stays visible until something hides it.
void Xocdia2Scene::_runRing(uint32_t seconds) {
    m_ring->stopAllActions();
    m_ring->setVisible(true);
    m_ring->runAction(engine::ProgressFromTo::create(seconds, 100, 0));
}

void Xocdia2Scene::_showStage(const char* picture) {
    m_stage->setFrame(picture);
    m_stage->setVisible(true);
}

// ---- the door touch ----

void Xocdia2Scene::processSendBetMoneyByType(int door) {
    if (m_viewer || door < 0 || door >= kDoors)
        return;
    const XocDiaDoor& d = m_doors[static_cast<size_t>(door)];
    const bool host = ownSeatIsHost();
    // Judged from the money label's text: "0" means no bets, and a door without a label counts as
    // having none.
    const bool carriesBets = d.label && d.label->getString() != "0";
    // Copied into the bet box's callbacks, which run after this method has returned, so the door
    // is captured by value; a reference would dangle. A purchase goes out without a balance field.
    auto send = [this, door](BetKind kind, unsigned amount) {
        sendRequest<MpBetMoneyRequestMessage>([&](auto& request) {
            request.setType(static_cast<uint8_t>(door));
            request.setIndex(static_cast<uint8_t>(kind));
            if (kind != BetKind::Purchase)
                request.setBalance(amount);
        });
    };
    // State and role together decide what a touch means: in the betting anyone but the host bets,
    // in the selling the host offers a door that carries bets, in the buying the others buy such a
    // door. Any other combination sends nothing.
    if (m_roomState == static_cast<int>(Xocdia2State::Betting) && !host) {
        m_betBox->setVisible(true);
        m_betBox->showBox(2, 0);
        m_betBox->setFunChangeBets([this, send](unsigned amount) {
            playEffect("snd_alert_bets.mp3");
            send(BetKind::Bet, amount);
        });
    } else if (m_roomState == static_cast<int>(Xocdia2State::Selling) && host && carriesBets) {
        m_betBox->setVisible(true);
        m_betBox->showBox(3, d.total);
        m_betBox->setFunChangeBets([this, send](unsigned amount) {
            playEffect("snd_alert_bets.mp3");
            send(BetKind::Sale, amount);
        });
    } else if (m_roomState == static_cast<int>(Xocdia2State::Buying) && !host && carriesBets) {
        // A purchase is sent at once, with no bet box. The 0 is never sent, since `send` leaves
        // the balance out for this kind.
        send(BetKind::Purchase, 0);
    }
}

// ---- the notifies ----

void Xocdia2Scene::excuteBetNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpBetMoneyNotifyMessage>(message);
    // Zero is BetKind::Bet, so a notify without the index field is handled as an ordinary bet by
    // the plain table.
    uint8_t kind = 0;
    notify.getIndex(kind);
    if (kind == static_cast<uint8_t>(BetKind::Bet)) {
        XocDiaScene::excuteBetNotify(message);
        return;
    }
    // 255 lies outside the six doors, so a notify that names no door falls at the range check in
    // _markOnSale or _markBought.
    uint8_t door = 255;
    uint32_t amount = 0;
    std::string who;
    notify.getType(door);
    notify.getBalance(amount);
    notify.getUserName(who);
    if (kind == static_cast<uint8_t>(BetKind::Sale))
        _markOnSale(door, amount);
    else if (kind == static_cast<uint8_t>(BetKind::Purchase))
        _markBought(door, who);
}

void Xocdia2Scene::excuteStartNotify(const Message& message) {
    // The bowl as it stands for a new game, before the jiggle of the start begins.
    m_bowl->stopAllActions();
    m_bowl->setScale(1);
    m_bowl->setPosition(dishCentre());
    XocDiaScene::excuteStartNotify(message);
    // This table's marks are reset after the base handler, so its own ring, door pictures and
    // closed doors are what remains. The doors stay closed until excuteShaked opens them for the
    // betting.
    _setRing(kRingPlain);
    _clearDoorMarks();
    _enableDoors(false);
    uint32_t number = 0;
    if (gameNumberOf(message, number))
        _setGameNumber(number);
}

void Xocdia2Scene::excuteShaked(const Message& message) {
    XocDiaScene::excuteShaked(message);
    _showStage(kStageBetting);
    _enableDoors(true);
}

// Handles the selling, buying and opening itself, without calling the base. For any other stage,
// including the 0 left when the field is missing, it just closes the bet box, stops the ring and
// centres the bowl; m_roomState keeps its value.
void Xocdia2Scene::excuteChangeState(const Message& message) {
    const auto notify = mp::views::readAs<MpChangeStateNotifyMessage>(message);
    uint8_t stage = 0;
    uint32_t seconds = 0;
    std::vector<int> coins;
    notify.getState(stage);
    notify.getTime(seconds);
    notify.getListResult(coins);
    // A box still open belongs to the stage that has ended, and its callback would send that
    // stage's kind of request, such as a bet during the selling.
    m_betBox->setVisible(false);
    m_ring->stopAllActions();
    switch (static_cast<Xocdia2State>(stage)) {
        case Xocdia2State::Selling: {
            // Must be set for the door touch and doorState() to follow the new stage; both read
            // m_roomState.
            m_roomState = stage;
            _showStage(kStageSelling);
            _setRing(kRingSelling);
            _runRing(seconds);
            _enableDoors(true);
            if (!ownSeatIsHost())
                break;
            // The host sees a sell badge on each door with money on it. At plain opacity it means
            // the door may be sold; _markOnSale lowers it to 150 once the sale is notified.
            for (int d = 0; d < kDoors; ++d) {
                if (m_doors[static_cast<size_t>(d)].total == 0)
                    continue;
                WSprite* badge = m_doorParts[static_cast<size_t>(d)].badge;
                badge->setFrame(kSellBadge);
                badge->setOpacity(kPlainOpacity);
                badge->setVisible(true);
            }
            break;
        }
        case Xocdia2State::Buying:
            m_roomState = stage;
            _showStage(kStageBuying);
            _setRing(kRingBuying);
            _runRing(seconds);
            _enableDoors(true);
            // Relies on the sale opacities gathered during the selling, so nothing may reset the
            // badges between the two stages.
            _badgesToBuying();
            break;
        case Xocdia2State::Opening:
            m_stage->setVisible(false);
            _enableDoors(false);
            // Ends the sale marks on the badges. Sell labels and bought pictures are not touched
            // here; _clearDoorMarks resets them at the next start.
            for (const Xocdia2DoorParts& parts : m_doorParts) {
                parts.badge->setOpacity(kPlainOpacity);
                parts.badge->setVisible(false);
            }
            m_ring->setVisible(false);
            _stateToOpening();
            _stateShowCoins(coins);
            break;
        default:
            break;
    }
    m_bowl->setPosition(dishCentre());
}

void Xocdia2Scene::excuteResultNotify(const Message& message) {
    XocDiaScene::excuteResultNotify(message);
    _enableDoors(false);
    m_bowl->setPosition(dishCentre());
}

void Xocdia2Scene::excuteChangeTableInfo(const Message& message) {
    XocDiaScene::excuteChangeTableInfo(message);
    if (m_ready)
        m_ready->setVisible(true);
}

void Xocdia2Scene::excuteReadyNotify(const Message& message) {
    XocDiaScene::excuteReadyNotify(message);
    std::string userName;
    mp::views::readAs<MpReadyNotifyMessage>(message).getUsername(userName);
    // The own player's readiness hides the countdown, except for a host who sits alone: with one
    // player in m_players the badge is left as it is.
    if (isOwn(userName) && !(ownSeatIsHost() && m_players.size() == 1))
        m_chrome.countdown->setVisible(false);
}

void Xocdia2Scene::excuteJoinTableNotify(const Message& message) {
    // Counted before the base handler, which may change m_players; afterwards the count could no
    // longer tell how many sat here before the join.
    const bool fewBefore = m_players.size() <= 1;
    XocDiaScene::excuteJoinTableNotify(message);
    if (fewBefore && m_ready) {
        m_ready->setVisible(true);
        m_readyCaption->setString(m_readyText);
    }
}

void Xocdia2Scene::excuteLeaveTableNotify(const Message& message) {
    XocDiaScene::excuteLeaveTableNotify(message);
    if (m_players.size() == 1)
        m_chrome.countdown->setVisible(false);
}

// ---- readiness ----

void Xocdia2Scene::processReady() {
    if (m_bowl)
        m_bowl->setScale(1);
    XocDiaScene::processReady();
}

// Dropping the old timer first makes a repeated call restart the count rather than add a second
// timer. The start value shows at once and the first tick comes a second later, so from 15 the
// badge next reads 14.
void Xocdia2Scene::_startAutoReady() {
    unschedule(kReadyTimer);
    m_readyCount = m_readyStart;
    m_chrome.countdownNumber->setString(TextFormat::fill("%d", m_readyCount));
    m_chrome.countdown->setVisible(true);
    schedule(
        kReadyTimer, [this](float) { _readyTick(); }, 1.0);
}

// Stops the ticks and nothing more: the badge and its last number stay until another handler hides
// them.
void Xocdia2Scene::_stopAutoReady() {
    unschedule(kReadyTimer);
}

// From 15 the fifteenth tick reaches 0, hides the badge and readies the player. The guard keeps
// the number from going below zero.
void Xocdia2Scene::_readyTick() {
    if (m_readyCount > 0)
        --m_readyCount;
    m_chrome.countdownNumber->setString(TextFormat::fill("%d", m_readyCount));
    if (m_readyCount > 0)
        return;
    m_chrome.countdown->setVisible(false);
    // The timer goes before processReady, so a countdown started from within that call would not
    // be cancelled here.
    unschedule(kReadyTimer);
    processReady();
}

// Takes effect at the next _startAutoReady; a count already running goes on from where it is.
// Whether the new host is the own player makes no difference here.
void Xocdia2Scene::_newHostReady(bool) {
    m_readyStart = kReadyFrom;
}

// ---- the join restore ----

void Xocdia2Scene::executeJoinTable(const JoinReply& reply) {
    XocDiaScene::executeJoinTable(XocDiaScene::JoinReply(reply.message()));
    uint32_t number = 0;
    if (gameNumberOf(reply.message(), number))
        _setGameNumber(number);
    // Comes last because it reads doorState() and lays the sale marks over badges that
    // _restoreState has set to plain; the other way round the marks would be lost.
    _restoreSales(reply);
}

void Xocdia2Scene::_restoreState(uint32_t seconds, const std::vector<int>& coins) {
    switch (doorState()) {
        case Xocdia2State::Waiting:
        case Xocdia2State::AfterResult:
            XocDiaScene::_restoreState(seconds, coins);
            _setRing(kRingPlain);
            _enableDoors(false);
            break;
        case Xocdia2State::Shaking:
        case Xocdia2State::Betting:
            // The plain table's shake or betting; no jiggle in the betting.
            XocDiaScene::_restoreState(seconds, coins);
            _showStage(kStageBetting);
            _setRing(kRingPlain);
            _enableDoors(true);
            break;
        case Xocdia2State::Selling:
        case Xocdia2State::Buying: {
            const bool selling = doorState() == Xocdia2State::Selling;
            // Neither stage has a counterpart in _stateOf, so the table is restored as in the
            // betting and this table's stage picture, ring and badges are then put on top.
            _restoreBetting(seconds);
            _showStage(selling ? kStageSelling : kStageBuying);
            _setRing(selling ? kRingSelling : kRingBuying);
            _runRing(seconds);
            _enableDoors(true);
            // The host's doors he may sell; the buying's badges follow from the sales.
            for (const Xocdia2DoorParts& parts : m_doorParts) {
                parts.badge->setFrame(selling ? kSellBadge : kBuyBadge);
                parts.badge->setOpacity(kPlainOpacity);
                parts.badge->setVisible(selling && ownSeatIsHost());
            }
            break;
        }
        case Xocdia2State::Opening:
            XocDiaScene::_restoreState(seconds, coins);
            _setRing(kRingPlain);
            _enableDoors(false);
            break;
    }
}

// The doors on sale (tag 94, six amounts or none) and their buyers (tag 19).
void Xocdia2Scene::_restoreSales(const JoinReply& reply) {
    std::vector<int> onSale;
    // The amounts are matched to doors by position, so a list of any length but six is ignored and
    // the badges stay as _restoreState left them.
    if (reply.getListSell(onSale) && onSale.size() == static_cast<size_t>(kDoors)) {
        for (int d = 0; d < kDoors; ++d) {
            const uint32_t amount = static_cast<uint32_t>(onSale[static_cast<size_t>(d)]);
            Xocdia2DoorParts& parts = m_doorParts[static_cast<size_t>(d)];
            if (amount == 0) {
                parts.sellLabel->setVisible(false);
                parts.badge->setOpacity(kPlainOpacity);
                continue;
            }
            parts.sellLabel->setString(WSupport::convertMoneyAndAddDot(amount));
            parts.sellLabel->setVisible(true);
            // Set in every state, not just the selling: in the buying, _badgesToBuying below finds
            // the sold doors by this opacity. With an amount of 5000 on door 1 and 0 elsewhere,
            // only door 1 keeps a visible badge.
            parts.badge->setOpacity(kOnSaleOpacity);
            // A sale shows to every player while the host sells, as its notify does.
            if (doorState() == Xocdia2State::Selling)
                _markOnSale(d, amount);
        }
    }
    // While buying, a door on sale shows the buy badge and the others none, as the stage's
    // notify leaves them.
    if (doorState() == Xocdia2State::Buying)
        _badgesToBuying();
    std::vector<StructPlayerGaming> buyers;
    reply.getListPlayerBuy(buyers);
    // Runs after _badgesToBuying, which sets every badge back to 255 and would wipe the bought
    // marks made here.
    for (const StructPlayerGaming& buyer : buyers) {
        // The value is the door's index here, checked before it is used on either array.
        if (buyer.value >= kDoors)
            continue;
        Xocdia2DoorParts& parts = m_doorParts[buyer.value];
        parts.badge->setFrame(kBuyBadge);
        parts.badge->setOpacity(kOnSaleOpacity);
        // Outside the buying the mark is kept in the opacity alone and the badge's visibility is
        // left as the state's restore set it.
        if (doorState() == Xocdia2State::Buying)
            parts.badge->setVisible(true);
        if (isOwn(buyer.userName))
            m_doors[buyer.value].button->setFrame(parts.bought, "", true);
    }
}
