// The Tom Cua Ca game: the states and what each shows, the shake and the bowl's jiggle, the bets
// and the door totals, the dice and the bowl's drag, the result with its flying dice, lights,
// badges and money, the auto-ready countdown, and the seats' notifies.
#include <algorithm>
#include <cmath>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/MoneyLabelFit.h"
#include "tables/common/QueuedTableScene.h"
#include "tables/dice/TomCuaCaScene.h"

namespace {

constexpr int kStars = 40;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

bool isOwn(const std::string& userName) {
    return TomCuaCaScene::sameName(userName, UserInfo::getInstance()->getUserName());
}

}  // namespace

// Out-of-class definition of the array declared in the class. Before C++17, indexing it with a
// run-time value as betOfIndex does needs this storage; since then it is a redundant
// redeclaration.
constexpr uint32_t TomCuaCaScene::kFactors[];

// Half the dish's own unscaled content size, so the bowl's rest position stays right while
// scaleBowl shrinks or moves the dish. For the dish's place in the scene, showResult reads
// m_dish->getPosition() instead.
engine::Vec2 TomCuaCaScene::dishCentre() const {
    const engine::Size size = m_dish->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// Adds half the button's size to its position, so it treats the position as the lower left corner.
// The index is not checked here; callers pass a door from 0 to kDoors - 1.
engine::Vec2 TomCuaCaScene::doorCentre(int d) const {
    const WButtonSprite* button = m_doors[static_cast<size_t>(d)].button;
    const engine::Size size = button->getContentSize();
    return button->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
}

// Runs a step after a delay, unless another game has started by then. Only the game number is
// compared, so a step that also depends on the state must test m_state itself, as the two hint
// steps in setStateGame do. Several waits can be pending at once under the one tag.
void TomCuaCaScene::_later(double seconds, std::function<void()> step) {
    const unsigned game = m_gameNumber;
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this, game, step = std::move(step)] {
             if (game == m_gameNumber)
                 step();
         })});
    wait->setTag(kResultTag);
    runAction(wait);
}

// ---- the states ----

