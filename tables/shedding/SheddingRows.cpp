// The card pool and the card rows: taking a sprite from the pool for a seat and giving it back,
// the scale of a seat's cards, the rows every seat's cards are laid out in, and the helpers the
// turns and results use to play, reveal and find cards. Lists that change while they are walked
// are walked over a copy or taken out first.
#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr int kCardZ = 200;
constexpr float kPoolScale = 0.15f;
constexpr float kPileScale = 0.18f;
constexpr float kOwnScale = 0.25f;
constexpr float kOwnRaise = 40;
constexpr double kFlip = 0.2;
constexpr double kSamFadeOut = 0.1;
constexpr float kCardSpacingTrim = 3;
// Ta La: once a seat has laid down, its melds and its discards stand in rows of their own, each
// clear of the row beside it. The own melds and discards then shrink to the side seats' size: the
// melds in the band between the draw pile and the hand, narrow enough to pass between the side
// seats' columns, the discards on the left of the draw pile, so that the pile and its count stay
// in sight.
constexpr float kOwnLaidScale = 0.18f;
constexpr float kOwnLaidY = 100;
constexpr float kOwnLaidLimit = 0.36f;
constexpr float kOwnLaidDiscardsX = -100;
constexpr float kOwnLaidDiscardsLimit = 60;
// The top seat (seat 2, or seat 1 of two), once laid down: its discards just clear of the draw pile's top,
// its melds and hand a strip each above them.
constexpr float kTopLaidDiscardsY = -117;
constexpr float kTopLaidMeldsY = -100;
// A side column's top stays under the balance panel's row and the table number beneath it (a
// number of eight digits reaches over the left seat's column); a result label is a line of the
// score font at 0.8.
constexpr float kSideColumnTop = 68;
constexpr float kResultLabelHeight = 45 * 0.8f;
// The top seat's face-down row: its top edge just under the seat's balance.
constexpr float kTopHandY = -91;
const engine::Color3 kGrey(190, 190, 190);

enum class Colour { White, Grey, LastWhite };

// One card row: its centre, its direction and limit, the z order of card i (zBase + zStep * i),
// and what it does to each card.
struct Row {
    engine::Vec2 centre;
    bool vertical = false;
    float limit = 0;
    int zBase = 0;
    int zStep = 1;
    // The own hand of Sam and Tien len (and Ta La in turn mode 3): each card keeps its target y.
    bool keepY = false;
    bool notMain = false;
    bool lower = false;
    Colour colour = Colour::White;
    // A vertical row kept between two heights (its cards' edges included), closing up when too
    // long for them.
    bool banded = false;
    float floor = 0;
    float ceiling = 0;
};

Row rowAt(const engine::Vec2& centre, bool vertical, float limit, int zBase, int zStep = 1) {
    Row row;
    row.centre = centre;
    row.vertical = vertical;
    row.limit = limit;
    row.zBase = zBase;
    row.zStep = zStep;
    return row;
}

// Lays out the cards of one list (already scaled) in list order around the row's centre.
void layRow(const std::vector<CardItem*>& list, const Row& row, bool animate) {
    if (list.empty())
        return;
    const size_t count = list.size();
    const float w = list.front()->getContentSize().width * list.front()->getScaleX() - kCardSpacingTrim;
    const float total = static_cast<float>(count) * w;
    const float n = static_cast<float>(count);
    float spacing = total < row.limit ? w : row.limit / n;
    engine::Vec2 centre = row.centre;
    if (row.vertical && row.banded) {
        const float card = list.front()->getContentSize().height * list.front()->getScaleY();
        const float room = row.ceiling - row.floor - card;
        if (count > 1 && (n - 1) * spacing > room)
            spacing = std::max(0.0f, room) / (n - 1);
        const float half = (n - 1) / 2 * spacing + card / 2;
        if (centre.y - half < row.floor)
            centre.y +=
                std::min(row.floor - (centre.y - half), std::max(0.0f, row.ceiling - (centre.y + half)));
        else if (centre.y + half > row.ceiling)
            centre.y -= centre.y + half - row.ceiling;
    }
    for (size_t i = 0; i < count; ++i) {
        CardItem* card = list[i];
        const float offset = (static_cast<float>(i) - (n - 1) / 2) * spacing;
        engine::Vec2 target = centre;
        if (row.vertical)
            target.y += offset;
        else
            target.x += offset;
        if (row.keepY)
            target.y = card->getPositionPrivate().y;
        card->setZOrder(row.zBase + row.zStep * static_cast<int>(i));
        const bool white = row.colour == Colour::White || (row.colour == Colour::LastWhite && i + 1 == count);
        card->setColor(white ? engine::Color3::white() : kGrey);
        if (row.notMain)
            card->setCardMain(false);
        if (row.lower)
            card->setRaised(false);
        card->setPositionPrivate(target);
        if (!animate)
            card->setPosition(target);
    }
}

