// Sam and both Tien len tables end to end against the game hall served in the test: the fixture
// that seats the demo player with one bot, deals a deck the test gives and plays the own turns
// through the buttons to the hall's result.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mplib/StructCard.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"
#include "tools/testserver/Accounts.h"

class WButtonSprite;

namespace table_road {

using testserver::games::Cards;

// Two Tien len hands without a winning deal: 3 3 4 5 6 7 8 9 9 J Q K 2 and 4 5 6 7 8 10 10 J Q K
// A A 2.
extern const Cards kTienLenHands;
// Sam hands of ten without a winning deal: a nine-card straight from 3 with a king, which the
// bot leads down to its last card; and a hand that cannot beat it.
extern const Cards kSamStraight;
extern const Cards kSamWeak;

class SamTienLenRoad : public TableRoad {
public:
    // The hall's account of a player as its file now reads.
    testserver::Account account(const std::string& name);
    static WButtonSprite* playButton(SheddingScene* t);
    static WButtonSprite* passButton(SheddingScene* t);
    static std::vector<StructCard> raised(SheddingScene* t);
    // Sits the demo player with one bot at the game's table.
    SheddingScene* seatedAt(int game);
    // The deck of two hands, dealt in seat order: the own one and the other player's.
    static Cards deckOf(SheddingScene* at, const Cards& own, const Cards& other);
    // The next deal fixed and the ready button tapped; steps until the deal is over.
    bool dealt(SheddingScene* at, const Cards& deck);
    struct Played {
        int plays = 0;
        int passes = 0;
        bool clearedOnNewTurn = false;
        // Sam: the last card of another player wiggling (274).
        bool wiggled = false;
    };
    static void watch(SheddingScene* at, Played& played);
    // Plays the own turns until the result: quick play, then play; a pass when nothing is
    // suggested or the play is refused. Checks what went to the hall and what came back.
    Played playToResult(SheddingScene* at);
    // The own balance in the player state and on the own seat, and every seat's, are the hall's.
    void balancesAreTheHalls(SheddingScene* at);
    size_t playsOf(const std::string& file) const;
    // The cards of a request's card list: number, suit and flag byte each.
    static std::vector<StructCard> cardsIn(const std::string& bytes);
};

}  // namespace table_road
