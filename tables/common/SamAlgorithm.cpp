// The Sam rule engine: combinations, the beat rule, the set search and the play suggestion.
#include "tables/common/SamAlgorithm.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "tables/common/CardOrders.h"
#include "tables/common/CardSetSearch.h"
#include "tables/common/RuleCallCounts.h"

namespace {

using Cards = std::vector<StructCard>;

// Turns a set of cards into a combination id and a point, and builds the beat rule and the
// suggestions on that pair. getCardDeck classifies the table and calls getCardPlay, which keeps a
// four back, branches on the table's id and asks getCardSet for something stronger. getCardSet
// measures its candidates with _calculatorNormalListCard, so rules and suggestions share one
// definition of a play. The engine object keeps no state; within one suggestion the steps share
// the working hand and the oneCard flag, which the helpers may set.
constexpr int kSingle = 1;
constexpr int kStraight = 2;
constexpr int kTwoFours = 6;
constexpr int kFour = 7;
constexpr int kTriple = 9;
constexpr int kPair = 10;
constexpr int kTwoRank = 15;

bool sameNumber(const Cards& cards, size_t from, size_t to) {
    for (size_t i = from + 1; i < to; ++i) {
        if (cards[i].number != cards[from].number)
            return false;
    }
    return true;
}

// Each card exactly one above the one before, by the given number scale.
bool consecutive(const Cards& cards, int (*value)(uint8_t)) {
    for (size_t i = 1; i < cards.size(); ++i) {
        if (value(cards[i].number) != value(cards[i - 1].number) + 1)
            return false;
    }
    return true;
}

int plainNumber(uint8_t number) {
    return number;
}

// Tries the ace above the king first, then below the two. Q-K-A passes at once with the ace's
// rank; A-2-3 arrives as 2-3-A, fails, is sorted again and takes the rank of the 3. K-A-2 fails
// both ways. The first test needs cards the caller has already sorted.
___SamCardSetInfo straightTest(Cards sorted) {
    if (consecutive(sorted, rules::aceHighNumber))
        return {kStraight, rules::sheddingRank(sorted.back().number)};
    rules::stableSort(sorted, sortCardByPlainNumber);
    if (consecutive(sorted, plainNumber))
        return {kStraight, rules::sheddingRank(sorted.back().number)};
    return {};
}

int samValue(const StructCard& c) {
    return rules::sheddingRank(c.number);
}

bool holdsTwo(const Cards& cards) {
    return std::any_of(cards.begin(), cards.end(), [](const StructCard& c) { return c.number == 2; });
}

}  // namespace

// One instance serves all callers and lives until the program ends, so nobody may delete the
// pointer.
SamAlgorithm* SamAlgorithm::create() {
    static SamAlgorithm instance;
    return &instance;
}

void SamAlgorithm::sortCardByNumber(std::vector<StructCard>& cards) const {
    rules::stableSort(cards, sortCardByNumber_KA);
}

// Sorting puts equal numbers side by side, which the group tests need; what no group claims falls
// through to the straight test. One and two cards return earlier, so 5-6 is no combination and a
// straight has at least three cards.
___SamCardSetInfo SamAlgorithm::_calculatorNormalListCard(const std::vector<StructCard>& cards) const {
    Cards s = cards;
    rules::stableSort(s, sortCardByNumber_KA);
    const size_t n = s.size();
    if (n == 0)
        return {};
    const int rank = rules::sheddingRank(s[0].number);
    if (n == 1)
        return {kSingle, rank};
    if (n == 2)
        return sameNumber(s, 0, 2) ? ___SamCardSetInfo{kPair, rank} : ___SamCardSetInfo{};
    if (n == 3 && sameNumber(s, 0, 3))
        return {kTriple, rank};
    if (n == 4 && sameNumber(s, 0, 4))
        return {kFour, rank};
    if (n == 8 && sameNumber(s, 0, 4) && sameNumber(s, 4, 8) && s[0].number != s[4].number) {
        // Either four can be the stronger: 3333 7777 takes its point from the second, 2222 5555
        // from the first, because the sort puts the two in front although it ranks highest.
        return {kTwoFours, std::max(rank, rules::sheddingRank(s[4].number))};
    }
    return straightTest(s);
}

int SamAlgorithm::getTypeForListCard(std::vector<StructCard> cards) const {
    return _calculatorNormalListCard(cards).id;
}

