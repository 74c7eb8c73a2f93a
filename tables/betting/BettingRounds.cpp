// The betting table's game, the part the three games share: the start, the deal in passes and the
// ante, the betting turns and the own actions, the pooled money labels and chips with the pot,
// a running game restored on entering, and the result's common steps.
#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/common/MessageFields.h"

namespace {

// Carries one betting game from the start message to the result. The start marks who plays, deals
// the pooled cards with timed actions and schedules the ante. Each bet notify takes money from the
// balances and sends a label and a chip flying; a finished flight marks its node's opacity, and
// collectMoney then adds the chip's amount to the pot. The result sweeps up what is still in
// flight, sets the balances from the message, sends the chips to a winner and schedules the
// closing step. Own bets are sent as requests, and the table changes when the notify comes.
constexpr const char* kClick = "snd_click.mp3";
constexpr const char* kEndOfResultTimer = "endOfResult";
constexpr int kLabelZ = 997;
constexpr int kChipZ = 1;
constexpr int kWinnerChipZ = 200;
constexpr int kCardZ = 100;
constexpr float kCardScale = 0.16f;
// A finished animation marks its node with this opacity; the per-frame pass looks for it.
constexpr uint8_t kFinished = 254;
// One step above kFinished, so a marked node looks the same as an opaque one but compares
// differently.
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kDim = 100;
// The action's value before it is read. It lies outside the codes in use, so executeBetsNotify can
// tell it apart and send no chip for it.
constexpr uint8_t kNoAction = 0xFF;
constexpr int kMatchStartTag = 107;
// The score fonts are drawn large; the rising money and score labels show at this share of their
// size, so that they read as clearly as the seat's own money without burying the seat.
constexpr float kScoreScale = 0.6f;

// A dark plate behind a money or score label, sized to its text: the white score fonts stay
// legible over a card, a seat's picture or the felt.
void backWithPlate(engine::Label* label) {
    constexpr int kPlateTag = 1870;
    constexpr float kPadX = 8;
    constexpr float kPadY = 2;
    // The tag finds the plate made by an earlier call, so a pooled label keeps one plate that is
    // resized, and doesn't gather a stack of them. The cast holds as long as no other child of the
    // label uses this tag.
    auto* plate = static_cast<engine::LayerColor*>(label->getChildByTag(kPlateTag));
    if (!plate) {
        plate = engine::LayerColor::create(engine::Color4(0, 0, 0, 170));
        plate->setTag(kPlateTag);
        label->addChild(plate, -1);
    }
    // The size comes from the current text, so callers set the string first. A text of 100 by 30
    // gets a plate of 116 by 34, placed at (-8, -2).
    const engine::Size size = label->getContentSize();
    plate->setContentSize(engine::Size(size.width + 2 * kPadX, size.height + 2 * kPadY));
    plate->setPosition(-kPadX, -kPadY);
}

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

bool isCard(const StructCard& card) {
    return card.number >= 1 && card.number <= 13 && card.suit >= 1 && card.suit <= 4;
}

// Whether a record carries a whole hand of `count` real cards (placeholders and short lists show
// no faces).
bool carriesHand(const StructTaLaPlayer& player, int count) {
    // all_of is true for an empty list, so the size test is what turns away a record without
    // cards.
    return static_cast<int>(player.cards.size()) == count &&
           std::all_of(player.cards.begin(), player.cards.end(), isCard);
}

}  // namespace

engine::Vec2 BettingScene::getPosRandom(int yFrom) {
    return engine::Vec2(static_cast<float>(engine::Random::nextInt(370, 429)),
                        static_cast<float>(engine::Random::nextInt(yFrom, 239)));
}

int BettingScene::screenSeatOfUser(const std::string& userName) const {
    const BettingSeat* seat = seatOf(userName);
    // The screen seat is the seat's index in the table's array, found by pointer difference; -1
    // means that no seat holds this user.
    return seat ? static_cast<int>(seat - m_seats.all().data()) : -1;
}

bool BettingScene::fansLeft(int screenSeat) const {
    // The deal and the resumed game also reverse the z order for these seats, so the direction of
    // the fan and the stacking change together.
    return m_state.seatCount == kMaxSeats && (screenSeat == 1 || screenSeat == 2);
}

