// The rules of the two shedding games as the hall judges them: which combination a play forms,
// what beats what, which plays move money, and which deals win at once. Sam (game 12) and Tien
// len (games 16 and 20) share the shape and differ in their orders, kinds and bombs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/testserver/games/Deck.h"

namespace testserver::games {

enum class Kind {
    None,  // no combination: not a play
    Single,
    Pair,
    Triple,
    Four,
    Straight,  // three or more consecutive ranks, one card each
    TwoFours,  // Sam: eight cards, two fours
    PairRun,   // Tien len: three to six consecutive pairs
};

// A play's combination: its kind, its strength within the kind and its number of cards.
struct Combo {
    Kind kind = Kind::None;
    int strength = 0;
    size_t count = 0;
};

class SheddingRules {
public:
    virtual ~SheddingRules() = default;

    virtual const char* name() const = 0;
    // Cards dealt to each player.
    virtual size_t handSize() const = 0;
    virtual Combo classify(const Cards& cards) const = 0;
    // Whether `play` may go on `table` (a table of kind None is a free lead: any combination).
    virtual bool beats(const Combo& play, const Combo& table) const = 0;
    // A card's place in the game's order, weakest first; the lowest single is the least of these.
    virtual int cardOrder(const Card& card) const = 0;
    // A hand that wins the deal at once.
    virtual bool winningDeal(const Cards& hand) const = 0;
    // Beating `table` with `play` moves money: the bets the beaten player pays (0: none).
    virtual int beatenBets(const Combo& play, const Combo& table, const Cards& tableCards) const = 0;

    // Sam's rank of a number: 3 to king as they stand, ace 14, two 15; Tien len ranks the same.
    static int rank(uint8_t number) { return number == 1 ? 14 : number == 2 ? 15 : number; }
    // The kind of one to four cards of one number.
    static Kind ofOneNumber(size_t count) {
        constexpr Kind kByCount[] = {Kind::None, Kind::Single, Kind::Pair, Kind::Triple, Kind::Four};
        return count <= 4 ? kByCount[count] : Kind::None;
    }
};

const SheddingRules& samRules();
const SheddingRules& tienLenRules();

}  // namespace testserver::games