// Cards that form nothing give 0, while a table that forms nothing, an empty one included, accepts
// every valid combination. Within one id the point must be strictly higher, so nines do not beat
// nines.
int SamAlgorithm::analyzeTwoListCard(const std::vector<StructCard>& cards,
                                     const std::vector<StructCard>& table) const {
    ___SamCardSetInfo mine = _calculatorNormalListCard(cards);
    ___SamCardSetInfo theirs = _calculatorNormalListCard(table);
    if (mine.id == 0)
        return 0;
    if (theirs.id == 0)
        return mine.id;
    if (mine.id == theirs.id) {
        if (mine.point <= theirs.point)
            return 0;
        // Straights must match in length: 4-5-6-7 cannot go on 3-4-5 although its top card is
        // higher.
        if (mine.id == kStraight && cards.size() != table.size())
            return 0;
        return mine.id;
    }
    // The exceptions to the same-id rule: a four takes a single two, and two fours take a pair of
    // twos. A four on a single ace still gives 0.
    if (mine.id == kFour && theirs.id == kSingle && theirs.point == kTwoRank)
        return kFour;
    if (mine.id == kTwoFours && theirs.id == kPair && theirs.point == kTwoRank)
        return kTwoFours;
    return 0;
}

std::vector<StructCard> SamAlgorithm::getCardSet(std::vector<StructCard> hand, ___SamCardSetInfo wanted,
                                                 unsigned length) const {
    ++rules::ruleCallCounts().setSearches;
    auto measure = [this](const Cards& c) { return _calculatorNormalListCard(c); };
    rules::Counts counts = rules::countPerSlot(hand);
    std::string info = "Info: ";
    for (int c : counts)
        info += std::to_string(c);
    engine::Log::line(info);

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
        case kTwoFours: {
            std::vector<uint8_t> numbers;
            // Stops at the first two slots that hold four cards; with fewer than two the candidate
            // stays empty.
            for (int slot = 0; slot < rules::kRankSlots && numbers.size() < 2; ++slot) {
                if (counts[slot] == 4)
                    numbers.push_back(rules::slotNumber(slot));
            }
            if (numbers.size() == 2) {
                for (const StructCard& c : hand) {
                    if (c.number == numbers[0] || c.number == numbers[1])
                        candidate.push_back(c);
                }
            }
            break;
        }
        case kStraight:
            candidate =
                rules::searchStraight(hand, counts, rules::slotNumber, 11, length, wanted.point, measure);
            break;
        default:
            break;
    }
    Cards result = rules::finalCheck(candidate, wanted, length, measure);

    // Straights that use the ace low (A-2-3 ...) are looked for only when something is to be beaten.
    if (result.empty() && wanted.id == kStraight && wanted.point != 0) {
        // In this pass slot 0 is number 1, the ace, so A-2-3 lies in neighbouring slots. That
        // needs a hand sorted by plain number and counts made to match; the counts from above use
        // other slots.
        Cards byNumber = hand;
        rules::stableSort(byNumber, sortCardByPlainNumber);
        rules::Counts perNumber = rules::countPerNumber(byNumber);
        auto numberAt = [](int slot) { return static_cast<uint8_t>(slot + 1); };
        candidate = rules::searchStraight(byNumber, perNumber, +numberAt, 11, length, wanted.point, measure);
        result = rules::finalCheck(candidate, wanted, length, measure);
    }
    if (result.empty()) {
        engine::Log::print("Khong tim thay bo bai co ID = %d, co Point > %d\n", wanted.id, wanted.point);
    }
    return result;
}

// If no bomb is found, oneCard is switched on and the normal lead search runs with it. A two-card
// hand can hold no four, so with a two in it this path always ends with the flag set.
std::vector<StructCard> SamAlgorithm::suggestLead(std::vector<StructCard>& working, bool& oneCard) const {
    if ((working.size() == 2 && holdsTwo(working)) || oneCard) {
        Cards bomb = getCardSet(working, {kTwoFours, 0}, 0);
        if (bomb.empty())
            bomb = getCardSet(working, {kFour, 0}, 0);
        if (!bomb.empty())
            return bomb;
        oneCard = true;
    }
    auto search = [&](int id) { return getCardSet(working, ___SamCardSetInfo{id, 0}, 0); };
    return rules::leadWithoutBombs(working, oneCard, search, samValue);
}

