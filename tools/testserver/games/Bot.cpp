// Bots choose among the combinations the rules accept; nothing here decides what is legal.
#include "tools/testserver/games/Bot.h"

#include <algorithm>

namespace testserver::games::bot {
namespace {

// The orders of numbers straights and pair runs may follow: Sam's with the ace high (the two at
// the bottom) and with the ace low; Tien len's from 3 to the ace.
std::vector<std::vector<uint8_t>> runOrders(const SheddingRules& rules) {
    std::vector<uint8_t> aceHigh = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1};
    if (rules.handSize() == 13)
        return {std::vector<uint8_t>(aceHigh.begin() + 1, aceHigh.end())};
    return {aceHigh, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
}

// The cards of one number, weakest first.
Cards ofNumber(const SheddingRules& rules, const Cards& hand, uint8_t number) {
    Cards cards;
    for (const Card& card : hand) {
        if (card.number == number)
            cards.push_back(card);
    }
    std::sort(cards.begin(), cards.end(),
              [&](const Card& a, const Card& b) { return rules.cardOrder(a) < rules.cardOrder(b); });
    return cards;
}

// Every subset of `cards` of the size.
void subsets(const Cards& cards, size_t size, size_t from, Cards& current, std::vector<Cards>& out) {
    if (current.size() == size) {
        out.push_back(current);
        return;
    }
    for (size_t i = from; i < cards.size(); ++i) {
        current.push_back(cards[i]);
        subsets(cards, size, i + 1, current, out);
        current.pop_back();
    }
}

// Runs along an order: `width` cards of each number (1 straights, 2 pair runs), the weakest ones
// below the top, every choice at the top (the top card decides a Tien len run's strength).
void runs(const SheddingRules& rules, const Cards& hand, size_t width, std::vector<Cards>& out) {
    for (const auto& order : runOrders(rules)) {
        for (size_t start = 0; start < order.size(); ++start) {
            Cards below;
            for (size_t end = start; end < order.size(); ++end) {
                const Cards top = ofNumber(rules, hand, order[end]);
                if (top.size() < width)
                    break;
                if ((end - start + 1) >= 3) {
                    std::vector<Cards> tops;
                    Cards current;
                    subsets(top, width, 0, current, tops);
                    for (const Cards& choice : tops) {
                        Cards run = below;
                        run.insert(run.end(), choice.begin(), choice.end());
                        out.push_back(run);
                    }
                }
                below.insert(below.end(), top.begin(), top.begin() + static_cast<long>(width));
            }
        }
    }
}

bool isBomb(const Combo& combo) {
    return combo.kind == Kind::Four || combo.kind == Kind::TwoFours || combo.kind == Kind::PairRun;
}

}  // namespace

std::vector<Cards> combinations(const SheddingRules& rules, const Cards& hand) {
    std::vector<Cards> found;
    for (uint8_t number = 1; number <= 13; ++number) {
        const Cards same = ofNumber(rules, hand, number);
        for (size_t size = 1; size <= same.size(); ++size) {
            Cards current;
            subsets(same, size, 0, current, found);
        }
    }
    runs(rules, hand, 1, found);
    runs(rules, hand, 2, found);
    for (uint8_t a = 1; a <= 13; ++a) {
        for (uint8_t b = static_cast<uint8_t>(a + 1); b <= 13; ++b) {
            Cards two = ofNumber(rules, hand, a), other = ofNumber(rules, hand, b);
            if (two.size() == 4 && other.size() == 4) {
                two.insert(two.end(), other.begin(), other.end());
                found.push_back(two);
            }
        }
    }
    std::vector<Cards> valid;
    for (Cards& cards : found) {
        if (rules.classify(cards).kind != Kind::None)
            valid.push_back(std::move(cards));
    }
    return valid;
}

Card weakest(const SheddingRules& rules, const Cards& hand) {
    return *std::min_element(hand.begin(), hand.end(), [&](const Card& a, const Card& b) {
        return rules.cardOrder(a) < rules.cardOrder(b);
    });
}

Cards shed(const SheddingRules& rules, const Cards& hand, const Combo& table) {
    if (hand.empty())
        return {};
    const std::vector<Cards> all = combinations(rules, hand);
    if (table.kind == Kind::None) {
        // The weakest card, in the longest plain combination that holds it.
        const Card low = weakest(rules, hand);
        Cards best = {low};
        for (const Cards& cards : all) {
            const Combo combo = rules.classify(cards);
            if (!isBomb(combo) && contains(cards, low) && cards.size() > best.size())
                best = cards;
        }
        return best;
    }
    const Cards* best = nullptr;
    Combo bestCombo;
    for (const Cards& cards : all) {
        const Combo combo = rules.classify(cards);
        if (!rules.beats(combo, table))
            continue;
        // Its own kind first, the weakest of it; a bomb only where the kind differs.
        const bool better = !best || (combo.kind == table.kind && bestCombo.kind != table.kind) ||
                            (combo.kind == bestCombo.kind && combo.strength < bestCombo.strength);
        if (better) {
            best = &cards;
            bestCombo = combo;
        }
    }
    return best ? *best : Cards();
}

Card discard(const TaLaRules& rules, const Cards& hand) {
    const Card* chosen = nullptr;
    int chosenPoints = -1;
    for (const Card& card : hand) {
        if (!rules.canDiscard(hand, card))
            continue;
        Cards rest = hand;
        rest.erase(std::find(rest.begin(), rest.end(), card));
        const auto arrangement = rules.best(rest);
        const int points = arrangement ? arrangement->meldPoints : 0;
        // The most left in melds; of equal ones the highest card goes (it costs most at the end).
        if (!chosen || points > chosenPoints ||
            (points == chosenPoints &&
             (card.number > chosen->number || (card.number == chosen->number && card.suit > chosen->suit)))) {
            chosen = &card;
            chosenPoints = points;
        }
    }
    return chosen ? *chosen : hand.front();
}

Cards sendable(const Cards& hand, const std::vector<Cards>& laidMelds) {
    std::vector<Cards> melds = laidMelds;
    Cards sent;
    for (bool progress = true; progress;) {
        progress = false;
        for (const Card& card : hand) {
            if (card.flag != 0 || contains(sent, card) || sent.size() + 1 >= hand.size())
                continue;
            for (Cards& meld : melds) {
                if (TaLaRules::extends(meld, card)) {
                    meld.push_back(card);
                    sent.push_back(card);
                    progress = true;
                    break;
                }
            }
        }
    }
    return sent;
}

}  // namespace testserver::games::bot
