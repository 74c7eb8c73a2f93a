// The Sam and Tien len turns on the rig: the fixture's helpers.
#include "tables/shedding/support/SamTienLenTurns.h"

#include "mplib/views/TableRequests.h"

namespace shedding_test {

// Gives the turn tests their cards and reads back their outcome: sprites moved from the pool to
// the pile, made-up hands, the types and cards of queued requests, and the raised state of the own
// hand. A sprite leaves the pool when it joins the pile, so each one has a single place, and the
// pool must hold at least as many as are asked for.
void SamTienLenPlayTest::pile(SheddingScene* t, const std::vector<StructCard>& cards) {
    for (const StructCard& c : cards) {
        CardItem* item = t->cardPool().back();
        t->cardPool().pop_back();
        item->setCardNumber(c.number);
        item->setCardType(c.suit);
        t->tablePile().push_back(item);
    }
}

// Fills the four suits of a number before going to the next. Five cards are the four 3s and the 4
// of suit 1.
std::vector<StructCard> SamTienLenPlayTest::lowHand(size_t count) {
    std::vector<StructCard> hand;
    for (size_t i = 0; i < count; ++i)
        hand.emplace_back(static_cast<uint8_t>(3 + i / 4), static_cast<uint8_t>(i % 4 + 1));
    return hand;
}

// Follows the order of sent, so the oldest request comes first.
std::vector<uint8_t> SamTienLenPlayTest::typesSent() {
    std::vector<uint8_t> types;
    for (const auto* m : sent())
        types.push_back(static_cast<uint8_t>(m->getType()));
    return types;
}

// The message must be a put request, as its fields are read through that view.
std::vector<StructCard> SamTienLenPlayTest::cardsOf(const mp::protocol::MpMessage& m) {
    std::vector<StructCard> cards;
    MpPutCardRequestMessage::Reader(m).getLstCard(cards);
    return cards;
}

std::vector<bool> SamTienLenPlayTest::raisedFlags(SheddingScene* t) {
    std::vector<bool> flags;
    for (CardItem* card : t->ownHand())
        flags.push_back(card->isRaised());
    return flags;
}

WButtonSprite* SamTienLenPlayTest::passButton(SheddingScene* t) {
    return t->variant().bit == kBitSam ? t->screen().right : t->screen().left;
}

WButtonSprite* SamTienLenPlayTest::playButton(SheddingScene* t) {
    return t->variant().bit == kBitSam ? t->screen().left : t->screen().right;
}

std::unique_ptr<MpSamStartGameNotifyMessage> declarationWindow(uint32_t seconds) {
    auto m = std::make_unique<MpSamStartGameNotifyMessage>();
    std::vector<StructPlayerGaming> players;
    // Lists the first four seat names, so it fits a table opened with the default four players.
    for (int s = 0; s < 4; ++s)
        players.push_back(StructPlayerGaming{kSeatNames[s], 0});
    m->setLstPlayer(players);
    m->setTime(seconds);
    return m;
}

}  // namespace shedding_test
