// Selecting, dragging and sorting the own hand: a tap raises or lowers a card (the raised cards
// are what the play buttons send), a drag moves a card to another place in the hand, and the
// hand is put in rule order (by number at Sam and Tien len, melds first at Ta La).
#include <algorithm>
#include <cmath>
#include <utility>

#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr float kRaise = 40;
// A touch that has moved this far (horizontally) from where it began is a drag.
constexpr float kDragStart = 40;
// A dragged card goes behind the first other card this close to it.
constexpr float kDropDistance = 35;
// Beyond these fractions of the width a dragged card goes to the front or the end of the hand.
constexpr float kFrontEdge = 0.15f;
constexpr float kEndEdge = 0.85f;
constexpr int kSeatsOfTaLa = 4;

bool sameCard(CardItem* a, CardItem* b) {
    return a && b && a->getCardNumber() == b->getCardNumber() && a->getCardType() == b->getCardType();
}

bool isRaised(CardItem* card) {
    return card->isRaised();
}

// Moves the card's target by dy and marks it raised or not; at once: the card is put there too.
void shift(CardItem* card, float dy, bool now) {
    const engine::Vec2 target = card->getPositionPrivate() + engine::Vec2(0, dy);
    card->setPositionPrivate(target);
    if (now)
        card->setPosition(target);
    card->setRaised(dy > 0);
}

void lower(CardItem* card, bool now) {
    shift(card, -kRaise, now);
}

// The own card under a point: the one drawn on top, the earlier in hand order on equal z order.
CardItem* cardAt(const std::vector<CardItem*>& hand, const engine::Vec2& point) {
    CardItem* found = nullptr;
    for (CardItem* card : hand) {
        if (card->getBoundingBox().contains(point) && (!found || card->getZOrder() > found->getZOrder()))
            found = card;
    }
    return found;
}

bool anyMoving(const std::vector<CardItem*>& hand) {
    return std::any_of(hand.begin(), hand.end(), [](CardItem* card) { return card->isMove(); });
}

StructCard recordOf(CardItem* card) {
    return StructCard(static_cast<uint8_t>(card->getCardNumber()), static_cast<uint8_t>(card->getCardType()),
                      card->getCardEat() ? 1 : 0);
}

std::vector<StructCard> recordsOf(const std::vector<CardItem*>& cards) {
    std::vector<StructCard> records;
    records.reserve(cards.size());
    for (CardItem* card : cards)
        records.push_back(recordOf(card));
    return records;
}

// From the last record to the first, the first sprite that matches moves to the front of the
// list, so the list ends in the records' order; records without a sprite are passed over. The
// matched sprites are handed to `visit`.
template <class Match, class Visit>
void bringToFront(std::vector<CardItem*>& cards, const std::vector<StructCard>& order, Match match,
                  Visit visit) {
    for (size_t k = order.size(); k-- > 0;) {
        auto found = std::find_if(cards.begin(), cards.end(),
                                  [&](CardItem* card) { return match(recordOf(card), order[k]); });
        if (found == cards.end())
            continue;
        CardItem* card = *found;
        cards.erase(found);
        cards.insert(cards.begin(), card);
        visit(card);
    }
}

void bringToFront(std::vector<CardItem*>& cards, const std::vector<StructCard>& order) {
    bringToFront(
        cards, order, [](const StructCard& a, const StructCard& b) { return a == b; }, [](CardItem*) {});
}

// Moves a card of the list to the front (index 0) or the end (any index past the last).
void moveTo(std::vector<CardItem*>& cards, CardItem* card, size_t index) {
    cards.erase(std::find(cards.begin(), cards.end(), card));
    cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(std::min(index, cards.size())), card);
}

// Takes the card out of the list and puts it right after `after`.
void moveBehind(std::vector<CardItem*>& cards, CardItem* card, CardItem* after) {
    cards.erase(std::find(cards.begin(), cards.end(), card));
    cards.insert(std::find(cards.begin(), cards.end(), after) + 1, card);
}

// The meld search of the table's game, behind one face.
struct MeldSearch {
    bool eight;

    std::vector<std::vector<StructCard>> groups(const std::vector<StructCard>& cards) const {
        return eight ? TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(cards)
                     : TalaAlgorithm::create()->calculatorMultiCardDeck(cards);
    }
    std::vector<StructCard> merge(const std::vector<std::vector<StructCard>>& groups) const {
        return eight ? TaLa8CardAlgorithm::getInstance()->_merge(groups)
                     : TalaAlgorithm::create()->_merge(groups);
    }
    void sortByType(std::vector<StructCard>& cards) const {
        if (eight)
            TaLa8CardAlgorithm::getInstance()->sortCardByType(cards);
        else
            TalaAlgorithm::create()->sortCardByType(cards);
    }
    void changeSort() const {
        if (eight)
            TaLa8CardAlgorithm::getInstance()->changeTypeSort();
        else
            TalaAlgorithm::create()->changeTypeSort();
    }
};

}  // namespace

