// Card lists and the seeded shuffle (splitmix64 with Fisher-Yates), the same on every machine.
#include "tools/testserver/games/Deck.h"

#include <algorithm>

namespace testserver::games {

bool isCard(const Card& card) {
    return card.number >= 1 && card.number <= 13 && card.suit >= 1 && card.suit <= 4;
}

bool contains(const Cards& cards, const Card& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Each card is compared only with those after it. The flag is ignored, so the same card with two
// different flags counts as a duplicate.
bool hasDuplicates(const Cards& cards) {
    for (size_t i = 0; i < cards.size(); ++i) {
        if (std::find(cards.begin() + static_cast<long>(i) + 1, cards.end(), cards[i]) != cards.end())
            return true;
    }
    return false;
}

// Works on a copy, so a card missing half way leaves `from` as it was. A card named twice must
// also be there twice, since the first find removes it.
bool takeCards(Cards& from, const Cards& cards) {
    Cards rest = from;
    for (const Card& card : cards) {
        auto at = std::find(rest.begin(), rest.end(), card);
        if (at == rest.end())
            return false;
        rest.erase(at);
    }
    from = std::move(rest);
    return true;
}

int pointSum(const Cards& cards) {
    int sum = 0;
    for (const Card& card : cards)
        sum += card.number;
    return sum;
}

std::string packCards(const Cards& cards) {
    std::string out;
    for (const Card& card : cards) {
        out += static_cast<char>(card.number);
        out += static_cast<char>(card.suit);
        out += static_cast<char>(card.flag);
    }
    return out;
}

// `out` is written only after the last card passes, so a false result leaves it alone. Empty input
// succeeds with an empty list.
bool readCards(const std::string& bytes, Cards& out) {
    if (bytes.size() % 3 != 0)
        return false;
    Cards cards;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        Card card{static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]),
                  static_cast<uint8_t>(bytes[i + 2])};
        if (!isCard(card))
            return false;
        cards.push_back(card);
    }
    out = std::move(cards);
    return true;
}

bool readCardGroups(const std::string& bytes, std::vector<Cards>& out) {
    std::vector<Cards> groups;
    for (size_t at = 0; at < bytes.size();) {
        const size_t count = static_cast<uint8_t>(bytes[at++]);
        // `at` never passes the end here, so the subtraction cannot wrap. A count of 2 needs six
        // more bytes, and the next group then starts seven bytes after this one.
        if (count == 0 || bytes.size() - at < count * 3)
            return false;
        Cards group;
        if (!readCards(bytes.substr(at, count * 3), group))
            return false;
        groups.push_back(std::move(group));
        at += count * 3;
    }
    out = std::move(groups);
    return true;
}

// An empty group would be written as a zero count, which readCardGroups rejects.
std::string packCardGroups(const std::vector<Cards>& groups) {
    std::string out;
    for (const Cards& group : groups)
        out += static_cast<char>(group.size()) + packCards(group);
    return out;
}

std::string describeCards(const Cards& cards) {
    std::string out;
    for (const Card& card : cards) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(card.number) + "/" + std::to_string(card.suit);
        if (card.flag)
            out += "*";
    }
    return out.empty() ? "(none)" : out;
}

// Arithmetic wraps at 64 bits by design of the generator. Each call moves the one state, so an
// added or dropped draw changes every later deal and bot choice of the table.
uint64_t Deck::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A bound of 0 gives 0 without a draw, so the sequence does not move.
uint32_t Deck::below(uint32_t bound) {
    return bound == 0 ? 0 : static_cast<uint32_t>(next() % bound);
}

// Replaces an order fixed before and clears the flags. An empty list still counts as fixed, yet
// the deal is then the plain shuffle.
void Deck::fixNext(const Cards& cards) {
    Cards fixed;
    for (Card card : cards) {
        card.flag = 0;
        if (isCard(card) && !contains(fixed, card))
            fixed.push_back(card);
    }
    m_fixed = std::move(fixed);
}

Cards Deck::deal() {
    Cards deck;
    for (uint8_t suit = 1; suit <= 4; ++suit) {
        for (uint8_t number = 1; number <= 13; ++number)
            deck.push_back(Card{number, suit, 0});
    }
    // The shuffle runs before the fixed order is looked at, so a fixed deal uses the same 51 draws
    // and later deals stay as they were.
    for (size_t i = deck.size() - 1; i > 0; --i)
        std::swap(deck[i], deck[below(static_cast<uint32_t>(i + 1))]);
    if (!m_fixed)
        return deck;
    Cards order = *m_fixed;
    m_fixed.reset();
    // The fixed cards are valid and distinct, so filling up with those not yet present gives all
    // 52 once.
    for (const Card& card : deck) {
        if (!contains(order, card))
            order.push_back(card);
    }
    return order;
}

}  // namespace testserver::games
