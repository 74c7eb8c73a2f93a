// The frame loop's rules for the seats, the host's ready button, the sort button, the draw pile,
// the parked card pool and the cards' glides.
#include <algorithm>

#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr uint8_t kHostOpacity = 255;
constexpr uint8_t kGuestOpacity = 100;
// Ta La: the draw pile shows while more cards than these lie in the pool.
constexpr size_t kPoolKept = 8;
// The card at pool index 0 gets this depth and each later card lies one lower: index 3 gets 147,
// index 10 gets 140.
constexpr int kParkedTopZ = 150;
constexpr int kPileActionTag = 99;

}  // namespace

// Walks the seats both the table's variant and the current layout have, so a smaller table never
// touches the buttons of unused seats. One opacity serves them all, since it depends on the own
// player and not on the seat.
void SheddingScene::_frameInviteOpacity() {
    if (m_variant.inviteOpacity == InviteOpacityRule::None)
        return;
    const uint8_t opacity = ownSeatIsHost() ? kHostOpacity : kGuestOpacity;
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s) {
        WButtonSprite* invite = m_seats[static_cast<size_t>(s)].invite;
        if (!invite)
            continue;
        // Under EveryFrame the value is written unconditionally; the remaining rule writes only
        // when the opacity differs.
        if (m_variant.inviteOpacity == InviteOpacityRule::EveryFrame || invite->getOpacity() != opacity)
            invite->setOpacity(opacity);
    }
}

// The check for a missing invite button applies to both families and hides a leftover avatar; the
// rest of the loop is for Ta La alone.
void SheddingScene::_frameSeats() {
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s) {
        SheddingSeat& seat = m_seats[static_cast<size_t>(s)];
        if (!seat.invite) {
            if (seat.avatar)
                seat.avatar->setVisible(false);
            continue;
        }
        if (m_variant.family != SheddingFamily::TaLa || !seat.avatar)
            continue;
        // Every state but Waiting counts as a game here, RoomState::Ready included, unless the own
        // player has finished. That is why _finishJoinReadyButton turns Ready into Waiting at a Ta
        // La table: otherwise this branch would hide the ready button on the next frame.
        if (m_state.roomState != RoomState::Waiting && m_state.ownState != OwnState::Finished) {
            if (seat.readyMark)
                seat.readyMark->setVisible(false);
            m_screen.ready->setVisible(false);
        } else {
            // An invite button and an avatar share the seat: the button shows only while the
            // avatar is hidden, and only to a seated player.
            seat.invite->setVisible(!seat.avatar->isVisible() && isSeated());
        }
    }
}

// With nobody else at the table a ready mark has no meaning, so it is taken away each frame. An
// empty list with an unseated own player changes nothing.
void SheddingScene::_frameLonePlayer() {
    if (m_allPlayers.size() > 1)
        return;
    if (isSeated()) {
        if (SheddingSeat* own = m_state.seatCount > 0 ? &m_seats[0] : nullptr) {
            if (own->readyMark)
                own->readyMark->setVisible(false);
        }
    } else if (m_allPlayers.size() == 1) {
        // A watcher sees every player at his server seat.
        if (SheddingSeat* seat = seatAt(m_allPlayers[0].position)) {
            if (seat->readyMark)
                seat->readyMark->setVisible(false);
        }
    }
}

// Decides the button anew each frame, but only for a host. The early returns leave it as the
// handlers last set it, which is different from hiding it.
void SheddingScene::_frameHostReady() {
    if (!ownSeatIsHost())
        return;
    if (m_variant.family == SheddingFamily::SamTienLen && m_state.afterResult)
        return;
    // An unseated player at these tables leaves before the button is written. Under the Sam and Ta
    // La rules he goes on, and _hostMayReady answers false, so the button is hidden.
    if ((m_variant.hostReady == HostReadyRule::Tlmn || m_variant.hostReady == HostReadyRule::Tlmn123) &&
        !isSeated())
        return;
    const WSprite* ownReady = m_seats[0].readyMark;
    // The comparison relies on the order of RoomState: every value up to Ready counts as waiting.
    // At least two players are needed, and an own ready mark already on show ends the offer.
    const bool waiting = m_order.players.size() >= 2 && m_state.roomState <= RoomState::Ready &&
                         !(ownReady && ownReady->isVisible());
    m_screen.ready->setVisible(waiting && _hostMayReady());
}

// Who, of a host whose table waits for its players, is offered the ready button.
bool SheddingScene::_hostMayReady() {
    switch (m_variant.hostReady) {
        case HostReadyRule::Sam:
            return isSeated() && !isTournament();
        case HostReadyRule::Tlmn:
            return !isTournament();
        case HostReadyRule::Tlmn123:
            return true;
        case HostReadyRule::TaLa:
            return isSeated();
    }
    return false;
}

// Sorts a copy by the table's rules and compares it card by card, so the hand itself keeps its
// order. An empty hand counts as sorted.
bool SheddingScene::_ownHandSorted() const {
    std::vector<StructCard> hand;
    for (CardItem* card : m_ownHand)
        hand.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                          static_cast<uint8_t>(card->getCardType()));
    std::vector<StructCard> sorted = hand;
    if (m_variant.rules == CardRules::Sam)
        SamAlgorithm::create()->sortCardByNumber(sorted);
    else
        TLMNAlgorithm::create()->sortCardByNumber(sorted);
    return std::equal(
        hand.begin(), hand.end(), sorted.begin(), sorted.end(),
        [](const StructCard& a, const StructCard& b) { return a.number == b.number && a.suit == b.suit; });
}