bool SheddingScene::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    const OwnState own = m_state.ownState;
    if (own == m_variant.notPlaying || m_state.roomState != RoomState::Running)
        return false;
    if (m_variant.samDeclaration && (own == OwnState::Declaring || own == OwnState::Dealt))
        return false;
    m_state.touchStart = convertToNodeSpace(touch->getLocation());
    m_state.dragging = false;
    if (anyMoving(m_ownHand))
        return false;
    m_state.touchedCard = cardAt(m_ownHand, m_state.touchStart);
    if (!m_state.touchedCard)
        return true;
    m_state.touchedCard->setCardMove(false);
    return !m_state.touchedCard->getCardLock();
}

void SheddingScene::ccTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (m_state.ownState == m_variant.notPlaying)
        ccTouchEnded(touch, event);
    if (m_state.roomState != RoomState::Running)
        ccTouchEnded(touch, event);
    CardItem* touched = m_state.touchedCard;
    // A card that left the hand since the touch began (played, or back in the pool) is not
    // dragged: it would be in two lists at once.
    if (!touched || std::find(m_ownHand.begin(), m_ownHand.end(), touched) == m_ownHand.end())
        return;
    const float x = convertToNodeSpace(touch->getLocation()).x;
    const float width = getVisibleSize().width;
    if (x < kFrontEdge * width || x > kEndEdge * width) {
        const bool front = x < kFrontEdge * width;
        touched->setPositionX((front ? kFrontEdge : kEndEdge) * width);
        moveTo(m_ownHand, touched, front ? 0 : m_ownHand.size());
        _sortCardOtherUser(0, true);
        return;
    }
    if (std::fabs(x - m_state.touchStart.x) <= kDragStart && !m_state.dragging)
        return;
    m_state.dragging = true;
    touched->setPositionX(x);
    _dragAlongHand(touched);
}

// The dragged card takes the place of the first card it lies over; the raised cards come down
// while the own turn does not lay down or send.
void SheddingScene::_dragAlongHand(CardItem* touched) {
    const bool taLa = m_variant.family == SheddingFamily::TaLa;
    const OwnState own = m_state.ownState;
    const bool lowerRaised = taLa ? own != OwnState::LayDownTurn && own != OwnState::MaySend
                                  : own == OwnState::Playing || own == OwnState::PlayingOn;
    // The pass walks a copy: the touched card changes its place in the hand during it.
    const std::vector<CardItem*> walk = m_ownHand;
    bool placed = false;
    for (CardItem* card : walk) {
        if (lowerRaised && isRaised(card))
            lower(card, false);
        if (placed || sameCard(card, touched) || card->isMove())
            continue;
        if (std::fabs(card->getPositionX() - touched->getPositionX()) >= kDropDistance)
            continue;
        moveBehind(m_ownHand, touched, card);
        _sortCardOtherUser(0, true);
        if (taLa)
            return;
        placed = true;
    }
}

void SheddingScene::ccTouchEnded(engine::Touch* touch, engine::Event*) {
    CardItem* touched = m_state.touchedCard;
    if (m_state.roomState == RoomState::Running && !m_state.dragging) {
        CardItem* tapped = cardAt(m_ownHand, convertToNodeSpace(touch->getLocation()));
        if (sameCard(tapped, touched) && m_variant.family == SheddingFamily::SamTienLen) {
            if (isRaised(tapped))
                lower(tapped, true);
            else
                _autoPickCard(tapped);
        } else if (sameCard(tapped, touched)) {
            _tapTaLaCard(tapped);
        }
    }
    if (touched)
        touched->setCardMove(true);
    for (CardItem* card : m_ownHand) {
        card->setCardMove(true);
        card->clearPosTemp();
    }
}

// Ta La: a tapped card goes up or down; outside laying down and sending it is the only one up.
void SheddingScene::_tapTaLaCard(CardItem* tapped) {
    shift(tapped, isRaised(tapped) ? -kRaise : kRaise, true);
    const OwnState own = m_state.ownState;
    if (own != OwnState::LayDownTurn && own != OwnState::MaySend) {
        for (CardItem* card : m_ownHand) {
            if (card != tapped && isRaised(card))
                lower(card, true);
        }
    }
    // New places along the own row; the heights and raised marks stay as they are.
    std::vector<std::pair<float, bool>> kept;
    for (CardItem* card : m_ownHand)
        kept.emplace_back(card->getPositionPrivate().y, card->isRaised());
    _sortCardOtherUser(0, true);
    for (size_t i = 0; i < m_ownHand.size(); ++i) {
        m_ownHand[i]->setPositionPrivate(engine::Vec2(m_ownHand[i]->getPositionPrivate().x, kept[i].first));
        m_ownHand[i]->setRaised(kept[i].second);
    }
}

