// The Poker hand reading: the literal sub-hand walk and the fast bit-mask form held equal to it.
#include "tables/betting/PokerAlgorithm.h"

#include <algorithm>
#include <array>

#include "tables/betting/HandCategory.h"

namespace {

constexpr int kStraightFlushBase = 12000000;
constexpr int kFourBase = 11000000;
constexpr int kFullHouseBase = 10000000;
constexpr int kFlushBase = 8000000;
constexpr int kStraightBase = 7000000;
constexpr int kThreeBase = 6000000;
constexpr int kTwoPairsBase = 5000000;
constexpr int kOnePairBase = 3000000;
constexpr int kHighCardBase = 1000000;

// The weights of the ranks of a flush or a high card, highest rank first; a pair's kickers take
// them from the third on.
constexpr int kRankWeights[5] = {100000, 10000, 1000, 100, 10};

// The lower bound of each category's score range, from the straight flush down.
struct Range {
    int from;
    uint8_t category;
};
constexpr Range kRanges[] = {
    {kStraightFlushBase, hands::kStraightFlush}, {kFourBase, hands::kFourOfAKind},
    {kFullHouseBase, hands::kFullHouse},         {kFlushBase, hands::kFlush},
    {kStraightBase, hands::kStraight},           {kThreeBase, hands::kThreeOfAKind},
    {kTwoPairsBase, hands::kTwoPairs},           {kOnePairBase, hands::kOnePair},
    {kHighCardBase, hands::kHighCard},
};

// The sum of ranks weighted from the heaviest weight on; ranks is sorted highest first.
int weighted(const int* ranks, int count, const int* weights) {
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += weights[i] * ranks[i];
    return sum;
}

// The score of three to five cards, read as the table reads a sub-hand: sorted by number with the
// ace lowest, the ace moved to the top only for the straight test of a hand from ace to king.
int pointOfCards(StructCard* cards, size_t n) {
    if (n < 3 || n > 5)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        if (cards[i].number < 1 || cards[i].number > 13 || cards[i].suit < 1 || cards[i].suit > 4)
            return 0;
    }
    hands::sortByNumber(cards, n);
    bool straight = false;
    bool flush = false;
    if (n != 3) {
        const bool aceHigh = cards[n - 1].number == 13 && cards[0].number == 1;
        straight = true;
        flush = true;
        for (size_t i = 1; i < n; ++i) {
            // With the ace moved to the top every card takes its right neighbour's place.
            const int previous = aceHigh ? cards[i].number : cards[i - 1].number;
            const int value = aceHigh ? (i + 1 < n ? cards[i + 1].number : 14) : cards[i].number;
            straight = straight && value == previous + 1;
            flush = flush && cards[i].suit == cards[0].suit;
        }
    }
    // The cards are still in number order with the ace lowest: only the test's values moved it.
    if (straight) {
        const int base = flush ? kStraightFlushBase : kStraightBase;
        if (n == 5 && cards[4].number == 5)
            return base + 50;
        return base + 10 * hands::rankOf(cards[0].number);
    }
    if (flush) {
        int ranks[5];
        for (size_t i = 0; i < n; ++i)
            ranks[i] = hands::rankOf(cards[i].number);
        hands::sortDescending(ranks, n);
        return kFlushBase + weighted(ranks, static_cast<int>(n), kRankWeights);
    }
    // The walk over the numbers from the ace up to the king: the sorted cards hold each number
    // they have in one run, the ace's first.
    int pairs = 0, highPair = 0, lowPair = 0, threes = 0, three = 0;
    int singles[5];
    int singleCount = 0;
    for (size_t i = 0; i < n;) {
        size_t end = i + 1;
        while (end < n && cards[end].number == cards[i].number)
            ++end;
        const int rank = hands::rankOf(cards[i].number);
        const size_t held = end - i;
        if (held == 4)
            return kFourBase + rank;
        if (held == 3) {
            ++threes;
            three = rank;
        } else if (held == 2) {
            ++pairs;
            lowPair = std::max(lowPair, std::min(highPair, rank));
            highPair = std::max(highPair, rank);
        } else if (held == 1) {
            singles[singleCount++] = rank;
        }
        i = end;
    }
    if (threes == 1)
        return (pairs == 1 ? kFullHouseBase : kThreeBase) + three;
    // The cards outside the pairs, highest first; a short sub-hand has fewer and the rest count 0.
    hands::sortDescending(singles, static_cast<size_t>(singleCount));
    if (pairs == 2)
        return kTwoPairsBase + 1000 * highPair + 100 * lowPair + 10 * (singleCount > 0 ? singles[0] : 0);
    if (pairs == 1)
        return kOnePairBase + 100000 * highPair +
               weighted(singles, std::min(singleCount, 3), kRankWeights + 2);
    // No pair: every card is a single, so the singles are all the ranks.
    return kHighCardBase + weighted(singles, singleCount, kRankWeights);
}

// Ranks as bits 2 to 14 of a mask, one mask a suit.
using SuitMasks = std::array<uint32_t, 4>;

int highBit(uint32_t mask) {
    return 31 - __builtin_clz(mask);
}

// The weighted sum of the count highest ranks of mask.
int topRanks(uint32_t mask, int count, const int* weights) {
    int sum = 0;
    for (int i = 0; i < count && mask != 0; ++i) {
        const int rank = highBit(mask);
        sum += weights[i] * rank;
        mask &= ~(1u << rank);
    }
    return sum;
}