engine::Vec2 BettingScene::cardPlace(int screenSeat, int k) const {
    const BettingSeat* seat = seatAt(screenSeat);
    if (!seat || !seat->avatar || m_cards.empty())
        return engine::Vec2(kAwayX, kAwayY);
    const engine::Vec2 at = seat->avatar->getPosition();
    // Neighbouring cards lie two thirds of a drawn card apart: a picture 300 wide is drawn at 48,
    // which gives a step of 32. Callers count k from 1, so the first card is already 32 to the
    // side of the seat's position.
    const float step = m_cards[0]->getContentSize().width * kCardScale / 1.5f;
    const float dx = static_cast<float>(k) * step;
    return engine::Vec2(fansLeft(screenSeat) ? at.x - dx : at.x + dx, at.y);
}

std::vector<CardItem*> BettingScene::cardsOf(int screenSeat) const {
    std::vector<CardItem*> dealt;
    for (CardItem* card : m_cards) {
        // The deal and the resumed game store the screen seat in the card's tag, which is the only
        // link from a card to its seat here.
        if (card->getTag() == screenSeat)
            dealt.push_back(card);
    }
    return dealt;
}

uint32_t BettingScene::_ownBalance() {
    UserInfo* user = UserInfo::getInstance();
    // Money kind 1 is gold and anything else the free balance. _takeFromOwnBalance and the result
    // make the same test, so the three have to agree.
    return configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? user->getBalanceGold()
                                                                    : user->getBalanceFree();
}

// The own balance of the table's money kind, never below 0; a tournament's stays as it is.
void BettingScene::_takeFromOwnBalance(uint64_t amount) {
    if (m_state.tournament)
        return;
    UserInfo* user = UserInfo::getInstance();
    // Compared before subtracting, because the unsigned difference would wrap: taking 500 from 300
    // leaves 0, taking 200 leaves 100. The result is never above the old balance, so it fits in 32
    // bits.
    const uint32_t left = static_cast<uint32_t>(amount >= _ownBalance() ? 0 : _ownBalance() - amount);
    if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
        user->setBalanceGold(left);
    else
        user->setBalanceFree(left);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

void BettingScene::_hideActionButtons() {
    for (WButtonSprite* button : {m_screen.fold, m_screen.call, m_screen.raise, m_screen.allIn})
        button->setVisible(false);
}

// The own turn: the call button lit once somebody raised, dim and deaf before.
void BettingScene::_showActionButtons() {
    const bool lit = m_state.raised || !m_variant.dimCallBeforeRaise;
    m_screen.call->enableTouch(lit);
    m_screen.call->setOpacity(lit ? kOpaque : kDim);
    for (WButtonSprite* button : {m_screen.fold, m_screen.call, m_screen.raise, m_screen.allIn})
        button->setVisible(true);
}

void BettingScene::_showPot() {
    m_screen.potLabel->setString(WSupport::convertMoneyAndAddDot64(m_state.pot));
}

// ---- the pools ----

MoneyFlight BettingScene::_takeLabel() {
    // Freed labels go back with amount 0 and no chip, the same state as a new one. The node stays
    // a child of the scene while it is in the pool.
    if (!m_pools.freeLabels.empty()) {
        MoneyFlight label = m_pools.freeLabels.back();
        m_pools.freeLabels.pop_back();
        return label;
    }
    engine::Label* made = engine::Label::createWithBMFont("font_score_2.fnt", "");
    made->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    made->setVisible(false);
    addChild(made, kLabelZ);
    ++m_pools.labelsMade;
    return MoneyFlight{made, 0, nullptr};
}

MoneyFlight BettingScene::_takeChip() {
    // A reused chip still has the place and scale of its last use, so flyMoney and layChip set
    // both before showing it.
    if (!m_pools.freeChips.empty()) {
        MoneyFlight chip = m_pools.freeChips.back();
        m_pools.freeChips.pop_back();
        return chip;
    }
    WSprite* made = WSprite::create(m_chip);
    made->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    made->setVisible(false);
    addChild(made, kChipZ);
    ++m_pools.chipsMade;
    return MoneyFlight{made, 0, nullptr};
}

// Launches one amount as two pooled nodes: a label that rises from the seat and a chip that
// follows it to the pot. Both carry the amount, but collectMoney counts the chip's alone; the
// label's copy serves a result that comes during the flight.
void BettingScene::flyMoney(const engine::Vec2& from, uint64_t amount, bool ofBet) {
    MoneyFlight chip = _takeChip();
    engine::Node* chipNode = chip.node;
    chip.amount = amount;
    chipNode->stopAllActions();
    // A leftover finished mark would make collectMoney count this chip at once, so the opacity is
    // reset before the chip joins tableChips.
    chipNode->setOpacity(kOpaque);
    chipNode->setZOrder(kChipZ);
    chipNode->setPosition(from + engine::Vec2(0, 30));
    chipNode->setScale(0);
    chipNode->setVisible(false);
    m_pools.tableChips.push_back(chip);

    MoneyFlight label = _takeLabel();
    auto* text = static_cast<engine::Label*>(label.node);
    label.amount = amount;
    // The link lets the result take the amount from the label and clear it on the right chip.
    label.chip = chipNode;
    text->stopAllActions();
    text->setString("-" + WSupport::convertMoneyAndAddDot64(amount));
    backWithPlate(text);
    text->setOpacity(kOpaque);
    text->setScale(kScoreScale);
    text->setVisible(true);
    text->setPosition(from);
    m_pools.flyingLabels.push_back(label);
    text->runAction(engine::Sequence::create(
        {engine::JumpBy::create(1.0, engine::Vec2(0, 30), 30, 1), engine::ScaleTo::create(0.3, 0),
         engine::CallFunc::create([text] { text->setOpacity(kFinished); })}));

    auto shown = [this, chipNode, ofBet] {
        // An ante's chip is flown with ofBet false, so it shows even after the game is over.
        if (ofBet && m_state.gameOver) {
            // The game ended before this chip could show: it carries nothing and stays hidden.
            for (MoneyFlight& lying : m_pools.tableChips) {
                // The entry is searched by its node when the callback runs, since tableChips may
                // have grown or lost entries meanwhile and a reference taken at launch could
                // dangle.
                if (lying.node == chipNode)
                    lying.amount = 0;
            }
            chipNode->setOpacity(kFinished);
            return;
        }
        chipNode->setVisible(true);
    };
    // The delay equals the label's 1.0 + 0.3 s, so the chip appears as the label vanishes. The
    // whole path takes 1.3 + 0.3 + 0.1 + 0.8 = 2.5 s, and after that the mark lets the pot count
    // it.
    chipNode->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.3), engine::CallFunc::create(shown), engine::ScaleTo::create(0.3, 0.85f),
         engine::ScaleTo::create(0.1, 0.4f),
         engine::Ease::create(engine::MoveTo::create(0.8, getPosRandom(m_variant.potYFrom)),
                              engine::Easing::Out, 0.2f),
         engine::CallFunc::create([chipNode] { chipNode->setOpacity(kFinished); })}));
}