void SheddingScene::_autoPickCard(CardItem* card) {
    if (!card || isRaised(card))
        return;
    shift(card, kRaise, true);
}

void SheddingScene::_actionExecuteSort() {
    if (!isSeated() || anyMoving(m_ownHand))
        return;
    if (m_variant.family == SheddingFamily::SamTienLen) {
        playEffect(m_variant.sortClicks ? "snd_click.mp3" : "snd_dealcard1.mp3");
        for (CardItem* card : m_ownHand) {
            if (isRaised(card))
                lower(card, true);
        }
    } else {
        if (m_state.ownState == OwnState::Starting)
            return;
        playEffect("snd_click.mp3");
        MeldSearch{m_variant.rules == CardRules::TaLaEight}.changeSort();
    }
    _placementCardUser(0, true);
    _sortCardOtherUser(0, true);
}

void SheddingScene::_placementCardUser(int seat, bool full) {
    if (m_variant.family == SheddingFamily::SamTienLen) {
        if (seat == 0 && (m_variant.rules != CardRules::Sam || isSeated()))
            _placeSamTienLenHand();
        return;
    }
    if (seat < 0 || seat >= kSeatsOfTaLa)
        return;
    const MeldSearch search{m_variant.rules == CardRules::TaLaEight};
    if (seat == 0 && isSeated())
        _placeOwnMelds(full);
    else if (seat > 0)
        _placeOtherHand(seat);
    if (SheddingSeat* laid = seatAt(seat)) {
        bringToFront(
            laid->laidDown, search.merge(search.groups(recordsOf(laid->laidDown))),
            [](const StructCard& a, const StructCard& b) { return a == b; },
            [](CardItem* card) { card->setCardDeck(false); });
    }
}

// Sam and Tien len: the own hand in the rule engine's number order.
void SheddingScene::_placeSamTienLenHand() {
    std::vector<StructCard> sorted;
    for (CardItem* card : m_ownHand)
        sorted.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                            static_cast<uint8_t>(card->getCardType()));
    if (m_variant.rules == CardRules::Sam)
        SamAlgorithm::create()->sortCardByNumber(sorted);
    else
        TLMNAlgorithm::create()->sortCardByNumber(sorted);
    bringToFront(m_ownHand, sorted);
}

// Ta La: the own melds first (all of the hand when `full`, else only when a meld is new), each
// card marked as the own and, in a meld, with the deck mark.
void SheddingScene::_placeOwnMelds(bool full) {
    const MeldSearch search{m_variant.rules == CardRules::TaLaEight};
    const auto groups = search.groups(recordsOf(m_ownHand));
    const auto melds = std::vector<std::vector<StructCard>>(groups.begin(), groups.end() - 1);
    if (full) {
        bringToFront(m_ownHand, search.merge(groups));
    } else {
        const std::vector<StructCard> meldCards = search.merge(melds);
        const bool fresh = std::any_of(meldCards.rbegin(), meldCards.rend(), [&](const StructCard& c) {
            auto found = std::find_if(m_ownHand.begin(), m_ownHand.end(),
                                      [&](CardItem* card) { return recordOf(card) == c; });
            return found != m_ownHand.end() && !(*found)->getCardMain();
        });
        if (fresh)
            bringToFront(m_ownHand, meldCards);
    }
    // Meld cards carry the deck mark, the leftovers (the last group) not; all are the own.
    for (size_t g = 0; g < groups.size(); ++g) {
        for (const StructCard& c : groups[g]) {
            auto card = std::find_if(m_ownHand.begin(), m_ownHand.end(),
                                     [&](CardItem* item) { return recordOf(item) == c; });
            if (card == m_ownHand.end())
                continue;
            (*card)->setCardMain(true);
            (*card)->setCardDeck(g + 1 < groups.size());
        }
    }
}

// Ta La: another seat's face-down hand in type order, the known cards first.
void SheddingScene::_placeOtherHand(int seat) {
    SheddingSeat* other = seatAt(seat);
    if (!other)
        return;
    std::vector<StructCard> order = recordsOf(other->hand);
    MeldSearch{m_variant.rules == CardRules::TaLaEight}.sortByType(order);
    order.erase(std::remove_if(order.begin(), order.end(),
                               [](const StructCard& c) { return c.compare(StructCard()); }),
                order.end());
    bringToFront(
        other->hand, order, [](const StructCard& a, const StructCard& b) { return a.compare(b); },
        [](CardItem*) {});
}
