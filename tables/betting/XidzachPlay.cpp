// The Xi Dzach game itself: the table's states, the deal in passes, the turns with their buttons,
// drawn cards, the host's settlements and the results with their money effect.
#include <algorithm>
#include <cmath>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/Records.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/MoneyLabelFit.h"
#include "tables/betting/XidzachScene.h"
#include "tables/common/MessageFields.h"

namespace {

constexpr const char* kClick = "snd_click.mp3";
constexpr int kCardZ = 10;
constexpr int kVersusZ = 109;
constexpr int kAchieveZ = 109;
constexpr int kMoneyZ = 110;
// The presence of this tag decides whether the start notice sets state 3 and runs the deal.
// Without it only the named players are marked as in the game and copied to UserInfo.
constexpr int kOwnCardsTag = 46;
constexpr int kTableNumberTag = 32;
// The lowest value with which the own turn shows its right button. The special values 99 to 101
// lie above kTwentyOne too, so the comparisons with these two constants sort them together with
// hands over 21.
constexpr int kStand = 16;
constexpr int kTwentyOne = 21;
// The money label's rise onto the seat's cards.
constexpr float kMoneyRise = 25;

void sound(const char* name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

bool named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// ---- the states ----

void XidzachScene::setStateGame(int state) {
    // Every state change starts with both buttons and the versus buttons hidden, so whoever wants
    // one shown must show it after this call, as downCardNotifi does.
    m_left->setVisible(false);
    m_right->setVisible(false);
    _hideVersus();
    m_state.gameState = state;
    if (state == 1) {
        for (XidzachSeat& seat : m_seats)
            seat.avatar->showMark(0);
        m_seats[0].avatar->setMain(true);
        const StructTaLaPlayer* self = own();
        // The ready button needs an own record that is not ready yet and at least one other
        // player. Alone at the table the button stays hidden until excuteJoinTableNotify shows it.
        if (self && self->ready == 0 && m_players.size() >= 2) {
            _setLeft("txt_three_tree_ready", [this] { sendReadyRequest(); });
            m_left->setVisible(true);
        }
        // The host's stake box stays behind a hidden button: nothing of this table opens it.
        if (_ownHost())
            _setRight("txt_box_bets_title_other_player", [this] { btnBetsClicked(); });
        return;
    }
    // Readiness lasts for one game: each state other than 1 clears it, so the return to state 1
    // finds the own record unready and offers the button again.
    for (const auto& player : m_players)
        player->ready = 0;
    refreshInfoPlayer();
    // Clearing a seat also empties the card list in its player's record, so cards of the new game
    // must be stored after this call. While a join is being restored, the cards that addUser has
    // just laid out have to stay.
    if (state == 3 && !m_state.restoring) {
        for (int s = 0; s < kSeats; ++s)
            _clearSeatCards(s);
    }
    if (state == 2) {
        for (XidzachSeat& seat : m_seats)
            seat.avatar->stopCount();
    }
}

// ---- the deal ----

void XidzachScene::excuteStartGameNotify(const Message& message) {
    _stopAutoReady();
    // A start can arrive while the results are still shown. The pending action from
    // excuteResultGame would then call setStateGame(1) in the middle of the new game, so it is
    // stopped before anything else changes.
    stopActionByTag(kResultTimerTag);
    m_chrome.countdown->setVisible(false);
    m_betBox->setVisible(false);
    m_betBox->setBet(m_betBox->getBetByHost());
    TopLayer::getInstance()->dialogHidden(-1);
    TopLayer::getInstance()->visibleBlackLayer(false);
    m_chrome.setTableNumber(message_fields::u32Of(message, kTableNumberTag));
    const auto notify = mp::views::readAs<MpXiZachStartGameNotifyMessage>(message);
    std::vector<StructPlayerGaming> gaming;
    notify.getLstPlayer(gaming);
    std::vector<std::string> names;
    for (const StructPlayerGaming& p : gaming)
        names.push_back(p.userName);
    std::string ownCards;
    if (message.getDataByTag(kOwnCardsTag, ownCards)) {
        std::vector<StructCard> cards;
        notify.getLstCard(cards);
        if (cards.size() > static_cast<size_t>(kMaxCards))
            cards.resize(static_cast<size_t>(kMaxCards));
        // The order matters: state 3 empties all hands, then the own cards go into the record,
        // then they are dealt. own() gives a const record, so the writable one is looked up again
        // by name.
        setStateGame(3);
        if (const StructTaLaPlayer* self = own())
            playerNamed(self->userName)->cards = cards;
        _dealCard(cards, names);
    }
    std::vector<StructTaLaPlayer> copies;
    for (const std::string& name : names) {
        // The mark makes isPlaying true for the own player and lets the host settle with the
        // others. The copies are taken after the marks and the own cards are set, so the list in
        // UserInfo carries both. Names without a record here are skipped.
        if (StructTaLaPlayer* player = playerNamed(name)) {
            player->state = 1;
            copies.push_back(*player);
        }
    }
    UserInfo::getInstance()->setLstPlayer(copies);
}

// Deals one pass, a card to each named player, then calls itself for the rest. The front of cards
// is the card of this pass and gets a face at seat 0 only; the other seats receive backs, so the
// length of the list sets the number of passes for everyone. With two cards and three players the
// first pass starts at 0, 1 and 2 times kDealStep, and the second pass begins at 3 times
// kDealStep.
void XidzachScene::_dealCard(std::vector<StructCard> cards, const std::vector<std::string>& names) {
    if (cards.empty())
        return;
    double t = 0;
    const engine::Size& size = getVisibleSize();
    for (const auto& player : m_players) {
        if (!named(names, player->userName))
            continue;
        const int s = _seatOfPlayer(*player);
        if (s < 0)
            continue;
        MauBinhAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
        // A card counts as soon as it is pushed, even while it still flies, so the limit also
        // covers cards on their way. A full seat is passed over without using a step of t.
        if (avatar->countCard() >= kMaxCards) {
            engine::Log::print("XidzachScene: %s holds %d cards already; a further one is not dealt\n",
                               player->userName.c_str(), kMaxCards);
            continue;
        }
        MauBinhCard* card = _freeCard();
        card->stopAllActions();
        card->setFade(255);
        card->downCard();
        card->setPosition(size.width / 2, size.height / 2);
        // The card shows at once, although it may wait at the centre for t seconds. _freeCard
        // takes an invisible card as unused, so a card hidden during its wait would be handed out
        // a second time.
        card->setVisible(true);
        card->setTag(s);
        card->setScale(kCardScale);
        avatar->pushCard(card);
        const int count = avatar->countCard();
        card->setIndex(count);
        card->setZOrder((s == 1 || s == 2) && avatar->isShowMark() ? kCardZ : kCardZ + count);
        const engine::Vec2 target = _cardTarget(s, count, card);
        if (s == 0) {
            card->setCardNumber(cards.front().number);
            card->setCardType(cards.front().suit);
            sound("snd_dealcard2.mp3");
            // The own card flies turned by 180 degrees with its back shown. The two quarter turns
            // bring it to 90 and then 0, and the picture changes at 90, where the card stands
            // edge-on and the swap can't be seen.
            card->setRotation3D(engine::Vec3(0, 180, 0));
            card->runAction(engine::Sequence::create(
                {engine::DelayTime::create(t), engine::MoveTo::create(kOwnFlight, target),
                 engine::RotateBy::create(kHalfFlip, engine::Vec3(0, -90, 0)),
                 engine::CallFunc::create([card] { card->upCard(); }),
                 engine::RotateBy::create(kHalfFlip, engine::Vec3(0, -90, 0)),
                 engine::CallFunc::create([] { sound("snd_deal_card.mp3"); })}));
        } else {
            const engine::Vec2 from = card->getPosition();
            // The time follows from the distance, so cards to near and far seats fly at the same
            // speed.
            const double flight = std::hypot(target.x - from.x, target.y - from.y) / kFlySpeed;
            card->runAction(engine::Sequence::create(
                {engine::DelayTime::create(t), engine::MoveTo::create(flight, target)}));
        }
        t += kDealStep;
    }
    cards.erase(cards.begin());
    if (cards.empty())
        return;
    // The next pass waits for the t gathered in this one, so it follows on after the last card has
    // started. The lambda holds its own copies of the list and the names, since the arguments of
    // this call are gone by then.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(t),
         engine::CallFunc::create([this, cards, names] { _dealCard(cards, names); })}));
}

