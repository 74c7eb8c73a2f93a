// Tien len: thirteen cards each. Ranks run 3 to two; within a rank the suits run spades (4),
// clubs (3), diamonds (2), hearts (1), so a card's value is rank x 10 + (4 - suit). Singles and
// pairs beat by their best card, triples and fours by rank, straights (no two, the ace high only)
// and runs of three to six consecutive pairs by their top card at equal length. The bombs beat
// twos: three consecutive pairs beat a single two; a four beats a single two, a pair of twos and
// three pairs; four consecutive pairs beat all of these and a four.
#include <algorithm>
#include <map>

#include "tools/testserver/games/SheddingRules.h"

namespace testserver::games {
namespace {

int value(const Card& card) {
    return SheddingRules::rank(card.number) * 10 + (4 - card.suit);
}

// Where two different kinds meet: 0 for kinds that meet nothing else.
int bombClass(const Combo& combo) {
    const bool two = combo.strength >= 150;  // a single's or a pair's value with a two on top
    if (combo.kind == Kind::Single && two)
        return 1;
    if (combo.kind == Kind::PairRun && combo.count == 6)
        return 2;
    if (combo.kind == Kind::Four)
        return 3;
    if (combo.kind == Kind::PairRun && combo.count == 8)
        return 4;
    if (combo.kind == Kind::Pair && two)
        return 5;
    return 0;
}

class TienLen final : public SheddingRules {
public:
    const char* name() const override { return "Tien len"; }
    size_t handSize() const override { return 13; }

    Combo classify(const Cards& input) const override {
        Combo combo;
        combo.count = input.size();
        Cards cards = input;
        std::sort(cards.begin(), cards.end(),
                  [](const Card& a, const Card& b) { return value(a) < value(b); });
        if (cards.empty())
            return combo;
        const bool oneNumber = std::all_of(cards.begin(), cards.end(),
                                           [&](const Card& card) { return card.number == cards[0].number; });
        if (oneNumber && cards.size() <= 4) {
            combo.kind = ofOneNumber(cards.size());
            combo.strength = cards.size() <= 2 ? value(cards.back()) : rank(cards[0].number);
            return combo;
        }
        if (cards.size() >= 6 && cards.size() <= 12 && cards.size() % 2 == 0 && isPairRun(cards)) {
            combo.kind = Kind::PairRun;
            combo.strength = rank(cards[0].number) * 10 + (4 - cards.back().suit);
            return combo;
        }
        if (cards.size() >= 3 && isStraight(cards)) {
            combo.kind = Kind::Straight;
            combo.strength = value(cards.back());
        }
        return combo;
    }

    bool beats(const Combo& play, const Combo& table) const override {
        if (play.kind == Kind::None)
            return false;
        if (table.kind == Kind::None)
            return true;
        if (play.kind == table.kind) {
            const bool sameLength =
                play.count == table.count || (play.kind != Kind::Straight && play.kind != Kind::PairRun);
            return sameLength && play.strength > table.strength;
        }
        const int mine = bombClass(play), theirs = bombClass(table);
        if (mine == 0 || theirs == 0)
            return false;
        if (theirs == 5)
            return mine == 3 || mine == 4;
        return mine != 5 && mine > theirs;
    }

    int cardOrder(const Card& card) const override { return value(card); }

    bool winningDeal(const Cards& hand) const override {
        std::map<int, int> counts;
        for (const Card& card : hand)
            ++counts[rank(card.number)];
        int pairs = 0, run = 0, longestRun = 0, ranks3toAce = 0;
        for (int r = 3; r <= 15; ++r) {
            const int count = counts.count(r) ? counts[r] : 0;
            pairs += count / 2;
            run = count >= 2 && r < 15 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
            ranks3toAce += count > 0 && r < 15 ? 1 : 0;
        }
        // Four twos, a straight from 3 to the ace, six pairs or five consecutive pairs.
        return counts[15] == 4 || ranks3toAce == 12 || pairs >= 6 || longestRun >= 5;
    }

    int beatenBets(const Combo& play, const Combo& table, const Cards& tableCards) const override {
        if (play.kind == table.kind || !beats(play, table))
            return 0;
        if (table.kind == Kind::Single || table.kind == Kind::Pair)
            return static_cast<int>(tableCards.size());  // a bet for each two beaten
        return 2;                                        // a bomb beaten by a bigger one
    }

private:
    static bool isPairRun(const Cards& sorted) {
        for (size_t i = 0; i < sorted.size(); i += 2) {
            if (sorted[i].number != sorted[i + 1].number || sorted[i].number == 2)
                return false;
            if (i > 0 && rank(sorted[i].number) != rank(sorted[i - 2].number) + 1)
                return false;
        }
        return true;
    }
    static bool isStraight(const Cards& sorted) {
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (sorted[i].number == 2 || (i > 0 && rank(sorted[i].number) != rank(sorted[i - 1].number) + 1))
                return false;
        }
        return true;
    }
};

}  // namespace

const SheddingRules& tienLenRules() {
    static const TienLen kRules;
    return kRules;
}

}  // namespace testserver::games
