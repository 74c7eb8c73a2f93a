// The Mau Binh hand scoring over card lists taken by value.
#include "tables/betting/MauBinhAlgorithm.h"

#include <algorithm>

#include "engine/Log.h"
#include "tables/betting/HandCategory.h"

namespace {

constexpr size_t kHandSize = 13;
// The groups of a hand in arrangement order: back, middle, front.
constexpr size_t kGroupStart[3] = {0, 5, 10};
// The sizes add up to the 13 cards of a hand, so a group may be cut out by start and size only
// after the hand's length has been checked.
constexpr size_t kGroupSize[3] = {5, 5, 3};

constexpr int kRankWeights[5] = {100000, 10000, 1000, 100, 10};

// A group's point and the terms it weighs, in the order of their weights: the level, then at
// most five ranks.
struct GroupReading {
    int point = 0;
    std::array<int, 6> key = {};
    size_t keyLength = 0;

    // There is no bounds check: the longest keys, of a flush or a high card, are the level and
    // five ranks, which fill the six places exactly.
    void add(int term) { key[keyLength++] = term; }
    // A point of one term after the level: base + 10 x term for straights, base + term otherwise.
    void setOne(int base, int level, int term, int weight) {
        point = base + weight * term;
        add(level);
        add(term);
    }
    // Adds ranks (highest first) as terms, weighted from the first weight on.
    void addRanks(const int* ranks, size_t count, const int* weights) {
        for (size_t i = 0; i < count; ++i) {
            point += weights[i] * ranks[i];
            add(ranks[i]);
        }
    }
    std::vector<int> keyVector() const { return {key.begin(), key.begin() + static_cast<long>(keyLength)}; }
};

bool byRawNumber(const StructCard& a, const StructCard& b) {
    return a.number < b.number;
}
bool byRankDescending(const StructCard& a, const StructCard& b) {
    return hands::rankOf(a.number) > hands::rankOf(b.number);
}

GroupReading readGroup(const StructCard* given, size_t n) {
    GroupReading r;
    // A group of another size, or one with an invalid card, keeps the default reading: point 0 and
    // an empty key. getLevelByPoint turns that point into level 1, the same as a high card.
    if (n < 3 || n > 5)
        return r;
    StructCard cards[5];
    for (size_t i = 0; i < n; ++i) {
        if (!hands::isValidCard(given[i]))
            return r;
        cards[i] = given[i];
    }
    hands::sortByNumber(cards, n);
    int count[14] = {};
    for (size_t i = 0; i < n; ++i)
        ++count[cards[i].number];
    bool straight = false;
    bool flush = false;
    int top = 0;
    // Three cards are never read as a straight or a flush, so a front group goes on to the tests
    // for equal numbers.
    if (n != 3) {
        // A group from ace to king counts its ace 14, after the king, for the straight test.
        const bool aceHigh = cards[n - 1].number == 13 && cards[0].number == 1;
        // A-10-J-Q-K is sorted as 1, 10, 11, 12, 13 and becomes 10, 11, 12, 13, 14 with top 14.
        // A-2-3-4-5 keeps its numbers and has top 5, which makes it the lowest straight.
        int value[5];
        for (size_t i = 0; i < n; ++i)
            value[i] = aceHigh ? (i + 1 < n ? cards[i + 1].number : 14) : cards[i].number;
        straight = true;
        flush = true;
        for (size_t i = 1; i < n; ++i) {
            straight = straight && value[i] == value[i - 1] + 1;
            flush = flush && cards[i].suit == cards[0].suit;
        }
        top = value[n - 1];
    }
    if (straight) {
        // A straight up to the ace gives 7000000 + 10 x 14 = 7000140. The top card alone decides
        // between two straights.
        r.setOne(flush ? 12000000 : 7000000, flush ? hands::kStraightFlush : hands::kStraight, top, 10);
        return r;
    }
    int ranks[5];
    for (size_t i = 0; i < n; ++i)
        ranks[i] = hands::rankOf(cards[i].number);
    hands::sortDescending(ranks, n);
    if (flush) {
        r.point = 8000000;
        r.add(hands::kFlush);
        r.addRanks(ranks, n, kRankWeights);
        return r;
    }
    int pairs = 0, highPair = 0, lowPair = 0, three = 0;
    // From the ace (14) up to the king.
    for (int step = 0; step < 13; ++step) {
        const int number = step == 0 ? 1 : step + 1;
        const int rank = step == 0 ? 14 : number;
        // Four alike settle the reading at once. Three alike must wait for the end of the loop,
        // since a pair found later turns them into a full house.
        if (count[number] == 4) {
            r.setOne(11000000, hands::kFourOfAKind, rank, 1);
            return r;
        }
        if (count[number] == 3) {
            three = rank;
        } else if (count[number] == 2) {
            ++pairs;
            // The low pair is worked out before the high one changes, since it needs the old high
            // pair. With fours then nines, high is 4 first, then low becomes 4 and high 9. Aces
            // come first in the loop, so nines after them leave high at 14 and set low to 9.
            lowPair = std::max(lowPair, std::min(highPair, rank));
            highPair = std::max(highPair, rank);
        }
    }
    if (three != 0) {
        // The pair of a full house adds nothing to the point or the key; only the rank of the
        // three counts.
        r.setOne(pairs > 0 ? 10000000 : 6000000, pairs > 0 ? hands::kFullHouse : hands::kThreeOfAKind, three,
                 1);
        return r;
    }
    // The cards outside the pairs, highest first; a group that lacks some counts them 0.
    int singles[5];
    size_t singleCount = 0;
    for (size_t i = 0; i < n; ++i) {
        // The counts are kept by card number, so the ace's rank 14 has to be turned back into 1 to
        // find its count.
        if (count[ranks[i] == 14 ? 1 : ranks[i]] == 1)
            singles[singleCount++] = ranks[i];
    }
    if (pairs == 2) {
        // Kings and fours with a nine give 5000000 + 13000 + 400 + 90 = 5013490.
        r.point = 5000000 + 1000 * highPair + 100 * lowPair;
        r.add(hands::kTwoPairs);
        r.add(highPair);
        r.add(lowPair);
        r.addRanks(singles, std::min<size_t>(singleCount, 1), kRankWeights + 4);
        return r;
    }
    if (pairs == 1) {
        // A pair of eights with a king in the front group gives 3000000 + 800000 + 13000 =
        // 3813000; a five-card group adds two more single cards.
        r.point = 3000000 + 100000 * highPair;
        r.add(hands::kOnePair);
        r.add(highPair);
        r.addRanks(singles, std::min<size_t>(singleCount, 3), kRankWeights + 2);
        return r;
    }
    r.point = 1000000;
    r.add(hands::kHighCard);
    r.addRanks(ranks, n, kRankWeights);
    return r;
}

GroupReading readGroup(const std::vector<StructCard>& cards) {
    return readGroup(cards.data(), cards.size());
}

std::vector<StructCard> groupOf(const std::vector<StructCard>& hand, int g) {
    return {hand.begin() + static_cast<long>(kGroupStart[g]),
            hand.begin() + static_cast<long>(kGroupStart[g] + kGroupSize[g])};
}

int levelOf(const std::vector<StructCard>& cards) {
    return MauBinhAlgorithm::getLevelByPoint(readGroup(cards).point);
}

// The level of group g (back 0, middle 1, front 2) of a 13-card hand.
int levelOfGroup(const std::vector<StructCard>& hand, int g) {
    return MauBinhAlgorithm::getLevelByPoint(readGroup(hand.data() + kGroupStart[g], kGroupSize[g]).point);
}

// Six pairs shown by the arrangement: the group tests of the special hand 14.
bool showsSixPairs(int back, int middle, int front) {
    using namespace hands;
    // Two pairs, two pairs and one pair show only five pairs. The sixth is split between the odd
    // cards of two groups, so this test means something only after the caller has counted the
    // pairs over the whole hand.
    return ((back == kTwoPairs || back == kFullHouse) && middle == kTwoPairs && front == kOnePair) ||
           (back == kFourOfAKind && middle == kFourOfAKind &&
            (front == kOnePair || front == kThreeOfAKind)) ||
           (back == kFourOfAKind && middle == kFullHouse && front == kOnePair) ||
           (back == kFourOfAKind && middle == kTwoPairs && front == kOnePair);
}

// Whether three front cards are a run: by raw number (A-2-3), else by rank (Q-K-A), never K-A-2.
bool frontIsRun(std::vector<StructCard> front) {
    std::sort(front.begin(), front.end(), byRawNumber);
    if (front[1].number == front[0].number + 1 && front[2].number == front[1].number + 1)
        return true;
    std::sort(front.begin(), front.end(), [](const StructCard& a, const StructCard& b) {
        return hands::rankOf(a.number) < hands::rankOf(b.number);
    });
    int steps = 0;
    for (size_t i = 1; i < 3; ++i) {
        if (front[i].number == front[i - 1].number + 1 || (front[i - 1].number == 13 && front[i].number == 1))
            ++steps;
    }
    return steps == 2;
}

// The run of consecutive cards at the end of the sorted cards: neighbours one apart in raw
// number, or a king followed by an ace, extend it; any other pair resets it.
int endRun(const std::vector<StructCard>& sorted) {
    // This counts steps, not cards: five cards in a row give 4.
    int run = 0;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const bool next = sorted[i].number == sorted[i - 1].number + 1 ||
                          (sorted[i - 1].number == 13 && sorted[i].number == 1);
        run = next ? run + 1 : 0;
    }
    return run;
}

}  // namespace

