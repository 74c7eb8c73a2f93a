// The Ba Cay game on the table: the deal in three passes, turning the own cards, each turned hand
// with its points, a running game laid out on entry, and the result with the chicken's winner.
#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/ComparingSeat.h"
#include "tables/betting/MoneyLabelFit.h"
#include "tables/betting/ThreeTreeScene.h"

namespace {

constexpr int kCardZ = 100;
constexpr float kCardScale = 0.16f;
// Divides a card's scaled width to give the step between neighbours. At 1.5 each card lies two
// thirds of a width beyond the one before, so a third of it overlaps.
constexpr float kCardSpacing = 1.5f;
constexpr double kTurnSeconds = 0.3;
// Half of kTurnSeconds, so the face changes midway through the turn, at 180 of its 360 degrees.
constexpr double kFaceAfter = 0.15;
// The points picture lies over the hand's row of cards, clear of the cards and of the seat: it
// slides out from the seat to a little past its place and back.
constexpr float kPointsScale = 0.6f;
constexpr float kPointsBack = 10;
// The times of a result, counted from its message: labels appear at 2 s, the playing flag drops at
// 3 s (kPlayingEnds), and the labels come to rest at 2 + 2 = 4 s, when afterResult runs. The flag
// must drop before afterResult offers the continue button, because sendReadyMessage refuses while
// it is set.
constexpr double kResultDelay = 2.0;
constexpr double kResultRise = 2.0;
// The result label rises onto the seat's picture, clear of the name and the money.
constexpr float kResultLift = 25;
constexpr float kResultDrop = 10;
constexpr float kResultWidth = 100;
constexpr double kPlayingEnds = 3.0;
// Tags of the scene's own delayed steps. Each is stopped by its tag before it is started again, so
// a step left from an earlier game cannot fire in its place.
constexpr int kDealDoneTag = 2601;
constexpr int kPlayingEndsTag = 2651;
constexpr int kAfterResultTag = 2652;
constexpr const char* kDealSound = "snd_deal_card.mp3";

}  // namespace

// Returns a card to the pool: hidden, face down, in the middle of the screen and owned by no seat
// (tag -1). Actions stop first, since a deal still waiting in its sequence would show the card
// again. Scale, z-order and the private position are left as they were, so whoever lays the card
// out sets them.
void ThreeTreeScene::_resetCard(CardItem* card) {
    const engine::Size& size = getVisibleSize();
    card->stopAllActions();
    card->setVisible(false);
    card->downCard();
    card->setRotation(0);
    card->setRotation3D(engine::Vec3(0, 0, 0));
    card->setTag(-1);
    card->setName("");
    card->setOnTouchFunc(nullptr);
    card->enableTouch(false);
    card->setPosition(size.width / 2, size.height / 2);
}

// The list of own cards is emptied together with the sprites; turnOneCard ignores a card that is
// not in it.
void ThreeTreeScene::_resetCards() {
    for (CardItem* card : m_cards)
        _resetCard(card);
    m_ownCards.clear();
}

// Only on a full table do screen seats 1 and 2 lay their cards to the left. Everywhere else the
// row runs to the right.
bool ThreeTreeScene::_leftwards(int screenSeat) const {
    return m_state.seatCount == kMaxSeats && (screenSeat == 1 || screenSeat == 2);
}

// The centre of a seat's card for pass 1, 2 or 3, measured from the frame's side edge at the
// seat's height. A card 150 wide gives a step of 150 * 0.16 / 1.5 = 16, so the three centres lie
// 16, 32 and 48 beyond the edge. A seat that does not exist leaves the card where it is.
engine::Vec2 ThreeTreeScene::_cardTarget(int screenSeat, int pass, const CardItem* card) const {
    const ThreeTreeSeat* seat = seatAt(screenSeat);
    if (!seat || !seat->avatar)
        return card->getPosition();
    const ThreeTreeAvatar* avatar = seat->avatar;
    const float half = avatar->getContentSize().width * avatar->getScaleX() / 2;
    const float step = pass * (card->getContentSize().width * kCardScale) / kCardSpacing;
    const float x =
        _leftwards(screenSeat) ? avatar->getPositionX() - half - step : avatar->getPositionX() + half + step;
    return engine::Vec2(x, avatar->getPositionY());
}

// ---- the deal ----