void TomCuaCaScene::setStateGame(int s) {
    // Every call first puts back what an earlier state may have left on: jiggle, buttons, ring,
    // hints, dark layer. The parts of state s are then switched on below. A caller that wants
    // something extra shown, like the ring in excuteShaked, must do it after this call. A game
    // runs through 3 (shaking), 4 (betting), 5 (opening), 2 (settled) and 1 (waiting).
    m_bowl->stopActionByTag(kJiggleTag);
    // A jiggle stopped halfway leaves the bowl off its place, so it is centred again.
    m_bowl->setPosition(dishCentre());
    m_ready->setVisible(false);
    m_stakeButton->setVisible(false);
    m_ring->stopAllActions();
    m_ring->setVisible(false);
    m_multiplierBar->setVisible(false);
    for (WButtonSprite* button : m_multiplierButtons)
        button->setVisible(false);
    m_bowlOpened = false;
    // Sends the dish to its corner for every state; states 3 and 5 call scaleBowl(true) further
    // down, which stops this movement and takes over.
    scaleBowl(false);
    m_hints.showShake(false, engine::Vec2());
    m_hints.showOpen(false, engine::Vec2());
    m_dark->stopAllActions();
    m_shaken = false;
    // The landed counts must survive 5 and 2, because result() counts up during 2 and a repeated
    // call in that state must not restart the count.
    if (s != 2 && s != 5) {
        for (TomCuaCaDoor& door : m_doors)
            door.landed = 0;
    }
    const StructTaLaPlayer* mine = ownRecord();
    const bool host = ownIsHost();
    if (s == 3) {
        for (MauBinhAvatar* seat : m_seats) {
            seat->setChangeMoney(0);
            seat->setStatusCard(0);
        }
        for (int d = 0; d < kDoors; ++d) {
            _setDoorTotal(d, 0);
            TomCuaCaDoor& door = m_doors[static_cast<size_t>(d)];
            // The badge is null until two dice have landed on this door in one game; result()
            // creates it then.
            if (door.badge) {
                door.badge->stopAllActions();
                door.badge->setVisible(false);
            }
        }
        // Undoes _openBowl, which leaves the bowl moved and faded out. Opacity comes back only
        // here, so the bowl stays invisible through the result and the wait for the next game.
        m_bowl->stopAllActions();
        m_bowl->setOpacity(255);
        m_bowl->setPosition(dishCentre());
        // Seated players other than the host see the jiggle as soon as the shaking starts; the
        // host's bowl jiggles when the host's own shake is recognised in onAcceleration.
        if (mine && !host)
            vibrate();
    }
    // Zero in m_lastX and m_lastY means that there is no earlier reading, so the next shake does
    // not measure a jump from an old position.
    if (s != 3) {
        m_shakeSum = 0;
        m_lastX = 0;
        m_lastY = 0;
    }
    const engine::Size& screen = getVisibleSize();
    const engine::Vec2 centre(screen.width / 2, screen.height / 2);
    if (s == 1) {
        m_dish->setVisible(false);
        for (MauBinhAvatar* seat : m_seats)
            seat->setStatusCard(0);
        // State 0 takes the players out of the finished game: resultMoney skips them, and they
        // cannot bet until excuteStartGameNotify sets 1.
        for (auto& slot : m_records) {
            if (slot)
                slot->state = 0;
        }
        _showReadyIfDue();
        m_readyCaption->setString(text("txt_three_tree_ready"));
    } else if (s >= 2 && s <= 5) {
        m_dish->setVisible(true);
    }
    if (s == 3) {
        for (int d = 0; d < kDoors; ++d) {
            _showDoorParts(d, false);
            m_doors[static_cast<size_t>(d)].light->setVisible(false);
        }
        scaleBowl(true);
        if (host)
            _later(2, [this] {
                // Two seconds later the table may already be betting in the same game, which the
                // game number alone would not reveal.
                if (m_state == TomCuaCaState::Shaking)
                    m_hints.showShake(true, engine::Vec2(700, getVisibleSize().height - 80));
            });
    } else if (s == 4) {
        // The host takes no bets of its own, and a player who came in during the game still has
        // state 0, so neither gets the multipliers.
        if (mine && mine->state != 0 && !host) {
            m_multiplierBar->setVisible(true);
            for (WButtonSprite* button : m_multiplierButtons)
                button->setVisible(true);
        }
    } else if (s == 5) {
        scaleBowl(true);
        if (host)
            _later(2, [this, centre] {
                if (m_state == TomCuaCaState::Opening && !m_bowlOpened)
                    m_hints.showOpen(true, centre);
            });
    } else if (s == 2 && m_state != TomCuaCaState::Settled) {
        // Set before the two waits are queued, and tested in the condition above, so calling
        // setStateGame(2) again while settled does not queue a second result or a second return to
        // waiting.
        m_state = TomCuaCaState::Settled;
        _later(0.5, [this] { showResult(); });
        // Waiting begins five seconds after settling, which leaves 4.5 seconds from showResult for
        // the dice and the money.
        _later(5, [this] { setStateGame(1); });
    }
    // Stored last, so the code above still sees the state being left. A number outside 1 to 5
    // resets the display but leaves m_state as it was.
    if (s >= 1 && s <= 5)
        m_state = static_cast<TomCuaCaState>(s);
}

// The button needs an own seat that is not ready yet and at least two seated players; in every
// other case it is hidden.
void TomCuaCaScene::_showReadyIfDue() {
    const StructTaLaPlayer* mine = ownRecord();
    m_ready->setVisible(mine && mine->ready == 0 && seatedCount() >= 2);
}

// Moves and scales the dish together over half a second: full size in the middle over the dark
// layer, or a fifth of its size near the lower right corner. On a screen 1280 wide the corner
// target is (1200, 40). Older movements are stopped first, so the last call wins.
void TomCuaCaScene::scaleBowl(bool centre) {
    m_dish->stopAllActions();
    m_dark->setVisible(centre);
    const engine::Size& screen = getVisibleSize();
    const engine::Vec2 at =
        centre ? engine::Vec2(screen.width / 2, screen.height / 2) : engine::Vec2(screen.width - 80, 40);
    m_dish->runAction(engine::ScaleTo::create(0.5, centre ? 1.0f : 0.2f));
    m_dish->runAction(engine::MoveTo::create(0.5, at));
}

bool TomCuaCaScene::_touchOnDark() const {
    return m_dark && m_dark->isVisible();
}

// ---- the shake ----

