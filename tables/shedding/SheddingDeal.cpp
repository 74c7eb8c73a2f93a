// The start of a game and the deal: the start notify clears the table and deals behind the dealing
// gate; the end of the deal opens the gate and puts the own hand in rule order. Every timed step
// carries the number of its deal and does nothing once that deal is over or replaced.
#include <algorithm>
#include <set>
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr unsigned int kStartNotify = 260;
// Field tags in the start message, read by _startCommon and _startMatchesLeft.
constexpr int kTableNumberTag = 32;
constexpr int kMatchesLeftTag = 178;
constexpr double kNumberIn = 0.2;
constexpr double kNumberSettle = 0.1;
// Sam deals ten cards to every other seat, Tien len thirteen.
constexpr int kSamOtherCards = 10;
constexpr int kTienLenOtherCards = 13;
// Timed to fall after the last own card starts to glide: ten cards wait up to 1.0 s and drop for
// 0.2, so 1.2 against 1.3; Tien len's thirteenth starts at 1.5 against 1.6. A change to kCardGap
// or kDrop has to keep this order.
constexpr double kSamDealEnd = 1.3;
constexpr double kTienLenDealEnd = 1.6;
constexpr double kTaLaDealTail = 1.5;
constexpr double kCardGap = 0.1;
constexpr float kDealerDx = 70;
constexpr float kDealerDy = 40;
constexpr float kDropDy = -20;
constexpr double kDrop = 0.2;
constexpr double kOwnFadeIn = 0.5;

}  // namespace

// The time between two cards, shorter with more players: 0.08 s for two, 0.06 for four. It reaches
// zero at ten players, so the formula suits small tables only.
float SheddingScene::taLaDealStep(int players) {
    const double step = 0.1 - 0.01 * players;
    return static_cast<float>(step);
}

void SheddingScene::excuteStartNotify(const Message& message) {
    _routed(kStartNotify, message);
}

void SheddingScene::_startCommon(const Message& message) {
    // The automatic ready belongs to the wait between games and must not fire in one that has
    // started.
    unschedule(kAutoReadyTimer);
    m_betBox->setVisible(false);
    // Puts the box back to the host's bet while it is hidden, dropping any other value it held.
    m_betBox->setBet(m_betBox->getBetByHost());
    if (m_variant.startHidesReadyClock)
        m_screen.readyClock->setVisible(false);
    TopLayer::getInstance()->dialogHidden(-1);
    // Starts at zero so that the number is defined even if the read fills nothing in.
    uint32_t tableNumber = 0;
    message.getUInt32(kTableNumberTag, tableNumber);
    m_chrome.setTableNumber(tableNumber);
}

void SheddingScene::_startTail(const Message& message) {
    if (SheddingAvatar* own = ownAvatar())
        own->enableTouch(false);
    if (isTournament())
        _startMatchesLeft(message);
}

void SheddingScene::_startMatchesLeft(const Message& message) {
    WSprite* sign = matchesLeftSign();
    engine::Label* number = matchesLeftNumber();
    // The sign and its number are changed together, so nothing is done unless both exist.
    if (!sign || !number)
        return;
    uint32_t left = 0;
    message.getUInt32(kMatchesLeftTag, left);
    // Zero left is told by the sign's picture alone, with the number hidden.
    if (left == 0) {
        number->setVisible(false);
        sign->setFrame("img_match_new_chungket.png");
        return;
    }
    // An animation still running from an earlier start would fight the opacity and scale set next.
    number->stopAllActions();
    number->setOpacity(0);
    number->setScale(0);
    number->setString(std::to_string(left));
    // The number fades in while it grows from 0 to 1.8 in 0.2 s, then shrinks to 1.2 in another
    // 0.1.
    number->runAction(
        engine::Spawn::create({engine::FadeIn::create(kNumberIn),
                               engine::Sequence::create({engine::ScaleTo::create(kNumberIn, 1.8f),
                                                         engine::ScaleTo::create(kNumberSettle, 1.2f)})}));
}

void SheddingScene::_dealCard(std::vector<StructCard> cards, std::vector<StructPlayerGaming> players) {
    // Raised before any step is scheduled: the new steps capture this number, and those left from
    // the last deal no longer match it.
    ++m_state.dealNumber;
    if (family() == SheddingFamily::TaLa)
        _dealTaLa(cards, players);
    else
        _dealSamTienLen(cards, players);
}