// The last card of a face-down hand that is not gliding. A player who draws, lays down and
// discards in quick succession leaves every card of his hand still gliding; the discard is then
// the last of them, or it would never reach his pile.
CardItem* lastStill(const std::vector<CardItem*>& hand) {
    for (size_t k = hand.size(); k-- > 0;) {
        if (!hand[k]->isMove())
            return hand[k];
    }
    return hand.empty() ? nullptr : hand.back();
}

// The card scales by seat (-1: the table pile) and seat count; -1 leaves the scale as it is.
float samScale(int seat, int n) {
    if (seat == -1)
        return kPileScale;
    if (seat == 0)
        return kOwnScale;
    if (seat == 1 || (n == 5 && seat >= 2 && seat <= 4))
        return 0.13f;
    return -1;
}

float eightCardScale(int seat, int n) {
    if (seat == 0)
        return kOwnScale;
    if (n == 4)
        return seat == 2 ? 0.15f : (seat == -1 || seat == 1 || seat == 3) ? 0.18f : -1;
    return seat == 1 ? 0.16f : -1;
}

// Tien len and Ta La: four seats, or two.
float fourSeatScale(int seat, int n, bool seated, bool taLa) {
    if (n == 4) {
        if (seat == 0)
            return seated ? kOwnScale : 0.18f;
        if (seat == -1 || seat == 1 || seat == 3)
            return 0.18f;
        return seat == 2 ? 0.15f : -1;
    }
    if (seat == 0)
        return seated ? kOwnScale : 0.16f;
    if (seat == 1)
        return 0.16f;
    return seat == -1 && !taLa ? kPileScale : -1;
}

// Tien len: another seat's face-down row beside its invite button (the top seat's below it).
Row tienLenSeatRow(int seat, const engine::Vec2& button, int seatCount, const engine::Size& size) {
    Row row;
    if (seat == 0)
        row = rowAt(button + engine::Vec2(0, 30), false, 0.5f * size.width, 100);
    else if (seat == 1 && seatCount == 4)
        row = rowAt(button + engine::Vec2(-75, 30), true, 0.5f * size.height, 300, -1);
    else if (seat == 3)
        row = rowAt(button + engine::Vec2(70, 30), true, 0.5f * size.height, 100, -1);
    else
        row = rowAt(button + engine::Vec2(0, -85), false, 0.38f * size.width, 100);
    row.notMain = true;
    row.lower = true;
    return row;
}

// Ta La: the own hand's row (outside laying down every card comes down to it) and the own
// discards, grey.
void taLaOwnRows(const engine::Vec2& button, bool laid, bool layingDown, const engine::Size& size, Row& hand,
                 Row& discards) {
    hand = rowAt(button + engine::Vec2(0, 20), false, 0.7f * size.width, 400);
    hand.keepY = layingDown;
    hand.lower = !hand.keepY;
    // Once the own melds are down above the hand, the discards go on the left of the draw pile,
    // at its height (it stands at the centre).
    discards = laid ? rowAt(engine::Vec2(button.x + kOwnLaidDiscardsX, size.height / 2), false,
                            kOwnLaidDiscardsLimit, 200)
                    : rowAt(button + engine::Vec2(0, 60), false, 0.5f * size.width, 200);
    discards.colour = Colour::Grey;
}