void ThreeTreeScene::excuteStartGame(const Message& message) {
    // The countdown ends here, otherwise it would reach zero during the game and press continue,
    // clearing the cards just dealt.
    _stopAutoReady();
    m_chrome.countdown->setVisible(false);
    UserInfo::getInstance()->setLstPlayer(m_players);
    TopLayer::getInstance()->dialogHidden(-1);
    m_betBox->setVisible(false);
    m_betBox->setBet(m_betBox->getBetByHost());
    m_screen.stake->setVisible(false);
    m_screen.chicken->setVisible(false);
    m_screen.stake->setFrame("btn_game_eat.png", true);
    m_state.playing = true;
    uint32_t number = 0;
    if (message.getUInt32(32, number))
        m_chrome.setTableNumber(number);
    m_screen.ready->setVisible(false);
    // A seated player clears the last game through btnContinueClicked. A watcher has no such
    // button, so his table is cleared here, and the last winner's chicken goes back to a plain
    // member's.
    if (!m_state.seated) {
        _clearResults(false);
        if (m_players.size() > 1)
            m_screen.next->setVisible(false);
        _resetCards();
    }
    for (ThreeTreeSeat& seat : m_seats) {
        if (seat.readyMark)
            seat.readyMark->setVisible(false);
    }
    // The old hand goes before the new one is read, and both happen before distributionCard, which
    // takes the own faces from m_ownHand.
    m_ownHand.clear();
    mp::views::readAs<MpBaCayStartGameNotifyMessage>(message).getLstCard(m_ownHand);
    // _takeOwnCard appends to this list and names each card by the list's size, so it must be
    // empty before the deal.
    m_ownCards.clear();
    m_state.turned = 0;
    // Own cards cannot be turned until the delayed step at the end of distributionCard sets this
    // flag again.
    m_state.dealFinished = false;
    distributionCard();
}

// Deals one card to each player in turn, three times round. Sprite k = (r - 1) * p + i belongs to
// player i in pass r and leaves after k steps: with four players, the second player's second card
// is k = 4 + 1 = 5.
void ThreeTreeScene::distributionCard() {
    size_t dealt = m_players.size();
    // A hand takes three sprites from the pool. A longer player list is cut to the whole hands the
    // pool holds, which keeps the highest index, 3p - 1, inside m_cards.
    if (dealt * 3 > m_cards.size()) {
        engine::Log::print("ThreeTreeScene: a deal for %zu players is cut to %d\n", dealt, kMaxSeats);
        dealt = m_cards.size() / 3;
    }
    const int p = static_cast<int>(dealt);
    const std::string& own = UserInfo::getInstance()->getUserName();
    for (int r = 1; r <= 3; ++r) {
        for (int i = 0; i < p; ++i) {
            const StructTaLaPlayer& player = m_players[static_cast<size_t>(i)];
            const int s = screenSeatOfUser(player.userName);
            const int k = (r - 1) * p + i;
            CardItem* card = m_cards[static_cast<size_t>(k)];
            // The reset comes before the seat check, so the card of a player without a seat stays
            // hidden with tag -1. Its k is still used up, which leaves a short gap in the deal.
            _resetCard(card);
            if (s < 0)
                continue;
            card->setScale(kCardScale);
            // The tag ties the sprite to its screen seat; the turned hand and a departure find
            // their cards by it.
            card->setTag(s);
            const bool left = _leftwards(s);
            // Later cards lie over earlier ones in a row to the right and under them in a row to
            // the left, which is kCardZ - k written out. For k = 5 that is 105 or 95.
            card->setZOrder(left ? kCardZ - (r - 1) * p - i : kCardZ + k);
            if (player.userName == own && m_state.seated) {
                // The hand is laid from its end: pass 1, nearest the seat, takes card 2 and pass 3
                // takes card 0. drawCardsWhenResumeGame uses the same order.
                const size_t index = static_cast<size_t>(3 - r);
                if (index < m_ownHand.size()) {
                    card->setCardNumber(m_ownHand[index].number);
                    card->setCardType(m_ownHand[index].suit);
                }
                _takeOwnCard(card);
            }
            const engine::Vec2 target = _cardTarget(s, r, card);
            // The landing place is stored apart from the moving position, so excuteDownCardNotify
            // can put a card still in flight straight there.
            card->setPositionPrivate(target);
            card->runAction(
                engine::Sequence::create({engine::DelayTime::create(k * kDealStep), engine::Show::create(),
                                          engine::Ease::create(engine::MoveTo::create(kDealFlight, target),
                                                               engine::Easing::Out, 0.3f)}));
        }
    }
    // The button shows from the start of the deal, but btnTurnCardsClicked does nothing until the
    // deal has finished.
    if (m_state.seated)
        m_screen.turnCards->setVisible(true);
    stopActionByTag(kDealDoneTag);
    // The last card leaves at (3p - 1) steps, so this wait ends one step after it has landed.
    engine::Action* done =
        engine::Sequence::create({engine::DelayTime::create(3 * p * kDealStep + kDealFlight),
                                  engine::CallFunc::create([this] { m_state.dealFinished = true; })});
    done->setTag(kDealDoneTag);
    runAction(done);
}

