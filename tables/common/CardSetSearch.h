// The set search that the Sam and Tien len engines share: counting a hand per rank slot and
// finding the lowest group, run or pair run of a hand that beats a wanted point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"
#include "tables/common/CardOrders.h"

namespace rules {

using Counts = std::array<int, kRankSlots>;

// Counts the hand per rank slot; cards with a number outside 1 to 13 are not counted.
Counts countPerSlot(const std::vector<StructCard>& hand);
// Counts the hand per number, slot = number - 1 (ace 0 ... king 12).
Counts countPerNumber(const std::vector<StructCard>& hand);

// Takes up to count cards of the number, scanning the hand from its end towards its start,
// in the order met: in a hand sorted weakest first these are the strongest suits of the rank.
std::vector<StructCard> takeFromEnd(const std::vector<StructCard>& hand, uint8_t number, size_t count);

// The lowest rank held size times (exactly, or at least when exact is false) whose cards beat
// the wanted point; empty when none does.
template <class Measure>
std::vector<StructCard> searchGroup(const std::vector<StructCard>& hand, const Counts& counts, int size,
                                    bool exact, int wantedPoint, Measure measure) {
    for (int slot = 0; slot < kRankSlots; ++slot) {
        int held = counts[slot];
        if (exact ? held != size : held < size)
            continue;
        std::vector<StructCard> cards = takeFromEnd(hand, slotNumber(slot), static_cast<size_t>(size));
        if (measure(cards).point > wantedPoint)
            return cards;
    }
    return {};
}

// The lowest pair beating the wanted point: exact pairs first, then pairs out of triples and fours.
template <class Measure>
std::vector<StructCard> searchPairs(const std::vector<StructCard>& hand, const Counts& counts,
                                    int wantedPoint, Measure measure) {
    std::vector<StructCard> found = searchGroup(hand, counts, 2, true, wantedPoint, measure);
    if (found.empty())
        found = searchGroup(hand, counts, 2, false, wantedPoint, measure);
    return found;
}

// Walks slots 0 to lastSlot keeping a run of one card per rank. Without a length the walk stops
// at the first gap after a run of three or more; with a length a window of that many cards
// slides up until it beats the wanted point. Answers the run where the walk ended.
template <class Measure>
std::vector<StructCard> searchStraight(const std::vector<StructCard>& hand, const Counts& counts,
                                       uint8_t (*numberAt)(int), int lastSlot, unsigned length,
                                       int wantedPoint, Measure measure) {
    std::vector<StructCard> run;
    for (int slot = 0; slot <= lastSlot; ++slot) {
        if (counts[slot] == 0) {
            if (length == 0 && run.size() >= 3)
                return run;
            run.clear();
            continue;
        }
        std::vector<StructCard> card = takeFromEnd(hand, numberAt(slot), 1);
        run.insert(run.end(), card.begin(), card.end());
        if (length != 0 && run.size() == length) {
            if (measure(run).point > wantedPoint)
                return run;
            run.erase(run.begin());
        }
    }
    return run;
}

// Walks slots 3 up to ace keeping a run of pairs; a window of the given number of pairs slides
// up until it beats the wanted point. Answers the run where the walk ended.
template <class Measure>
std::vector<StructCard> searchPairRun(const std::vector<StructCard>& hand, const Counts& counts, size_t pairs,
                                      int wantedPoint, Measure measure) {
    std::vector<StructCard> run;
    for (int slot = 0; slot <= 11; ++slot) {
        if (counts[slot] < 2) {
            run.clear();
            continue;
        }
        std::vector<StructCard> two = takeFromEnd(hand, slotNumber(slot), 2);
        run.insert(run.end(), two.begin(), two.end());
        if (run.size() == pairs * 2) {
            if (measure(run).point > wantedPoint)
                return run;
            run.erase(run.begin(), run.begin() + 2);
        }
    }
    return run;
}

// Keeps the candidate only when it is the wanted combination, beats the wanted point and,
// when a length was asked for, has exactly that many cards.
template <class Info, class Measure>
std::vector<StructCard> finalCheck(std::vector<StructCard> candidate, const Info& wanted, unsigned length,
                                   Measure measure) {
    Info got = measure(candidate);
    if (got.id != wanted.id || got.point <= wanted.point)
        return {};
    if (length != 0 && candidate.size() != length)
        return {};
    return candidate;
}

// Whether the list holds cards and every one of them is a two.
bool allTwos(const std::vector<StructCard>& cards);

// The first card of the working hand whose single value beats the point, preferring a rank the
// hand holds only once.
template <class Value>
std::vector<StructCard> lowestSingle(const std::vector<StructCard>& working, int point, Value value) {
    Counts counts = countPerSlot(working);
    for (const StructCard& c : working) {
        int slot = rankSlot(c.number);
        if (slot >= 0 && counts[slot] == 1 && value(c) > point)
            return {c};
    }
    for (const StructCard& c : working) {
        if (value(c) > point)
            return {c};
    }
    return {};
}

// The end of a free lead once the bombs had their turn: the lowest straight, triple or pair
// (twos kept in a long hand), the strongest card when one card is left somewhere, the lowest
// single. search(id) asks the set search for that id with point 0.
template <class Search, class Value>
std::vector<StructCard> leadWithoutBombs(const std::vector<StructCard>& working, bool oneCard, Search search,
                                         Value value) {
    constexpr int kStraight = 2;
    constexpr int kTriple = 9;
    constexpr int kPair = 10;
    std::vector<StructCard> found = search(kStraight);
    if (!found.empty())
        return found;
    found = search(kTriple);
    if (!found.empty() && !(allTwos(found) && working.size() > 4))
        return found;
    found = search(kPair);
    if (!found.empty() && !(allTwos(found) && working.size() > 3))
        return found;
    if (oneCard && !working.empty())
        return {working.back()};
    return lowestSingle(working, 0, value);
}

// Asks play for a suggestion on the hand again and again, each time without the cards of the one
// before, until a suggestion holds the card; answers that suggestion, or the card alone when a
// suggestion comes back empty.
template <class Play>
std::vector<StructCard> playOutUntil(std::vector<StructCard> hand, const StructCard& card, Play play) {
    for (;;) {
        std::vector<StructCard> got = play(hand);
        if (got.empty())
            return {card};
        if (containsCard(got, card))
            return got;
        size_t before = hand.size();
        removeCards(hand, got);
        if (hand.size() == before)
            return {card};
    }
}

}  // namespace rules