// ---- the turns ----

void XidzachScene::excuteDownCardNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpDownCardNotifyMessage>(message);
    std::string ended, next;
    uint32_t seconds = 0;
    // A notice that names no player who has finished opens the turns: it moves the table from the
    // deal to state 4. Later ones name the player whose turn ended, and only that seat's clock
    // stops.
    if (!notify.getUsername(ended)) {
        setStateGame(4);
    } else if (MauBinhAvatar* avatar = getAvatarByName(ended)) {
        avatar->stopCount();
    }
    // Both values keep their defaults if the fields are absent; an empty name then makes
    // downCardNotifi hide the turn buttons.
    notify.getNextUsername(next);
    notify.getTime(seconds);
    downCardNotifi(next, seconds);
}

void XidzachScene::downCardNotifi(const std::string& userName, uint32_t seconds) {
    if (MauBinhAvatar* avatar = getAvatarByName(userName))
        avatar->countDown(static_cast<float>(seconds));
    // Someone else's turn, or no turn at all, takes away everything the own player could press,
    // including buttons left over from the turn before.
    if (userName.empty() || userName != UserInfo::getInstance()->getUserName() || !own()) {
        m_left->setVisible(false);
        m_right->setVisible(false);
        _hideVersus();
        return;
    }
    _setLeft("txt_gaming_get_card", [this] { senGetCardRequest(); });
    m_left->setVisible(true);
    m_right->setVisible(true);
    // For the host the right button settles with everyone at once, and each seat in the game whose
    // card status is 0 gets its own versus button. For other players the right button ends the
    // turn.
    if (!_ownHost()) {
        _setRight("txt_xidzach_complete_card", [this] { sendDownCard(); });
    } else {
        _setRight("txt_xidzach_versusall", [this] { sendVersusRequest(-1); });
        for (int s = 1; s < kSeats; ++s) {
            const MauBinhAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
            const StructTaLaPlayer* player = avatar->getInfo();
            if (player && player->state != 0 && avatar->getStatusCard() == 0)
                _showVersus(s);
        }
    }
    // This comes last because it narrows what was just shown: a hand under 16 loses the right
    // button and the versus buttons again.
    _ownTurnButtons(false);
}

