// The meld arrangement is an exhaustive search: every meld a hand of at most eleven cards holds
// is listed, then every way of taking disjoint melds is tried, so the hall never refuses what a
// search of any order could find.
#include "tools/testserver/games/TaLaRules.h"

#include <algorithm>

namespace testserver::games {
namespace {

// Reads hands by splitting them into melds and leftovers and judging the splits. A non-zero flag
// on a card marks it as eaten, and that mark drives most of the rules here. Candidate melds are
// first listed as index sets, then cut down to those the variant allows, and forEach walks the
// arrangements they make. best and holdsLevel are built on that walk; canEat, isU and canDiscard
// ask best, and highestLevel asks holdsLevel. Laying down, extending a meld and balancing the
// piles need no search and work on copies or on the piles directly.
int eatenIn(const Cards& cards) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.flag != 0; }));
}

// Every meld among the hand's cards, as sets of indexes into the hand.
std::vector<std::vector<size_t>> meldsOf(const Cards& hand) {
    // Indexes are listed instead of cards so that forEach can mark positions of the hand as used.
    std::vector<std::vector<size_t>> melds;
    // Same number: every three of a number held three or four times, and the four.
    for (uint8_t number = 1; number <= 13; ++number) {
        std::vector<size_t> of;
        for (size_t i = 0; i < hand.size(); ++i) {
            if (hand[i].number == number)
                of.push_back(i);
        }
        if (of.size() < 3)
            continue;
        if (of.size() == 4)
            melds.push_back(of);
        // Four cards at indexes 2, 5, 7, 9 give four threes, each leaving one out: 5-7-9, 2-7-9,
        // 2-5-9 and 2-5-7. With exactly three cards the skip is ignored and one pass is enough.
        for (size_t skip = 0; skip < of.size(); ++skip) {
            std::vector<size_t> three;
            for (size_t i = 0; i < of.size(); ++i) {
                if (i != skip || of.size() == 3)
                    three.push_back(of[i]);
            }
            melds.push_back(three);
            if (of.size() == 3)
                break;
        }
    }
    // Runs: every stretch of three or more consecutive numbers of one suit.
    for (uint8_t suit = 1; suit <= 4; ++suit) {
        // Slot 0 is unused so that card numbers 1 to 13 index directly; -1 means the number is not
        // held in this suit.
        std::vector<long> at(14, -1);
        for (size_t i = 0; i < hand.size(); ++i) {
            if (hand[i].suit == suit)
                at[hand[i].number] = static_cast<long>(i);
        }
        // The highest run starts at 11 (11-12-13). Each length from three up is stored as the run
        // grows, so 4-5-6-7 gives 4-5-6 and 4-5-6-7 from low 4, and 5-6-7 from low 5.
        for (int low = 1; low <= 11; ++low) {
            std::vector<size_t> run;
            for (int number = low; number <= 13 && at[static_cast<size_t>(number)] >= 0; ++number) {
                run.push_back(static_cast<size_t>(at[static_cast<size_t>(number)]));
                if (run.size() >= 3)
                    melds.push_back(run);
            }
        }
    }
    return melds;
}

Cards pick(const Cards& hand, const std::vector<size_t>& indexes) {
    Cards cards;
    for (size_t i : indexes)
        cards.push_back(hand[i]);
    return cards;
}

}  // namespace

// Ignores whether cards are eaten; isAllowedMeld adds that. The size test comes first, so input[0]
// exists below it.
bool TaLaRules::isMeld(const Cards& input) {
    if (input.size() < 3 || hasDuplicates(input) || !std::all_of(input.begin(), input.end(), isCard))
        return false;
    const bool oneNumber =
        std::all_of(input.begin(), input.end(), [&](const Card& c) { return c.number == input[0].number; });
    if (oneNumber)
        return input.size() <= 4;
    // Sorting a copy lets the cards come in any order. An ace sorts as 1, so 12-13-1 becomes
    // 1-12-13 and fails at the gap.
    Cards cards = input;
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.number < b.number; });
    for (size_t i = 1; i < cards.size(); ++i) {
        if (cards[i].suit != cards[0].suit || cards[i].number != cards[i - 1].number + 1)
            return false;
    }
    return true;
}

bool TaLaRules::isAllowedMeld(const Cards& cards) const {
    if (!isMeld(cards))
        return false;
    const int eaten = eatenIn(cards);
    if (m_variant == TaLaVariant::Standard)
        return eaten <= 1;
    // A meld of three may hold one eaten card (3 - 1 = 2), a meld of four may hold two (4 - 2 =
    // 2).
    return static_cast<int>(cards.size()) - eaten >= 2;
}

