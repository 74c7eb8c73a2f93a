// The demo player at a Ta La table of the hall served in the test: the deal fixed from a short
// text, and his turns played through the table's buttons and taps until the result or a stop.
#include "tables/shedding/support/TaLaPlayer.h"

#include <algorithm>

#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/TaLaPlay.h"

namespace table_road {

// Plays the demo player's side of a Ta La game in the served hall. deckOf turns a short text into
// a fixed deck, dealtAt sits down and waits until that deck is dealt, and play then answers each
// own turn according to the table's state, with choice and discard picking the card to throw.
// Afterwards play collects the requests the hall received, so a test can check both their order
// and their fields.
testserver::games::Cards deckOf(const std::string& text) {
    testserver::games::Cards deck;
    size_t at = 0;
    while (at < text.size()) {
        // The last token has no space after it, so the end is capped at the text's length. In "3/1
        // 4/2" the first token ends at 3 and the second starts at 4 and ends at 7. Doubled spaces
        // give empty tokens, which are skipped.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string token = text.substr(at, end - at);
        at = end + 1;
        if (token.empty())
            continue;
        const size_t slash = token.find('/');
        deck.push_back(testserver::games::Card{static_cast<uint8_t>(std::stoi(token.substr(0, slash))),
                                               static_cast<uint8_t>(std::stoi(token.substr(slash + 1))), 0});
    }
    return deck;
}

SheddingScene* TaLaPlayer::dealtAt(int game, const testserver::games::Cards& deck,
                                   const std::function<void(testserver::HallSettings&)>& adjust) {
    openHall(1, adjust);
    if (HasFatalFailure())
        return nullptr;
    SheddingScene* at = sitAt<SheddingScene>(game);
    if (!at)
        return nullptr;
    // The deck has to be fixed before the ready request goes out, since that request sets off the
    // deal.
    fixNextDeal(deck);
    auto* ready = new MpReadyRequestMessage();
    ready->setTokenId(UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(ready, false);
    // Running alone is not enough: the cards are still on their way while dealing is set.
    EXPECT_TRUE(runUntil([&] { return at->state().roomState == RoomState::Running && !at->state().dealing; }))
        << message();
    return at;
}

// An empty hand counts as settled.
bool TaLaPlayer::settled(SheddingScene* at) {
    return std::none_of(at->ownHand().begin(), at->ownHand().end(), [](CardItem* c) { return c->isMove(); });
}

CardItem* TaLaPlayer::choice(SheddingScene* at) {
    std::vector<StructCard> hand;
    // The last value marks a card as eaten, so the split into melds can take that into account.
    for (CardItem* card : at->ownHand())
        hand.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                          static_cast<uint8_t>(card->getCardType()), card->getCardEat() ? 1 : 0);
    const auto split = at->variant().bit == kBitTala8
                           ? TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand)
                           : TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
    CardItem* chosen = nullptr;
    for (CardItem* card : at->ownHand()) {
        const StructCard c(static_cast<uint8_t>(card->getCardNumber()),
                           static_cast<uint8_t>(card->getCardType()));
        // The last group of the split holds the cards outside the melds. An empty split puts no
        // card in a meld, so every card may go.
        const bool left =
            split.empty() || std::find(split.back().begin(), split.back().end(), c) != split.back().end();
        // Among the allowed cards the highest number wins, and on a tie the one nearer the start
        // of the hand. With 5, 11 and 9 left over, 11 is chosen. Null comes back if no card
        // qualifies.
        if (left && at->taLaPlay()._isPutCardUser(card) &&
            (!chosen || card->getCardNumber() > chosen->getCardNumber()))
            chosen = card;
    }
    return chosen;
}

