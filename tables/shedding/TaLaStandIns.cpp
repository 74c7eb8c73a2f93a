// Ta La: the seat lookup of the turns and results, and small stand-ins for the card rows they
// use, kept until the table's own deal members take their place.
#include <algorithm>

#include "engine/ActionInstant.h"
#include "tables/common/BaseGameScene.h"
#include "tables/shedding/SheddingScene.h"

// Moves cards between the shared pool, a seat's hand and its discards, and lays the rows out
// around the seat's invite position. Seat 0's hand lives in m_ownHand, another seat's in its own
// row. Adding or dropping a card ends in a new layout, and clearing a seat returns its cards to
// the pool. A name whose seat lies outside those in play gives -1.
int SheddingScene::_taLaSeatOf(const std::string& name) const {
    const int seat = _getPlayer(name);
    return seat >= 0 && seat < std::min(m_variant.seats, m_state.seatCount) ? seat : -1;
}

void SheddingScene::_taLaScaleItem(CardItem* card, int seat) {
    const bool four = m_state.seatCount == 4;
    // When the seat count is not four, cards of seats 2 and up keep the scale they already have.
    if (seat == 0)
        card->setScale(isSeated() ? 0.25f : (four ? 0.18f : 0.16f));
    else if (seat == 1)
        card->setScale(four ? 0.18f : 0.16f);
    else if (four)
        card->setScale(seat == 2 ? 0.15f : 0.18f);
}

CardItem* SheddingScene::_taLaAddUserExecute(int seat, int number, int suit, int eaten, bool animate) {
    SheddingSeat* row = seatAt(seat);
    // An empty pool creates no card, so callers must expect null.
    if (!row || m_cardPool.empty())
        return nullptr;
    CardItem* card = m_cardPool.back();
    m_cardPool.pop_back();
    card->setOpacity(255);
    card->reset();
    card->setRotation(0);
    const engine::Size& size = getVisibleSize();
    card->setPosition(size.width / 2, size.height / 2);
    if (row->invite)
        card->setPositionPrivate(row->invite->getPosition());
    card->setCardType(suit);
    card->setCardNumber(number);
    card->setColor(engine::Color3::white());
    card->setVisible(true);
    card->setZOrder(200);
    _taLaScaleItem(card, seat);
    if (seat == 0 && isSeated())
        card->upCard();
    else
        card->downCard();
    // An eaten card is turned up even in another seat's hand, so this must follow the downCard
    // above.
    if (eaten == 1) {
        card->upCard();
        card->setCardEat(true);
    }
    card->setTag(0);
    (seat == 0 ? m_ownHand : row->hand).push_back(card);
    // Without an invite the layout returns at once and the card stays at the table's centre.
    _taLaSortCardOtherUser(seat, animate);
    return card;
}

void SheddingScene::_taLaAddUserDropCard(int seat, int number, int suit) {
    SheddingSeat* row = seatAt(seat);
    if (!row)
        return;
    std::vector<CardItem*>& hand = seat == 0 ? m_ownHand : row->hand;
    auto it = std::find_if(hand.begin(), hand.end(), [&](CardItem* c) {
        return c->getCardNumber() == number && c->getCardType() == suit;
    });
    // A hand without the named card gives up a substitute, the first at seat 0 and the last
    // elsewhere, which takes the number and suit below. A seated player's own hand needs an exact
    // match, otherwise nothing is dropped.
    if (it == hand.end() && (seat != 0 || !isSeated()) && !hand.empty())
        it = seat == 0 ? hand.begin() : hand.end() - 1;
    if (it == hand.end())
        return;
    CardItem* card = *it;
    hand.erase(it);
    card->setCardNumber(number);
    card->setCardType(suit);
    card->upCard();
    card->setOpacity(255);
    row->discards.push_back(card);
    _taLaSortCardOtherUser(seat, true);
}