// The cards given are the own hand. The other seats get blank cards of a fixed count, as their
// faces are not known here.
void SheddingScene::_dealSamTienLen(const std::vector<StructCard>& cards,
                                    const std::vector<StructPlayerGaming>& players) {
    const bool sam = m_variant.rules == CardRules::Sam;
    playEffect(sam ? "snd_startgame.mp3" : "snd_deal_card.mp3");
    const unsigned deal = m_state.dealNumber;
    for (const StructPlayerGaming& player : players) {
        const int s = _getPlayer(player.userName);
        SheddingSeat* seat = seatAt(s);
        if (!seat || !seat->avatar)
            continue;
        const float widgetY = seat->avatar->getPositionY();
        // Seat 0 is the own one only for a seated player; for a watcher it is dealt like any other
        // seat.
        if (s == 0 && isSeated()) {
            for (size_t j = 0; j < cards.size(); ++j) {
                CardItem* card = _addUserExecute(0, cards[j].number, cards[j].suit, true);
                if (card)
                    _dealFromDealer(card, static_cast<int>(j), widgetY, deal);
            }
        } else if (sam) {
            // The delay passed along grows by 0.1 per card, from 0 for the first to 0.9 for the
            // tenth.
            for (int j = 0; j < kSamOtherCards; ++j)
                _addUserExecute(s, 0, 0, true, j * kCardGap, true);
        } else {
            _dealTienLenSeat(s, widgetY, deal);
        }
    }
    // Runs on the scene and not on a card, so the end of the deal comes even if no card could be
    // added. The deal number is captured by value and checked when it fires.
    runAction(engine::Sequence::create({engine::DelayTime::create(sam ? kSamDealEnd : kTienLenDealEnd),
                                        engine::CallFunc::create([this, deal] { _dealEnded(deal); })}));
}

// A card dealt from the dealer's corner: it waits for its turn, drops a little and then glides to
// its place while it fades in.
void SheddingScene::_dealFromDealer(CardItem* card, int j, float widgetY, unsigned deal) {
    const engine::Size& size = getVisibleSize();
    card->setOpacity(0);
    // The flag stays off until the card starts to glide. _endDeal reads it to find the own cards
    // that are still waiting or dropping.
    card->setCardMove(false);
    card->setPosition(size.width - kDealerDx, widgetY + kDealerDy);
    // Card j waits (j + 1) * 0.1 s, so the first leaves after 0.1 and the thirteenth after 1.3.
    card->runAction(engine::Sequence::create({engine::DelayTime::create((j + 1) * kCardGap),
                                              engine::MoveBy::create(kDrop, engine::Vec2(0, kDropDy)),
                                              engine::CallFunc::create([this, card, deal] {
                                                  // After a newer deal the card may already serve
                                                  // another hand, so an outdated step must leave it
                                                  // alone.
                                                  if (deal != m_state.dealNumber)
                                                      return;
                                                  card->setCardMove(true);
                                                  card->runAction(engine::FadeIn::create(kOwnFadeIn));
                                              })}));
}

// Tien len: another seat's thirteen face-down cards fade in one after another (a watched seat 0
// is dealt from the dealer's corner).
void SheddingScene::_dealTienLenSeat(int s, float widgetY, unsigned deal) {
    // Only some variants deal to a watched seat 0 from the corner; in the others its cards fade in
    // where they lie, like those of the other seats.
    const bool watchedOwnSeat = s == 0 && m_variant.dealsWatchedSeatZero;
    for (int j = 0; j < kTienLenOtherCards; ++j) {
        CardItem* card = _addUserExecute(s, 0, 0, true);
        if (!card)
            continue;
        if (watchedOwnSeat) {
            _dealFromDealer(card, j, widgetY, deal);
            continue;
        }
        card->setOpacity(0);
        card->runAction(engine::Sequence::create(
            {engine::DelayTime::create(j * kCardGap), engine::FadeIn::create(kOwnFadeIn)}));
    }
}

void SheddingScene::_dealTaLa(const std::vector<StructCard>& cards,
                              const std::vector<StructPlayerGaming>& players) {
    playEffect("snd_startgame.mp3");
    // Has to run before any seat is dealt: it also sets the current seat, by which _dealTaLaSeat
    // gives out the extra card.
    const std::vector<std::string> order = _dealOrderFromStarter(players);
    const int n = static_cast<int>(order.size());
    const float step = taLaDealStep(n);
    for (int k = 0; k < n; ++k)
        _dealTaLaSeat(_getPlayer(order[static_cast<size_t>(k)]), k, n, cards);
    const unsigned deal = m_state.dealNumber;
    // Leaves room after the last card: with four players and a step of 0.06 the end is 14 * 0.06 +
    // 1.5 = 2.34 s, while the starter's tenth card appears at 36 * 0.06 = 2.16.
    const double end = (n + 10) * step + kTaLaDealTail;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(end), engine::CallFunc::create([this, deal] { _dealEnded(deal); })}));
}

// The players of the game in seat order from the one who gets the extra card (the current seat).
std::vector<std::string> SheddingScene::_dealOrderFromStarter(
    const std::vector<StructPlayerGaming>& players) {
    // The first player with value 1 is the starter. If there is none, the current seat and the
    // starting player keep their earlier values.
    for (const StructPlayerGaming& player : players) {
        if (player.value != 1)
            continue;
        m_state.currentSeat = _getPlayer(player.userName);
        m_state.startingPlayer = player.userName;
        break;
    }
    _sortPlayer();
    std::vector<std::string> order;
    // Goes by the table's order and keeps only the names in this game, so a player who sits out
    // takes no turn in the dealing.
    for (const StructTaLaPlayer& p : m_order.players) {
        if (std::any_of(players.begin(), players.end(),
                        [&](const StructPlayerGaming& g) { return g.userName == p.userName; }))
            order.push_back(p.userName);
    }
    // Turns the order so that the starter leads: A, B, C, D with starter C becomes C, D, A, B. A
    // starter who is not in the list leaves the order as it is.
    const auto starter = std::find(order.begin(), order.end(), m_state.startingPlayer);
    if (starter != order.end())
        std::rotate(order.begin(), starter, order.end());
    return order;
}