// ---- turning the own cards ----

// An own face-down card: touchable, one of the own cards, and named for the script driver by its
// place from the seat ("own_card_0" nearest).
void ThreeTreeScene::_takeOwnCard(CardItem* card) {
    card->enableTouch(true);
    card->setOnTouchFunc([this, card] { turnOneCard(card); });
    card->setName("own_card_" + std::to_string(m_ownCards.size()));
    m_ownCards.push_back(card);
}

// Turns one own card and counts it. Touches before the deal has finished, on a card already face
// up, or on a card outside the own hand are ignored.
void ThreeTreeScene::turnOneCard(CardItem* card) {
    if (!m_state.dealFinished || !card->isFaceDown() ||
        std::find(m_ownCards.begin(), m_ownCards.end(), card) == m_ownCards.end())
        return;
    // The card still counts as face down for the first 0.15 s of its turn, so without this a
    // second touch would pass the check above and be counted twice.
    card->enableTouch(false);
    card->runAction(engine::RotateBy::create(kTurnSeconds, engine::Vec3(0, 360, 0)));
    card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFaceAfter), engine::CallFunc::create([card] {
             card->upCard();
             WAudioControl::getInstance()->playEffectSound(kDealSound, false, nullptr);
         })}));
    // The third card completes the hand: the count starts again from zero and the server is told,
    // as if the button had been pressed.
    if (++m_state.turned == 3) {
        m_state.turned = 0;
        sendDownCardMessage();
    }
}

void ThreeTreeScene::btnTurnCardsClicked() {
    WAudioControl::getInstance()->playEffectSound("snd_click.mp3", false, nullptr);
    if (!m_state.dealFinished)
        return;
    // The cards are not turned here. They are locked and the request goes out; the faces come with
    // the notify, in excuteDownCardNotify.
    for (CardItem* card : m_ownCards)
        card->enableTouch(false);
    sendDownCardMessage();
}

void ThreeTreeScene::sendDownCardMessage() {
    sendRequest<MpDownCardRequestMessage>();
    // The button goes with the request, so it cannot be pressed again for the same hand.
    m_screen.turnCards->setVisible(false);
}

// ---- turned hands ----

void ThreeTreeScene::_showPoints(int screenSeat, const ThreeTreeMark& mark, bool slide) {
    ThreeTreeSeat* seat = seatAt(screenSeat);
    if (!seat)
        return;
    seat->avatar->setMark(mark.mark);
    // A slide still running would carry the picture away from the place computed below.
    seat->points->stopAllActions();
    seat->points->setFrame(mark.picture, true);
    seat->points->setScale(kPointsScale);
    // Over the middle card of the row, above the cards.
    const engine::Vec2 at = seat->avatar->getPosition();
    // Pass 2 is the middle of the row. The first sprite of the pool is used for its size alone.
    const engine::Vec2 middle = _cardTarget(screenSeat, 2, m_cards.front());
    const float cardHalf = m_cards.front()->getContentSize().height * kCardScale / 2;
    const float pictureHalf = seat->points->getContentSize().height * kPointsScale / 2;
    // Measured up from the seat's centre: a card 200 high and a picture 50 high give 16 + 15 + 2 =
    // 33, which leaves a gap of 2 between them.
    const engine::Vec2 place(middle.x, at.y + cardHalf + pictureHalf + 2);
    seat->points->setVisible(true);
    if (!slide) {
        seat->points->setPosition(place);
        return;
    }
    // The picture starts at the seat's own x and moves the way the row runs, 10 past its place,
    // then settles back.
    const float way = _leftwards(screenSeat) ? -1.0f : 1.0f;
    seat->points->setPosition(at.x, place.y);
    seat->points->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.2, place + engine::Vec2(way * kPointsBack, 0)),
                                  engine::MoveTo::create(0.1, place)}));
}