// Ta La: another seat's hand and discard rows, the discards further out once it laid down.
void taLaSeatRows(int seat, const engine::Vec2& button, bool laid, bool eight, int seatCount,
                  const engine::Size& size, Row& hand, Row& discards) {
    if (seat == 1 && seatCount == 4) {
        hand = rowAt(button + engine::Vec2(-75, 30), true, 0.5f * size.height, 300, -1);
        discards = rowAt(button + engine::Vec2(laid ? -165 : -110, 30), true, 0.35f * size.height, 100, -1);
    } else if (seat == 3) {
        hand = rowAt(button + engine::Vec2(70, 30), true, 0.5f * size.height, 100, -1);
        discards = rowAt(button + engine::Vec2(laid ? 160 : 105, 30), true, 0.35f * size.height, 300, -1);
    } else {
        // The top seat: seat 2, or seat 1 of a two-seat table.
        const float dy = laid ? kTopLaidDiscardsY : eight ? -100.0f : -110.0f;
        hand = rowAt(button + engine::Vec2(0, kTopHandY), false, 0.38f * size.width, 100);
        discards = rowAt(button + engine::Vec2(0, dy), false, 0.32f * size.width, 300);
    }
    hand.notMain = true;
    hand.lower = true;
    discards.notMain = true;
    discards.colour = Colour::LastWhite;
}

// A dealt card turns in while it fades in.
void spinIn(CardItem* card) {
    card->setVisible(true);
    card->setOpacity(0);
    card->runAction(engine::FadeIn::create(kFlip));
    card->runAction(engine::RotateBy::create(kFlip, 360));
}

// Sam: another seat's card turns over onto the table pile.
void flipOntoPile(CardItem* card) {
    card->setRotation(0);
    card->runAction(engine::RotateBy::create(kFlip, 360));
    card->setScale(kPileScale);
    card->setCardMove(true);
    card->setOpacity(0);
    card->runAction(engine::ScaleTo::create(kFlip, kPoolScale));
    card->runAction(engine::FadeIn::create(kFlip));
}

}  // namespace

CardItem* SheddingScene::_takeFromPool(int seat, int number, int suit, bool visible) {
    if (m_cardPool.empty() || !seatAt(seat))
        return nullptr;
    CardItem* card = m_cardPool.back();
    m_cardPool.pop_back();
    const bool taLa = family() == SheddingFamily::TaLa;
    if (m_variant.takeStopsActions)
        card->stopAllActions();
    if (taLa)
        card->setOpacity(255);
    card->reset();
    if (m_variant.takeTurnsUpright)
        card->setRotation(0);
    const engine::Size& size = getVisibleSize();
    card->setPosition(size.width / 2, size.height / 2);
    engine::Vec2 target = seatAt(seat)->invite ? seatAt(seat)->invite->getPosition() : engine::Vec2();
    if (seat == 0 && !taLa)
        target.y += kOwnRaise;
    card->setPositionPrivate(target);
    card->setCardType(suit);
    card->setCardNumber(number);
    card->setColor(engine::Color3::white());
    card->setVisible(visible);
    card->setZOrder(kCardZ);
    _scaleItem(card, seat);
    if (seat == 0 && isSeated())
        card->upCard();
    else
        card->downCard();
    card->setRaised(false);
    return card;
}

CardItem* SheddingScene::_addUserExecute(int seat, int number, int suit, bool animate, double delay,
                                         bool visible) {
    if (family() == SheddingFamily::TaLa)
        return _addUserExecute(seat, number, suit, uint8_t{0}, animate);
    CardItem* card = _takeFromPool(seat, number, suit, visible);
    if (!card)
        return nullptr;
    const bool own = seat == 0 && isSeated();
    if (m_variant.rules == CardRules::Sam && !own) {
        _dealToSamSeat(card, seat, animate, delay);
        m_seats[static_cast<size_t>(seat)].cards.push_back(card);
    } else {
        if (animate)
            spinIn(card);
        if (own)
            m_ownHand.push_back(card);
        else
            m_seats[static_cast<size_t>(seat)].cards.push_back(card);
    }
    _sortCardOtherUser(seat, animate);
    return card;
}