void BettingScene::collectMoney(float) {
    for (auto it = m_pools.flyingLabels.begin(); it != m_pools.flyingLabels.end();) {
        if (it->node->getOpacity() != kFinished) {
            ++it;
            continue;
        }
        // A finished label adds nothing to the pot, because its amount still travels with the
        // chip.
        it->node->setVisible(false);
        it->node->setOpacity(kOpaque);
        m_pools.freeLabels.push_back(MoneyFlight{it->node, 0, nullptr});
        it = m_pools.flyingLabels.erase(it);
    }
    bool counted = false;
    for (MoneyFlight& chip : m_pools.tableChips) {
        if (chip.node->getOpacity() != kFinished)
            continue;
        // Clearing the amount and the mark makes each chip count once, though it stays in
        // tableChips for the payout. Chips of 500 and 300 that land in the same frame raise the
        // pot by 800 with one redraw of the text.
        m_state.pot += chip.amount;
        chip.amount = 0;
        chip.node->setOpacity(kOpaque);
        counted = true;
    }
    if (counted)
        _showPot();
}

void BettingScene::_returnChipsToPool() {
    for (MoneyFlight& chip : m_pools.tableChips) {
        // Stopping the actions first keeps the callbacks of an old flight from touching a chip
        // that has been handed out again.
        chip.node->stopAllActions();
        chip.node->setVisible(false);
        chip.node->setOpacity(kOpaque);
        chip.node->setZOrder(kChipZ);
        m_pools.freeChips.push_back(MoneyFlight{chip.node, 0, nullptr});
    }
    m_pools.tableChips.clear();
}

// ---- the start, the deal and the ante ----