// Shows a hand the server has turned, for any seat. The own cards also come this way, whether they
// were touched one by one or turned with the button.
void ThreeTreeScene::excuteDownCardNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpDownCardNotifyMessage>(message);
    std::vector<StructCard> cards;
    notify.getLstDownCard(cards);
    std::string user;
    notify.getUsername(user);
    // A hand of fewer than three cards changes nothing, as an empty one does.
    if (cards.size() < 3 || !_player(user))
        return;
    const int s = screenSeatOfUser(user);
    if (s < 0)
        return;
    if (s == 0 && m_state.seated)
        m_screen.turnCards->setVisible(false);
    const ThreeTreeMark mark = ThreeTreeAlgorithm::readTurnedHand(cards);
    // A hand without a mark leaves the seat's cards as they are, though the own turn button has
    // already gone.
    if (!mark.marked)
        return;
    // The sprites of the seat, in sprite order, show c3, c2, c1.
    int shown = 0;
    for (CardItem* card : m_cards) {
        if (card->getTag() != s || shown >= 3)
            continue;
        // The first sprite, nearest the seat, takes shown[2] and the third takes shown[0],
        // matching the order of the deal.
        const StructCard& c = mark.shown[static_cast<size_t>(2 - shown)];
        // A hand turned before its cards have landed lands at once.
        card->stopAllActions();
        card->setPosition(card->getPositionPrivate());
        // Stopping the actions may have dropped the step that shows the card or the turn of an own
        // card, so visibility, rotation and face are all set directly.
        card->setVisible(true);
        card->setRotation3D(engine::Vec3(0, 0, 0));
        card->setCardNumber(c.number);
        card->setCardType(c.suit);
        card->upCard();
        card->enableTouch(false);
        ++shown;
    }
    // A player who was dealt no cards has no sprite with his seat's tag, so no points are shown
    // for him either.
    if (shown == 0)
        return;
    _showPoints(s, mark, true);
    playEffect(kDealSound);
}

// ---- a running game on entry ----

void ThreeTreeScene::drawCardsWhenResumeGame() {
    m_ownCards.clear();
    m_state.turned = 0;
    // Nothing flies here, so own cards may be touched at once.
    m_state.dealFinished = true;
    const std::string& own = UserInfo::getInstance()->getUserName();
    size_t next = 0;
    for (StructTaLaPlayer& player : m_players) {
        const bool self = player.userName == own;
        // A player who is not ready sits this game out and gets no cards. If that is the own
        // player, the playing flag set by _loadRunning is taken back and he is told a game is
        // running.
        if (player.ready == 0) {
            if (self) {
                m_state.playing = false;
                ToastLayer::getInstance()->push_back(
                    WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_playing"));
            }
            continue;
        }
        const int s = screenSeatOfUser(player.userName);
        if (s < 0)
            continue;
        // Sprites are taken three at a time. Once fewer remain, no later player can be served
        // either, so the loop ends.
        if (next + 3 > m_cards.size()) {
            engine::Log::print("ThreeTreeScene: no cards left for %s on entry\n", player.userName.c_str());
            break;
        }
        // A record without three cards shows backs.
        const bool hasCards = player.cards.size() >= 3;
        for (int r = 1; r <= 3; ++r) {
            CardItem* card = m_cards[next];
            _resetCard(card);
            card->setScale(kCardScale);
            if (hasCards) {
                const StructCard& c = player.cards[static_cast<size_t>(3 - r)];
                card->setCardNumber(c.number);
                card->setCardType(c.suit);
                card->upCard();
            }
            // The own hand has not been turned yet: its faces are set but hidden again, and the
            // cards wait for a touch as after a deal.
            if (self && player.state == 0) {
                card->downCard();
                _takeOwnCard(card);
                m_screen.turnCards->setVisible(true);
            }
            const int index = static_cast<int>(next);
            card->setZOrder(_leftwards(s) ? kCardZ - index : kCardZ + index);
            card->setTag(s);
            card->setPositionPrivate(_cardTarget(s, r, card));
            card->setPosition(card->getPositionPrivate());
            card->setVisible(true);
            ++next;
        }
        // A hand already turned gets its mark and points at once, without the slide or the sound
        // of excuteDownCardNotify.
        if (hasCards && player.state == 1) {
            const ThreeTreeMark mark =
                ThreeTreeAlgorithm::readResumedHand({player.cards[0], player.cards[1], player.cards[2]});
            if (mark.marked)
                _showPoints(s, mark, false);
        }
    }
    if (m_state.playing)
        UserInfo::getInstance()->setLstPlayer(m_players);
}

// ---- the result ----

void ThreeTreeScene::_scoreLabel(ThreeTreeSeat& seat, int32_t change) {
    engine::Label* label = seat.score;
    label->stopAllActions();
    label->setBMFontFilePath(change < 0 ? "font_score_2.fnt" : "font_score_1.fnt");
    // The change is widened before its sign is flipped, because -2147483648 has no positive
    // counterpart in 32 bits. Zero counts as a gain and reads "+0".
    const uint64_t amount =
        change < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(change)) : static_cast<uint64_t>(change);
    label->setString((change < 0 ? "-" : "+") + ComparingSeat::dotted(amount));
    money_label::backWithPlate(*label);
    // The label starts 10 below the seat's centre and rises 25, so it rests 15 above it.
    label->setPosition(seat.avatar->getPosition() - engine::Vec2(0, kResultDrop));
    label->setScale(0.1f);
    label->setVisible(false);
    label->runAction(
        engine::Sequence::create({engine::DelayTime::create(kResultDelay), engine::Show::create(),
                                  engine::MoveBy::create(kResultRise, engine::Vec2(0, kResultLift))}));
    // A wide amount settles no wider than the seat.
    const float width = label->getContentSize().width;
    // A label 250 wide settles at 100 / 250 = 0.4 after swelling to 0.48. One of 100 or less
    // settles at full size. This scaling runs beside the rise, both after the same delay.
    const float settled = width > kResultWidth ? kResultWidth / width : 1.0f;
    label->runAction(engine::Sequence::create({engine::DelayTime::create(kResultDelay),
                                               engine::ScaleTo::create(0.1, 1.2f * settled),
                                               engine::ScaleTo::create(0.1, settled)}));
}

