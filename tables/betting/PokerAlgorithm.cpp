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

// The fast form reads a deal as rank masks of 13 bits, bit r - 2 for rank r (the ace's is bit 12),
// one mask a suit, and looks the weighted ranks and the straights of a mask up in tables that the
// compiler builds from the same rules.
constexpr int kMasks = 1 << 13;

constexpr int highBit(uint32_t mask) {
    return 31 - __builtin_clz(mask);
}

// The weighted sum of the count highest ranks of mask.
constexpr int weightedTop(uint32_t mask, int count, const int* weights) {
    int sum = 0;
    for (int i = 0; i < count && mask != 0; ++i) {
        const int bit = highBit(mask);
        sum += weights[i] * (bit + 2);
        mask &= ~(1u << bit);
    }
    return sum;
}

// The best straight digits of size (4 or 5) cards within mask, 0 when there is no run: the score
// counts the first card after the ace-low sort, so a run holding an ace counts 14, but the
// five-card wheel scores 50.
constexpr int runDigits(uint32_t mask, int size) {
    // Bit j of the extended mask is rank j + 1, the ace both at bit 0 and at bit 13.
    const uint32_t extended = (mask << 1) | ((mask >> 12) & 1u);
    uint32_t starts = extended & (extended >> 1) & (extended >> 2) & (extended >> 3);
    if (size == 5)
        starts &= extended >> 4;
    if (starts == 0)
        return 0;
    if ((starts & (1u << (14 - size))) != 0 || (size == 4 && (starts & 1u) != 0))
        return 140;
    const int low = highBit(starts) + 1;
    const int digits = low >= 2 ? 10 * low : 0;
    return (starts & 1u) != 0 && digits < 50 ? 50 : digits;
}

struct RankTables {
    // The digits of a high card or a flush of 3, 4 or 5 cards: [size - 3][mask].
    std::array<std::array<int, kMasks>, 3> top;
    // The digits of a pair's 1, 2 or 3 kickers: [count - 1][mask].
    std::array<std::array<int, kMasks>, 3> kickers;
    // The straight digits of 4 or 5 cards: [size - 4][mask].
    std::array<std::array<uint8_t, kMasks>, 2> runs;
    // The number of ranks in a mask.
    std::array<uint8_t, kMasks> cards;
    // The bit of a card in a deal's masks, by suit x 16 + number (0 for a card that is no card).
    std::array<uint64_t, 128> cardBit;
};

constexpr RankTables makeRankTables() {
    RankTables t{};
    for (uint32_t mask = 0; mask < kMasks; ++mask) {
        for (int k = 0; k < 3; ++k) {
            t.top[k][mask] = weightedTop(mask, k + 3, kRankWeights);
            t.kickers[k][mask] = weightedTop(mask, k + 1, kRankWeights + 2);
        }
        for (int k = 0; k < 2; ++k)
            t.runs[k][mask] = static_cast<uint8_t>(runDigits(mask, k + 4));
        for (uint32_t rest = mask; rest != 0; rest &= rest - 1)
            ++t.cards[mask];
    }
    for (int suit = 1; suit <= 4; ++suit) {
        for (int number = 1; number <= 13; ++number)
            t.cardBit[16 * suit + number] = uint64_t{1}
                                            << (16 * (suit - 1) + (number == 1 ? 12 : number - 2));
    }
    return t;
}

constexpr RankTables kRankTables = makeRankTables();

// A best score with its category, so that the category needs no look-up of ranges.
struct Best {
    int point;
    uint8_t category;
};