int XidzachScene::_ownValue() const {
    const StructTaLaPlayer* self = own();
    return self ? checkListCard(self->cards) : 0;
}

void XidzachScene::_ownTurnButtons(bool afterDraw) {
    const StructTaLaPlayer* self = own();
    const int v = _ownValue();
    const bool five = self && self->cards.size() >= static_cast<size_t>(kMaxCards);
    // Drawing is possible up to 21 and with fewer than five cards. An ace with a king is worth 100
    // and two aces 101, so both hide the draw button at once. Five cards totalling exactly 21 keep
    // the value 21, and there the card count hides it.
    m_left->setVisible(v <= kTwentyOne && !five);
    // Under 16 the hand can't stand: with 7 and 8, worth 15, only drawing remains, while 16 brings
    // up the right button.
    if (v < kStand) {
        m_right->setVisible(false);
        _hideVersus();
        return;
    }
    m_right->setVisible(true);
    // At the start of a turn downCardNotifi has already chosen the versus buttons, so only a draw
    // goes on to adjust them.
    if (!afterDraw)
        return;
    // Over 21 the single versus buttons go, while the right button stays as the way to finish.
    // Five cards worth 99 take this branch as well.
    if (v > kTwentyOne) {
        _hideVersus();
        return;
    }
    if (!_ownHost())
        return;
    for (int s = 1; s < kSeats; ++s) {
        XidzachSeat& seat = m_seats[static_cast<size_t>(s)];
        const StructTaLaPlayer* player = seat.avatar->getInfo();
        // This brings back buttons that a value under 16 had hidden, for instance when a host with
        // 15 draws a 3 and reaches 18. Seats that already show their points are left out, as are
        // seats whose button was never made.
        if (seat.versus && player && player->state != 0 && !seat.avatar->isShowMark())
            seat.versus->setVisible(true);
    }
}