void TomCuaCaScene::onAcceleration(const engine::Acceleration& acceleration, engine::Event*) {
    if (m_state != TomCuaCaState::Shaking || !ownIsHost())
        return;
    // The shake is the sum of the changes on both axes between readings: going from (0.2, 0.1) to
    // (0.7, -0.3) adds 0.5 + 0.4 = 0.9.
    const float x = static_cast<float>(acceleration.x);
    const float y = static_cast<float>(acceleration.y);
    // A zero on either axis counts as no earlier reading, so the first sample after a reset only
    // sets the starting point.
    if (m_lastX != 0 && m_lastY != 0)
        m_shakeSum += std::fabs(x - m_lastX) + std::fabs(y - m_lastY);
    if (m_shakeSum > kShakeSum) {
        m_shakeSum = 0;
        WHelper::getInstance()->vibrator("", 500);
        // The device vibrates each time the sum passes the limit, but the request goes out once,
        // until setStateGame clears m_shaken.
        if (!m_shaken) {
            m_shaken = true;
            sendShake();
            vibrate();
        }
    }
    m_lastX = x;
    m_lastY = y;
}

// The jiggle runs under kJiggleTag, by which setStateGame stops it without touching the bowl's
// other actions.
void TomCuaCaScene::vibrate() {
    bowl_effects::jiggle(m_bowl, dishCentre(), kJiggleTag, [this] { playEffect(kShakeSound); });
}

void TomCuaCaScene::sendShake() {
    m_hints.showShake(false, engine::Vec2());
    sendRequest<MpShakeRequestMessage>();
}

void TomCuaCaScene::updateGame(float) {
    m_hints.trail();
}

// ---- betting ----

void TomCuaCaScene::excuteShaked(const Message& message) {
    const auto notify = mp::views::readAs<MpShakeRequestMessage>(message);
    uint32_t seconds = 0;
    notify.getTime(seconds);
    // Must come before the ring is shown, since setStateGame stops and hides the ring. The ring
    // then empties from 100 to 0 over the seconds in the message.
    setStateGame(4);
    m_ring->setVisible(true);
    m_ring->runAction(engine::ProgressFromTo::create(seconds, 100, 0));
}

// Only remembers the choice and marks its button; the amount is worked out in betOfIndex when a
// door is pressed. An index out of range plays the sound and changes nothing.
void TomCuaCaScene::chooseBetIndex(int index) {
    playEffect(kBetSound);
    if (index < 0 || index >= kMultipliers)
        return;
    for (int i = 0; i < kMultipliers; ++i)
        m_multiplierButtons[static_cast<size_t>(i)]->setFrame(i == index ? "btn_bet_tcc2.png"
                                                                         : "btn_bet_tcc1.png");
    m_multiplier = index;
}

// The last index bets the whole own balance; the others multiply the host's stake by their factor.
// The clamp keeps the index inside the factors, so a negative one takes the first.
uint32_t TomCuaCaScene::betOfIndex(int index) const {
    if (index == kMultipliers - 1)
        return ownBalance();
    // Multiplied in 64 bits and capped: a factor of 5 on a stake of 1,000,000,000 gives
    // 5,000,000,000, which is cut to 4,294,967,295 instead of wrapping round.
    const uint64_t bet =
        uint64_t{kFactors[std::clamp(index, 0, kMultipliers - 2)]} * m_betBox->getBetsByHost();
    return static_cast<uint32_t>(std::min<uint64_t>(bet, UINT32_MAX));
}

// Sends the bet and changes nothing on the table. Balance and door total move when excuteBetNotify
// reports the bet, so a refused request needs no undoing here.
void TomCuaCaScene::sendBetMoney(int door) {
    playEffect(kBetSound);
    const StructTaLaPlayer* mine = ownRecord();
    if (m_state != TomCuaCaState::Betting || !mine || ownIsHost() || mine->state == 0)
        return;
    if (door < 0 || door >= kDoors)
        return;
    const uint32_t amount = betOfIndex(m_multiplier);
    sendRequest<MpBetMoneyRequestMessage>([&](auto& request) {
        request.setType(static_cast<uint8_t>(door));
        request.setBalance(amount);
    });
}

// Whole percent of the cap, at most 100: 250 of 1000 gives 25, and 1500 of 1000 gives 100. A cap
// of 0 gives an empty bar instead of a division by zero. The product is 64 bits wide because total
// * 100 passes 32 bits from 42,949,673 on.
float TomCuaCaScene::fillOf(uint32_t total, uint32_t cap) {
    if (cap == 0)
        return 0;
    return static_cast<float>(std::min<uint64_t>(uint64_t{total} * 100 / cap, 100));
}

