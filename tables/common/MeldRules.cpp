// Meld kinds, sums, leftover orders and the answer shape of the Ta La meld searches.
#include "tables/common/MeldRules.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "tables/common/CardOrders.h"

namespace rules {

// A hand of exactly 13 cards is still searched; 14 is refused. On true the caller has to give up
// the search itself.
bool refusesLongHand(const Cards& hand, const char* engineName) {
    if (hand.size() <= kMaxMeldSearchCards)
        return false;
    engine::Log::print("%s: refused a hand of %zu cards (at most %zu)\n", engineName, hand.size(),
                       kMaxMeldSearchCards);
    return true;
}

// Only the first two cards are compared, so the rest of the meld is taken on trust: 7, 7, 7 gives
// true, 5, 6, 7 gives false. Fewer than two cards give false.
bool isSameNumberMeld(const Cards& meld) {
    return meld.size() >= 2 && meld[0].number == meld[1].number;
}

int cardSum(const Cards& cards) {
    int sum = 0;
    for (const StructCard& c : cards)
        sum += c.number;
    return sum;
}

int cardSum(const MeldList& lists) {
    int sum = 0;
    for (const Cards& l : lists)
        sum += cardSum(l);
    return sum;
}

int eatenCount(const Cards& cards) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const StructCard& c) { return c.flag == 1; }));
}

int eatenCount(const MeldList& lists) {
    int count = 0;
    for (const Cards& l : lists)
        count += eatenCount(l);
    return count;
}

Cards mergeLists(const MeldList& lists) {
    Cards out;
    for (const Cards& l : lists)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

bool removeOne(Cards& cards, const StructCard& card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end())
        return false;
    cards.erase(it);
    return true;
}

// The list is taken by value, so the caller's own cards stay whole; a card that is not there gives
// an unchanged copy.
Cards without(Cards cards, const StructCard& card) {
    removeOne(cards, card);
    return cards;
}

void sortByNumber(Cards& cards) {
    stableSort(cards, sortCardByPlainNumber);
}

void sortByFlag(Cards& cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](const StructCard& a, const StructCard& b) { return a.flag < b.flag; });
}

// Equal numbers end up side by side, which pairLeftoversAcross() relies on. For example 5 of suit
// 1, 3 of suit 2, 5 of suit 4 becomes 3 of suit 2, 5 of suit 4, 5 of suit 1.
void sortLeftoversByNumber(Cards& cards) {
    if (cards.size() <= 1)
        return;
    std::stable_sort(cards.begin(), cards.end(), [](const StructCard& a, const StructCard& b) {
        if (a.number != b.number)
            return a.number < b.number;
        return a.suit > b.suit;
    });
}

Cards halfDeck(const Cards& first, const Cards& second) {
    for (const StructCard& x : first) {
        for (const StructCard& y : second) {
            // A gap of up to two in one suit counts: 5 and 7 pair up, 5 and 8 do not.
            bool sameSuitNear = x.suit == y.suit && std::abs(x.number - y.number) <= 2;
            bool sameNumber = x.number == y.number && x.suit != y.suit;
            if (sameSuitNear || sameNumber)
                return {x, y};
        }
    }
    return {};
}

namespace {

// Moves the pair found between two neighbouring blocks together: its card of the earlier block
// to that block's end, its card of the later block to that block's front.
void movePairTogether(Cards& earlier, Cards& later) {
    // With 5 of suit 4, 5 of suit 1 before 6 of suit 4, the pair is 5 and 6 of suit 4; the earlier
    // block turns into 5 of suit 1, 5 of suit 4, and the two now touch.
    Cards pair = halfDeck(earlier, later);
    if (pair.empty())
        return;
    removeOne(earlier, pair[0]);
    earlier.push_back(pair[0]);
    removeOne(later, pair[1]);
    later.insert(later.begin(), pair[1]);
}

// Joins the blocks in order, moving each neighbouring pair of non-empty blocks together first.
Cards joinBlocks(MeldList blocks) {
    Cards out;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i + 1 < blocks.size() && !blocks[i].empty() && !blocks[i + 1].empty()) {
            // Runs before block i is copied out, as it reorders both blocks. A middle block is
            // rearranged twice; if the same card pairs both ways, the later move wins and puts it
            // at the block's end.
            movePairTogether(blocks[i], blocks[i + 1]);
        }
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    return out;
}

}  // namespace

// Expects cards already sorted by number, since only neighbours are compared. A block holds two
// cards at most: 5, 5, 5, 6 splits into 5, 5 then 5 then 6.
void pairLeftoversAcross(Cards& cards) {
    MeldList blocks;
    for (size_t i = 0; i < cards.size();) {
        if (i + 1 < cards.size() && cards[i].number == cards[i + 1].number) {
            blocks.push_back({cards[i], cards[i + 1]});
            i += 2;
        } else {
            blocks.push_back({cards[i]});
            ++i;
        }
    }
    cards = joinBlocks(blocks);
}

void sortLeftoversBySuit(Cards& cards) {
    MeldList blocks(4);
    for (const StructCard& c : cards) {
        // Suit 4 goes to block 0 and suit 1 to block 3; the range check also keeps the index
        // inside the four blocks.
        if (c.suit >= 1 && c.suit <= 4)
            blocks[4 - c.suit].push_back(c);
    }
    for (Cards& b : blocks)
        sortByNumber(b);
    cards = joinBlocks(blocks);
}

MeldList withLeftovers(MeldList melds, const Cards& hand, uint8_t sortMode) {
    Cards rest = hand;
    for (const Cards& m : melds) {
        // One hand card goes for each meld card, so a duplicate in the hand stays among the
        // leftovers.
        for (const StructCard& c : m)
            removeOne(rest, c);
    }
    // Any other mode keeps the leftovers in hand order.
    if (sortMode == 1) {
        sortLeftoversByNumber(rest);
        pairLeftoversAcross(rest);
    } else if (sortMode == 0) {
        sortLeftoversBySuit(rest);
    }
    // Added even when empty, so that the last element is the leftovers in every answer and a
    // caller can count the melds as size - 1.
    melds.push_back(rest);
    return melds;
}

}  // namespace rules