void XidzachScene::_showVersus(int screenSeat) {
    XidzachSeat& seat = m_seats[static_cast<size_t>(screenSeat)];
    // The button is made on first use and kept for the seat, so its handler can hold the seat's
    // index. Whom it settles with is read from the seat when it is pressed.
    if (!seat.versus) {
        seat.versus = box_parts::centred(WButtonSprite::create(kVersusPicture, ""));
        seat.versus->setOnTouchFunc([this, screenSeat] { sendVersusRequest(screenSeat); });
        seat.versus->setName("versus_" + std::to_string(screenSeat));
        addChild(seat.versus, kVersusZ);
    }
    seat.versus->setPosition(seat.avatar->getPosition() - engine::Vec2(0, 50));
    seat.versus->setVisible(true);
}

void XidzachScene::_hideVersus() {
    for (XidzachSeat& seat : m_seats) {
        if (seat.versus)
            seat.versus->setVisible(false);
    }
}

void XidzachScene::executeGetCardNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpGetCardNotifyMessage>(message);
    std::string user;
    uint8_t number = 0, suit = 0;
    notify.getUsername(user);
    notify.getCardNumber(number);
    notify.getCardFormat(suit);
    StructTaLaPlayer* player = playerNamed(user);
    if (!player)
        return;
    const bool ownCard = user == UserInfo::getInstance()->getUserName();
    const MauBinhAvatar* avatar = getAvatarByName(user);
    // The sprites are counted rather than the record, because the drawn cards of other players are
    // not added to their records here.
    if (avatar && avatar->countCard() >= kMaxCards) {
        engine::Log::print("XidzachScene: a sixth card for %s is dropped\n", user.c_str());
        return;
    }
    const StructCard card{number, suit, 0};
    // The own card must be in the record before _ownTurnButtons values the hand. For another
    // player the number is not stored, and the sprite stays face down until a result delivers the
    // hand.
    if (ownCard)
        player->cards.push_back(card);
    _dealCard({card}, {user});
    if (ownCard)
        _ownTurnButtons(true);
}

// ---- the requests ----

void XidzachScene::senGetCardRequest() {
    sound(kClick);
    sendRequest<MpGetCardRequestMessage>();
    // Hiding the button prevents a second request while the first is under way. The drawn card
    // brings it back through _ownTurnButtons if the hand still allows a draw.
    m_left->setVisible(false);
}

void XidzachScene::sendDownCard() {
    sound(kClick);
    sendRequest<MpDownCardRequestMessage>();
    m_right->setVisible(false);
}

void XidzachScene::sendVersusRequest(int screenSeat) {
    // Whether anyone else in the game is left to settle with once this one is.
    bool othersLeft = false;
    for (int s = 1; s < kSeats; ++s) {
        const MauBinhAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
        const StructTaLaPlayer* player = avatar->getInfo();
        // A seat showing its points counts as settled. If seats 2 and 4 are open and 2 is chosen,
        // seat 4 keeps the main buttons alive; once 2 shows its points, choosing 4 leaves nobody
        // and the buttons go.
        othersLeft = othersLeft || (s != screenSeat && player && player->state != 0 && !avatar->isShowMark());
    }
    if (!othersLeft || screenSeat < 0) {
        m_left->setVisible(false);
        m_right->setVisible(false);
    }
    // A negative seat means everyone, and the request then goes out without a name. No seat equals
    // -1, so the loop above may still report others left, which is why the main buttons are hidden
    // for it separately.
    if (screenSeat < 0) {
        _hideVersus();
        sendRequest<MpVesusRequestMessage>();
        return;
    }
    if (screenSeat >= kSeats)
        return;
    XidzachSeat& seat = m_seats[static_cast<size_t>(screenSeat)];
    if (seat.versus)
        seat.versus->setVisible(false);
    const StructTaLaPlayer* player = seat.avatar->getInfo();
    if (!player)
        return;
    const std::string user = player->userName;
    sendRequest<MpVesusRequestMessage>([&](auto& request) { request.setUsername(user); });
}

