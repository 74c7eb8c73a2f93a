// The Tien len rule engine: combinations with suit strength, pair runs, the bombs that beat
// twos, the set search and the play suggestion.
#include "tables/common/TLMNAlgorithm.h"

#include <algorithm>

#include "tables/common/CardOrders.h"
#include "tables/common/CardSetSearch.h"
#include "tables/common/RuleCallCounts.h"

namespace {

using Cards = std::vector<StructCard>;

// The ids only name a kind, and a greater id is not a stronger play. Within one id the points
// decide; between ids analyzeTwoListCard goes by _getPointForSpecialPut. Id 0 is kept for cards
// that form nothing.
constexpr int kSingle = 1;
constexpr int kStraight = 2;
constexpr int kSixPairs = 3;
constexpr int kFivePairs = 4;
constexpr int kFourPairs = 5;
constexpr int kFour = 7;
constexpr int kThreePairs = 8;
constexpr int kTriple = 9;
constexpr int kPair = 10;
// Every single two and every pair of twos is worth this much or more.
constexpr int kTwoValue = 150;

// Suit byte 1 is the strongest suit and 4 the weakest.
int suitBonus(const StructCard& c) {
    // Runs from 3 for suit byte 1 to 0 for suit byte 4, so it can never outweigh a step of one
    // rank, which is worth 10.
    return 4 - c.suit;
}
// Rank decides first and suit breaks the tie: rank 10 with suit byte 2 gives 102, which loses to
// suit byte 1 of that rank (103) and to any card of rank 11 (110 or more).
int cardValue(const StructCard& c) {
    return rules::sheddingRank(c.number) * 10 + suitBonus(c);
}

// An empty list counts as equal, since the loop never reads the front card; the callers check the
// size first.
bool sameNumber(const Cards& cards) {
    for (const StructCard& c : cards) {
        if (c.number != cards.front().number)
            return false;
    }
    return true;
}

// Expects the cards sorted by rank, so that partners stand side by side. Any two in the run
// rejects it.
___TLMNCardSetInfo pairRunTest(const Cards& s) {
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        if (s[i].number != s[i + 1].number || s[i].number == 2)
            return {};
        // Steps are measured from pair to pair, so each pair is compared with the one two places
        // back.
        if (i > 0 && rules::sheddingRank(s[i].number) != rules::sheddingRank(s[i - 2].number) + 1)
            return {};
    }
    int id = 0;
    // The size alone picks the id once the pairs are known to follow each other; a length without
    // an id is rejected.
    switch (s.size()) {
        case 6:
            id = kThreePairs;
            break;
        case 8:
            id = kFourPairs;
            break;
        case 10:
            id = kFivePairs;
            break;
        case 12:
            id = kSixPairs;
            break;
        default:
            return {};
    }
    const size_t n = s.size();
    // The lowest rank orders runs as well as the highest would, because the length is fixed within
    // an id. The suit comes from the top pair: ranks 5, 6, 7 with suit bytes 1 and 3 on top give
    // 50 + 3 = 53.
    return {id, rules::sheddingRank(s[0].number) * 10 + std::max(suitBonus(s[n - 2]), suitBonus(s[n - 1]))};
}

// Has no length check of its own; the classifier sends it only lists of three cards or more,
// already sorted by rank. The point is the value of the top card, so ranks 3, 4, 5 ending in suit
// byte 2 give 52.
___TLMNCardSetInfo straightTest(const Cards& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].number == 2)
            return {};
        if (i > 0 && rules::sheddingRank(s[i].number) != rules::sheddingRank(s[i - 1].number) + 1)
            return {};
    }
    return {kStraight, cardValue(s.back())};
}

// Whether the number lies strictly between the numbers of the run's first and last cards, compared
// as card bytes (so a run ending in the ace, byte 1, holds nothing).
bool insideSpan(const Cards& run, uint8_t number) {
    // Both ends are read unchecked, so the run must not be empty; beatTwos tests that first. A run
    // from 4 to 7 holds 5 and 6, but neither 4 nor 7.
    return run.front().number < number && number < run.back().number;
}

}  // namespace

// One instance is built on the first call and lives until the program ends, so callers must not
// delete it. It has no data members, so sharing it shares no state.
TLMNAlgorithm* TLMNAlgorithm::create() {
    static TLMNAlgorithm instance;
    return &instance;
}

void TLMNAlgorithm::sortCardByNumber(std::vector<StructCard>& cards) const {
    rules::stableSort(cards, sortCardByNumber_KA2);
}