void BettingScene::excuteStartGame(const Message& message) {
    m_state.raised = false;
    _stopAutoReady();
    // The last game's closing step could otherwise fire during this game and bring back the next
    // button and the auto ready.
    unschedule(kEndOfResultTimer);
    TopLayer::getInstance()->dialogHidden(-1);
    m_betBox->setVisible(false);
    m_betBox->setBet(m_betBox->getBetByHost());
    m_screen.changeStake->setVisible(false);
    m_state.playing = true;
    m_state.gameOver = false;
    // Until a notify names an acting player, an action 1 is shown with the text of code 5.
    m_state.firstAction = true;
    const auto start = mp::views::readAs<MpLiengStartGameNotifyMessage>(message);
    std::vector<StructCard> own;
    std::vector<StructPlayerGaming> inGame;
    start.getLstCard(own);
    start.getLstPlayer(inGame);
    uint32_t number = 0;
    if (message.getUInt32(32, number))
        m_chrome.setTableNumber(number);
    m_screen.ready->setVisible(false);
    // The ready countdown's panel goes with its timer (a game can start before the own ready
    // notify hid it); a tournament's match countdown stays.
    if (!m_state.tournament)
        m_chrome.countdown->setVisible(false);
    if (m_state.tournament) {
        uint32_t left = 0;
        // A missing field leaves the badge as it was, while a field holding 0 hides it and
        // switches to the final picture.
        if (message.getUInt32(178, left) && m_chrome.matchesLeftNumber) {
            engine::Label* badge = m_chrome.matchesLeftNumber;
            badge->stopAllActions();
            if (left != 0) {
                badge->setVisible(true);
                badge->setOpacity(0);
                badge->setScale(0);
                badge->setString(std::to_string(left));
                badge->runAction(
                    engine::Spawn::create({engine::FadeIn::create(0.2), engine::ScaleTo::create(0.2, 1.8f)}));
                // Runs beside the action above and waits out its 0.2 s, so the badge swells to 1.8
                // and then settles at 1.2.
                badge->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(0.2), engine::ScaleTo::create(0.1, 1.2f)}));
            } else {
                badge->setVisible(false);
                m_chrome.matchesLeft->setFrame(TableChrome::kFinalPicture);
            }
        }
    }
    if (!m_state.seated || m_state.tournament) {
        _clearTable();
        _returnChipsToPool();
    }
    for (BettingSeat& seat : m_seats) {
        if (seat.readyMark)
            seat.readyMark->setVisible(false);
    }
    // At a running game the ready flag means "in this game": the ante is taken from exactly these.
    for (StructTaLaPlayer& player : m_players) {
        player.ready = std::any_of(inGame.begin(), inGame.end(),
                                   [&](const StructPlayerGaming& p) { return p.userName == player.userName; })
                           ? 1
                           : 0;
        // State 4 is the one for which drawCardsWhenResumeGame writes no action text on the seat.
        player.state = 4;
        // The bet total is this game's.
        player.stake = 0;
    }
    distributionCard(own, inGame);
}

void BettingScene::distributionCard(const std::vector<StructCard>& ownCards,
                                    const std::vector<StructPlayerGaming>& inGame) {
    m_ownCards = ownCards;
    const int holes = m_variant.holeCards;
    const double n = static_cast<double>(m_players.size());
    // n counts everyone at the table, playing or not. With 4 players the own cards turn after 14
    // deal steps, and the ante, where the variant has one, comes after 12 steps and 0.4 s.
    const double turnAt = (3 * n + 2) * kDealStep;
    const std::string& own = UserInfo::getInstance()->getUserName();
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    int k = 0;
    // Each pass gives one card to every playing seat. k counts the cards over all passes and sets
    // both the pool card and its delay; a player who isn't in the game or has no seat uses up
    // neither.
    for (int r = 1; r <= holes; ++r) {
        for (const StructTaLaPlayer& player : m_players) {
            const bool playing = std::any_of(inGame.begin(), inGame.end(), [&](const StructPlayerGaming& p) {
                return p.userName == player.userName;
            });
            const int s = screenSeatOfUser(player.userName);
            if (!playing || s < 0)
                continue;
            // The pool has kCards cards. Past its end the loops go on without touching it, so each
            // card that can't be dealt gets its own log line.
            if (k >= kCards) {
                engine::Log::print("%s: the deal needs more than %d cards; %s gets no card %d\n",
                                   m_variant.name, kCards, player.userName.c_str(), r);
                continue;
            }
            CardItem* card = m_cards[static_cast<size_t>(k)];
            // A card from the last game may be halfway through a turn, so its actions and rotation
            // are cleared before new ones start.
            card->stopAllActions();
            card->setRotation3D(engine::Vec3(0, 0, 0));
            card->downCard();
            card->setZOrder(kCardZ + k);
            // The own hand is laid out from its end: with 3 hole cards, pass 1 takes index 2 and
            // pass 3 takes index 0. A short list or a card out of range stays face down.
            const size_t index = static_cast<size_t>(holes - r);
            if (player.userName == own && index < ownCards.size() && isCard(ownCards[index])) {
                card->setCardNumber(ownCards[index].number);
                card->setCardType(ownCards[index].suit);
                card->runAction(
                    engine::Sequence::create({engine::DelayTime::create(turnAt),
                                              engine::RotateBy::create(0.3, engine::Vec3(0, 360, 0))}));
                // The face changes 0.15 s into the 0.3 s rotation, at the half turn.
                card->runAction(
                    engine::Sequence::create({engine::DelayTime::create(turnAt + 0.15),
                                              engine::CallFunc::create([card] { card->upCard(); })}));
            }
            card->setTag(s);
            card->setScale(kCardScale);
            card->setPosition(centre);
            // Replaces the order set above: where the fan runs to the left, later cards go under
            // earlier ones.
            if (fansLeft(s))
                card->setZOrder(kCardZ - k);
            // Card k leaves the centre after k deal steps. Its place depends on the pass r, so the
            // cards of one seat land side by side.
            card->runAction(
                engine::Sequence::create({engine::DelayTime::create(k * kDealStep), engine::Show::create(),
                                          engine::Ease::create(engine::MoveTo::create(0.4, cardPlace(s, r)),
                                                               engine::Easing::Out, 0.3f)}));
            ++k;
        }
    }
    scheduleOnce(
        kDealSoundTimer, [this](float) { playEffect("snd_deal_card.mp3"); }, turnAt);
    // While this timer is pending the ante hasn't been taken; excuteResultNotify relies on that to
    // tell whether the antes still have to be added to the pot.
    if (m_variant.ante)
        scheduleOnce(
            kAnteTimer, [this](float) { firstBetWhenstartGame(); }, 3 * n * kDealStep + 0.4);
}