// Sets the total with its bar and label together. The bar uses the cap of this moment, so a later
// change of m_doorCap shows only at the next call.
void TomCuaCaScene::_setDoorTotal(int d, uint32_t total) {
    TomCuaCaDoor& door = m_doors[static_cast<size_t>(d)];
    door.total = total;
    door.bar->setPercentage(fillOf(total, m_doorCap));
    door.label->setString(total == 0 ? "0" : WSupport::convertMoneyAndAddDot(total));
}

void TomCuaCaScene::_showDoorParts(int d, bool shown) {
    TomCuaCaDoor& door = m_doors[static_cast<size_t>(d)];
    door.barBack->setVisible(shown);
    door.bar->setVisible(shown);
    door.label->setVisible(shown);
}

// Reuses a hidden label or adds a new one, so the list grows to the largest number of bets
// floating at once. The caller must make the label visible, or the next call hands out the same
// one.
engine::Label* TomCuaCaScene::_betLabel() {
    for (engine::Label* label : m_betLabels) {
        if (!label->isVisible())
            return label;
    }
    engine::Label* label = engine::Label::createWithBMFont("font-bonus-score.fnt", "");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(kOnDoor);
    addChild(label, 10);
    m_betLabels.push_back(label);
    return label;
}

void TomCuaCaScene::excuteBetNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpBetMoneyNotifyMessage>(message);
    std::string bettor;
    uint32_t amount = 0;
    uint8_t d = 0;
    notify.getUserName(bettor);
    notify.getBalance(amount);
    notify.getType(d);
    // The door comes from the message and is used as an index into m_doors, so it is checked
    // before anything is shown.
    if (d >= kDoors) {
        engine::Log::print("TomCuaCaScene: a bet on door %u, which is none: skipped\n", unsigned{d});
        return;
    }
    const int door = d;
    engine::Label* label = _betLabel();
    label->stopAllActions();
    label->setString("+" + std::to_string(amount));
    label->setOpacity(255);
    label->setScale(1);
    label->setVisible(true);
    label->setPosition(doorCentre(door));
    label->runAction(engine::MoveBy::create(3, engine::Vec2(0, 50)));
    // Runs beside the rise: 2.5 seconds of waiting and 0.5 of fading match its 3 seconds. The
    // final Hide gives the label back to _betLabel.
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2.5), engine::FadeOut::create(0.5), engine::Hide::create()}));
    // The host sees the sum of everyone's bets on a door, other players only the sum of their own.
    // Bets of others still float up as a label.
    if (isOwn(bettor) || ownIsHost()) {
        const uint64_t total = uint64_t{m_doors[static_cast<size_t>(door)].total} + amount;
        _setDoorTotal(door, static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX)));
        _showDoorParts(door, true);
    }
    const int s = seatOf(bettor);
    if (StructTaLaPlayer* record = recordAt(s)) {
        // Stops at 0 instead of wrapping: a bet of 500 on a shown balance of 300 leaves 0.
        // resultMoney later replaces this figure with the balance from the result.
        record->balance = amount > record->balance ? 0 : record->balance - amount;
        m_seats[static_cast<size_t>(s)]->refresh();
    }
}

// ---- the dice and the bowl ----

bool TomCuaCaScene::_setDishDie(int i, int face) {
    // Faces count from 0 like the doors, pictures from 1: face 0 shows img_dice1.png and later
    // flies to door 0. A face outside the range is stored as -1, which showResult skips.
    if (face < 0 || face >= kDoors) {
        engine::Log::print("TomCuaCaScene: a die of face %d, which is none: not shown\n", face);
        m_dishDice[static_cast<size_t>(i)]->setVisible(false);
        m_dice[static_cast<size_t>(i)] = -1;
        return false;
    }
    m_dishDice[static_cast<size_t>(i)]->setVisible(true);
    m_dishDice[static_cast<size_t>(i)]->setFrame(picture("img_dice%d.png", face + 1));
    m_dice[static_cast<size_t>(i)] = face;
    return true;
}

