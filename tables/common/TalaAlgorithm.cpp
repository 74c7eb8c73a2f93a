// The Ta La meld search: greedy meld building around pending cards, one step of look-ahead between
// a same-number-first and a run-first order, and local moves of cards between melds.
#include "tables/common/TalaAlgorithm.h"

#include <algorithm>

#include "engine/ResetRegistry.h"
#include "tables/common/MeldRules.h"
#include "tables/common/RuleCallCounts.h"

using rules::cardSum;
using rules::eatenCount;
using rules::isSameNumberMeld;
using rules::mergeLists;
using rules::removeOne;
using rules::without;

namespace {

using Cards = TalaAlgorithm::Cards;
using MeldList = TalaAlgorithm::MeldList;

// Splits a Ta La hand into melds, with the cards of flag 1 (the eaten ones) each needing a meld of
// its own. calculatorMultiCardDeck_new collects several candidate lists and keeps the one with the
// greatest card sum. Each list comes from getCardSetByList, which weighs two greedy orders of
// getCardSetByListSort; that search refines its melds through getCardSetComplete, whose helpers
// search the remaining cards again, so the methods recurse into each other. Melds and the
// remaining hand travel together by reference, and a card that moves has to be updated in both.
bool contains(const Cards& cards, const StructCard& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

Cards minus(Cards cards, const Cards& taken) {
    // Takes out one card for each one taken, so a card held twice stays once when it was used
    // once.
    for (const StructCard& c : taken)
        removeOne(cards, c);
    return cards;
}

int sameNumberMelds(const MeldList& melds) {
    return static_cast<int>(std::count_if(melds.begin(), melds.end(), isSameNumberMeld));
}

// Appends each meld to the list, taking its cards out of the remaining hand.
void appendMelds(MeldList& melds, const MeldList& found, Cards& rest) {
    for (const Cards& m : found) {
        // A found meld also holds the card it was searched around, which may not be in the
        // remaining hand, so the result of the removal is ignored.
        for (const StructCard& c : m)
            removeOne(rest, c);
        melds.push_back(m);
    }
}

// The unbroken stretch of consecutive numbers around the pending card, or nothing when it is
// shorter than three cards.
Cards stretchAround(Cards cards, const StructCard& pending) {
    rules::sortByNumber(cards);
    size_t at = static_cast<size_t>(std::find(cards.begin(), cards.end(), pending) - cards.begin());
    size_t low = at;
    size_t high = at;
    // Grows from the pending card in both directions over the sorted numbers. With 3, 4, 5, 7, 8
    // and 4 pending the stretch is 3, 4, 5; with 7 pending it is only 7, 8 and nothing is
    // returned.
    while (low > 0 && cards[low - 1].number + 1 == cards[low].number)
        --low;
    while (high + 1 < cards.size() && cards[high].number + 1 == cards[high + 1].number)
        ++high;
    if (high - low + 1 < 3)
        return {};
    return Cards(cards.begin() + static_cast<long>(low), cards.begin() + static_cast<long>(high) + 1);
}

// Keeps the melds that hold a pending card, one pending card per meld, walking from the last meld;
// when a pending card is left over the whole list is emptied.
void keepMeldsAroundPending(MeldList& melds, Cards pending) {
    for (size_t i = melds.size(); i-- > 0;) {
        bool found = false;
        for (size_t j = pending.size(); j-- > 0;) {
            if (contains(melds[i], pending[j])) {
                // A matched card is used up, so a meld holding two pending cards accounts for one
                // of them. If 5 and 7 are pending and the only meld is 5-6-7, the 7 is matched,
                // the 5 stays over and the list is emptied.
                pending.erase(pending.begin() + static_cast<long>(j));
                found = true;
                break;
            }
        }
        if (!found)
            melds.erase(melds.begin() + static_cast<long>(i));
    }
    if (!pending.empty())
        melds.clear();
}

// A chosen meld longer than five cards is cut around its eaten cards, three cards at a time.
void cutLongMelds(MeldList& melds) {
    for (Cards& meld : melds) {
        // Only melds of six and more are cut, so that three cards remain after the first cut. Long
        // melds without an eaten card stay whole.
        if (meld.size() <= 5)
            continue;
        rules::sortByNumber(meld);
        for (size_t k = 0; k < meld.size(); ++k) {
            if (meld[k].flag != 1)
                continue;
            const long drop = static_cast<long>(std::min<size_t>(3, meld.size()));
            // The three cards go from the side away from the eaten card. In a run of six with its
            // eaten card at index 4 the first three go; with it at index 1 the last three go.
            if (k > 2) {
                meld.erase(meld.begin(), meld.begin() + drop);
            } else {
                meld.erase(meld.end() - drop, meld.end());
            }
        }
    }
}

// Outcomes of tryEnd: no meld needs the card, a meld exists but a run needs one of its other
// cards, or the card can move. Callers act only on the last.
enum EndTry { kEndEmpty, kEndConflict, kEndUsable };

}  // namespace

TalaAlgorithm* TalaAlgorithm::create() {
    static TalaAlgorithm* instance = nullptr;
    return engine::makeOnce(instance, "TalaAlgorithm", [] { return new TalaAlgorithm(); });
}

void TalaAlgorithm::reset() {
    m_typeSort = 1;
}

void TalaAlgorithm::changeTypeSort() {
    m_typeSort = static_cast<uint8_t>(1 - m_typeSort);
}

TalaAlgorithm::MeldList TalaAlgorithm::calculatorMultiCardDeck(Cards hand) {
    // The search works on a copy of the hand, so the complete hand is still there for working out
    // the leftovers. The sort mode matters only in this step.
    return rules::withLeftovers(calculatorMultiCardDeck_new(hand), hand, m_typeSort);
}

TalaAlgorithm::Cards TalaAlgorithm::_merge(MeldList lists) {
    return mergeLists(lists);
}

void TalaAlgorithm::sortCardByType(Cards& cards) {
    rules::sortByFlag(cards);
}

void TalaAlgorithm::_sortCardByNumberAndType(Cards& cards) {
    rules::sortLeftoversByNumber(cards);
}

void TalaAlgorithm::_sortCardByNumberAndTypeInOutside(Cards& cards) {
    rules::pairLeftoversAcross(cards);
}

void TalaAlgorithm::_sortCardByNumberAndTypeForDeckType(Cards& cards) {
    rules::sortLeftoversBySuit(cards);
}

TalaAlgorithm::Cards TalaAlgorithm::_getHalfDeckInTwoVector(const Cards& first, const Cards& second) {
    return rules::halfDeck(first, second);
}

// On equal sums the list with more same-number melds wins, and on a full tie the second argument
// does, so the order of the arguments matters.
TalaAlgorithm::MeldList TalaAlgorithm::pickHeavier(const MeldList& a, const MeldList& d) const {
    const int sa = cardSum(a);
    const int sd = cardSum(d);
    if (sa != sd)
        return sa > sd ? a : d;
    return sameNumberMelds(a) > sameNumberMelds(d) ? a : d;
}

TalaAlgorithm::MeldList TalaAlgorithm::calculatorMultiCardDeck_new(Cards hand) {
    if (rules::refusesLongHand(hand, "TalaAlgorithm"))
        return {};
    Cards free;
    Cards eaten;
    for (const StructCard& c : hand) {
        // A card whose flag is neither 0 nor 1 enters neither list; only the search over the whole
        // hand at the end sees it.
        if (c.flag == 0)
            free.push_back(c);
        if (c.flag == 1)
            eaten.push_back(c);
    }
    // The greedy search takes pending cards from the front, so their order can change the outcome.
    // Both orders are tried; with a single eaten card they are the same and the second search is
    // spared.
    const Cards eatenReversed(eaten.rbegin(), eaten.rend());

    MeldList result;
    if (!eaten.empty()) {
        MeldList a = getCardSetByList(free, eaten, true, false);
        result = eaten.size() == 1 ? a : pickHeavier(a, getCardSetByList(free, eatenReversed, true, false));
    }
    Cards rest = minus(free, mergeLists(result));
    MeldList melds = getCardSetByList(rest, rest, false, false);
    if (eaten.empty())
        return preferSameNumberMeld(melds, minus(free, mergeLists(melds)));

    // A card in a meld of both lists leaves one of them (only a hand holding a card twice has one).
    for (Cards& p : result) {
        // Iterates over a copy because p itself may be replaced inside the loop.
        const Cards snapshot = p;
        for (const StructCard& c : snapshot) {
            for (Cards& v : melds) {
                if (!contains(v, c))
                    continue;
                Cards shorter = without(p, c);
                // The eaten card's meld gives the shared card up only if it has more than three
                // cards, is of the other kind and still holds without it; otherwise the free meld
                // loses the card.
                if (p.size() > 3 && isSameNumberMeld(p) != isSameNumberMeld(v) &&
                    checkSetCardValid(shorter)) {
                    p = shorter;
                } else {
                    removeOne(v, c);
                }
                break;
            }
        }
    }
    // Free melds that are no melds (any more) go; a run may be cut down to its best stretch.
    for (size_t i = melds.size(); i-- > 0;) {
        // The check works on the list element itself, since it may cut the meld down while judging
        // it.
        if (!checkSetCardValid(melds[i], true))
            melds.erase(melds.begin() + static_cast<long>(i));
    }
    Cards free2 = minus(free, mergeLists(melds));
    // The first result served to find free melds that do not clash with the eaten cards. It is now
    // replaced by a search on the cards those free melds leave.
    result = pickHeavier(getCardSetByList(free2, eaten, true, false),
                         getCardSetByList(free2, eatenReversed, true, false));
    free2 = minus(free2, mergeLists(result));
    // The free melds are dissolved again and searched anew together with the other unused cards,
    // so they can profit from what the final eaten melds left over.
    for (const Cards& m : melds)
        free2.insert(free2.end(), m.begin(), m.end());
    MeldList more = getCardSetByList(free2, free2, false, false);
    result.insert(result.end(), more.begin(), more.end());

    // Taken before the list may be cleared. If some eaten card has no meld, the list goes but its
    // sum remains the mark that the alternatives below have to reach.
    int best = cardSum(result);
    if (eatenCount(result) != static_cast<int>(eaten.size()))
        result.clear();

    // Two greedy alternatives: free melds first, then melds around the eaten cards.
    for (int type = 1; type <= 2; ++type) {
        MeldList p = getCardSetByListSort(free, free, type);
        MeldList d = getCardSetByList(minus(free, mergeLists(p)), eaten, true, false);
        // The checked search returns either one meld per eaten card or nothing, so comparing the
        // sizes tells whether all eaten cards are placed.
        if (d.size() != eaten.size())
            continue;
        MeldList candidate = d;
        candidate.insert(candidate.end(), p.begin(), p.end());
        const int s = cardSum(candidate);
        // On equal sums the list with more melds wins.
        if (s > best || (s == best && candidate.size() > result.size())) {
            result = candidate;
            best = s;
        }
    }
    return cutRunsAroundEatenCards(hand, result, best, eaten.size());
}

TalaAlgorithm::MeldList TalaAlgorithm::preferSameNumberMeld(MeldList free, const Cards& rest) {
    for (size_t i = free.size(); i-- > 0;) {
        if (isSameNumberMeld(free[i]))
            continue;
        const Cards run = free[i];
        Cards cards = rest;
        cards.insert(cards.end(), run.begin(), run.end());
        MeldList d = getCardSetByListSort(cards, cards, 1);
        // A run gives way when a same-number meld made from its cards and the leftovers weighs at
        // least as much. Run 4-5-6 weighs 15; with two more sixes left over, 6-6-6 weighs 18 and
        // replaces it. The loop stops after one exchange, because the leftovers passed in no
        // longer match the list.
        if (!d.empty() && isSameNumberMeld(d[0]) && cardSum(d[0]) >= cardSum(run)) {
            free.erase(free.begin() + static_cast<long>(i));
            free.push_back(d[0]);
            break;
        }
    }
    return free;
}

TalaAlgorithm::MeldList TalaAlgorithm::cutRunsAroundEatenCards(const Cards& hand, const MeldList& result,
                                                               int best, size_t eaten) {
    // Here the eaten cards are searched like any others, and long runs are kept whole so that they
    // can be divided below.
    MeldList u = getCardSetByList(hand, hand, false, true);
    int sum = 0;
    size_t counted = 0;
    // Walking from the end keeps the indices of unvisited melds valid, although the current one is
    // erased and its pieces are appended. The sums are taken from the whole meld, so the pieces
    // need no second count.
    for (size_t idx = u.size(); idx-- > 0;) {
        const Cards meld = u[idx];
        const int eat = eatenCount(meld);
        sum += cardSum(meld);
        counted += static_cast<size_t>(eat);
        if (eat < 2)
            continue;
        // A same-number meld with two eaten cards cannot be divided into two melds, so the earlier
        // result stands.
        if (isSameNumberMeld(meld))
            return result;
        MeldList pieces;
        Cards piece;
        int open = eat;
        for (size_t i = 0; i < meld.size(); ++i) {
            piece.push_back(meld[i]);
            const bool last = i + 1 == meld.size();
            const bool holdsEaten = eatenCount(piece) > 0;
            // A piece closes as soon as it has three cards and an eaten one, while more pieces are
            // due; the last piece takes all the rest. Run 3 to 9 with 4 and 8 eaten gives 3-4-5
            // and 6-7-8-9. Run 3 to 7 with two eaten cards leaves only 6-7 for the second piece,
            // and the division is given up.
            if (holdsEaten && open >= 2 && piece.size() >= 3) {
                pieces.push_back(piece);
                piece.clear();
                --open;
                if (last)
                    return result;
            } else if (last) {
                if (!holdsEaten || piece.size() < 3)
                    return result;
                pieces.push_back(piece);
            }
        }
        u.erase(u.begin() + static_cast<long>(idx));
        u.insert(u.end(), pieces.begin(), pieces.end());
    }
    // The new list counts only if it holds every eaten card, and then by sum first and number of
    // melds second.
    if (counted == eaten && (sum > best || (sum == best && u.size() > result.size())))
        return u;
    return result;
}

TalaAlgorithm::MeldList TalaAlgorithm::getCardSetByList(Cards hand, Cards pending, bool check, bool keep) {
    ++rules::ruleCallCounts().listSearches;
    MeldList a = getCardSetByListSort(hand, pending, 1);
    MeldList b = getCardSetByListSort(hand, pending, 2);
    if (check) {
        keepMeldsAroundPending(a, pending);
        keepMeldsAroundPending(b, pending);
    }
    int sumA = cardSum(a);
    int eatA = eatenCount(a);
    int sumB = cardSum(b);
    int eatB = eatenCount(b);
    // This also ends the look-ahead recursion: a remaining hand without any meld weighs 0 and
    // returns at once.
    if (sumB == 0)
        return a;
    bool chooseB = sumB > sumA;

    // One step of look-ahead: what each order leaves over is searched again, for the comparison only.
    const Cards leftA = minus(hand, mergeLists(a));
    const Cards leftB = minus(hand, mergeLists(b));
    MeldList nextA = getCardSetByList(leftA, leftA, false, false);
    MeldList nextB = getCardSetByList(leftB, leftB, false, false);
    sumA += cardSum(nextA);
    eatA += eatenCount(nextA);
    sumB += cardSum(nextB);
    eatB += eatenCount(nextB);
    const int need = static_cast<int>(pending.size());
    // Compares each order together with what its leftovers still yield. If A has 30 and nothing
    // after it, and B has 27 and then 12, B wins with 39. In a checked search the winner must also
    // hold all pending cards as eaten ones; otherwise the plain comparison above stands. A tie
    // goes to A.
    if (sumA < sumB) {
        if (!check || eatB == need)
            chooseB = true;
    } else if (!check || eatA == need) {
        chooseB = false;
    }
    MeldList chosen = chooseB ? b : a;
    if (!keep)
        cutLongMelds(chosen);
    return chosen;
}

TalaAlgorithm::MeldList TalaAlgorithm::getCardSetByListSort(Cards hand, Cards pending, int type) {
    ++rules::ruleCallCounts().greedySearches;
    // Keeps the hand as it was before melds are taken out; checkEnd needs it to find cards that
    // already lie in other melds.
    const Cards entry = hand;
    // Mode 1 builds same-number melds, mode 2 runs; modes 0 and 3 build nothing.
    static const int kSameFirst[] = {1, 2, 3};
    static const int kRunsFirst[] = {2, 1, 0};
    const int* modes = type == 1 ? kSameFirst : kRunsFirst;
    MeldList melds;
    for (int step = 0; step < 3; ++step) {
        const int mode = modes[step];
        // Each mode starts with a fresh queue of the cards still pending, so a card that found no
        // meld in one mode is tried again in the next.
        Cards queue = pending;
        while (!queue.empty()) {
            Cards meld{queue.front()};
            if (mode == 1) {
                for (const StructCard& c : hand) {
                    if (meld.size() >= 4)
                        break;
                    // Requiring another suit keeps the starting card from being added twice when
                    // it is also in the hand.
                    if (c.number == meld[0].number && c.suit != meld[0].suit)
                        meld.push_back(c);
                }
            } else if (mode == 2) {
                for (const StructCard& c : hand) {
                    if (c.suit == meld[0].suit && c.number != meld[0].number)
                        meld.push_back(c);
                }
                if (meld.size() > 2)
                    meld = stretchAround(meld, meld[0]);
            }
            if (meld.size() < 3) {
                queue.erase(queue.begin());
                continue;
            }
            melds.push_back(meld);
            // Used cards leave the hand, the queue and the pending list together, so neither this
            // mode nor a later one builds a second meld with them.
            for (const StructCard& c : meld) {
                removeOne(hand, c);
                if (removeOne(queue, c))
                    removeOne(pending, c);
            }
        }
    }
    // Pending cards may come from outside the hand, as the eaten ones do. Those without a meld
    // join the remaining cards so that the completion can still use them; the test avoids adding a
    // card that is there already.
    for (const StructCard& c : pending) {
        if (!contains(hand, c))
            hand.push_back(c);
    }
    if (melds.empty())
        return {};
    // The two passes differ in which end of a long run is tried first. The heavier outcome is
    // kept, the first on a tie.
    MeldList first = melds;
    getCardSetComplete(first, hand, entry, 0);
    MeldList second = melds;
    getCardSetComplete(second, hand, entry, 1);
    return cardSum(second) > cardSum(first) ? second : first;
}

void TalaAlgorithm::getCardSetComplete(MeldList& melds, Cards& rest, const Cards& entry, int pass) {
    ++rules::ruleCallCounts().completions;
    // Melds appended during the walk are not visited; a removal only shifts melds already visited.
    for (size_t i = melds.size(); i-- > 0;) {
        // The later steps take the front and the back of a run as its lowest and highest card, so
        // the order has to be right first.
        rules::sortByNumber(melds[i]);
        if (isSameNumberMeld(melds[i])) {
            // The sizes are tested one after the other, not as alternatives, because a four may
            // have just become a three. completeThree may erase the meld at i, so nothing may use
            // that index after it.
            if (melds[i].size() == 4)
                completeFour(melds, i, rest);
            if (melds[i].size() == 3)
                completeThree(melds, i, rest);
        } else {
            if (melds[i].size() > 3)
                shortenRun(melds, i, rest, entry, pass);
            if (melds[i].size() == 3)
                completeRunOfThree(melds, i, rest);
        }
    }
}

// Tells whether the melds found around a card depend on it. Run 4-5-6-7 can spare its 4, as 5-6-7
// remains, but not its 5, which would leave 4, 6, 7.
bool TalaAlgorithm::conflicts(const MeldList& around, const StructCard& card) {
    if (around.size() > 1)
        return true;
    if (around.size() != 1)
        return false;
    if (isSameNumberMeld(around[0]))
        return around[0].size() == 3;
    Cards shorter = without(around[0], card);
    return !checkSetCardValid(shorter);
}

void TalaAlgorithm::completeFour(MeldList& melds, size_t index, Cards& rest) {
    MeldList alternatives;
    const Cards four = melds[index];
    for (const StructCard& c : four) {
        MeldList found = getCardSetByListSort(rest, {c}, 2);
        if (found.empty())
            continue;
        if (found.size() == 1) {
            Cards m = without(found[0], c);
            if (checkSetCardValid(m))
                continue;  // the meld does not need this card
            // A failed check leaves m untouched, so adding the card restores the full meld, now
            // with that card at the end.
            m.push_back(c);
            // Loops over a copy, because m is emptied inside the loop when one of its cards is
            // needed elsewhere.
            for (const StructCard& x : Cards(m)) {
                if (x.number == c.number)
                    continue;
                if (conflicts(getCardSetByListSort(rest, {x}, 2), x)) {
                    m.clear();
                    break;
                }
            }
            alternatives.push_back(m);
            continue;
        }
        removeOne(melds[index], c);
        appendMelds(melds, found, rest);
        break;
    }
    if (alternatives.empty())
        return;
    size_t best = 0;
    for (size_t k = 1; k < alternatives.size(); ++k) {
        // Later alternatives win ties. An emptied one weighs 0, and if it is still the best, the
        // loop below has no cards to act on.
        if (cardSum(alternatives[k]) >= cardSum(alternatives[best]))
            best = k;
    }
    const Cards alternative = alternatives[best];
    for (const StructCard& x : alternative) {
        // Finds the card the alternative shares with the four; moving that card leaves a valid
        // three behind.
        if (!contains(melds[index], x))
            continue;
        removeOne(melds[index], x);
        appendMelds(melds, {alternative}, rest);
        break;
    }
}

bool TalaAlgorithm::breakUpThree(MeldList& melds, size_t index, Cards& rest, const MeldList (&around)[3]) {
    const Cards three = melds[index];
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        if (!around[k].empty()) {
            ++used;
        } else if (three[k].flag == 1) {
            return false;
        }
    }
    // Giving up one meld pays only if at least two of its cards find new ones. Three sevens, two
    // of them with runs around them, are dissolved and the third seven returns to the remaining
    // cards; if that third one is eaten, the meld stays.
    if (used < 2)
        return false;
    melds.erase(melds.begin() + static_cast<long>(index));
    for (int k = 0; k < 3; ++k) {
        if (around[k].empty())
            rest.push_back(three[k]);
    }
    for (int k = 0; k < 3; ++k)
        appendMelds(melds, around[k], rest);
    return true;
}