void SheddingScene::_frameSortButton() {
    if (m_variant.family != SheddingFamily::SamTienLen)
        return;
    // The button is for tidying the hand while another seat is to play. The sorted check comes
    // last because it copies and sorts the hand, and this way it runs only on frames where all the
    // cheaper conditions hold.
    m_screen.sort->setVisible(m_state.roomState == RoomState::Running && m_state.firstPlay &&
                              !m_state.watching && isSeated() && m_state.currentSeat != 0 &&
                              !_ownHandSorted());
}

void SheddingScene::_frameDrawPile() {
    if (m_variant.family != SheddingFamily::TaLa)
        return;
    const bool shown = m_state.roomState == RoomState::Running && m_state.ownState != OwnState::Finished &&
                       m_cardPool.size() > kPoolKept;
    const engine::Size& size = getVisibleSize();
    m_screen.drawPile->setPosition(size.width / 2, size.height / 2);
    m_screen.drawPile->setVisible(shown);
    m_screen.deckCount->setVisible(shown);
    // The sizes are unsigned, so the subtraction needs the guard, or a small pool would wrap to a
    // huge number. A pool of 20 shows 12; a pool of 8 gives 0 and the pile is hidden.
    const size_t left = m_cardPool.size() > kPoolKept ? m_cardPool.size() - kPoolKept : 0;
    m_screen.deckCount->setString(std::to_string(left));
}

// Puts each pooled card back into the same hidden resting state on every frame, whatever its last
// use left behind. A card taken out of the pool is no longer touched here.
void SheddingScene::_frameParkPool() {
    if (m_variant.family != SheddingFamily::SamTienLen)
        return;
    const engine::Size& size = getVisibleSize();
    for (size_t k = m_cardPool.size(); k-- > 0;) {
        CardItem* card = m_cardPool[k];
        // Cards are stepped down and left by 0.2 each, up to the tenth: index 3 is shifted by 0.6,
        // and everything from index 10 on by 2.
        const float step = 0.2f * static_cast<float>(std::min<size_t>(k, 10));
        const engine::Vec2 at(size.width / 2 - step, size.height / 2 - step);
        card->setZOrder(kParkedTopZ - static_cast<int>(k));
        card->setScale(0.15f);
        card->setPosition(at);
        card->setPositionPrivate(at);
        card->setColor(engine::Color3::white());
        card->setVisible(false);
        card->setRaised(false);
        card->downCard();
    }
    m_screen.deckCount->setVisible(false);
}

void SheddingScene::_frameCards(float dt) {
    const bool taLa = m_variant.family == SheddingFamily::TaLa;
    for (CardItem* card : m_ownHand) {
        // Sam and Tien len update hidden own cards as well, while Ta La skips them.
        if (!taLa || card->isVisible())
            card->update(dt);
    }
    // Just one of the three passes runs, and gliding piles take precedence over the family.
    if (m_variant.pileGlides)
        _frameGlidingPile(dt);
    else if (!taLa)
        _frameSeatCards(dt);
    else
        _frameTaLaCards(dt);
}

void SheddingScene::_frameGlidingPile(float dt) {
    for (CardItem* card : m_tablePile) {
        card->update(dt);
        // The tagged action is stopped before the count, so a card that had no other action is
        // already idle in this frame and is straightened at once. A card still moving keeps its
        // rotation.
        card->stopActionByTag(kPileActionTag);
        if (card->getNumberOfRunningActions() == 0)
            card->setRotation(0);
        // During the deal the opacity is left alone, so this does not overwrite what the deal
        // sets.
        if (!m_state.dealing)
            card->setOpacity(255);
    }
}

// Sam and Tien len: the table pile and the seats' cards; opaque once the deal is over.
void SheddingScene::_frameSeatCards(float dt) {
    // This is a copy of the pointers, so adding the seats' cards does not change the table pile.
    std::vector<CardItem*> cards = m_tablePile;
    for (int s = 0; s < 4; ++s) {
        const auto& seatCards = m_seats[static_cast<size_t>(s)].cards;
        cards.insert(cards.end(), seatCards.begin(), seatCards.end());
    }
    for (CardItem* card : cards) {
        card->update(dt);
        if (!m_state.dealing)
            card->setOpacity(255);
    }
}

// Ta La: the shown cards of the hands, discard piles and melds, none of them the own.
void SheddingScene::_frameTaLaCards(float dt) {
    for (SheddingSeat& seat : m_seats) {
        for (auto* list : {&seat.hand, &seat.discards, &seat.laidDown}) {
            for (CardItem* card : *list) {
                // A hidden card is skipped entirely: it neither moves nor has its deck and main
                // flags cleared until it is shown.
                if (!card->isVisible())
                    continue;
                card->update(dt);
                card->setCardDeck(false);
                card->setCardMain(false);
            }
        }
    }
}