// The k-th of n players' cards, one round after another from the table's centre.
void SheddingScene::_dealTaLaSeat(int s, int k, int n, const std::vector<StructCard>& cards) {
    SheddingSeat* seat = seatAt(s);
    if (!seat || !seat->avatar)
        return;
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    std::vector<StructCard> dealt = cards;
    // Other hands are blanks: ten for the current seat and nine for the rest, or nine and eight at
    // the eight-card table. The own hand keeps the cards and the count it was given.
    if (s != 0 || !isSeated())
        dealt.assign((s == m_state.currentSeat ? 10u : 9u) - (eight ? 1u : 0u), StructCard());
    const float step = taLaDealStep(n);
    const unsigned deal = m_state.dealNumber;
    const engine::Size& size = getVisibleSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    for (size_t j = 0; j < dealt.size(); ++j) {
        CardItem* card = _addUserExecute(s, dealt[j].number, dealt[j].suit, uint8_t{0}, true);
        if (!card)
            continue;
        // The card already belongs to its seat but stays unseen and unmoving until its step fires.
        card->setOpacity(0);
        card->setCardMove(false);
        // One card per player and round: with four players and a step of 0.06, the second player's
        // third card (k 1, j 2) waits (1 + 2 * 4) * 0.06 = 0.54 s.
        const double wait = (k + static_cast<float>(j) * n) * step;
        seat->avatar->runAction(engine::Sequence::create(
            {engine::DelayTime::create(wait), engine::CallFunc::create([this, card, deal, centre] {
                 if (deal != m_state.dealNumber)
                     return;
                 // The card is put at the centre before it is shown and allowed to move, so it is
                 // never seen at its earlier place.
                 card->setPosition(centre);
                 card->setOpacity(255);
                 card->setCardMove(true);
             })}));
    }
}

void SheddingScene::_dealEnded(unsigned deal) {
    // Besides an outdated number, this catches a deal whose gate is already open, for example
    // after it was cut short, so the ending does not run twice.
    if (deal != m_state.dealNumber || !m_state.dealing)
        return;
    _endDeal(false);
}

void SheddingScene::_endDeal(bool cutShort) {
    m_state.dealing = false;
    if (cutShort) {
        for (CardItem* card : m_ownHand) {
            // A card with the flag set is already gliding or in place and is left to finish.
            if (card->getCardMove())
                continue;
            card->setCardMove(true);
            // Stops the waiting or dropping sequence, whose later steps would still move the card
            // and fade it.
            card->stopAllActions();
            // The card was made transparent for the deal, and the fade that would have shown it
            // has just been stopped.
            card->setOpacity(255);
        }
    }
    // Done for a cut deal and a finished one alike, so both leave seat 0 laid out and sorted.
    _placementCardUser(0, true);
    _sortCardOtherUser(0, true);
}

// Holds that every card lies in exactly one list, is a child of the scene, and that the lists add
// up to the variant's card count. It changes nothing and goes on after a failure, so one call logs
// all it finds.
bool SheddingScene::checkCardPool() const {
    std::set<const CardItem*> seen;
    size_t listed = 0;
    bool intact = true;
    auto visit = [&](const std::vector<CardItem*>& list, const char* name) {
        for (const CardItem* card : list) {
            // Counts entries, not distinct cards: in a pool of ten, nine cards with one listed
            // twice still add up to ten, and only the set shows the duplicate.
            ++listed;
            if (!seen.insert(card).second) {
                engine::Log::print("card pool: a card lies twice, again in %s\n", name);
                intact = false;
            }
            if (card->getParent() != this) {
                engine::Log::print("card pool: a card in %s is not on the table\n", name);
                intact = false;
            }
        }
    };
    visit(m_cardPool, "the pool");
    visit(m_ownHand, "the own hand");
    visit(m_tablePile, "the table pile");
    for (const SheddingSeat& seat : m_seats) {
        visit(seat.cards, "seat cards");
        visit(seat.hand, "a seat's hand");
        visit(seat.discards, "a discard pile");
        visit(seat.laidDown, "laid-down cards");
    }
    // Catches a card that has dropped out of every list, which the checks per card cannot see.
    if (listed != static_cast<size_t>(m_variant.cardPool)) {
        engine::Log::print("card pool: %zu cards listed, %d expected\n", listed, m_variant.cardPool);
        intact = false;
    }
    return intact;
}

void SheddingScene::_dealReturnFloatingNodes() {
    // Ta La 8 has no money labels of the last result to take back, only its effect sprites.
    if (m_variant.dealReturnsLabels) {
        _returnFloatingNodes();
        return;
    }
    m_screen.sprites.giveBackAll();
}