void SheddingScene::_taLaSortCardOtherUser(int seat, bool animate) {
    SheddingSeat* row = seatAt(seat);
    if (!row || !row->invite)
        return;
    const engine::Size& size = getVisibleSize();
    const engine::Vec2 anchor = row->invite->getPosition();
    auto lay = [&](std::vector<CardItem*>& cards, engine::Vec2 at, float limit, int z) {
        if (cards.empty())
            return;
        _taLaScaleItem(cards.front(), seat);
        const float step = cards.front()->getContentSize().width * cards.front()->getScale() - 3;
        const float n = static_cast<float>(cards.size());
        const float total = n * step;
        for (size_t i = 0; i < cards.size(); ++i) {
            _taLaScaleItem(cards[i], seat);
            const float k = static_cast<float>(i) + 0.5f;
            // Short rows are centred at full step, long ones squeezed into the limit. With step 40
            // and limit 300, four cards sit at -60, -20, 20 and 60; ten would need 400, so they
            // stand 30 apart from -135 to 135.
            const float along = total < limit ? -total / 2 + k * step : -limit / 2 + k * limit / n;
            const engine::Vec2 target(at.x + along, at.y);
            cards[i]->setPositionPrivate(target);
            if (!animate)
                cards[i]->setPosition(target);
            cards[i]->setZOrder(z + static_cast<int>(i));
        }
    };
    if (seat == 0) {
        _layOutOwnHand(animate);
        lay(row->discards, anchor + engine::Vec2(0, row->laidDownFlag ? 100 : 60), 0.5f * size.width, 200);
    } else {
        lay(row->hand, anchor + engine::Vec2(0, -80), 0.38f * size.width, 100);
        lay(row->discards, anchor + engine::Vec2(0, row->laidDownFlag ? -145 : -110), 0.32f * size.width,
            300);
    }
}

CardItem* SheddingScene::_taLaGetCardItem(int seat, int number, int suit) {
    SheddingSeat* row = seatAt(seat);
    if (!row)
        return nullptr;
    std::vector<CardItem*>& hand = seat == 0 ? m_ownHand : row->hand;
    auto it = std::find_if(hand.begin(), hand.end(), [&](CardItem* c) {
        return c->getCardNumber() == number && c->getCardType() == suit;
    });
    return it == hand.end() ? nullptr : *it;
}

// Returns a copy of the list: changing it leaves the hand alone, but the pointers are the same
// cards.
std::vector<CardItem*> SheddingScene::_taLaGetListCardByName(const std::string& name) {
    const int seat = _taLaSeatOf(name);
    if (seat < 0)
        return {};
    if (seat == 0)
        return m_ownHand;
    const SheddingSeat* row = seatAt(seat);
    return row ? row->hand : std::vector<CardItem*>{};
}

void SheddingScene::_taLaRemoveAllCardUser(int seat) {
    SheddingSeat* row = seatAt(seat);
    if (!row)
        return;
    for (std::vector<CardItem*>* list :
         {seat == 0 ? &m_ownHand : &row->hand, &row->discards, &row->laidDown}) {
        for (CardItem* card : *list) {
            card->reset();
            card->runAction(engine::Hide::create());
            m_cardPool.push_back(card);
        }
        // Clearing keeps a card from being in a seat's list and the pool at once, where it could
        // be dealt twice.
        list->clear();
    }
}

void SheddingScene::_taLaAddUserUpCard(int seat, int number, int suit) {
    // Each call uses up one card still numbered 0 with suit 0, so three calls with real cards fill
    // three different blanks; with none left, nothing changes.
    CardItem* card = _taLaGetCardItem(seat, 0, 0);
    if (!card)
        return;
    card->setCardNumber(number);
    card->setCardType(suit);
    card->upCard();
    card->setOpacity(255);
}

void SheddingScene::_taLaEndDealNow() {
    m_state.dealing = false;
    for (CardItem* card : m_ownHand) {
        // Stopped actions could leave a card half faded, hence the full opacity. Stopping comes
        // before the layout calls, so it cannot cancel actions they start.
        if (!card->getCardMove()) {
            card->setCardMove(true);
            card->stopAllActions();
            card->setOpacity(255);
        }
    }
    _placementCardUser(0, true);
    _taLaSortCardOtherUser(0, true);
}
