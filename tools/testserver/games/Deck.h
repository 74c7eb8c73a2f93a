// The hall's cards: a card in the three bytes the table messages carry, the card lists and card
// groups of those messages, and the seeded deck that every deal comes from (a test may fix the
// order of a table's next deal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testserver::games {

struct Card {
    uint8_t number = 0;  // 1 ace, 2 to 10, 11 jack, 12 queen, 13 king
    uint8_t suit = 0;    // 1 to 4
    uint8_t flag = 0;    // Ta La: 1 for a card taken from another player's discards

    // One card is the same card as another when number and suit match; the flag takes no part.
    bool operator==(const Card& other) const { return number == other.number && suit == other.suit; }
    bool operator!=(const Card& other) const { return !(*this == other); }
};
using Cards = std::vector<Card>;

constexpr size_t kDeckSize = 52;

// A card of the deck: number 1 to 13, suit 1 to 4.
bool isCard(const Card& card);
bool contains(const Cards& cards, const Card& card);
// Whether some card is in the list twice.
bool hasDuplicates(const Cards& cards);
// Takes one of each card out of `from` when every one of them is there; else changes nothing.
bool takeCards(Cards& from, const Cards& cards);
int pointSum(const Cards& cards);

// Three bytes a card, the flag included.
std::string packCards(const Cards& cards);
// A card list as a client sends it: false when its length is no multiple of three or one of its
// cards is no card of a deck. The flags are read as they come.
bool readCards(const std::string& bytes, Cards& out);
// Groups of a count byte and that many cards; false when the bytes end inside a group, a group
// is empty or a card is no card of a deck.
bool readCardGroups(const std::string& bytes, std::vector<Cards>& out);
std::string packCardGroups(const std::vector<Cards>& groups);
// "7/1 12/4" for the log.
std::string describeCards(const Cards& cards);

// A 52-card deck shuffled from a seed: the same seed deals the same games.
class Deck {
public:
    explicit Deck(uint64_t seed) : m_state(seed) {}

    // The next deal's order: the fixed cards first when a test gave some, then the rest of the
    // deck in shuffled order.
    Cards deal();
    // The next deal (only) starts with these cards; cards that are no card of a deck or come twice
    // are left out.
    void fixNext(const Cards& cards);
    bool nextIsFixed() const { return m_fixed.has_value(); }
    // A number below `bound` from the deck's generator (bots' choices, a table's first starter).
    uint32_t below(uint32_t bound);

private:
    uint64_t next();

    uint64_t m_state;
    std::optional<Cards> m_fixed;
};

}  // namespace testserver::games