void BettingScene::firstBetWhenstartGame() {
    const uint32_t stake = m_state.stake;
    if (m_state.seated)
        _takeFromOwnBalance(stake);
    for (StructTaLaPlayer& player : m_players) {
        if (player.ready != 1)
            continue;
        // Unsigned money must not go below 0: a balance of 300 with a stake of 500 becomes 0.
        player.balance = player.balance > stake ? player.balance - stake : 0;
        BettingSeat* seat = seatOf(player.userName);
        if (!seat || !seat->avatar)
            continue;
        seat->avatar->takeMoney(stake);
        seat->avatar->setBetsMoney(stake);
        flyMoney(seat->avatar->getPosition(), stake, false);
    }
}

// ---- the turns ----

void BettingScene::executeBetsNotify(const Message& message) {
    // The order matters: first what the acting player did, then the next player's turn, then the
    // flying money. `named` is false when the message names nobody who acted, and then the first
    // and last parts are skipped.
    const auto notify = mp::views::readAs<MpBetMoneyNotifyMessage>(message);
    uint8_t action = kNoAction;
    notify.getType(action);
    uint32_t amount = 0;
    notify.getBalance(amount);
    uint32_t seconds = 0;
    notify.getTime(seconds);
    std::string acting;
    std::string next;
    const bool named = notify.getUserName(acting);
    notify.getNextUser(next);
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Set before the next turn is shown below, because _showActionButtons reads it to decide
    // whether the call button is lit.
    if (action >= 2 && action <= 4)
        m_state.raised = true;
    if (BettingSeat* seat = named ? seatOf(acting) : nullptr; seat && seat->avatar) {
        const int s = static_cast<int>(seat - m_seats.all().data());
        seat->avatar->stopProgressTimer();
        seat->avatar->setState(1, m_state.firstAction && action == 1 ? 5 : action);
        seat->avatar->showState();
        if (StructTaLaPlayer* player = _player(acting))
            player->state = action;
        if (action != 0) {
            if (acting == own)
                _takeFromOwnBalance(amount);
            seat->avatar->takeMoney(amount);
            if (StructTaLaPlayer* player = _player(acting)) {
                player->balance = player->balance > amount ? player->balance - amount : 0;
                // Summed in 64 bits and capped: 4,000,000,000 plus 500,000,000 would wrap to
                // 205,032,704 in 32 bits, but stays at 4,294,967,295 here.
                const uint64_t bet = static_cast<uint64_t>(player->stake) + amount;
                player->stake = static_cast<uint32_t>(std::min<uint64_t>(bet, UINT32_MAX));
            }
            // A zero has to be kept away from setBetsMoney, which would take it as an order to
            // clear the seat's total.
            if (amount > 0)
                seat->avatar->setBetsMoney(amount);
        } else {
            foldCards(s);
        }
        // Done before the next turn is handled, so the buttons come back if the same player is
        // also next.
        if (acting == own)
            _hideActionButtons();
        playEffect("snd_alert_bets.mp3");
    }
    if (BettingSeat* seat = seatOf(next); seat && seat->avatar) {
        if (next == own) {
            m_betBox->setVisible(false);
            m_screen.callCaption->setString(ownTurnCaption(named));
            _showActionButtons();
        }
        seat->avatar->runProgressTimer(static_cast<float>(seconds));
    }
    // A fold, an unread action and a zero amount send no chip.
    if (BettingSeat* seat = named ? seatOf(acting) : nullptr;
        seat && seat->avatar && action != 0 && action != kNoAction && amount != 0)
        flyMoney(seat->avatar->getPosition(), amount, true);
    // A notify that names nobody leaves the flag up, so the first real action still gets the
    // opening text.
    if (named)
        m_state.firstAction = false;
}