void TomCuaCaScene::excuteChangeState(const Message& message) {
    const auto notify = mp::views::readAs<MpChangeStateNotifyMessage>(message);
    std::vector<int> dice;
    notify.getListResult(dice);
    setStateGame(5);
    // Dice beyond kDice are ignored, and places the message does not fill get -1, so no die of the
    // previous game flies again.
    m_diceShown = static_cast<int>(std::min<size_t>(dice.size(), kDice));
    for (int i = 0; i < kDice; ++i) {
        if (i < m_diceShown)
            _setDishDie(i, dice[static_cast<size_t>(i)]);
        else
            m_dice[static_cast<size_t>(i)] = -1;
    }
}

bool TomCuaCaScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_touchStart = touch->getLocation();
    return true;
}

void TomCuaCaScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Only the host opens the bowl by hand, once per opening. _openBowl sets m_bowlOpened, which
    // makes the rest of the same drag do nothing.
    if (m_bowlOpened || m_state != TomCuaCaState::Opening || !ownIsHost())
        return;
    const engine::Vec2 now = touch->getLocation();
    if (WSupport::countDistance(m_touchStart, now) <= kOpenDrag)
        return;
    _openBowl(WSupport::getDirectionByRotate(m_touchStart, now));
    m_hints.showOpen(false, engine::Vec2());
    m_dark->stopAllActions();
}

void TomCuaCaScene::onTouchEnded(engine::Touch*, engine::Event*) {}

// Slides the bowl to a point 80 from the dish's centre while it fades; the fade ends 0.2 seconds
// before the slide, so the bowl vanishes while moving.
void TomCuaCaScene::_openBowl(float direction) {
    m_bowlOpened = true;
    m_bowl->stopAllActions();
    m_bowl->runAction(engine::MoveTo::create(1.0, WSupport::getPointInCircle(dishCentre(), 80, direction)));
    m_bowl->runAction(engine::FadeOut::create(0.8));
}

// ---- the result ----

void TomCuaCaScene::_stopResult() {
    // Several _later waits can share this tag and one call stops one action, hence the loop.
    while (getActionByTag(kResultTag))
        stopActionByTag(kResultTag);
    // Removing with cleanup also ends each die's flight, so its landing step does not run on a
    // removed sprite.
    for (WSprite* die : m_flying)
        die->removeFromParent(engine::Cleanup::Yes);
    m_flying.clear();
}

void TomCuaCaScene::excuteResultGame(const Message& message) {
    const auto notify = mp::views::readAs<MpResultGameNotifyMessage>(message);
    std::vector<StructPlayerResult> results;
    notify.getLstPlayerResult(results);
    for (const StructPlayerResult& r : results) {
        const int s = seatOf(r.userName);
        if (s < 0)
            continue;
        MauBinhAvatar* seat = m_seats[static_cast<size_t>(s)];
        // Change and new balance are only kept on the seat for now. resultMoney shows them after
        // the dice have landed, so the seats do not give the outcome away early; the own account
        // below is updated at once.
        seat->setChangeMoney(r.change);
        seat->setNewBalance(r.balance);
        if (isOwn(r.userName)) {
            UserInfo* user = UserInfo::getInstance();
            if (configuration::Config::getTypeMoneyForGameLevel(-1) != 0)
                user->setBalanceGold(r.balance);
            else
                user->setBalanceFree(r.balance);
            TopLayer::getInstance()->reloadBalanceMiniGames();
        }
    }
    // A host who has already dragged the bowl away keeps that movement; in every other case the
    // bowl opens here.
    if (!(ownIsHost() && m_bowlOpened))
        _openBowl(90);
    // Two seconds cover the one-second opening. State 2 then queues showResult half a second later
    // and waiting after five, so the dice start at about 2.5 seconds and waiting at about 7
    // seconds after the result.
    _later(2, [this] {
        setStateGame(2);
        startAutoReady();
    });
}