// Sam: another seat's card flies to just inside its widget, turning, and fades out there.
void SheddingScene::_dealToSamSeat(CardItem* card, int seat, bool animate, double delay) {
    card->setCardMove(false);
    const SheddingSeat* slot = seatAt(seat);
    engine::Vec2 end = slot->avatar ? slot->avatar->getPosition() : card->getPositionPrivate();
    if (seat == 1)
        end.x -= 50;
    else if (seat == 2 || seat == 3)
        end.y -= 50;
    else
        end.x += 50;
    card->setOpacity(0);
    if (!animate) {
        card->setPosition(end);
        return;
    }
    card->setVisible(true);
    const float turn = seat == 0 ? 360.0f : static_cast<float>(engine::Random::nextInt(345, 375));
    card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::Spawn::create({engine::FadeIn::create(kFlip), engine::RotateBy::create(kFlip, turn),
                                engine::Sequence::create({engine::MoveTo::create(kFlip, end),
                                                          engine::FadeOut::create(kSamFadeOut)})})}));
}

CardItem* SheddingScene::_addUserExecute(int seat, int number, int suit, uint8_t eaten, bool animate) {
    if (family() != SheddingFamily::TaLa)
        return _addUserExecute(seat, number, suit, animate);
    CardItem* card = _takeFromPool(seat, number, suit, true);
    if (!card)
        return nullptr;
    if (eaten == 1) {
        card->upCard();
        card->setCardEat(true);
    }
    if (seat == 0)
        m_ownHand.push_back(card);
    else
        m_seats[static_cast<size_t>(seat)].hand.push_back(card);
    card->runAction(engine::Show::create());
    _sortCardOtherUser(seat, animate);
    return card;
}

void SheddingScene::_returnCards(std::vector<CardItem*>& list) {
    // The list is taken out first: whatever a returned card sets off sees it empty.
    std::vector<CardItem*> cards;
    cards.swap(list);
    const bool taLa = family() == SheddingFamily::TaLa;
    for (CardItem* card : cards) {
        // A returned card keeps nothing of its last game in flight: a step of an earlier deal
        // never moves or shows it once the pool has given it to another.
        card->stopAllActions();
        if (taLa) {
            card->reset();
            card->runAction(engine::Hide::create());
        } else {
            card->setVisible(false);
        }
        card->reset();
        m_cardPool.push_back(card);
    }
}

void SheddingScene::_removeAllCardUser(int seat) {
    if (family() == SheddingFamily::TaLa) {
        SheddingSeat* slot = seat >= 0 && seat < kMaxSeats ? &m_seats[static_cast<size_t>(seat)] : nullptr;
        if (!slot)
            return;
        _returnCards(seat == 0 ? m_ownHand : slot->hand);
        _returnCards(slot->discards);
        _returnCards(slot->laidDown);
        return;
    }
    if (seat == -1) {
        _returnCards(m_tablePile);
    } else if (seat == 0 && isSeated()) {
        _returnCards(m_ownHand);
    } else if (seat >= 0 && seat < kMaxSeats) {
        _returnCards(m_seats[static_cast<size_t>(seat)].cards);
    }
}

void SheddingScene::_scaleItem(CardItem* card, int seat) {
    if (!card)
        return;
    const int n = m_state.seatCount;
    float scale = -1;
    if (m_variant.rules == CardRules::Sam)
        scale = samScale(seat, n);
    else if (m_variant.rules == CardRules::TaLaEight)
        scale = eightCardScale(seat, n);
    else
        scale = fourSeatScale(seat, n, isSeated(), family() == SheddingFamily::TaLa);
    if (scale > 0)
        card->setScale(scale);
}