void TalaAlgorithm::completeThree(MeldList& melds, size_t index, Cards& rest) {
    const Cards three = melds[index];
    // All three searches run before anything changes, so each sees the same remaining cards.
    const MeldList around[3] = {getCardSetByListSort(rest, {three[0]}, 2),
                                getCardSetByListSort(rest, {three[1]}, 2),
                                getCardSetByListSort(rest, {three[2]}, 2)};
    breakUpThree(melds, index, rest, around);
}

void TalaAlgorithm::completeRunOfThree(MeldList& melds, size_t index, Cards& rest) {
    const Cards run = melds[index];
    const MeldList around[3] = {getCardSetByListSort(rest, {run[0]}, 1),
                                getCardSetByListSort(rest, {run[1]}, 1),
                                getCardSetByListSort(rest, {run[2]}, 1)};
    int used = 0;
    int only = -1;
    for (int k = 0; k < 3; ++k) {
        if (around[k].empty()) {
            if (run[k].flag == 1)
                return;
        } else {
            ++used;
            only = k;
        }
    }
    // With just one card wanted elsewhere the weights decide. Run 3-4-5 weighs 12 and gives way to
    // 5-5-5 with 15; equal weight is enough.
    if (used == 1) {
        // The run gives way to a heavier meld of one of its cards; its other two cards are not put
        // back into the remaining hand.
        if (cardSum(around[only][0]) < cardSum(run))
            return;
        melds.erase(melds.begin() + static_cast<long>(index));
        appendMelds(melds, around[only], rest);
        return;
    }
    // Reached with none, two or three cards wanted elsewhere; with none, breakUpThree changes
    // nothing.
    breakUpThree(melds, index, rest, around);
}