void TomCuaCaScene::showResult() {
    // Finds the last die with a valid face, since its landing sets off the money. With faces 2, 4
    // and -1, last is 1 and the die of face 4 does it. With no valid die the money is shown
    // straight away.
    int last = -1;
    for (int i = 0; i < kDice; ++i) {
        if (i < m_diceShown && m_dice[static_cast<size_t>(i)] >= 0)
            last = i;
    }
    if (last < 0) {
        resultMoney();
        return;
    }
    const unsigned game = m_gameNumber;
    for (int i = 0; i <= last; ++i) {
        const int face = m_dice[static_cast<size_t>(i)];
        if (i >= m_diceShown || face < 0)
            continue;
        WSprite* die = WSprite::create(picture("img_dice%d.png", face + 1));
        die->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        die->setPosition(m_dish->getPosition());
        die->setScale(0.2f);
        addChild(die, m_dish->getZOrder());
        m_flying.push_back(die);
        const engine::Vec2 target = doorCentre(face);
        // Distance divided by a fixed speed, so each die flies equally fast and far doors take
        // longer. The dice leave half a second apart.
        const float seconds = WSupport::countDistance(die->getPosition(), target) / kDiceSpeed;
        const bool lastDie = i == last;
        die->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5 * i), engine::MoveTo::create(seconds, target),
             engine::CallFunc::create([this, die, face, lastDie, game] {
                 if (game != m_gameNumber)
                     return;
                 result(face);
                 // Taken off the list before the sprite is removed, so _stopResult does not later
                 // meet a pointer to a removed die.
                 m_flying.erase(std::remove(m_flying.begin(), m_flying.end(), die), m_flying.end());
                 die->removeFromParent(engine::Cleanup::Yes);
                 if (lastDie)
                     resultMoney();
             })}));
    }
}

void TomCuaCaScene::result(int d) {
    TomCuaCaDoor& door = m_doors[static_cast<size_t>(d)];
    // How many dice have landed on this door in this game, this one included. It picks the light's
    // level and, from the second die on, the badge's pictures.
    const int c = door.landed + 1;
    // Another die may have hit the same door a moment ago; its bounce is cut off and the size
    // restored, so the new one starts from full size.
    door.button->stopAllActions();
    door.button->setScale(1);
    const engine::Vec2 centre = doorCentre(d);
    door.button->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1, 0.9), engine::CallFunc::create([this, centre] {
             engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(kStars);
             stars->setPicture("img_star.png");
             stars->setDuration(0.1f);
             // 40 stars over 0.1 seconds is a rate of 400 a second, so the whole burst comes out
             // within the set duration.
             stars->setEmissionRate(kStars / 0.1f);
             stars->setGravity(engine::Vec2(0, -200));
             stars->setSpeed(140);
             stars->setAngle(90);
             stars->setAngleVar(180);
             stars->setLife(0.5f);
             stars->setLifeVar(0.5f);
             stars->setStartColor(engine::Color4F(1, 1, 1, 1));
             stars->setEndColor(engine::Color4F(1, 1, 1, 1));
             stars->setAutoRemoveOnFinish(true);
             stars->setPosition(centre);
             addChild(stars, 12);
         }),
         engine::Ease::create(engine::ScaleTo::create(0.9, 1), engine::Easing::ElasticOut)}));
    door.light->setVisible(true);
    door.light->showLevel(c);
    if (c >= 2) {
        const auto frame = [c](int f) { return picture("img_tcc_result_%d_%d.png", c, f); };
        // Created once per door as a child of its button and reused later; setStateGame(3) hides
        // it for the next shake.
        if (!door.badge) {
            door.badge = WSprite::create(frame(1));
            door.badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            door.button->addChild(door.badge, 12, kBadgeTag);
        }
        WSprite* badge = door.badge;
        badge->stopAllActions();
        badge->setFrame(frame(1));
        const engine::Size size = door.button->getContentSize();
        badge->setPosition(size.width / 2, size.height / 2);
        badge->setScale(0.2f);
        badge->setOpacity(255);
        badge->setVisible(true);
        engine::Animation frames;
        frames.frames = {frame(1), frame(2), frame(3)};
        frames.delayPerFrame = 0.2;
        badge->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
        // Runs along with the picture loop and the move below: the badge springs to full size in
        // 0.9 seconds, then shrinks to 0.4 during the same half second in which it moves to the
        // door's upper right corner.
        badge->runAction(engine::Sequence::create(
            {engine::Ease::create(engine::ScaleTo::create(0.9, 1), engine::Easing::ElasticOut),
             engine::ScaleTo::create(0.5, 0.4)}));
        badge->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.9),
             engine::MoveTo::create(0.5, engine::Vec2(size.width - 22, size.height - 18))}));
    }
    door.landed = c;
}