// Sorts a copy and tries the kinds by size; the tests below depend on that order. An id of 0 means
// that the cards form no combination. This is also the measure handed to the searches, so a found
// set is scored the same way as a played one.
___TLMNCardSetInfo TLMNAlgorithm::_calculatorNormalListCard(const std::vector<StructCard>& cards) const {
    Cards s = cards;
    rules::stableSort(s, sortCardByNumber_KA2_and_Format);
    const size_t n = s.size();
    if (n == 0)
        return {};
    if (n == 1)
        return {kSingle, cardValue(s[0])};
    const int rank = rules::sheddingRank(s[0].number);
    if (n == 2) {
        if (!sameNumber(s))
            return {};
        // A pair takes the stronger of its two suits, so of two pairs of one rank the one with
        // suit byte 1 wins.
        return {kPair, rank * 10 + std::max(suitBonus(s[0]), suitBonus(s[1]))};
    }
    // Triples and fours carry the bare rank, without the factor 10 or a suit. Points are therefore
    // comparable only within one id, and kTwoValue applies only to singles and pairs.
    if (n == 3 && sameNumber(s))
        return {kTriple, rank};
    if (n == 4 && sameNumber(s))
        return {kFour, rank};
    // A failed pair run is not final: six cards of ranks 3 to 8 fail here and then pass as a
    // straight.
    if (n >= 6 && n % 2 == 0) {
        ___TLMNCardSetInfo run = pairRunTest(s);
        if (run.id != 0)
            return run;
    }
    return straightTest(s);
}

int TLMNAlgorithm::getTypeForListCard(std::vector<StructCard> cards) const {
    return _calculatorNormalListCard(cards).id;
}

// Places different kinds on one ladder: a single two 1, three pairs 2, a four 3, four pairs 4. The
// 5 of a pair of twos is a marker that analyzeTwoListCard handles apart, not the top step. A kind
// with 0 can meet only its own kind.
int TLMNAlgorithm::_getPointForSpecialPut(const ___TLMNCardSetInfo& info) const {
    switch (info.id) {
        case kSingle:
            // Below 150 a single is an ordinary card: rank 14 with suit byte 1 gives 143 and gets
            // no special rank.
            return info.point >= kTwoValue ? 1 : 0;
        case kThreePairs:
            return 2;
        case kFour:
            return 3;
        case kFourPairs:
            return 4;
        case kPair:
            return info.point >= kTwoValue ? 5 : 0;
        default:
            return 0;
    }
}

int TLMNAlgorithm::analyzeTwoListCard(const std::vector<StructCard>& cards,
                                      const std::vector<StructCard>& table) const {
    ___TLMNCardSetInfo mine = _calculatorNormalListCard(cards);
    ___TLMNCardSetInfo theirs = _calculatorNormalListCard(table);
    if (mine.id == 0)
        return 0;
    // An empty table, or one whose cards form nothing, accepts any valid combination.
    if (theirs.id == 0)
        return mine.id;
    if (mine.id == theirs.id) {
        // Equal points pass, but two plays of distinct cards from one deck cannot tie, since the
        // points name a rank or a card that only one side can hold.
        if (mine.point < theirs.point)
            return 0;
        // Points say nothing of a straight's length, so the sizes are compared as well.
        if (mine.id == kStraight && cards.size() != table.size())
            return 0;
        return mine.id;
    }
    const int m = _getPointForSpecialPut(mine);
    const int t = _getPointForSpecialPut(theirs);
    if (m == 0 || t == 0)
        return 0;
    // A pair of twos falls only to a four or to four pairs; three pairs, which beat a single two,
    // are refused here.
    if (t == 5)
        return (m == 3 || m == 4) ? mine.id : 0;
    // A pair of twos beats no other kind, although its marker is the highest number.
    if (m == 5 || m < t)
        return 0;
    // Three pairs on a single two compare as 2 against 1, so the id of three pairs is returned.
    return m > t ? mine.id : 0;
}

// Sorts its own copy of the hand and counts it per slot before the search for the wanted kind
// runs. Callers read an empty result as nothing found and pass point 0 when any strength will do.
std::vector<StructCard> TLMNAlgorithm::getCardSet(std::vector<StructCard> hand, ___TLMNCardSetInfo wanted,
                                                  unsigned length) const {
    ++rules::ruleCallCounts().setSearches;
    auto measure = [this](const Cards& c) { return _calculatorNormalListCard(c); };
    rules::stableSort(hand, sortCardByNumber_KA2_and_Format);
    rules::Counts counts = rules::countPerSlot(hand);
    Cards candidate;
    switch (wanted.id) {
        case kPair:
            candidate = rules::searchPairs(hand, counts, wanted.point, measure);
            break;
        case kTriple:
            candidate = rules::searchGroup(hand, counts, 3, false, wanted.point, measure);
            break;
        case kFour:
            candidate = rules::searchGroup(hand, counts, 4, true, wanted.point, measure);
            break;
        case kStraight:
            candidate =
                rules::searchStraight(hand, counts, rules::slotNumber, 11, length, wanted.point, measure);
            break;
        case kThreePairs:
            candidate = rules::searchPairRun(hand, counts, 3, wanted.point, measure);
            break;
        case kFourPairs:
            candidate = rules::searchPairRun(hand, counts, 4, wanted.point, measure);
            break;
        // Other ids have no search here and leave the candidate empty. Singles are among them;
        // suggestOnSingle picks those itself.
        default:
            break;
    }
    return rules::finalCheck(candidate, wanted, length, measure);
}