void TalaAlgorithm::shortenRun(MeldList& melds, size_t index, Cards& rest, const Cards& entry, int pass) {
    using Check = void (TalaAlgorithm::*)(MeldList&, size_t, bool&, Cards&, const Cards&);
    static const Check kPassOne[] = {&TalaAlgorithm::checkCardTop, &TalaAlgorithm::checkCardNearTop,
                                     &TalaAlgorithm::checkCardBot, &TalaAlgorithm::checkCardNearBot};
    static const Check kPassZero[] = {&TalaAlgorithm::checkCardBot, &TalaAlgorithm::checkCardNearBot,
                                      &TalaAlgorithm::checkCardTop, &TalaAlgorithm::checkCardNearTop};
    const Check* order = pass == 1 ? kPassOne : kPassZero;
    bool failed = false;
    // failed holds the outcome of the latest check, so another round starts only if the last end
    // tried gave up a card. The run is indexed anew each time because the checks append melds,
    // which can move the elements of the list.
    while (melds[index].size() > 3 && !failed) {
        for (int k = 0; k < 4 && melds[index].size() > 3; ++k)
            (this->*order[k])(melds, index, failed, rest, entry);
    }
}

int TalaAlgorithm::tryEnd(const Cards& rest, const StructCard& card, MeldList& found) {
    found = getCardSetByListSort(rest, {card}, 1);
    bool eatenElsewhere = false;
    if (found.size() == 1) {
        for (const StructCard& x : found[0]) {
            if (x.flag == 1 && x.number != card.number && x.suit != card.suit)
                eatenElsewhere = true;
        }
        // If the found meld stands without the card, there is no reason to move it. With three
        // others of its number remaining, those make a meld by themselves and the result is
        // emptied.
        Cards m = without(found[0], card);
        if (checkSetCardValid(m)) {
            found.clear();  // the meld does not need this card
        } else {
            m.push_back(card);
            found[0] = m;
        }
    }
    if (found.empty())
        return kEndEmpty;
    if (found.size() == 1 && !eatenElsewhere) {
        for (const StructCard& x : found[0]) {
            if (x.suit == card.suit)
                continue;
            // Each other card of the new meld is searched for runs among the remaining cards; if a
            // run depends on one, taking it would cost that run.
            if (!checkSetCardValidForGetAmongCard(getCardSetByListSort(rest, {x}, 2), x))
                return kEndConflict;
        }
    }
    return kEndUsable;
}