// Shows each participant's change and moves the new balance from the seat into the record. Records
// with state 0 are skipped, so this has to run before setStateGame(1) clears the states.
void TomCuaCaScene::resultMoney() {
    for (int s = 0; s < kSeats; ++s) {
        StructTaLaPlayer* record = recordAt(s);
        if (!record || record->state == 0)
            continue;
        MauBinhAvatar* seat = m_seats[static_cast<size_t>(s)];
        showTextNumResult(s, seat->getChangeMoney());
        record->balance = seat->getNewBalance();
        seat->refresh();
        // A change of 0 counts as a loss for the sound, although showTextNumResult shows it with a
        // win label.
        if (isOwn(record->userName))
            playEffect(seat->getChangeMoney() < 1 ? "snd_lose.mp3" : "snd_win.mp3");
    }
}

void TomCuaCaScene::showTextNumResult(int s, int64_t change) {
    if (s < 0 || s >= kSeats)
        return;
    // The text helper is given an int, so a larger change is held at the int limits instead of
    // being cut to a wrong number.
    const int shown = static_cast<int>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX));
    engine::Label* label = (change < 0 ? m_lossLabels : m_winLabels)[static_cast<size_t>(s)];
    label->stopAllActions();
    label->setString(QueuedTableScene::_moneyText(shown));
    if (engine::Node* plate = label->getChildByTag(kMoneyPlateTag)) {
        const engine::Size size = label->getContentSize();
        const engine::Size own = plate->getContentSize();
        plate->setPosition(size.width / 2, size.height / 2);
        // Stretches the plate to 16 wider and 4 higher than the text: a text of 84 by 36 on a
        // plate of 50 by 20 gives scales of 2 and 2.
        plate->setScaleX((size.width + 16) / own.width);
        plate->setScaleY((size.height + 4) / own.height);
    }
    const engine::Vec2 at = m_seats[static_cast<size_t>(s)]->getPosition() - engine::Vec2(0, 10);
    label->setScale(1);
    label->setPosition(at);
    // Fitted at scale 1 and at its final position. The fitted scale is read back before the label
    // shrinks to 0.1, because the pop below must end on it after overshooting to 1.2 times as
    // much.
    money_label::fitToScreen(*label, getVisibleSize().width);
    const float scale = label->getScale();
    label->setScale(0.1f);
    label->setOpacity(255);
    label->setVisible(true);
    label->runAction(engine::Sequence::create({engine::MoveBy::create(2, engine::Vec2(0, 45)),
                                               engine::DelayTime::create(3), engine::Hide::create()}));
    label->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1, 1.2f * scale), engine::ScaleTo::create(0.1, scale)}));
}

// ---- readiness ----

void TomCuaCaScene::startAutoReady() {
    // A watcher has no seat to ready.
    if (!ownRecord())
        return;
    m_autoReady.start(kAutoReadySeconds);
}

void TomCuaCaScene::stopAutoReady() {
    m_autoReady.stop();
    m_autoReadyBox->setVisible(false);
}

// Only hides the button and the countdown box; the record becomes ready when excuteReadyNotify
// names this player.
void TomCuaCaScene::sendReadyRequest() {
    m_ready->setVisible(false);
    m_autoReadyBox->setVisible(false);
    sendRequest<MpReadyRequestMessage>();
    playEffect("snd_click.mp3");
}

void TomCuaCaScene::excuteReadyNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpReadyNotifyMessage>(message);
    std::string userName;
    notify.getUsername(userName);
    // An empty name means that nobody became ready: the button comes back with a message, so the
    // player can try again.
    if (userName.empty()) {
        m_ready->setVisible(true);
        ToastLayer::getInstance()->push_back(text("txt_gaming_user_havent_bets"));
        return;
    }
    const int s = seatOf(userName);
    if (StructTaLaPlayer* record = recordAt(s)) {
        record->ready = 1;
        m_seats[static_cast<size_t>(s)]->refresh();
        if (isOwn(userName) && m_state == TomCuaCaState::Waiting) {
            m_ready->setVisible(false);
            stopAutoReady();
        }
    }
    playEffect("snd_ready.mp3");
}

// ---- a game ----