int MauBinhAlgorithm::getPointCard(std::vector<StructCard> cards) {
    return readGroup(cards).point;
}

std::vector<int> MauBinhAlgorithm::getStrengthKey(std::vector<StructCard> cards) {
    return readGroup(cards).keyVector();
}

int MauBinhAlgorithm::getLevelByPoint(int point) {
    // Each floor is one below the base point of its level, so the base itself already belongs to
    // it. The terms added to a base never reach the next one: the highest flush stays below
    // 9600000, under the full house's 10000000. A new weight or base has to keep these bands
    // apart.
    constexpr int kFloors[] = {11999999, 10999999, 9999999, 7999999, 6999999, 5999999, 4999999, 2999999};
    for (int i = 0; i < 8; ++i) {
        if (point > kFloors[i])
            return 9 - i;
    }
    return 1;
}

int MauBinhAlgorithm::getSpecialGroupCard(std::vector<StructCard> hand) {
    if (hand.size() != kHandSize || !hands::allValid(hand)) {
        engine::Log::print("MauBinhAlgorithm: no special hand of %zu cards\n", hand.size());
        return 0;
    }
    std::vector<StructCard> sorted = hand;
    std::stable_sort(sorted.begin(), sorted.end(), byRawNumber);
    int steps = 0, sameSuit = 0;
    for (size_t i = 1; i < kHandSize; ++i) {
        steps += sorted[i].number == sorted[i - 1].number + 1 ? 1 : 0;
        sameSuit += sorted[i].suit == sorted[i - 1].suit ? 1 : 0;
    }
    // Twelve steps among thirteen sorted cards mean each number occurs once. This is decided
    // before the groups are read, so the arrangement plays no part in 15 and 16.
    if (steps == 12)
        return sameSuit == 12 ? 16 : 15;

    int count[14] = {};
    for (const StructCard& c : hand)
        ++count[c.number];
    int pairs = 0, threes = 0;
    for (int number = 1; number <= 13; ++number) {
        // Four alike count as two pairs and three alike as none; the threes are counted on their
        // own.
        pairs += count[number] % 2 == 0 ? count[number] / 2 : 0;
        threes += count[number] == 3 ? 1 : 0;
    }
    const int back = levelOfGroup(hand, 0);
    const int middle = levelOfGroup(hand, 1);
    const int front = levelOfGroup(hand, 2);
    if ((pairs == 6 || (pairs == 5 && threes == 1)) && showsSixPairs(back, middle, front))
        return 14;

    int flushes = 0, straights = 0;
    // A straight flush counts towards both totals.
    for (int level : {back, middle}) {
        flushes += level == hands::kFlush || level == hands::kStraightFlush ? 1 : 0;
        straights += level == hands::kStraight || level == hands::kStraightFlush ? 1 : 0;
    }
    std::vector<StructCard> frontCards = groupOf(hand, 2);
    std::sort(frontCards.begin(), frontCards.end(), byRawNumber);
    // The front group is tested here by its cards because readGroup gives three cards no flush or
    // straight level. It matters only when back and middle both qualify, so the total becomes 3 or
    // leads to nothing.
    if (frontCards[0].suit == frontCards[1].suit && frontCards[1].suit == frontCards[2].suit && flushes == 2)
        flushes = 3;
    if (frontIsRun(frontCards) && straights == 2)
        straights = 3;
    // Flushes are tested first, so a hand whose three groups are both flushes and runs gives 13.
    if (flushes == 3)
        return 13;
    if (straights == 3)
        return 12;
    return 0;
}