// Tries bombs first when `oneCard` is set, then a bomb that nearly empties the hand, and last the
// ordinary leads.
std::vector<StructCard> TLMNAlgorithm::suggestLead(const std::vector<StructCard>& working,
                                                   const std::vector<StructCard>& full, bool oneCard) const {
    if (oneCard) {
        for (int bomb : {kFourPairs, kThreePairs, kFour}) {
            Cards found = getCardSet(working, {bomb, 0}, 0);
            if (!found.empty())
                return found;
        }
    }
    // A bomb that leaves exactly one card goes first.
    struct LastBomb {
        size_t handSize;
        int id;
    };
    // Each size is the bomb plus one card: 8 + 1, 6 + 1 and 4 + 1. The full hand is searched
    // because the bombs may already have been taken out of `working`.
    for (LastBomb last : {LastBomb{9, kFourPairs}, LastBomb{7, kThreePairs}, LastBomb{5, kFour}}) {
        if (full.size() != last.handSize)
            continue;
        Cards found = getCardSet(full, {last.id, 0}, 0);
        if (!found.empty())
            return found;
    }
    auto search = [&](int id) { return getCardSet(working, ___TLMNCardSetInfo{id, 0}, 0); };
    return rules::leadWithoutBombs(working, oneCard, search, cardValue);
}

// Returns a run of four pairs only if there is no four to prefer, or the four's number lies inside
// the run. With a run from 4 to 7, a four of 5 yields the run, while a four of 9 yields nothing
// and leaves the choice to the caller.
std::vector<StructCard> TLMNAlgorithm::beatTwos(const std::vector<StructCard>& hand,
                                                const std::vector<StructCard>& four) const {
    Cards run = getCardSet(hand, {kFourPairs, 0}, 0);
    if (!run.empty() && (four.empty() || insideSpan(run, four.front().number)))
        return run;
    return {};
}

std::vector<StructCard> TLMNAlgorithm::suggestOnSingle(const std::vector<StructCard>& working,
                                                       const std::vector<StructCard>& full, bool oneCard,
                                                       int point) const {
    // Against a two the order is four pairs, three pairs, then the four. The four is looked up
    // first only because beatTwos needs it. Without a bomb the code falls through to the singles,
    // where a stronger two may still win.
    if (point >= kTwoValue) {
        Cards four = getCardSet(full, {kFour, 0}, 0);
        Cards found = beatTwos(full, four);
        if (found.empty())
            found = getCardSet(full, {kThreePairs, 0}, 0);
        if (found.empty())
            found = four;
        if (!found.empty())
            return found;
    }
    // With `oneCard` the last card of the sorted hand is played if it beats the table, instead of
    // the lowest card that would do.
    if (oneCard && !working.empty() && cardValue(working.back()) > point)
        return {working.back()};
    return rules::lowestSingle(working, point, cardValue);
}

// Looks at a run of four pairs first, and uses it only if the hand holds all four cards of the
// number at one of its ends. Otherwise it searches for three pairs above the table's point.
std::vector<StructCard> TLMNAlgorithm::suggestOnPairRun(const std::vector<StructCard>& working,
                                                        const std::vector<StructCard>& tableCards,
                                                        int point) const {
    Cards run = getCardSet(working, {kFourPairs, 0}, 0);
    if (!run.empty()) {
        rules::Counts counts = rules::countPerSlot(working);
        auto heldFour = [&](uint8_t number) {
            // A number without a slot gives a negative index, so the sign is tested before the
            // count is read.
            int slot = rules::rankSlot(number);
            return slot >= 0 && counts[slot] == 4;
        };
        Cards three;
        uint8_t dropped = 0;
        if (heldFour(run.back().number)) {
            dropped = run.back().number;
            // The run is ordered by pairs, so its last two cards are the top pair: 5 5 6 6 7 7 8 8
            // with four eights held leaves 5 5 6 6 7 7.
            three.assign(run.begin(), run.end() - 2);
        } else if (heldFour(run.front().number)) {
            dropped = run.front().number;
            three.assign(run.begin() + 2, run.end());
        }
        // Zero means that neither end of the run is held four times.
        if (dropped != 0) {
            rules::stableSort(three, sortCardByNumber_KA2_and_Format);
            const StructCard& mine = three.back();
            if (!tableCards.empty() && mine.number >= tableCards.back().number &&
                mine.suit > tableCards.back().suit) {
                return three;
            }
            Cards four;
            for (const StructCard& c : working) {
                if (c.number == dropped)
                    four.push_back(c);
            }
            return four;
        }
    }
    return getCardSet(working, {kThreePairs, point}, 0);
}