void BettingScene::executeGameNotify(const Message&) {}

void BettingScene::sendBetRequest(uint8_t action, unsigned amount) {
    playEffect(kClick);
    sendRequest<MpBetMoneyRequestMessage>([&](auto& request) {
        request.setType(action);
        // Actions 0 and 1 go out without an amount, so the 0 their callers pass is never sent.
        if (action > 1)
            request.setBalance(amount);
    });
}

void BettingScene::sendIncreaseMessage(unsigned amount) {
    // Sends a raise like sendBetRequest(2, amount), but without the click sound.
    sendRequest<MpBetMoneyRequestMessage>([&](auto& request) {
        request.setBalance(amount);
        request.setType(2);
    });
}

void BettingScene::btnCallClicked() {
    sendBetRequest(1, 0);
}

void BettingScene::btnFoldClicked() {
    playEffect(kClick);
    // The request leaves from the dialog's callback, so declining sends nothing and the cards stay
    // as they are.
    TopLayer::getInstance()->notificationInClient(
        32, [this] { sendBetRequest(0, 0); }, [] {});
}

// All in with the whole balance of the table's money kind (gold at a gold table), read when the
// player agrees.
void BettingScene::btnAllInClicked() {
    playEffect(kClick);
    TopLayer::getInstance()->notificationInClient(
        33, [this] { sendBetRequest(3, _ownBalance()); }, [] {});
}

void BettingScene::btnRaiseClicked() {
    playEffect(kClick);
    // Only opens the bet box; no request leaves from here.
    m_betBox->setVisible(true);
    m_betBox->setBoxIdByGame(2);
    m_betBox->showBox(2, 0);
}

// ---- a running game seen on entering ----

void BettingScene::drawCardsWhenResumeGame(const std::string& currentUser, uint64_t pot) {
    // Rebuilds the table from the player records without animation. The pot comes in complete, so
    // the chips laid here are for show and carry no amount.
    m_state.pot = pot;
    _showPot();
    const std::string& own = UserInfo::getInstance()->getUserName();
    const int holes = m_variant.holeCards;
    int count = 0;
    for (const StructTaLaPlayer& player : m_players) {
        // A pass of its own, because the loop below may light the call button before it has
        // reached the player who raised.
        if (player.state == 2 || player.state == 3)
            m_state.raised = true;
    }
    for (const StructTaLaPlayer& player : m_players) {
        // The own player isn't part of the running game: no cards are drawn for that seat, and the
        // stored player list is left alone at the end.
        if (player.userName == own && player.ready == 0) {
            m_state.playing = false;
            ToastLayer::getInstance()->push_back(text("txt_gaming_playing"));
            continue;
        }
        if (player.ready == 0)
            continue;
        if (player.userName == own && player.userName == currentUser) {
            m_screen.callCaption->setString(text("txt_lieng_follow"));
            _showActionButtons();
        }
        const int s = screenSeatOfUser(player.userName);
        BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
        if (!seat || !seat->avatar)
            continue;
        // setBetsMoney adds, so the old total is cleared first; a player without a stake is left
        // with a hidden one.
        seat->avatar->setBetsMoney(0);
        if (player.stake > 0)
            seat->avatar->setBetsMoney(player.stake);
        if (player.state != 4) {
            seat->avatar->setState(1, player.state);
            seat->avatar->showState();
        }
        const bool faces = carriesHand(player, holes);
        if (!faces && !player.cards.empty())
            engine::Log::print("%s: %s's hand of %zu cards is shown face down\n", m_variant.name,
                               player.userName.c_str(), player.cards.size());
        for (int k = 1; k <= holes; ++k) {
            if (count >= kCards) {
                engine::Log::print("%s: the running game needs more than %d cards\n", m_variant.name, kCards);
                break;
            }
            CardItem* card = m_cards[static_cast<size_t>(count)];
            card->stopAllActions();
            card->setRotation3D(engine::Vec3(0, 0, 0));
            card->downCard();
            if (faces) {
                card->setCardNumber(player.cards[static_cast<size_t>(k - 1)].number);
                card->setCardType(player.cards[static_cast<size_t>(k - 1)].suit);
                card->upCard();
            }
            card->setScale(kCardScale);
            card->setVisible(true);
            // count runs across all players, so no pool card is used twice. It is raised before
            // the z order is set, so the first card gets an offset of 1.
            ++count;
            card->setZOrder(fansLeft(s) ? kCardZ - count : kCardZ + count);
            card->setTag(s);
            card->setPosition(cardPlace(s, k));
        }
        if (player.stake > 0)
            layChip();
    }
    if (m_state.playing)
        UserInfo::getInstance()->setLstPlayer(m_players);
}