// The result holds positions in the group as it was passed in, not cards. K-K-7-4-4 gives 0, 1, 3,
// 4, and a group with no combination gives an empty list.
std::vector<int> MauBinhAlgorithm::checkSmallCard(std::vector<StructCard> group) {
    std::vector<int> result;
    const size_t n = group.size();
    if (n < 2 || !hands::allValid(group))
        return result;
    int run = 0;
    if (n == 5) {
        std::vector<StructCard> sorted = group;
        std::stable_sort(sorted.begin(), sorted.end(), byRawNumber);
        run = endRun(sorted);
        // The order by number finds A-2-3-4-5. For 10-J-Q-K-A it puts the ace first and gives a
        // run of only 3, so the cards are sorted again with the ace last, which gives 4.
        if (run < 4) {
            std::stable_sort(sorted.begin(), sorted.end(), [](const StructCard& a, const StructCard& b) {
                return hands::rankOf(a.number) < hands::rankOf(b.number);
            });
            run = endRun(sorted);
        }
    }
    auto addOnce = [&](int position) {
        if (!checkExist(result, position))
            result.push_back(position);
    };
    size_t sameSuit = 0;
    for (size_t i = 0; i < n; ++i) {
        sameSuit += group[i].suit == group[0].suit ? 1 : 0;
        for (size_t j = i + 1; j < n; ++j) {
            if (group[i].number == group[j].number) {
                addOnce(static_cast<int>(i));
                addOnce(static_cast<int>(j));
            }
        }
    }
    if ((n == 5 && sameSuit == 5) || run == 4) {
        // A flush or a straight uses the whole group, so the positions found so far give way to
        // all five in order.
        result.clear();
        for (size_t i = 0; i < n; ++i)
            result.push_back(static_cast<int>(i));
    }
    return result;
}