void TalaAlgorithm::checkEnd(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry,
                             bool top) {
    // A copy, since the card is removed from the run while its value is still needed.
    const StructCard c = top ? melds[index].back() : melds[index].front();
    MeldList found;
    if (tryEnd(rest, c, found) == kEndUsable) {
        removeOne(melds[index], c);
        appendMelds(melds, found, rest);
        failed = false;
        return;
    }
    failed = true;
    // The card may still join the other cards of its number, when the melds holding them can
    // spare them.
    Cards same;
    // Searches the hand as it was at entry, because the other cards of this number may lie in
    // melds by now and be missing from the remaining cards.
    for (const StructCard& x : entry) {
        if (x.number == c.number && same.size() < 4)
            same.push_back(x);
    }
    if (same.size() < 3)
        return;
    // The index moves on only when a card stays in the list; after an erase the next card is
    // already at the same place. With two cards left there can be no meld, and the attempt ends.
    for (size_t j = 0; j < same.size();) {
        bool kept = false;
        for (size_t k = 0; k < melds.size(); ++k) {
            if (k == index || !contains(melds[k], same[j]))
                continue;
            Cards shorter = without(melds[k], same[j]);
            // A meld that cannot spare the card takes it back at its end.
            kept = !checkSetCardValid(shorter);
            melds[k] = shorter;
            if (kept)
                melds[k].push_back(same[j]);
            break;
        }
        if (!kept) {
            ++j;
            continue;
        }
        same.erase(same.begin() + static_cast<long>(j));
        if (same.size() == 2)
            return;
    }
    removeOne(melds[index], c);
    melds.push_back(same);
}

