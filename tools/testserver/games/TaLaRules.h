// The rules of Ta La as the hall judges them: melds (three or four cards of one number, or three
// or more of one suit in a row with the ace low only), the arrangement of a hand into melds with
// every eaten card inside a meld, eating, laying down, sending onto laid melds and the U. The
// standard game lets a meld hold one eaten card; the eight-card game lets it hold more as long as
// two of its cards are the player's own.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "tools/testserver/games/Deck.h"

namespace testserver::games {

enum class TaLaVariant { Standard, EightCards };

// A hand split into melds and leftover cards.
struct Arrangement {
    std::vector<Cards> melds;
    Cards leftovers;
    int meldPoints = 0;  // the numbers of the cards in melds, added up
};

class TaLaRules {
public:
    explicit TaLaRules(TaLaVariant variant) : m_variant(variant) {}

    TaLaVariant variant() const { return m_variant; }
    size_t handSize() const { return m_variant == TaLaVariant::Standard ? 9 : 8; }
    // Own discards before the turn on which a player lays down.
    size_t discardsBeforeLayDown() const { return m_variant == TaLaVariant::Standard ? 3 : 4; }

    static bool isMeld(const Cards& cards);
    // A meld whose eaten cards keep to the variant's limit.
    bool isAllowedMeld(const Cards& cards) const;
    // Every arrangement of the hand into allowed melds with every eaten card in a meld.
    void forEach(const Cards& hand, const std::function<void(const Arrangement&)>& visit) const;
    // The arrangement with the most points in melds (ties: more melds), every eaten card in a
    // meld; none when the eaten cards cannot all be placed.
    std::optional<Arrangement> best(const Cards& hand) const;
    // Whether the player whose hand this is may take `card` from the previous player's discards.
    bool canEat(const Cards& hand, const Card& card) const;
    // Whether the melds may be laid down from the hand: each an allowed meld of cards held, no card
    // twice, every eaten card of the hand among them.
    bool canLayDown(const Cards& hand, const std::vector<Cards>& melds) const;
    // Whether `card` extends the laid meld into a longer meld.
    static bool extends(const Cards& meld, const Card& card);
    // Whether the hand is a U: all its cards but at most one in melds.
    bool isU(const Cards& hand) const;
    // Whether the card may be discarded: not eaten, and the eaten cards still fit in melds without it.
    bool canDiscard(const Cards& hand, const Card& card) const;
    // The tables' balancing of the discard piles after the giver's discard was eaten: `piles`
    // are those of the players holding cards, in turn order. Unless every pile is as long, the
    // first pile after the giver's (wrapping) that is longer than his gives its last card, which
    // goes before the giver's last one (or alone into an empty pile).
    static void balance(std::vector<Cards>& piles, size_t giver);

    // The eight-card game's U levels, which the player names himself: 12 a U; 13 every card in
    // melds; 14 no eaten card; 15 a meld of four of a number; 16 a run of five or more; 17 only
    // melds of one number. A level holds when some U arrangement of the hand has it.
    static constexpr int kLowestLevel = 12;
    static constexpr int kHighestLevel = 17;
    bool holdsLevel(const Cards& hand, int level) const;
    // The highest level the hand holds; 0 when it is no U.
    int highestLevel(const Cards& hand) const;

private:
    TaLaVariant m_variant;
};

}  // namespace testserver::games