// Backtracks over one shared Arrangement, so visit must copy what it wants to keep, as best does.
// When an eaten card fits in no meld, visit is not called at all; an empty hand gives one empty
// arrangement.
void TaLaRules::forEach(const Cards& hand, const std::function<void(const Arrangement&)>& visit) const {
    std::vector<std::vector<size_t>> candidates;
    for (auto& meld : meldsOf(hand)) {
        if (isAllowedMeld(pick(hand, meld)))
            candidates.push_back(std::move(meld));
    }
    std::vector<bool> used(hand.size(), false);
    Arrangement current;
    // Card by card: a card either stays a leftover (never an eaten one) or opens one meld whose
    // lowest index it is.
    std::function<void(size_t)> search = [&](size_t card) {
        // Everything below this index is decided already; cards taken by an earlier meld are
        // passed over.
        while (card < hand.size() && used[card])
            ++card;
        if (card == hand.size()) {
            visit(current);
            return;
        }
        for (const auto& meld : candidates) {
            // Opening a meld only at its lowest index makes the search meet a given set of melds
            // once, not once for each order of taking them.
            if (*std::min_element(meld.begin(), meld.end()) != card ||
                std::any_of(meld.begin(), meld.end(), [&](size_t i) { return used[i]; }))
                continue;
            for (size_t i : meld)
                used[i] = true;
            current.melds.push_back(pick(hand, meld));
            current.meldPoints += pointSum(current.melds.back());
            search(card + 1);
            // The points must come off before the pop, since they are read from the last meld.
            current.meldPoints -= pointSum(current.melds.back());
            current.melds.pop_back();
            for (size_t i : meld)
                used[i] = false;
        }
        // An eaten card that opened no meld ends the branch here without a visit, which is how the
        // rule on eaten cards is kept.
        if (hand[card].flag == 0) {
            used[card] = true;
            current.leftovers.push_back(hand[card]);
            search(card + 1);
            current.leftovers.pop_back();
            used[card] = false;
        }
    };
    search(0);
}

// The run 4 to 9 of one suit is worth 39 points as one meld and also as 4-5-6 with 7-8-9; the two
// melds win the tie. On a full tie the first one found stays.
std::optional<Arrangement> TaLaRules::best(const Cards& hand) const {
    std::optional<Arrangement> found;
    forEach(hand, [&](const Arrangement& arrangement) {
        if (!found || arrangement.meldPoints > found->meldPoints ||
            (arrangement.meldPoints == found->meldPoints && arrangement.melds.size() > found->melds.size()))
            found = arrangement;
    });
    return found;
}

// Tries the card in a copy of the hand, flagged as eaten, so that best is forced to place it in a
// meld together with the cards eaten before.
bool TaLaRules::canEat(const Cards& hand, const Card& card) const {
    if (contains(hand, card))
        return false;
    Cards with = hand;
    with.push_back(Card{card.number, card.suit, 1});
    const int eaten = eatenIn(with);
    if (m_variant == TaLaVariant::EightCards && eaten > 3)
        return false;
    const auto arrangement = best(with);
    if (!arrangement)
        return false;
    // The eight-card game takes a third card only when it makes the hand a U.
    if (m_variant == TaLaVariant::EightCards && eaten == 3 && arrangement->leftovers.size() > 1)
        return false;
    return true;
}

// Cards are struck from a copy as they are matched, so naming one card twice fails at the second
// search. An empty list passes when the hand holds no eaten card.
bool TaLaRules::canLayDown(const Cards& hand, const std::vector<Cards>& melds) const {
    Cards rest = hand;
    for (const Cards& meld : melds) {
        Cards held;
        for (const Card& card : meld) {
            auto at = std::find(rest.begin(), rest.end(), card);
            if (at == rest.end())
                return false;
            held.push_back(*at);  // the hand's own record knows whether the card was eaten
            rest.erase(at);
        }
        if (!isAllowedMeld(held))
            return false;
    }
    return eatenIn(rest) == 0;
}

// The flag can be 0 because isMeld does not read it. 5-6-7 of a suit takes the 4 or the 8 of that
// suit.
bool TaLaRules::extends(const Cards& meld, const Card& card) {
    if (contains(meld, card))
        return false;
    Cards longer = meld;
    longer.push_back(Card{card.number, card.suit, 0});
    return isMeld(longer);
}