void TalaAlgorithm::checkNearEnd(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry,
                                 bool top) {
    (void)entry;
    const Cards run = melds[index];
    // Runs only after the end card itself could not move. Two cards leave the run here, so it
    // needs five for three to remain.
    if (!failed || run.size() < 5)
        return;
    const StructCard end = top ? run.back() : run.front();
    // The end card goes back to the remaining cards without a meld, which must not happen to an
    // eaten one.
    if (end.flag == 1)
        return;
    const StructCard c = top ? run[run.size() - 2] : run[1];
    const int whole = cardSum(run);
    int kept = top ? whole - run.back().number : whole - run[0].number - run[1].number;
    MeldList found;
    if (tryEnd(rest, c, found) != kEndUsable) {
        failed = true;
        return;
    }
    kept += cardSum(found);
    // The exchange has to gain weight. At the bottom of 3-4-5-6-7, weighing 25, moving the 4 into
    // 4-4-4 keeps 25 - 3 - 4 = 18 and adds 12; 30 beats 25, so 5-6-7 stays and the 3 becomes
    // loose.
    if (whole >= kept) {
        failed = true;
        return;
    }
    rest.push_back(end);
    removeOne(melds[index], end);
    removeOne(melds[index], c);
    appendMelds(melds, found, rest);
    failed = false;
}