void TaLaPlayer::discard(SheddingScene* at) {
    CardItem* card = choice(at);
    ASSERT_NE(card, nullptr);
    // Any other raised card is lowered first, so that the button acts on the chosen card alone.
    for (CardItem* other : at->ownHand()) {
        if (other != card && other->isRaised())
            at->taLaPlay()._taLaLower(other);
    }
    // A card that is already up is not tapped, as another tap is not needed to raise it.
    if (!card->isRaised()) {
        EXPECT_TRUE(rig.tap(card));
        EXPECT_TRUE(card->isRaised());
    }
    EXPECT_TRUE(rig.tap(at->screen().right));
}

// The argument is a position in everything the hall has received, as hallSeen gives it, so earlier
// requests are left out.
std::vector<testserver::Received> TaLaPlayer::gameRequests(size_t first) const {
    const std::vector<testserver::Received> seen = served->server.received();
    std::vector<testserver::Received> requests;
    for (size_t i = first; i < seen.size(); ++i) {
        const uint32_t type = seen[i].type;
        if (type == 41 || type == 43 || type == 44 || type == 45 || type == 49)
            requests.push_back(seen[i]);
    }
    return requests;
}

Played TaLaPlayer::play(SheddingScene* at, const std::function<bool()>& stop) {
    Played played;
    const size_t first = hallSeen();
    int lastMode = -1;
    // The limit of 8000 steps ends a game that never reaches Finished.
    for (int frame = 0; frame < 40 * 200 && !HasFatalFailure(); ++frame) {
        step();
        if (at->state().ownState == OwnState::Finished)
            break;
        const SheddingState& st = at->state();
        // Nothing is tapped during the deal, on another player's turn or while a card of the own
        // hand still moves.
        if (st.dealing || st.currentSeat != 0 || !settled(at))
            continue;
        const int mode = static_cast<int>(st.ownState);
        // The buttons follow the state on the frame after it changed.
        const bool sending = mode == 4 && st.sendPhase;
        if (!(sending ? at->screen().left : at->screen().right)->isVisible())
            continue;
        // Asked just before a turn is acted on, so a stopped game is left with that turn still
        // open and its button showing.
        if (stop && stop()) {
            played.stopped = true;
            break;
        }
        const size_t before = hallSeen();
        if (mode == 0) {
            played.eatOffered = true;
            EXPECT_TRUE(rig.tap(at->screen().right));
        } else if (mode == 1) {
            EXPECT_TRUE(rig.tap(at->screen().right));
        } else if (mode == 2) {
            discard(at);
        } else if (mode == 3) {
            played.layDownRaised = played.layDownRaised || lastMode != 3;
            // At Ta La 8 a stray card goes up with the melds: it stays in the hand.
            if (at->variant().bit == kBitTala8 && !played.strayKept) {
                played.strayKept = choice(at);
                EXPECT_TRUE(rig.tap(played.strayKept));
            }
            EXPECT_TRUE(rig.tap(at->screen().right));
        } else if (sending) {
            played.sendRaised = true;
            EXPECT_TRUE(rig.tap(at->screen().left));
        } else if (mode == 4) {
            discard(at);
        } else {
            continue;
        }
        lastMode = mode;
        // The hall answers within a few frames; the next turn state comes with its notify.
        runUntil([&] { return hallSeen() > before; }, 40);
        runUntil(
            [&] { return static_cast<int>(at->state().ownState) != mode || at->state().currentSeat != 0; },
            80);
        if (mode == 3 && played.strayKept)
            played.strayStayed = std::find(at->ownHand().begin(), at->ownHand().end(), played.strayKept) !=
                                 at->ownHand().end();
    }
    // Gathered after the loop, so a stopped game reports its requests too. The tags of each
    // request are kept in the order they arrived, at the same index as its type.
    for (const testserver::Received& request : gameRequests(first)) {
        played.requests.push_back(request.type);
        std::vector<int32_t> tags;
        for (const testserver::ReceivedParam& param : request.params)
            tags.push_back(param.tag);
        played.tags.push_back(tags);
    }
    return played;
}

}  // namespace table_road
