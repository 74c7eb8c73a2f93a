// The deal end to end against the game hall served in the test: the fixture that seats the demo
// player with the hall's bots, fixes the deal and readies, and the decks the tests deal.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

namespace table_road {

using testserver::games::Card;
using testserver::games::Cards;

Card cardOf(int index);

// Hands of `size` cards dealt in turn from the deck's front: hand b takes the cards b, b + stride,
// b + 2 stride... of the plain order, which leaves every hand without a winning deal or a meld.
Cards strided(int hands, size_t size, int stride);

// Four Tien len hands of thirteen, each with one pair, one two and eleven ranks from three to the
// ace: no winning deal.
Cards tienLenDeck();

std::vector<StructCard> asStruct(Cards::const_iterator from, Cards::const_iterator to);

std::vector<StructCard> cardsOf(const std::vector<CardItem*>& list);

class SheddingDealRoad : public TableRoad {
public:
    // Sits the demo player at the game's table with `bots` bots, fixes the next deal and readies;
    // steps until the table has handled the start notify. The table, or null.
    SheddingScene* dealtAt(int game, int bots, const Cards& deck,
                           const std::function<void(testserver::HallSettings&)>& adjust = {},
                           const std::function<void()>& beforeReady = {});
    // The frames from now until the deal's gate opens, the queue checked to serve nothing before.
    int framesToDealEnd(SheddingScene* at);
    // The own player's block of the deck: the hall deals the seats in seat order from the first.
    static size_t ownBlock(SheddingScene* at);
    // The screen seat of the one other player.
    static int otherSeat(SheddingScene* at);
};

}  // namespace table_road