// The best straight score digits of size cards within mask, 0 when there is no run: the score
// counts the first card after the ace-low sort, so a run holding an ace counts 14, but the
// five-card wheel scores 50.
int runDigits(uint32_t mask, int size) {
    const uint32_t withLowAce = mask | (((mask >> 14) & 1u) << 1);
    uint32_t starts = withLowAce;
    for (int k = 1; k < size; ++k)
        starts &= withLowAce >> k;
    if (starts == 0)
        return 0;
    if ((starts & (1u << (15 - size))) != 0 || (size == 4 && (starts & 2u) != 0))
        return 140;
    const int top = highBit(starts);
    const int digits = top >= 2 ? 10 * top : 0;
    return (starts & 2u) != 0 ? std::max(digits, 50) : digits;
}

// The best score over every sub-hand of size cards (three to five) of the cards in the masks.
int bestPoint(const SuitMasks& s, int size) {
    const uint32_t any = s[0] | s[1] | s[2] | s[3];
    const uint32_t two =
        (s[0] & s[1]) | (s[0] & s[2]) | (s[0] & s[3]) | (s[1] & s[2]) | (s[1] & s[3]) | (s[2] & s[3]);
    const uint32_t three =
        (s[0] & s[1] & s[2]) | (s[0] & s[1] & s[3]) | (s[0] & s[2] & s[3]) | (s[1] & s[2] & s[3]);
    const uint32_t four = s[0] & s[1] & s[2] & s[3];
    if (size == 3) {
        if (three != 0)
            return kThreeBase + highBit(three);
        if (two != 0) {
            const int pair = highBit(two);
            return kOnePairBase + 100000 * pair + topRanks(any & ~(1u << pair), 1, kRankWeights + 2);
        }
        return kHighCardBase + topRanks(any, 3, kRankWeights);
    }
    uint32_t flushMask = 0;
    int straightFlush = 0;
    for (uint32_t suit : s) {
        if (__builtin_popcount(suit) >= size) {
            flushMask = suit;
            straightFlush = std::max(straightFlush, runDigits(suit, size));
        }
    }
    if (straightFlush != 0)
        return kStraightFlushBase + straightFlush;
    if (four != 0)
        return kFourBase + highBit(four);
    if (size == 5 && three != 0 && (two & ~(1u << highBit(three))) != 0)
        return kFullHouseBase + highBit(three);
    if (flushMask != 0)
        return kFlushBase + topRanks(flushMask, size, kRankWeights);
    if (const int straight = runDigits(any, size))
        return kStraightBase + straight;
    if (three != 0)
        return kThreeBase + highBit(three);
    if (__builtin_popcount(two) >= 2) {
        const int high = highBit(two);
        const int low = highBit(two & ~(1u << high));
        const uint32_t rest = any & ~(1u << high) & ~(1u << low);
        const int kicker = size == 5 && rest != 0 ? highBit(rest) : 0;
        return kTwoPairsBase + 1000 * high + 100 * low + 10 * kicker;
    }
    if (two != 0) {
        const int pair = highBit(two);
        return kOnePairBase + 100000 * pair + topRanks(any & ~(1u << pair), size - 2, kRankWeights + 2);
    }
    return kHighCardBase + topRanks(any, size, kRankWeights);
}

}  // namespace

int PokerAlgorithm::getPointCard(std::vector<StructCard> cards) {
    return pointOfCards(cards.data(), cards.size());
}

PokerMark PokerAlgorithm::markOfPoint(int point) {
    for (const Range& r : kRanges) {
        if (point >= r.from)
            return {point, r.category, hands::categoryPicture(r.category)};
    }
    return {point, hands::kHighCard, nullptr};
}

PokerMark PokerAlgorithm::markResult(const std::vector<StructCard>& hand) {
    const size_t n = hand.size();
    if (n < 5 || n > 7 || !hands::allValid(hand))
        return {};
    int best = 0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < i; ++j) {
            std::array<StructCard, 5> sub;
            size_t k = 0;
            for (size_t c = 0; c < n; ++c) {
                if (c != i && c != j)
                    sub[k++] = hand[c];
            }
            best = std::max(best, pointOfCards(sub.data(), k));
        }
    }
    return markOfPoint(best);
}

PokerMark PokerAlgorithm::fastMarkResult(const StructCard* hole, const StructCard* community,
                                         size_t communityCount) {
    if (hole == nullptr || communityCount > 5 || (communityCount > 0 && community == nullptr))
        return {};
    if (communityCount < 3)
        return {};
    SuitMasks suits = {};
    bool repeated = false;
    auto add = [&](const StructCard& card) {
        if (!hands::isValidCard(card))
            return false;
        const uint32_t bit = 1u << hands::rankOf(card.number);
        uint32_t& suit = suits[card.suit - 1u];
        repeated = repeated || (suit & bit) != 0;
        suit |= bit;
        return true;
    };
    bool valid = add(hole[0]) & add(hole[1]);
    for (size_t i = 0; i < communityCount; ++i)
        valid = add(community[i]) && valid;
    if (!valid)
        return {};
    if (repeated) {
        // The same card twice is no deal of one deck; the masks cannot hold it, the literal walk can.
        std::vector<StructCard> hand(hole, hole + 2);
        hand.insert(hand.end(), community, community + communityCount);
        return markResult(hand);
    }
    return markOfPoint(bestPoint(suits, static_cast<int>(communityCount)));
}