void SheddingScene::_sortCardOtherUser(int seat, bool animate) {
    if (family() == SheddingFamily::TaLa)
        _sortTaLaRows(seat, animate);
    else
        _sortSamTienLenRows(seat, animate);
}

void SheddingScene::_sortSamTienLenRows(int seat, bool animate) {
    const engine::Size& size = getVisibleSize();
    const SheddingSeat* own = seatAt(0);
    const engine::Vec2 ownButton =
        own && own->invite ? own->invite->getPosition() : engine::Vec2(size.width / 2 + 5, 62);
    std::vector<CardItem*>* list = nullptr;
    Row row;
    if (seat == -1) {
        list = &m_tablePile;
        row.centre = engine::Vec2(ownButton.x, size.height / 2);
        row.limit = 0.4f * size.width;
        row.zBase = 400;
    } else if (seat == 0 && isSeated()) {
        list = &m_ownHand;
        row.centre = ownButton;
        row.keepY = true;
        row.limit = 0.7f * size.width;
        row.zBase = 400;
    } else {
        if (m_variant.rules == CardRules::Sam)
            return;
        const SheddingSeat* slot = seatAt(seat);
        if (!slot || !slot->invite || seat > 3)
            return;
        list = &m_seats[static_cast<size_t>(seat)].cards;
        row = tienLenSeatRow(seat, slot->invite->getPosition(), m_state.seatCount, size);
    }
    for (CardItem* card : *list)
        _scaleItem(card, seat);
    layRow(*list, row, animate);
}

void SheddingScene::_sortTaLaRows(int seat, bool animate) {
    const SheddingSeat* slot = seatAt(seat);
    if (!slot || !slot->invite || seat > 3)
        return;
    const engine::Size& size = getVisibleSize();
    const bool laid = slot->laidDownFlag;
    const engine::Vec2 button = slot->invite->getPosition();
    Row hand;
    Row discards;
    if (seat == 0) {
        taLaOwnRows(button, laid, m_state.ownState == OwnState::LayDownTurn, size, hand, discards);
    } else {
        taLaSeatRows(seat, button, laid, m_variant.rules == CardRules::TaLaEight, m_state.seatCount, size,
                     hand, discards);
        if (hand.vertical) {
            // A side seat's hand, turned up whole at the result, keeps the band its laid column
            // keeps: under the balance panel's row, above the own result label.
            const SheddingAvatar* own = m_seats[0].avatar;
            hand.banded = true;
            hand.ceiling = size.height - kSideColumnTop;
            hand.floor = own ? _resultPlaces(0, *own, 0).money.y + kResultLabelHeight / 2 + 2 : 0;
        }
    }
    std::vector<CardItem*>& handList = seat == 0 ? m_ownHand : m_seats[static_cast<size_t>(seat)].hand;
    std::vector<CardItem*>& discardList = m_seats[static_cast<size_t>(seat)].discards;
    for (CardItem* card : handList)
        _scaleItem(card, seat);
    for (CardItem* card : discardList) {
        _scaleItem(card, seat);
        if (seat == 0 && laid)
            card->setScale(kOwnLaidScale);
    }
    layRow(handList, hand, animate);
    layRow(discardList, discards, animate);
}

void SheddingScene::_addUserDropCard(int seat, int number, int suit) {
    const bool sam = m_variant.rules == CardRules::Sam;
    if (family() == SheddingFamily::TaLa) {
        _discardToPile(seat, number, suit);
        return;
    }
    if (seat == 0 && isSeated()) {
        CardItem* card = _getCardItem(0, number, suit);
        if (!card)
            return;
        if (sam)
            card->runAction(engine::ScaleTo::create(kFlip, kPoolScale));
        m_ownHand.erase(std::find(m_ownHand.begin(), m_ownHand.end(), card));
        m_tablePile.push_back(card);
        _sortCardOtherUser(0, true);
        return;
    }
    if (seat < 0 || seat >= kMaxSeats || !seatAt(seat) || (!sam && seat > 3))
        return;
    std::vector<CardItem*>& cards = m_seats[static_cast<size_t>(seat)].cards;
    if (cards.empty())
        return;
    CardItem* card = cards.back();
    cards.pop_back();
    card->setCardNumber(number);
    card->setCardType(suit);
    card->upCard();
    if (sam)
        flipOntoPile(card);
    m_tablePile.push_back(card);
    _sortCardOtherUser(sam && seat == 0 ? -1 : seat, true);
}

