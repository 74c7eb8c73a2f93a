// Sam: ten cards each; suits play no part. Singles, pairs, triples and fours beat their own kind
// by rank (3 lowest, two highest); straights beat straights of the same length by their top card,
// with the ace low (A-2-3) or high (Q-K-A) and the two only at the bottom (2-3-4, never K-A-2). A
// four beats a single two, two fours beat a pair of twos; an equal play never beats.
#include <algorithm>
#include <map>

#include "tools/testserver/games/SheddingRules.h"

namespace testserver::games {
namespace {

// The top card of a straight, or 0 when the numbers are none: consecutive with the ace high
// (a two counts as 2 then), else consecutive as the numbers stand (the ace low).
int straightTop(const Cards& cards) {
    if (cards.size() < 3)
        return 0;
    for (bool aceHigh : {true, false}) {
        std::vector<int> values;
        for (const Card& card : cards)
            values.push_back(aceHigh && card.number == 1 ? 14 : card.number);
        std::sort(values.begin(), values.end());
        bool consecutive = true;
        for (size_t i = 1; i < values.size() && consecutive; ++i)
            consecutive = values[i] == values[i - 1] + 1;
        if (consecutive)
            return values.back();
    }
    return 0;
}

class Sam final : public SheddingRules {
public:
    const char* name() const override { return "Sam"; }
    size_t handSize() const override { return 10; }

    Combo classify(const Cards& cards) const override {
        Combo combo;
        combo.count = cards.size();
        if (cards.empty())
            return combo;
        std::map<int, int> counts;
        for (const Card& card : cards)
            ++counts[rank(card.number)];
        if (counts.size() == 1 && cards.size() <= 4) {
            combo.kind = ofOneNumber(cards.size());
            combo.strength = counts.begin()->first;
            return combo;
        }
        if (cards.size() == 8 && counts.size() == 2 && counts.begin()->second == 4) {
            combo.kind = Kind::TwoFours;
            combo.strength = counts.rbegin()->first;
            return combo;
        }
        if (const int top = straightTop(cards)) {
            combo.kind = Kind::Straight;
            combo.strength = top;
        }
        return combo;
    }

    bool beats(const Combo& play, const Combo& table) const override {
        if (play.kind == Kind::None)
            return false;
        if (table.kind == Kind::None)
            return true;
        if (play.kind == table.kind)
            return play.strength > table.strength &&
                   (play.kind != Kind::Straight || play.count == table.count);
        const bool twos = table.strength == rank(2);
        return twos && ((play.kind == Kind::Four && table.kind == Kind::Single) ||
                        (play.kind == Kind::TwoFours && table.kind == Kind::Pair));
    }

    int cardOrder(const Card& card) const override { return rank(card.number) * 10 + card.suit; }

    bool winningDeal(const Cards& hand) const override {
        std::map<int, int> counts;
        for (const Card& card : hand)
            ++counts[card.number];
        int pairs = 0, triples = 0;
        for (const auto& [number, count] : counts) {
            pairs += count / 2;
            triples += count >= 3 ? 1 : 0;
        }
        // Four twos, a straight of the whole hand, five pairs or three triples.
        return counts[2] == 4 || (hand.size() == handSize() && straightTop(hand) != 0) ||
               (hand.size() == handSize() && pairs == 5) || triples >= 3;
    }

    int beatenBets(const Combo& play, const Combo& table, const Cards& tableCards) const override {
        if (play.kind == table.kind || !beats(play, table))
            return 0;
        return static_cast<int>(tableCards.size());  // a bet for each two beaten
    }
};

}  // namespace

const SheddingRules& samRules() {
    static const Sam kRules;
    return kRules;
}

}  // namespace testserver::games