std::vector<StructCard> MauBinhAlgorithm::reSortListCard(std::vector<StructCard> cards) {
    if (!hands::allValid(cards))
        return cards;
    // A full hand is split and each group sorted on its own, so no card changes group. The inner
    // calls get 5 or 3 cards and do not split again.
    if (cards.size() == kHandSize) {
        std::vector<StructCard> sorted;
        for (int g = 0; g < 3; ++g) {
            std::vector<StructCard> group = reSortListCard(groupOf(cards, g));
            sorted.insert(sorted.end(), group.begin(), group.end());
        }
        return sorted;
    }
    if (cards.size() < 2)
        return cards;
    const int level = levelOf(cards);
    std::stable_sort(cards.begin(), cards.end(), byRankDescending);
    // A wheel sorted by rank starts with its ace; shown by raw number the ace goes last.
    if ((level == hands::kStraight || level == hands::kStraightFlush) &&
        cards[1].number > cards[0].number + 1)
        std::stable_sort(cards.begin(), cards.end(),
                         [](const StructCard& a, const StructCard& b) { return a.number > b.number; });
    std::vector<StructCard> shown;
    // The positions refer to the cards as sorted by now, so this call has to come after both
    // sorts. A front group 9-K-9 is sorted to K-9-9, the combination is 1 and 2, and the cards
    // shown are 9-9-K.
    const std::vector<int> combination = checkSmallCard(cards);
    for (int position : combination)
        shown.push_back(cards[static_cast<size_t>(position)]);
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!checkExist(combination, static_cast<int>(i)))
            shown.push_back(cards[i]);
    }
    return shown;
}

bool MauBinhAlgorithm::checkExist(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

MauBinhArrangement MauBinhAlgorithm::checkArrangement(const std::vector<StructCard>& hand) {
    MauBinhArrangement result;
    if (hand.size() != kHandSize || !hands::allValid(hand)) {
        engine::Log::print("MauBinhAlgorithm: no arrangement check of %zu cards\n", hand.size());
        return result;
    }
    result.checked = true;
    result.valid = true;
    // Groups are compared by key because points can mislead within a level. Aces and twos with a
    // three make 5014230, kings and queens with an ace 5014340, yet the keys put the aces first.
    // Equal keys count as in order.
    std::vector<int> previous;
    int highest = 0;
    for (int g = 0; g < 3; ++g) {
        const GroupReading reading = readGroup(hand.data() + kGroupStart[g], kGroupSize[g]);
        const auto keyEnd = reading.key.begin() + static_cast<long>(reading.keyLength);
        // The back group has nothing before it and is always in order.
        if (g > 0 &&
            std::lexicographical_compare(previous.begin(), previous.end(), reading.key.begin(), keyEnd)) {
            // Both groups of a wrong neighbouring pair are marked, so the middle group can be
            // marked by either comparison.
            result.inOrder[g] = false;
            result.inOrder[g - 1] = false;
            result.valid = false;
        }
        // A full house in the middle and three alike in front are raised to 10 and 11, above the
        // straight flush's 9. Only the level changes; the point and the key used for the order
        // stay as they were.
        int level = getLevelByPoint(reading.point);
        if (g == 1 && level == hands::kFullHouse)
            level = 10;
        if (g == 2 && level == hands::kThreeOfAKind)
            level = 11;
        result.points[g] = reading.point;
        result.levels[g] = level;
        highest = std::max(highest, level);
        previous.assign(reading.key.begin(), keyEnd);
    }
    result.special = getSpecialGroupCard(hand);
    // Special hands start at 12 and group levels end at 11, so a special hand always sets the
    // hand's level. It is looked for even when the groups are out of order.
    result.handLevel = std::max(result.special, highest);
    return result;
}