// Ta La: the seat's discard leaves its hand for its discard pile, face up.
void SheddingScene::_discardToPile(int seat, int number, int suit) {
    SheddingSeat* slot = seatAt(seat);
    if (!slot || seat > 3)
        return;
    std::vector<CardItem*>& hand = seat == 0 ? m_ownHand : slot->hand;
    CardItem* card = seat == 0 ? _getCardItem(0, number, suit) : lastStill(hand);
    if (!card && seat == 0 && m_variant.watcherPlaysFirstCard && !isSeated() && !hand.empty())
        card = hand.front();
    if (!card)
        return;
    card->setCardNumber(number);
    card->setCardType(suit);
    card->upCard();
    hand.erase(std::find(hand.begin(), hand.end(), card));
    slot->discards.push_back(card);
    card->setOpacity(255);
    _sortCardOtherUser(seat, true);
}

void SheddingScene::_addUserUpCard(int seat, int number, int suit) {
    CardItem* card = _getCardItem(seat, 0, 0);
    if (!card)
        return;
    card->setCardNumber(number);
    card->setCardType(suit);
    card->upCard();
    if (family() == SheddingFamily::TaLa)
        card->setOpacity(255);
}

CardItem* SheddingScene::_getCardItem(int seat, int number, int suit) {
    const std::vector<CardItem*>* list = nullptr;
    if (seat == 0) {
        const bool own = m_variant.seatZeroAlwaysOwnHand || isSeated();
        list = own ? &m_ownHand : &m_seats[0].cards;
    } else if (seat > 0 && seat < kMaxSeats && seat < m_variant.seats) {
        const SheddingSeat& slot = m_seats[static_cast<size_t>(seat)];
        list = family() == SheddingFamily::TaLa ? &slot.hand : &slot.cards;
    }
    if (!list)
        return nullptr;
    for (CardItem* card : *list) {
        if (static_cast<uint8_t>(card->getCardNumber()) == static_cast<uint8_t>(number) &&
            static_cast<uint8_t>(card->getCardType()) == static_cast<uint8_t>(suit))
            return card;
    }
    return nullptr;
}

std::vector<CardItem*> SheddingScene::_getListCardByName(const std::string& userName) {
    const int seat = _getPlayer(userName);
    if (seat == 0)
        return m_ownHand;
    const SheddingSeat* slot = seatAt(seat);
    if (!slot)
        return {};
    return family() == SheddingFamily::TaLa ? slot->hand : slot->cards;
}

std::vector<StructCard> SheddingScene::_getStructCard(const std::vector<CardItem*>& cards) {
    std::vector<StructCard> out;
    out.reserve(cards.size());
    for (CardItem* card : cards)
        out.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                         static_cast<uint8_t>(card->getCardType()));
    return out;
}

bool SheddingScene::_isSameVector(const std::vector<StructCard>& a, const std::vector<StructCard>& b) {
    return a == b;
}

void SheddingScene::_removeCardInListCard(std::vector<StructCard>& list, const StructCard& card) {
    auto it = std::find(list.begin(), list.end(), card);
    if (it != list.end())
        list.erase(it);
}