// Eaten cards that cannot all be placed give no arrangement, and so no U.
bool TaLaRules::isU(const Cards& hand) const {
    const auto arrangement = best(hand);
    return arrangement && arrangement->leftovers.size() <= 1;
}

bool TaLaRules::canDiscard(const Cards& hand, const Card& card) const {
    auto at = std::find(hand.begin(), hand.end(), card);
    if (at == hand.end() || at->flag != 0)
        return false;
    Cards rest = hand;
    // The iterator belongs to hand, so its offset is used to find the same card in the copy.
    rest.erase(rest.begin() + (at - hand.begin()));
    return eatenIn(rest) == 0 || best(rest).has_value();
}

void TaLaRules::balance(std::vector<Cards>& piles, size_t giver) {
    if (piles.empty() || giver >= piles.size())
        return;
    const auto [shortest, longest] = std::minmax_element(
        piles.begin(), piles.end(), [](const Cards& a, const Cards& b) { return a.size() < b.size(); });
    if (shortest->size() == longest->size())
        return;
    const size_t before = piles[giver].size();
    size_t donor = giver;
    for (size_t step = 1; step < piles.size(); ++step) {
        const size_t at = (giver + step) % piles.size();
        // The donor is longer than the giver's pile and so has at least one card, which makes
        // back() below valid.
        if (piles[at].size() > before) {
            donor = at;
            break;
        }
    }
    if (donor == giver || contains(piles[giver], piles[donor].back()))
        return;
    Cards& into = piles[giver];
    // The giver's last card stays last: a pile of 4, 9 that receives a 7 becomes 4, 7, 9.
    into.insert(into.empty() ? into.begin() : into.end() - 1, piles[donor].back());
    piles[donor].pop_back();
}

namespace {

// The limit of one leftover is checked in holdsLevel, so nothing remains to test here.
bool anyU(const Arrangement&) {
    return true;
}
bool noLeftover(const Arrangement& a) {
    return a.leftovers.empty();
}
bool nothingEaten(const Arrangement& a) {
    return std::all_of(a.melds.begin(), a.melds.end(), [](const Cards& meld) { return eatenIn(meld) == 0; });
}
// Comparing the first two cards is enough to tell a four of a number from a run of four, whose
// numbers all differ.
bool fourOfANumber(const Arrangement& a) {
    return std::any_of(a.melds.begin(), a.melds.end(), [](const Cards& meld) {
        return meld.size() == 4 && meld[0].number == meld[1].number;
    });
}
bool longRun(const Arrangement& a) {
    return std::any_of(a.melds.begin(), a.melds.end(), [](const Cards& meld) {
        return meld.size() >= 5 && meld[0].number != meld[1].number;
    });
}
bool numbersOnly(const Arrangement& a) {
    return std::all_of(a.melds.begin(), a.melds.end(),
                       [](const Cards& meld) { return meld[0].number == meld[1].number; });
}

using LevelTest = bool (*)(const Arrangement&);
// The order must follow the levels, as holdsLevel indexes by level - kLowestLevel: level 15 takes
// entry 3, fourOfANumber.
constexpr LevelTest kLevelTests[TaLaRules::kHighestLevel - TaLaRules::kLowestLevel + 1] = {
    anyU, noLeftover, nothingEaten, fourOfANumber, longRun, numbersOnly,
};

}  // namespace

// The range check guards the table index. Different arrangements may satisfy different levels, so
// the walk asks them all and does not rely on best.
bool TaLaRules::holdsLevel(const Cards& hand, int level) const {
    if (level < kLowestLevel || level > kHighestLevel)
        return false;
    const LevelTest test = kLevelTests[level - kLowestLevel];
    bool holds = false;
    forEach(hand, [&](const Arrangement& a) {
        // Eaten cards count for level 14 wherever they are; the hand's leftovers hold none.
        holds = holds || (a.leftovers.size() <= 1 && test(a) && (test != nothingEaten || eatenIn(hand) == 0));
    });
    return holds;
}

// Each level is asked separately from the top down, because holding one says nothing of the
// others: a hand may hold 16 and not 15.
int TaLaRules::highestLevel(const Cards& hand) const {
    for (int level = kHighestLevel; level >= kLowestLevel; --level) {
        if (holdsLevel(hand, level))
            return level;
    }
    return 0;
}

}  // namespace testserver::games