void TalaAlgorithm::checkCardTop(MeldList& melds, size_t index, bool& failed, Cards& rest,
                                 const Cards& entry) {
    checkEnd(melds, index, failed, rest, entry, true);
}

void TalaAlgorithm::checkCardBot(MeldList& melds, size_t index, bool& failed, Cards& rest,
                                 const Cards& entry) {
    checkEnd(melds, index, failed, rest, entry, false);
}

void TalaAlgorithm::checkCardNearTop(MeldList& melds, size_t index, bool& failed, Cards& rest,
                                     const Cards& entry) {
    checkNearEnd(melds, index, failed, rest, entry, true);
}

void TalaAlgorithm::checkCardNearBot(MeldList& melds, size_t index, bool& failed, Cards& rest,
                                     const Cards& entry) {
    checkNearEnd(melds, index, failed, rest, entry, false);
}

// Judges a meld and, when it is a run, may also cut it to its best stretch, so callers pass a copy
// unless they want the change. Runs must come in ascending order. A false result leaves the cards
// as they were.
bool TalaAlgorithm::checkSetCardValid(Cards& cards, bool unused) {
    (void)unused;
    if (cards.size() < 3)
        return false;
    if (cards[0].suit != cards[1].suit)
        return true;  // taken for a same-number meld
    const size_t n = cards.size();
    Cards head{cards[0]};
    // Only stretches that touch an end are looked at. 3, 4, 5, 7, 8, 9 gives a head of 12 and a
    // tail of 24, and the tail is kept; 3, 4, 6 has neither and fails.
    for (size_t i = 1; i < n && cards[i].number == cards[0].number + static_cast<int>(i); ++i)
        head.push_back(cards[i]);
    Cards tail{cards[n - 1]};
    for (size_t j = 1; j < n && cards[n - 1 - j].number == cards[n - 1].number - static_cast<int>(j); ++j) {
        tail.push_back(cards[n - 1 - j]);
    }
    if (head.size() < 3 && tail.size() < 3)
        return false;
    if (head.size() >= 3 && tail.size() >= 3) {
        // For an unbroken run both are the whole run, and the tie keeps the head in ascending
        // order. A chosen tail was collected from the back and is therefore descending.
        cards = cardSum(tail) > cardSum(head) ? tail : head;
    } else {
        cards = head.size() >= 3 ? head : tail;
    }
    return true;
}

// Answers the reverse of conflicts: true when the melds found around the card can do without it.
// No meld at all counts as true, and a same-number meld must have a fourth card to spare one.
bool TalaAlgorithm::checkSetCardValidForGetAmongCard(const MeldList& list, const StructCard& card) {
    if (list.empty())
        return true;
    if (list.size() >= 2)
        return false;
    if (isSameNumberMeld(list[0]))
        return list[0].size() != 3;
    Cards shorter = without(list[0], card);
    return checkSetCardValid(shorter);
}