void SheddingScene::_addUserDownCard(int seat, int number, int suit, int eaten) {
    if (seat < 0 || seat > 3)
        return;
    SheddingSeat* target = seatAt(seat);
    if (!target)
        return;
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    std::vector<CardItem*>& hand = seat == 0 ? m_ownHand : target->hand;
    if (seat == 0 && eight && m_state.uChoice)
        return;
    auto it = std::find_if(hand.begin(), hand.end(), [&](CardItem* c) {
        return c->getCardNumber() == number && c->getCardType() == suit;
    });
    // A watcher's own seat and the other seats hold face-down stand-ins: the last one is shown.
    const bool mayStandIn = seat != 0 || (!eight && !isSeated());
    if (it == hand.end()) {
        if (!mayStandIn || hand.empty())
            return;
        it = hand.end() - 1;
    }
    CardItem* card = *it;
    hand.erase(it);
    card->setCardNumber(number);
    card->setCardType(suit);
    card->upCard();
    if (seat == 0) {
        card->setColor(engine::Color3::white());
        if (eight)
            card->setCardEat(eaten != 0);
    }
    target->laidDown.push_back(card);
    card->runOpacityFadeInOut(0, true);
}

void SheddingScene::_sortDownOtherUser(int seat, bool animate) {
    if (seat < 0 || seat > 3)
        return;
    SheddingSeat* row = seatAt(seat);
    if (!row || row->laidDown.empty() || !row->invite)
        return;
    const engine::Size& size = getVisibleSize();
    const bool four = m_state.seatCount == 4;
    const bool column = (seat == 1 && four) || seat == 3;
    float limit = 0.38f * size.width;
    engine::Vec2 offset(0, kTopLaidMeldsY);
    int z = 200;
    int zStep = 1;
    if (seat == 0) {
        limit = kOwnLaidLimit * size.width;
        offset = engine::Vec2(0, kOwnLaidY);
        z = 300;
    } else if (column) {
        limit = 0.4f * size.height;
        offset = seat == 1 ? engine::Vec2(-115, 30) : engine::Vec2(110, 30);
        zStep = -1;
    }
    std::vector<CardItem*>& cards = row->laidDown;
    for (CardItem* card : cards) {
        _scaleItem(card, seat);
        if (seat == 0)
            card->setScale(kOwnLaidScale);
    }
    const CardItem* first = cards.front();
    const float extent = column ? first->getContentSize().height : first->getContentSize().width;
    const float step = extent * first->getScale() - 3;
    const float n = static_cast<float>(cards.size());
    const float total = n * step;
    engine::Vec2 anchor = row->invite->getPosition() + offset;
    const float gap = total < limit ? step : limit / n;
    float lowest = -(n - 1) / 2 * gap;
    float spacing = gap;
    if (column) {
        // A side column stands between the balance panel's row at the top and the own result
        // label above the own seat: a long one closes up rather than reach either.
        const float card = extent * first->getScale();
        const float ceiling = size.height - kSideColumnTop;
        const SheddingAvatar* own = m_seats[0].avatar;
        const float floor = own ? _resultPlaces(0, *own, 0).money.y + kResultLabelHeight / 2 + 2 : 0;
        const float room = ceiling - floor - card;
        if (n > 1 && -2 * lowest > room) {
            spacing = std::max(0.0f, room) / (n - 1);
            lowest = -(n - 1) / 2 * spacing;
        }
        const float bottom = anchor.y + lowest - card / 2;
        const float top = anchor.y - lowest + card / 2;
        if (bottom < floor)
            anchor.y += std::min(floor - bottom, std::max(0.0f, ceiling - top));
        else if (top > ceiling)
            anchor.y -= top - ceiling;
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        CardItem* card = cards[i];
        const float along = lowest + static_cast<float>(i) * spacing;
        const engine::Vec2 at = anchor + (column ? engine::Vec2(0, along) : engine::Vec2(along, 0));
        card->setPositionPrivate(at);
        if (!animate)
            card->setPosition(at);
        card->setZOrder(z + zStep * static_cast<int>(i));
        if (seat == 0) {
            card->setColor(engine::Color3(220, 220, 220));
        } else if (seat != 3) {
            card->setColor(engine::Color3::white());
            if (column)
                card->setRaised(false);
        }
    }
}