void TomCuaCaScene::excuteStartGameNotify(const Message& message) {
    // Raised before anything else, so waiting steps and dice still in flight from the last game no
    // longer match; _stopResult then removes them.
    ++m_gameNumber;
    _stopResult();
    const auto notify = mp::views::readAs<MpBauCuaStartNotifyMessage>(message);
    uint32_t match = 0;
    if (notify.getMatchNumber(match))
        m_chrome.setTableNumber(match);
    stopAutoReady();
    m_betBox->setVisible(false);
    m_betBox->setBet(m_betBox->getBetByHost());
    TopLayer::getInstance()->dialogHidden(-1);
    for (auto& slot : m_records) {
        if (!slot)
            continue;
        slot->ready = 0;
        // Everyone seated now takes part. This has to be set before the betting state, which shows
        // the multipliers only to players whose state is not 0.
        slot->state = 1;
    }
    refreshSeats();
    setStateGame(3);
    UserInfo::getInstance()->setLstPlayer(playerList());
}

// ---- seats coming and going ----

void TomCuaCaScene::excuteJoinTableNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpJoinTableNotifyMessage>(message);
    StructTaLaPlayer arrival;
    notify.getFullname(arrival.fullName);
    notify.getUsername(arrival.userName);
    notify.getAvatarID(arrival.avatarId);
    notify.getLevel(arrival.level);
    notify.getBalance(arrival.balance);
    notify.getVipLevel(arrival.vipLevel);
    notify.getFacebookID(arrival.facebookId);
    if (!addPlayer(arrival))
        return;
    playEffect("snd_join_table2.mp3");
    // During a game the button stays hidden; setStateGame(1) checks again when the game is over.
    if (m_state == TomCuaCaState::Waiting)
        _showReadyIfDue();
    // Exactly two, so the second player starts the countdown and a third does not restart it.
    if (seatedCount() == 2)
        startAutoReady();
}

void TomCuaCaScene::excuteLeaveTableNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpLeaveTableNotifyMessage>(message);
    std::string userName;
    notify.getUsername(userName);
    if (seatOf(userName) < 0)
        return;
    playEffect("snd_leaveboard.mp3");
    removePlayer(userName);
    // One player alone cannot start a game, so the ready mark is dropped and must be given again
    // when someone joins.
    if (seatedCount() == 1) {
        for (auto& slot : m_records) {
            if (slot)
                slot->ready = 0;
        }
    }
    refreshSeats();
    copyOwnBalance();
    if (seatedCount() <= 1)
        stopAutoReady();
}

void TomCuaCaScene::excuteNewHostNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpNewhostNotifyMessage>(message);
    std::string host;
    notify.getUsername(host);
    const int s = seatOf(host);
    StructTaLaPlayer* record = recordAt(s);
    if (!record)
        return;
    // The message appears only when the host really changes, not when the current host is named
    // again.
    if (record->roomMaster == 0)
        ToastLayer::getInstance()->push_back(
            TextFormat::fill(text("txt_maubinh_new_host"), record->fullName));
    // Leaves exactly one record marked as host, whoever held the mark before.
    for (auto& slot : m_records) {
        if (slot)
            slot->roomMaster = slot.get() == record ? 1 : 0;
    }
    record->ready = 0;
    refreshSeats();
    // Enters the same state again, because multipliers and hints depend on who is host. While
    // settled this does not queue the result a second time.
    setStateGame(static_cast<int>(m_state));
}

// Only asks for the new stake; the bet box, the seats and the door cap change in
// excuteChangeTableInfo.
void TomCuaCaScene::sendChangeTableInfoMessage(unsigned stake) {
    playEffect("snd_click.mp3");
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& request) { request.setBetsMoney(stake); });
}

void TomCuaCaScene::excuteChangeTableInfo(const Message& message) {
    const auto notify = mp::views::readAs<MpChangeTableInfoNotifyMessage>(message);
    uint32_t stake = 0;
    notify.getBetsMoney(stake);
    m_betBox->setBet(stake);
    m_chrome.setStake(stake);
    // A new stake cancels every ready mark, and with two or more players seated the countdown
    // below starts again.
    for (auto& slot : m_records) {
        if (slot)
            slot->ready = 0;
    }
    refreshSeats();
    copyOwnBalance();
    setStateGame(static_cast<int>(m_state));
    // The most a door's bar can show: a factor of 10 with a stake of 500 gives 5000. Computed in
    // 64 bits and held at the 32-bit limit.
    m_doorCap = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_maxFactor} * stake, UINT32_MAX));
    if (seatedCount() >= 2)
        startAutoReady();
    ToastLayer::getInstance()->push_back(
        TextFormat::fill(text("txt_gaming_change_bets"), WSupport::convertMoneyAndAddDot(stake)));
}