// ---- the results ----

void XidzachScene::excuteResultGame(const Message& message) {
    const auto notify = mp::views::readAs<MpResultGameNotifyMessage>(message);
    uint8_t type = 0;
    notify.getResultType(type);
    const bool final = type != 0;
    // Result type 0 settles single players while the game goes on; any other type ends it. The
    // final one holds the results for kResultShown seconds before state 1, and the ready countdown
    // already runs meanwhile. An earlier return action is stopped first, so two never run
    // together.
    if (final) {
        setStateGame(2);
        stopActionByTag(kResultTimerTag);
        engine::Action* back = engine::Sequence::create(
            {engine::DelayTime::create(kResultShown), engine::CallFunc::create([this] { setStateGame(1); })});
        back->setTag(kResultTimerTag);
        runAction(back);
        _restartAutoReady();
    }
    const std::string& ownName = UserInfo::getInstance()->getUserName();
    std::vector<StructTaLaPlayer> hands;
    notify.getLstPlayer(hands);
    for (const StructTaLaPlayer& hand : hands) {
        StructTaLaPlayer* player = playerNamed(hand.userName);
        // While the game goes on, the own hand in the notice is ignored and the record built from
        // the deal and the draws stays in force.
        if (!player || (hand.userName == ownName && !final))
            continue;
        // The hands are stored before the results are read, because the points shown for each
        // result are worked out from the stored cards.
        player->cards = hand.cards;
        if (player->cards.size() > static_cast<size_t>(kMaxCards))
            player->cards.resize(static_cast<size_t>(kMaxCards));
    }
    std::vector<StructPlayerResult> results;
    notify.getLstPlayerResult(results);
    for (const StructPlayerResult& result : results) {
        StructTaLaPlayer* player = playerNamed(result.userName);
        if (!player)
            continue;
        const int s = _seatOfPlayer(*player);
        if (s >= 0)
            showTextNumResult(s, result.change);
        player->balance = result.balance;
        if (s >= 0)
            m_seats[static_cast<size_t>(s)].avatar->showMark(checkListCard(player->cards));
        if (result.userName != ownName)
            continue;
        UserInfo* user = UserInfo::getInstance();
        if (configuration::Config::getTypeMoneyForGameLevel(-1) == 0)
            user->setBalanceFree(result.balance);
        else
            user->setBalanceGold(result.balance);
        TopLayer::getInstance()->reloadBalanceMiniGames();
        // A change of 0 plays the losing sound, although showTextNumResult writes it as +0 in the
        // winning font.
        sound(result.change <= 0 ? "snd_lose.mp3" : "snd_win.mp3");
    }
    refreshInfoPlayer();
    for (int s = 0; s < kSeats; ++s) {
        MauBinhAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
        const StructTaLaPlayer* player = avatar->getInfo();
        if (!player)
            continue;
        const int count = avatar->countCard();
        for (int i = 0; i < count && i < static_cast<int>(player->cards.size()); ++i) {
            // Number 0 stands for a card whose face is not known here, so it stays face down.
            if (player->cards[static_cast<size_t>(i)].number == 0)
                continue;
            MauBinhCard* card = avatar->getCardatPositon(i);
            card->upCard();
            // Neighbouring cards overlap, and seats 1 and 2 lay theirs out leftwards. Reversing
            // the order there keeps the right-hand card on top at every seat: three cards get 13,
            // 12 and 11 at those seats, and 10, 11 and 12 elsewhere.
            card->setZOrder(s == 1 || s == 2 ? kCardZ + count - i : kCardZ + i);
        }
    }
}