// ---- the result ----

void BettingScene::excuteResultNotify(const Message& message) {
    // Every bet reaches the pot total once: a label still in flight brings its amount (and its
    // chip then brings none), and so does a chip that has landed or still flies.
    for (MoneyFlight& label : m_pools.flyingLabels) {
        m_state.pot += label.amount;
        // With a pot of 1000 and one flight of 500, the pot becomes 1500 here and the chip, now at
        // 0, adds nothing in the loop over the chips below.
        for (MoneyFlight& chip : m_pools.tableChips) {
            if (chip.node == label.chip)
                chip.amount = 0;
        }
        label.node->stopAllActions();
        label.node->setOpacity(kOpaque);
        label.node->setVisible(false);
        m_pools.freeLabels.push_back(MoneyFlight{label.node, 0, nullptr});
    }
    m_pools.flyingLabels.clear();
    // A result before the ante's time: the antes are in the result's balances already, so they
    // are counted into the pot and taken from nobody again.
    if (isScheduled(kAnteTimer)) {
        // Cancelled so that it can't fire after the game is over. Three players in the game and a
        // stake of 100 add 300. The ready flags are read here before they are cleared further
        // down.
        unschedule(kAnteTimer);
        for (const StructTaLaPlayer& player : m_players)
            m_state.pot += player.ready == 1 ? m_state.stake : 0;
    }
    for (auto it = m_pools.tableChips.begin(); it != m_pools.tableChips.end();) {
        m_state.pot += it->amount;
        it->amount = 0;
        // A chip that collectMoney has counted is back at full opacity, so it stays on the table
        // for the payout, as does one still moving. One whose mark is still set goes to the pool.
        if (it->node->getOpacity() != kFinished) {
            ++it;
            continue;
        }
        it->node->stopAllActions();
        it->node->setOpacity(kOpaque);
        it->node->setVisible(false);
        m_pools.freeChips.push_back(MoneyFlight{it->node, 0, nullptr});
        it = m_pools.tableChips.erase(it);
    }
    _showPot();

    m_state.playing = false;
    m_state.gameOver = true;
    _hideActionButtons();
    m_betBox->setVisible(false);
    if (m_state.tournament) {
        // Only the low 8 bits are kept, so 300 would become 44.
        m_state.countdownFrom = static_cast<uint8_t>(message_fields::u32Of(message, kMatchStartTag) & 0xFF);
    }
    const auto result = mp::views::readAs<MpResultGameNotifyMessage>(message);
    std::vector<StructPlayerResult> results;
    result.getLstPlayerResult(results);
    // Cleared now so that _endOfResult can read a 1 as a player who readied after this result.
    for (StructTaLaPlayer& player : m_players)
        player.ready = 0;
    for (BettingSeat& seat : m_seats) {
        if (seat.avatar)
            seat.avatar->stopProgressTimer();
    }
    const std::string& own = UserInfo::getInstance()->getUserName();
    const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    for (const StructPlayerResult& line : results) {
        // The message's balance replaces the one worked out locally during the bets.
        if (StructTaLaPlayer* player = _player(line.userName))
            player->balance = line.balance;
        const int s = screenSeatOfUser(line.userName);
        BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
        if (seat && seat->avatar)
            seat->avatar->setMoney(line.balance);
        if (line.userName == own && !m_state.tournament) {
            if (gold)
                UserInfo::getInstance()->setBalanceGold(line.balance);
            else
                UserInfo::getInstance()->setBalanceFree(line.balance);
            TopLayer::getInstance()->reloadBalanceMiniGames();
        }
        if (!seat || !seat->avatar || !seat->score)
            continue;
        engine::Label* score = seat->score;
        const int64_t change = line.change;
        // The sign is written apart from the size: -1500 gives "-" and 1500. A change of 0 gets a
        // plus and the same font as a win.
        const uint64_t size = static_cast<uint64_t>(change < 0 ? -change : change);
        score->setBMFontFilePath(change < 0 ? "font_score_2.fnt" : "font_score_1.fnt");
        score->setString((change < 0 ? "-" : "+") + WSupport::convertMoneyAndAddDot64(size));
        backWithPlate(score);
        score->stopAllActions();
        score->setPosition(seat->avatar->getPosition() + engine::Vec2(0, -10));
        score->setVisible(false);
        score->setScale(0.1f * kScoreScale);
        // The chips go to the first line with a positive change. The flag keeps a second winner
        // from stopping them midway and turning them to another seat.
        if (!m_state.potPaid && change > 0) {
            _payPotTo(seat->avatar->getPosition());
            m_state.potPaid = true;
        }
        score->runAction(engine::Sequence::create({engine::DelayTime::create(1.0), engine::Show::create(),
                                                   engine::MoveBy::create(2.0, engine::Vec2(0, 55))}));
        // The score starts at 0.06, swells to 0.72 and settles at 0.6 while the other action lifts
        // it by 55.
        score->runAction(engine::Sequence::create({engine::DelayTime::create(1.0),
                                                   engine::ScaleTo::create(0.1, 1.2f * kScoreScale),
                                                   engine::ScaleTo::create(0.1, kScoreScale)}));
        // Seat 0 is the own one when seated. A change of 0 plays the losing sound.
        if (s == 0 && m_state.seated)
            playEffect(change < 1 ? "snd_lose.mp3" : "snd_win.mp3");
    }
    std::vector<StructTaLaPlayer> hands;
    result.getLstPlayer(hands);
    revealHands(hands);
    if (m_state.tournament) {
        _stopAutoReady();
        _startMatchCountdown(m_state.countdownFrom);
    }
    // Once, whatever the number of result lines.
    scheduleOnce(
        kEndOfResultTimer, [this](float) { _endOfResult(); }, kResultEnd);
}