void ThreeTreeScene::excuteResultNotify(const Message& message) {
    m_state.dealFinished = false;
    // A deal-finished step still waiting would set the flag cleared above and let the cards be
    // turned after the result.
    stopActionByTag(kDealDoneTag);
    stopActionByTag(kPlayingEndsTag);
    engine::Action* ends =
        engine::Sequence::create({engine::DelayTime::create(kPlayingEnds),
                                  engine::CallFunc::create([this] { m_state.playing = false; })});
    ends->setTag(kPlayingEndsTag);
    runAction(ends);
    // The labels rise together; the step after them runs once they have risen, from the table's
    // own clock, so that a label a ready notify takes down early does not hold it back.
    stopActionByTag(kAfterResultTag);
    engine::Action* after = engine::Sequence::create({engine::DelayTime::create(kResultDelay + kResultRise),
                                                      engine::CallFunc::create([this] { afterResult(); })});
    after->setTag(kAfterResultTag);
    runAction(after);
    const auto notify = mp::views::readAs<MpResultGameNotifyMessage>(message);
    std::vector<StructPlayerResult> results;
    notify.getLstPlayerResult(results);
    const std::string& own = UserInfo::getInstance()->getUserName();
    const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    for (const StructPlayerResult& result : results) {
        // Every player up to the named one, the named one included, is out of the coming game.
        for (StructTaLaPlayer& player : m_players) {
            // With players A, B and C in the list, a result for B clears A and B. The flags matter
            // at the next layout, where a player who is not ready is shown without his mark.
            player.ready = 0;
            if (player.userName == result.userName)
                break;
        }
        StructTaLaPlayer* player = _player(result.userName);
        if (!player)
            continue;
        // The record is kept in step with the seat, because loadPlayersInfo redraws the seats from
        // these records.
        player->balance = result.balance;
        const int s = screenSeatOfUser(result.userName);
        if (ThreeTreeSeat* seat = s < 0 ? nullptr : seatAt(s)) {
            seat->avatar->setMoney(result.balance);
            _scoreLabel(*seat, result.change);
            // Seat 0 decides the sound, for a watcher too, who hears how the player shown there
            // has done. No change sounds like a loss, although its label reads "+0".
            if (s == 0)
                playEffect(result.change <= 0 ? "snd_lose.mp3" : "snd_win.mp3");
        }
        if (result.userName == own) {
            // The balance goes to the purse this table plays for; the other one stays untouched.
            if (gold)
                UserInfo::getInstance()->setBalanceGold(result.balance);
            else
                UserInfo::getInstance()->setBalanceFree(result.balance);
            TopLayer::getInstance()->reloadBalanceMiniGames();
        }
    }
    std::string winner;
    message.getString(169, winner);
    // An empty name means the chicken was not won, and no seat changes.
    if (ThreeTreeSeat* seat = winner.empty() ? nullptr : seatOf(winner))
        seat->avatar->setChickenState(ThreeTreeAvatar::kChickenWinner);
}

// Offers the next game once the labels have risen. A watcher has no buttons to get back, so
// nothing changes for him. The countdown started at the end presses continue by itself if the
// player does not.
void ThreeTreeScene::afterResult() {
    if (!m_state.seated)
        return;
    m_screen.next->setVisible(true);
    m_screen.stake->setVisible(true);
    m_screen.stake->setFrame("btn_game_eat.png", true);
    m_screen.chicken->setVisible(true);
    m_screen.turnCards->setVisible(false);
    _restartAutoReady();
}