// The best score over every sub-hand of Size cards (three to five) of the dealt cards: the rank
// masks of the four suits, 16 bits a suit, and the number of cards of each suit.
template <int Size>
Best bestPoint(uint64_t deal, const size_t* held) {
    const RankTables& t = kRankTables;
    const uint32_t s[4] = {static_cast<uint32_t>(deal & 0x1fffu),
                           static_cast<uint32_t>((deal >> 16) & 0x1fffu),
                           static_cast<uint32_t>((deal >> 32) & 0x1fffu), static_cast<uint32_t>(deal >> 48)};
    const uint32_t low2 = s[0] | s[1], both2 = s[0] & s[1], low3 = s[2] | s[3], both3 = s[2] & s[3];
    const uint32_t any = low2 | low3;
    const uint32_t two = both2 | both3 | (low2 & low3);
    const uint32_t three = (both2 & low3) | (both3 & low2);
    if (Size == 3) {
        if (three != 0)
            return {kThreeBase + highBit(three) + 2, hands::kThreeOfAKind};
        const int pair = highBit(two | 1u);
        const int onePair = kOnePairBase + 100000 * (pair + 2) + t.kickers[0][any & ~(1u << pair)];
        const int highCard = kHighCardBase + t.top[0][any];
        return {two != 0 ? onePair : highCard,
                static_cast<uint8_t>(two != 0 ? hands::kOnePair : hands::kHighCard)};
    }
    // The suit of at least Size cards, if any: two or three more cards than Size hold at most one.
    const uint32_t flushMask = (held[0] >= Size ? s[0] : 0u) | (held[1] >= Size ? s[1] : 0u) |
                               (held[2] >= Size ? s[2] : 0u) | (held[3] >= Size ? s[3] : 0u);
    if (flushMask != 0) {
        if (const int run = t.runs[Size - 4][flushMask])
            return {kStraightFlushBase + run, hands::kStraightFlush};
    }
    if (const uint32_t four = both2 & both3)
        return {kFourBase + highBit(four) + 2, hands::kFourOfAKind};
    if (Size == 5 && three != 0 && (two & ~(1u << highBit(three))) != 0)
        return {kFullHouseBase + highBit(three) + 2, hands::kFullHouse};
    if (flushMask != 0)
        return {kFlushBase + t.top[Size - 3][flushMask], hands::kFlush};
    if (const int run = t.runs[Size - 4][any])
        return {kStraightBase + run, hands::kStraight};
    if (three != 0)
        return {kThreeBase + highBit(three) + 2, hands::kThreeOfAKind};
    // Two pairs, one pair or a high card, the common hands: all three scores are read and one is
    // picked, so that no branch has to guess which. A bit scan of an empty mask is kept defined by
    // a low bit that only the scores that are not picked ever see.
    const int high = highBit(two | 1u);
    const uint32_t lower = two & ~(1u << high);
    const int low = highBit(lower | 1u);
    const int kicker = Size == 5 ? highBit((any & ~(1u << high) & ~(1u << low)) | 1u) + 2 : 0;
    const int twoPairs = kTwoPairsBase + 1000 * (high + 2) + 100 * (low + 2) + 10 * kicker;
    const int onePair = kOnePairBase + 100000 * (high + 2) + t.kickers[Size - 3][any & ~(1u << high)];
    const int highCard = kHighCardBase + t.top[Size - 3][any];
    const bool pairs = lower != 0;
    const bool pair = two != 0;
    return {pairs  ? twoPairs
            : pair ? onePair
                   : highCard,
            static_cast<uint8_t>(pairs  ? hands::kTwoPairs
                                 : pair ? hands::kOnePair
                                        : hands::kHighCard)};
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
    if (hole == nullptr || community == nullptr || communityCount < 3 || communityCount > 5)
        return {};
    const RankTables& t = kRankTables;
    uint64_t deal = 0;
    uint32_t bytes = 0;  // every number and twice every suit byte, or-ed: 16 and up lies outside the table
    auto add = [&](const StructCard& card) {
        bytes |= card.number | (card.suit << 1);
        deal |= t.cardBit[((card.suit & 7u) << 4) | (card.number & 15u)];
    };
    add(hole[0]);
    add(hole[1]);
    for (size_t i = 0; i < communityCount; ++i)
        add(community[i]);
    if (bytes >= 16)
        return {};
    const size_t held[4] = {t.cards[deal & 0x1fffu], t.cards[(deal >> 16) & 0x1fffu],
                            t.cards[(deal >> 32) & 0x1fffu], t.cards[deal >> 48]};
    if (held[0] + held[1] + held[2] + held[3] != communityCount + 2) {
        // A card that is no card, or the same card twice (no deal of one deck): the masks cannot
        // hold them, the literal walk refuses the one and reads the other.
        std::vector<StructCard> hand(hole, hole + 2);
        hand.insert(hand.end(), community, community + communityCount);
        return markResult(hand);
    }
    const Best best = communityCount == 5   ? bestPoint<5>(deal, held)
                      : communityCount == 4 ? bestPoint<4>(deal, held)
                                            : bestPoint<3>(deal, held);
    return {best.point, best.category, hands::kCategoryPictures[best.category]};
}