// Chooses between the strongest card and the lowest that beats the point. Two cards with a two, on
// a lower table, go for the strongest: 7 and 2 on a 9 give the two and keep the 7. On a two, a
// four is tried first. Otherwise oneCard decides: 4, 9, Q on a 7 give the queen if it is set, else
// the nine.
std::vector<StructCard> SamAlgorithm::suggestOnSingle(std::vector<StructCard>& working, bool& oneCard,
                                                      int point) const {
    const bool twoCardsWithTwo = working.size() == 2 && holdsTwo(working);
    const bool tableTwo = point > 14;
    bool tryStrongest = true;
    if (!twoCardsWithTwo || tableTwo) {
        if (twoCardsWithTwo)
            oneCard = true;
        if (tableTwo) {
            Cards four = getCardSet(working, {kFour, 0}, 0);
            if (!four.empty())
                return four;
        }
        tryStrongest = oneCard;
    }
    if (tryStrongest) {
        // The last card is the strongest only because getCardPlay sorted the hand that way. The
        // hand can be empty here once a four was kept back.
        if (!working.empty() && rules::sheddingRank(working.back().number) > point)
            return {working.back()};
        oneCard = true;
    }
    return rules::lowestSingle(working, point, samValue);
}

std::vector<StructCard> SamAlgorithm::getCardPlay(std::vector<StructCard> hand,
                                                  std::vector<StructCard> passedOn, bool oneCard,
                                                  ___SamCardSetInfo table, std::vector<StructCard> tableCards,
                                                  bool rerun) const {
    ++rules::ruleCallCounts().suggestions;
    rules::stableSort(hand, sortCardByNumber_KA2_and_Format);
    const Cards full = hand;
    Cards working = hand;
    Cards keptFour;
    // The lowest four stays back for beating twos.
    if (!oneCard && !rerun) {
        keptFour = getCardSet(working, {kFour, 0}, 0);
        rules::removeCards(working, keptFour);
    }

    Cards found;
    switch (table.id) {
        case 0:
            found = suggestLead(working, oneCard);
            break;
        case kSingle:
            found = suggestOnSingle(working, oneCard, table.point);
            break;
        case kStraight:
            found = getCardSet(working, table, static_cast<unsigned>(tableCards.size()));
            break;
        case kTwoFours:
        case kFour:
        case kTriple:
        case kPair:
            found = getCardSet(working, table, 0);
            break;
        default:
            break;
    }
    if (!found.empty())
        return found;

    const bool againstTwos =
        table.id == kSingle || table.id == kTwoFours || table.id == kFour || table.id == kPair;
    // The second pass sees the whole hand. With 5 5 5 5 K on a single two, the first pass keeps
    // the fives back and finds nothing in the king; the second answers with the four. Passing true
    // for rerun prevents a third.
    if (!rerun && againstTwos && table.point > 14) {
        return getCardPlay(full, passedOn, oneCard, table, tableCards, true);
    }
    if (table.id == 0) {
        // A hand that is exactly one four leaves nothing once the four is kept back: lead the four.
        if (working.empty())
            return keptFour;
        return {working.front()};
    }
    return {};
}

std::vector<StructCard> SamAlgorithm::getCardDeck(std::vector<StructCard> hand, bool oneCard,
                                                  std::vector<StructCard> tableCards) const {
    if (hand.empty())
        return {};
    // A table that is empty or forms no combination gets id 0, so the suggestion is a lead.
    ___SamCardSetInfo table = _calculatorNormalListCard(tableCards);
    return getCardPlay(hand, {}, oneCard, table, tableCards, false);
}

std::vector<StructCard> SamAlgorithm::getCardDeck(std::vector<StructCard> hand, StructCard card, bool oneCard,
                                                  std::vector<StructCard> tableCards) const {
    if (hand.empty() || tableCards.empty())
        return {card};
    ___SamCardSetInfo table = _calculatorNormalListCard(tableCards);
    return rules::playOutUntil(hand, card, [&](const Cards& current) {
        return getCardPlay(current, {}, oneCard, table, tableCards, false);
    });
}

// Looser than analyzeTwoListCard: equal points pass, and so do many pairs of different ids. A
// single as a is true whatever b is. Otherwise a four or two fours as b stop every other id, and a
// pair of twos stops all but two fours and another pair of twos.
bool SamAlgorithm::_getPointForSpecialPut(const std::vector<StructCard>& a,
                                          const std::vector<StructCard>& b) const {
    ___SamCardSetInfo ca = _calculatorNormalListCard(a);
    ___SamCardSetInfo cb = _calculatorNormalListCard(b);
    if (ca.id == kSingle)
        return true;
    if (ca.id == cb.id) {
        if (ca.id == kStraight && a.size() != b.size())
            return false;
        return ca.point >= cb.point;
    }
    if (cb.id == kFour || cb.id == kTwoFours)
        return false;
    if (cb.id == kPair && cb.point == kTwoRank && ca.id != kTwoFours)
        return false;
    return true;
}