// Works in up to two passes: the first holds the bombs back, the second may use the whole hand.
// `full` keeps the sorted hand for that second pass and for the helpers that need the bombs.
std::vector<StructCard> TLMNAlgorithm::getCardPlay(std::vector<StructCard> hand,
                                                   std::vector<StructCard> passedOn, bool oneCard,
                                                   ___TLMNCardSetInfo table,
                                                   std::vector<StructCard> tableCards, bool rerun) const {
    ++rules::ruleCallCounts().suggestions;
    rules::stableSort(hand, sortCardByNumber_KA2_and_Format);
    rules::stableSort(tableCards, sortCardByNumber_KA2_and_Format);
    const Cards full = hand;
    Cards working = hand;
    // The bombs stay back for beating twos and bombs.
    if (!oneCard && !rerun) {
        // Each bomb is removed before the next kind is sought, so no card is counted in two. If
        // the run of four pairs takes two of four equal cards, the remaining two no longer form a
        // four.
        for (int bomb : {kFourPairs, kThreePairs, kFour})
            rules::removeCards(working, getCardSet(working, {bomb, 0}, 0));
    }

    // Read only for singles and pairs, whose points include the factor 10.
    const bool twos = table.point >= kTwoValue;
    Cards found;
    switch (table.id) {
        case 0:
            found = suggestLead(working, full, oneCard);
            break;
        case kSingle:
            found = suggestOnSingle(working, full, oneCard, table.point);
            break;
        case kPair:
            if (twos) {
                Cards four = getCardSet(working, {kFour, 0}, 0);
                found = beatTwos(working, four);
                if (found.empty())
                    found = four;
            }
            // A higher pair is tried after the bombs, but in the first pass these were held back,
            // so a stronger pair of twos can go out before a bomb is spent.
            if (found.empty())
                found = getCardSet(working, table, 0);
            break;
        case kFour: {
            Cards four = getCardSet(working, table, 0);
            found = beatTwos(working, four);
            if (found.empty())
                found = four;
            break;
        }
        case kThreePairs:
            found = suggestOnPairRun(working, tableCards, table.point);
            break;
        case kStraight:
            // The table's size is passed on because a straight can be beaten only by one of the
            // same length.
            found = getCardSet(working, table, static_cast<unsigned>(tableCards.size()));
            break;
        case kFourPairs:
        case kTriple:
            found = getCardSet(working, table, 0);
            break;
        default:
            break;
    }
    if (!found.empty())
        return found;

    // Only a lead, a bomb or twos justify breaking into the held-back bombs. Ordinary singles and
    // pairs, straights and triples get no second pass, so the player passes instead.
    const bool rerunKind = table.id == 0 || table.id == kFourPairs || table.id == kFour ||
                           table.id == kThreePairs || ((table.id == kSingle || table.id == kPair) && twos);
    // `rerun` is true in the nested call, so the recursion goes one level deep at most.
    if (!rerun && rerunKind)
        return getCardPlay(full, passedOn, oneCard, table, tableCards, true);
    // A lead gets here only in the second pass, where `working` is the whole hand. Its first card
    // goes out, so leading from a hand with cards never ends in a pass.
    if (table.id == 0 && !working.empty())
        return {working.front()};
    return {};
}

// Table cards that form no combination, or no table cards at all, classify as id 0 and are
// answered as a lead.
std::vector<StructCard> TLMNAlgorithm::getCardDeck(std::vector<StructCard> hand,
                                                   std::vector<StructCard> tableCards, bool oneCard) const {
    if (hand.empty())
        return {};
    ___TLMNCardSetInfo table = _calculatorNormalListCard(tableCards);
    return getCardPlay(hand, {}, oneCard, table, tableCards, false);
}

std::vector<StructCard> TLMNAlgorithm::getCardDeck(std::vector<StructCard> hand, StructCard card,
                                                   std::vector<StructCard> tableCards, bool oneCard) const {
    // Without a hand or a table there is nothing to play out, so the given card is returned alone.
    if (hand.empty() || tableCards.empty())
        return {card};
    ___TLMNCardSetInfo table = _calculatorNormalListCard(tableCards);
    // The table is classified once, and each hand passed to the callback is answered against that
    // same table, not against the previous suggestion.
    return rules::playOutUntil(hand, card, [&](const Cards& current) {
        return getCardPlay(current, {}, oneCard, table, tableCards, false);
    });
}
