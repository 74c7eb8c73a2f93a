// Test helpers that write card lists as short text ("5/1 6/1 7/2*": number/suit, * for an eaten
// card) and build the random and dense hands the rule-engine tests and benchmarks deal.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "mplib/StructCard.h"

namespace cardtext {

using Cards = std::vector<StructCard>;

// Parses "n/s" tokens separated by spaces; a trailing '*' sets the flag to 1, "#f" sets flag f.
Cards cards(const std::string& text);
std::string text(const Cards& cards);
std::string text(const std::vector<Cards>& lists);  // lists joined by " | "
// Same cards, flags included, in any order.
bool sameCards(Cards a, Cards b);
// Whether every card of part lies in whole (one card of whole for each card of part).
bool isSubset(const Cards& part, Cards whole);

// The 52 cards of a deck, ordered by suit then number.
Cards deck();
// count distinct cards dealt at random.
Cards deal(std::mt19937& rng, size_t count);

// Plays of a known kind, built without the engines so that they can check them.
enum class PlayKind { Single, Pair, Triple, Four, Straight, LowStraight, PairRun, TwoFours };
// A play of the kind: groups of one random number in distinct suits; straights of length cards
// over the ace-high scale 3..A (LowStraight: A-2-3... of that length); pair runs of length pairs
// without the two; two fours of two distinct numbers.
Cards randomPlay(std::mt19937& rng, PlayKind kind, size_t length = 3);

struct KindAndLength {
    PlayKind kind;
    size_t length;
};
// Two random plays of each kind and length, rounds times over.
std::vector<std::pair<Cards, Cards>> randomPlayPairs(unsigned seed, const std::vector<KindAndLength>& kinds,
                                                     int rounds);
// A hand against the cards on the table, with the one-card flag.
struct Deal {
    Cards hand;
    Cards table;
    bool oneCard;
};
// Random hands of 1, 2, 5, 10 and 13 cards, each against a random play of one of the kinds (every
// fourth round a lead on an empty table), rounds times over.
std::vector<Deal> randomDeals(unsigned seed, const std::vector<KindAndLength>& kinds, int rounds);

// Keeps the log sink capturing while it lives, so the engines' traces stay out of test output.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    std::string text() const;
};

}  // namespace cardtext

// Lets GoogleTest print card lists in failure messages.
inline void PrintTo(const StructCard& c, std::ostream* os) {
    *os << cardtext::text({c});
}