float XidzachScene::_fitBesideSeat(engine::Label& label, int screenSeat) const {
    money_label::fitToScreen(label, getVisibleSize().width);
    // Wholly beside the frame, on the side of the cards, so the name stays clear.
    const MauBinhAvatar* avatar = m_seats[static_cast<size_t>(screenSeat)].avatar;
    // The content size ignores the scale, so it is multiplied in. With a seat at 720, a frame 80
    // wide and a label 100 wide after scaling, the label's centre may be at most 720 - 40 - 50 =
    // 630.
    const float half = label.getContentSize().width * label.getScale() / 2;
    const float frameHalf = avatar->getContentSize().width / 2;
    const float x = label.getPositionX();
    if (screenSeat == 1 || screenSeat == 2)
        label.setPositionX(std::min(x, avatar->getPositionX() - frameHalf - half));
    else
        label.setPositionX(std::max(x, avatar->getPositionX() + frameHalf + half));
    return label.getScale();
}

void XidzachScene::showTextNumResult(int screenSeat, int32_t change) {
    if (screenSeat < 0 || screenSeat >= kSeats)
        return;
    XidzachSeat& seat = m_seats[static_cast<size_t>(screenSeat)];
    const engine::Vec2 at = seat.avatar->getPosition();
    if (!seat.achieve) {
        seat.achieve = box_parts::centred(WSprite::create(kWinPicture));
        seat.achieve->setVisible(false);
        addChild(seat.achieve, kAchieveZ);
    }
    // A picture from an earlier result may still have its hide action waiting, which would take
    // the new one away too soon.
    seat.achieve->stopAllActions();
    seat.achieve->setPosition(at - engine::Vec2(0, 10));
    if (change == 0) {
        seat.achieve->setVisible(false);
    } else {
        seat.achieve->setFrame(change > 0 ? kWinPicture : kLosePicture, true);
        seat.achieve->setScale(0.1f);
        seat.achieve->setVisible(true);
        seat.achieve->runAction(
            engine::Ease::create(engine::ScaleTo::create(1.0, 0.6f), engine::Easing::ElasticOut));
        seat.achieve->runAction(
            engine::Sequence::create({engine::DelayTime::create(3.0), engine::Hide::create()}));
    }
    // Each seat keeps one label per font. The loop goes over the addresses of the two members, so
    // the labels it makes are stored in the seat and reused by later results.
    for (engine::Label** made : {&seat.win, &seat.lose}) {
        if (*made)
            continue;
        *made =
            engine::Label::createWithBMFont(made == &seat.win ? "font_score_1.fnt" : "font_score_2.fnt", "");
        (*made)->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        (*made)->setVisible(false);
        addChild(*made, kMoneyZ);
    }
    engine::Label* label = change >= 0 ? seat.win : seat.lose;
    engine::Label* other = change >= 0 ? seat.lose : seat.win;
    other->stopAllActions();
    other->setVisible(false);
    label->stopAllActions();
    // std::to_string writes the minus sign itself, so only gains and zero need a sign added.
    label->setString(change >= 0 ? "+" + std::to_string(change) : std::to_string(change));
    money_label::backWithPlate(*label);
    // An earlier showing leaves the label at another scale. It is set back before measuring, or
    // the fit would build on the old value.
    label->setScale(1);
    // Over the seat's row of cards, clear of the name and the points board above the frame.
    const MauBinhCard* sample = m_pool.front();
    // With no cards at the seat the first card's place is used. Otherwise the label is centred
    // between the first and the last card.
    const int count = std::max(seat.avatar->countCard(), 1);
    const float rowX = (_cardTarget(screenSeat, 1, sample).x + _cardTarget(screenSeat, count, sample).x) / 2;
    // It ends standing on the cards' top edge.
    const float rest = sample->getContentSize().height * kCardScale / 2 + label->getContentSize().height / 2;
    label->setPosition(engine::Vec2(rowX, at.y + rest - kMoneyRise));
    // The fit must be taken at full size, before the label shrinks to 0.1 for its entrance. The
    // returned scale is where the pop below ends, after overshooting to 1.2 times that value.
    const float fitted = _fitBesideSeat(*label, screenSeat);
    label->setScale(0.1f);
    label->setVisible(true);
    label->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::MoveBy::create(2.0, engine::Vec2(0, kMoneyRise)),
                                   engine::DelayTime::create(3.0), engine::Hide::create()}),
         engine::Sequence::create(
             {engine::ScaleTo::create(0.1, 1.2f * fitted), engine::ScaleTo::create(0.1, fitted)})}));
}