void BettingScene::_payPotTo(const engine::Vec2& winner) {
    int k = 0;
    for (MoneyFlight& chip : m_pools.tableChips) {
        engine::Node* node = chip.node;
        node->stopAllActions();
        // Chips leave 0.07 s apart, so the eleventh starts after 0.7 s. Their amounts are in the
        // pot by now, so only pictures move; they end hidden but remain in tableChips until they
        // are returned to the pool.
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(k * 0.07),
             engine::CallFunc::create([node] { node->setZOrder(kWinnerChipZ); }),
             engine::JumpBy::create(0.2, engine::Vec2(0, 0), 5, 1),
             engine::Ease::create(engine::MoveTo::create(1.0, winner), engine::Easing::Out, 0.2f),
             engine::Hide::create()}));
        ++k;
    }
}

void BettingScene::_endOfResult() {
    // A player who readied before this step is left alone: no second ready.
    if (const StructTaLaPlayer* own = _own(); own && own->ready == 1)
        return;
    if (m_state.seated)
        m_screen.next->setVisible(true);
    if (isHost())
        m_screen.changeStake->setVisible(false);
    // A tournament shows the countdown in place of the next button, which the seated case above
    // has just made visible, and starts no auto ready.
    if (m_state.tournament) {
        m_chrome.countdown->setVisible(true);
        m_screen.next->setVisible(false);
        return;
    }
    if (m_state.seated) {
        _stopAutoReady();
        _restartAutoReady();
    }
}

void BettingScene::revealHands(const std::vector<StructTaLaPlayer>&) {}

std::string BettingScene::ownTurnCaption(bool named) const {
    // With no acting player named, nobody has bet before this turn, so the caption offers an
    // opening and not a call.
    return text(named ? "txt_lieng_follow" : "txt_lieng_give_increase");
}

void BettingScene::foldCards(int screenSeat) {
    // A fold can come while the deal still lays the cards: the deal stops and the cards close up
    // onto the first card's place at the seat.
    const engine::Vec2 onto = cardPlace(screenSeat, 1);
    for (CardItem* card : cardsOf(screenSeat)) {
        card->stopAllActions();
        // Stopping the actions also drops the deal's delayed Show, so a card that hasn't left the
        // centre yet would stay hidden without this.
        card->setVisible(true);
        card->downCard();
        card->runAction(engine::MoveTo::create(0.5, onto));
    }
}

void BettingScene::layChip() {
    MoneyFlight chip = _takeChip();
    chip.node->stopAllActions();
    chip.node->setPosition(getPosRandom(m_variant.potYFrom));
    chip.node->setScale(0.4f);
    // Full opacity and not the finished mark: this chip has amount 0 and lies still, so
    // collectMoney passes over it until it is paid out or returned with the others.
    chip.node->setOpacity(kOpaque);
    chip.node->setVisible(true);
    chip.node->setZOrder(kChipZ);
    m_pools.tableChips.push_back(chip);
}
