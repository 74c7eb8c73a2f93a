// The deal end to end: the decks and the fixture's seating, readying and deal frames.
#include "tables/shedding/support/DealRoad.h"

#include "state/UserInfo.h"

namespace table_road {

// The remainder gives the number and the quotient the suit, both counted from 1: index 0 is 1/1,
// 13 is 1/2 and 51 is 13/4.
Card cardOf(int index) {
    return Card{static_cast<uint8_t>(index % 13 + 1), static_cast<uint8_t>(index / 13 + 1), 0};
}

// Hand b fills the deck from place b * size. Cards stay distinct while hands is at most stride and
// the top index, hands - 1 + stride * (size - 1), is below 52: 4 hands of 13 at stride 4 reach
// exactly 51.
Cards strided(int hands, size_t size, int stride) {
    Cards deck;
    for (int b = 0; b < hands; ++b) {
        for (size_t j = 0; j < size; ++j)
            deck.push_back(cardOf(b + stride * static_cast<int>(j)));
    }
    return deck;
}

Cards tienLenDeck() {
    const std::vector<std::vector<int>> ranks = {{1, 2, 3, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13},
                                                 {1, 2, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13},
                                                 {1, 2, 3, 4, 5, 6, 7, 8, 10, 10, 11, 12, 13},
                                                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 11, 12, 13}};
    // Suits used so far per number (place 0 is idle). Each number must occur four times in the
    // table: the threes get suits 1 and 2 in the first hand, then 3 and 4.
    int nextSuit[14] = {};
    Cards deck;
    for (const std::vector<int>& hand : ranks) {
        for (int number : hand)
            deck.push_back(Card{static_cast<uint8_t>(number), static_cast<uint8_t>(++nextSuit[number]), 0});
    }
    return deck;
}

std::vector<StructCard> asStruct(Cards::const_iterator from, Cards::const_iterator to) {
    std::vector<StructCard> cards;
    for (auto c = from; c != to; ++c)
        cards.emplace_back(c->number, c->suit);
    return cards;
}

std::vector<StructCard> cardsOf(const std::vector<CardItem*>& list) {
    std::vector<StructCard> cards;
    for (CardItem* card : list)
        cards.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                           static_cast<uint8_t>(card->getCardType()));
    return cards;
}

SheddingScene* SheddingDealRoad::dealtAt(int game, int bots, const Cards& deck,
                                         const std::function<void(testserver::HallSettings&)>& adjust,
                                         const std::function<void()>& beforeReady) {
    openHall(bots, adjust);
    // A fatal assertion inside a helper returns only from that helper, so it is checked here
    // before going on.
    if (HasFatalFailure())
        return nullptr;
    SheddingScene* at = sitAt<SheddingScene>(game);
    if (!at)
        return nullptr;
    EXPECT_TRUE(at->checkCardPool());
    // The deck is fixed before the ready goes out, since readying sets off the deal.
    fixNextDeal(deck);
    if (beforeReady)
        beforeReady();
    at->processReady();
    // A failure here is not fatal: the table is still returned, though no deal may have started.
    EXPECT_TRUE(runUntil([&] { return at->dealNumber() > 0; })) << message();
    return at;
}

// Returns 0 if no deal is running, and stops at kWait frames if the gate stays shut.
int SheddingDealRoad::framesToDealEnd(SheddingScene* at) {
    int frames = 0;
    size_t queued = at->queuedCount();
    while (at->state().dealing && frames < kWait) {
        step();
        ++frames;
        EXPECT_GE(at->queuedCount(), queued) << "a message was served during the deal, frame " << frames;
        // Compared frame by frame, so the queue may grow but never shrink: 2, 3, 3 passes, 3 then
        // 2 fails.
        queued = at->queuedCount();
    }
    return frames;
}

size_t SheddingDealRoad::ownBlock(SheddingScene* at) {
    for (const StructTaLaPlayer& p : at->allPlayers()) {
        if (p.userName == UserInfo::getInstance()->getUserName())
            return p.position;
    }
    // An own player who isn't listed gives 0 too, the same as a real first seat.
    return 0;
}

// Takes the first listed player with another name and maps it to the screen seat; -1 if there is
// none.
int SheddingDealRoad::otherSeat(SheddingScene* at) {
    for (const StructTaLaPlayer& p : at->allPlayers()) {
        if (p.userName != UserInfo::getInstance()->getUserName())
            return at->_getPlayer(p.userName);
    }
    return -1;
}

}  // namespace table_road
