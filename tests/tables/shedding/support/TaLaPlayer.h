// The demo player at a Ta La table of the game hall served in the test, with a bot and a deck the
// test gives: decks written as short text, the deal, and his turns played through the table's
// buttons and taps (eat, draw, discard, lay down, send) until the result, or until the test
// stops him at a move.
// Only the threaded tests, which link the hall, use it; the bodies live in the shedding tests'
// support library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

namespace table_road {
// "3/1 4/1 ...": number/suit, in the order of the deal.
testserver::games::Cards deckOf(const std::string& text);

// The demo player (seat 0, the starter) holds the run 3-4-5 of hearts, the sevens and strays;
// the bot holds the aces and the twos and low strays. The bot's first discard, the six of hearts,
// fits the run; the demo player's ace of spades goes onto the bot's aces once both laid down.
inline constexpr const char* kTaLaDeck =
    "3/1 4/1 5/1 7/2 7/3 7/4 13/4 12/3 11/2 "
    "1/1 1/2 1/3 2/1 2/2 2/3 3/4 4/2 5/3 "
    "1/4 "
    "6/1 9/2 10/4 8/3 9/4 13/1 12/4";

// What the demo player did and saw in a game.
struct Played {
    std::vector<unsigned int> requests;      // the game requests the table sent, in order
    std::vector<std::vector<int32_t>> tags;  // and the tags of each
    bool eatOffered = false;
    bool layDownRaised = false;     // the lay-down turn began with melds raised
    bool sendRaised = false;        // the send suggestion raised a card
    CardItem* strayKept = nullptr;  // Ta La 8: the stray raised with the melds
    bool strayStayed = false;       // and still in the hand after the lay-down
    bool stopped = false;           // the test's stop came before the result
};

class TaLaPlayer : public TableRoad {
public:
    // Sits the demo player at the game's table with one bot (the hall's settings as `adjust`
    // changes them), fixes the next deal and readies; the table once it has dealt, or null.
    SheddingScene* dealtAt(int game, const testserver::games::Cards& deck,
                           const std::function<void(testserver::HallSettings&)>& adjust = {});

    static bool settled(SheddingScene* at);
    // The own card to discard: the highest leftover the table lets go.
    static CardItem* choice(SheddingScene* at);
    // Taps a card to raise it (a raised one stays), then the right button.
    void discard(SheddingScene* at);

    // The game requests (41, 43, 44, 45, 49) the hall has had since `first`, in order.
    std::vector<testserver::Received> gameRequests(size_t first) const;

    // Plays the demo player's turns by the buttons until the result comes, or until `stop`
    // holds when the table offers him a move (the buttons up, the hand at rest), before he makes it.
    Played play(SheddingScene* at, const std::function<bool()>& stop = {});
};

}  // namespace table_road
