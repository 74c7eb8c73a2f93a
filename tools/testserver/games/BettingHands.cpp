// The hall's own ranking of Lieng hands and of poker hands.
#include "tools/testserver/games/BettingHands.h"

#include <algorithm>
#include <functional>
#include <map>

namespace testserver::games {
namespace {

// The ace is number 1 in the deck but sorts above the king (13) as 14; other numbers pass
// unchanged.
int aceHigh(uint8_t number) {
    return number == 1 ? 14 : number;
}

std::vector<int> ranksDown(const Cards& cards) {
    std::vector<int> ranks;
    for (const Card& card : cards)
        ranks.push_back(aceHigh(card.number));
    std::sort(ranks.begin(), ranks.end(), std::greater<int>());
    return ranks;
}

// Needs exactly five different cards. Then at most four share a rank, so whenever the first group
// holds two or three, a second group exists for groups[1] to read.
HandValue fiveCardValue(const Cards& five) {
    std::vector<int> ranks = ranksDown(five);
    const bool flush =
        std::all_of(five.begin(), five.end(), [&](const Card& c) { return c.suit == five[0].suit; });
    bool straight = true;
    for (size_t i = 1; i < ranks.size(); ++i)
        straight = straight && ranks[i] == ranks[i - 1] - 1;
    int top = ranks[0];
    // With the ace as 14, A-2-3-4-5 sorts to 14 5 4 3 2 and fails the step-by-one test above. Its
    // top becomes 5, so it loses to a run up to six.
    if (!straight && ranks == std::vector<int>{14, 5, 4, 3, 2}) {
        straight = true;
        top = 5;
    }
    if (straight)
        return HandValue{flush ? 9 : 5, {top}};
    if (flush)
        return HandValue{6, ranks};
    // Groups of equal ranks, the largest group first, then the higher rank.
    std::map<int, int> counts;
    for (int rank : ranks)
        ++counts[rank];
    std::vector<std::pair<int, int>> groups;  // (count, rank)
    for (const auto& [rank, count] : counts)
        groups.emplace_back(count, rank);
    // Pairs compare by count, then by rank, so K K 7 7 A gives (2,13), (2,7), (1,14) and the
    // tie-break 13, 7, 14: the pairs decide before the kicker, though the ace is higher.
    std::sort(groups.begin(), groups.end(), std::greater<std::pair<int, int>>());
    std::vector<int> order;
    for (const auto& group : groups)
        order.push_back(group.second);
    int category = 1;
    if (groups[0].first == 4)
        category = 8;
    else if (groups[0].first == 3)
        category = groups[1].first == 2 ? 7 : 4;
    else if (groups[0].first == 2)
        category = groups[1].first == 2 ? 3 : 2;
    return HandValue{category, order};
}

}  // namespace

// The order of the tests matters: three kings would also pass as face cards, and so would
// jack-queen-king, so triples and runs are tried before the face-card mark.
HandValue liengValue(const Cards& hand) {
    std::vector<int> numbers;
    for (const Card& card : hand)
        numbers.push_back(card.number);
    std::sort(numbers.begin(), numbers.end());
    // The empty tie-break puts a hand of another size below even a three-card hand of 0 points.
    if (numbers.size() != 3)
        return HandValue{0, {}};
    const int a = numbers[0], b = numbers[1], c = numbers[2];
    if (a == b && b == c)
        return HandValue{12, {aceHigh(static_cast<uint8_t>(a))}};
    if (b == a + 1 && c == a + 2)
        return HandValue{11, {c}};
    // Sorted with the ace as 1, queen-king-ace is 1, 12, 13. Its top of 14 beats jack-queen-king's
    // 13.
    if (a == 1 && b == 12 && c == 13)
        return HandValue{11, {14}};
    if (a > 10)
        return HandValue{10, ranksDown(hand)};
    int points = 0;
    // Tens and face cards add nothing: 7, 8 and king make 15, so 5 points, with the tie-break 13,
    // 8, 7.
    for (int number : numbers)
        points += number <= 9 ? number : 0;
    return HandValue{points % 10, ranksDown(hand)};
}

HandValue pokerValue(const Cards& cards) {
    HandValue best;
    const size_t n = cards.size();
    if (n < 5)
        return best;
    // Every way to leave out n - 5 cards (at most two).
    std::vector<bool> out(n, false);
    // The marks must start in sorted order, or next_permutation would miss some choices. Seven
    // cards give 21 choices; five give one, which the do-while still values.
    std::fill(out.begin(), out.begin() + static_cast<long>(n - 5), true);
    std::sort(out.begin(), out.end());
    do {
        Cards five;
        for (size_t i = 0; i < n; ++i) {
            if (!out[i])
                five.push_back(cards[i]);
        }
        const HandValue value = fiveCardValue(five);
        if (best < value)
            best = value;
    } while (std::next_permutation(out.begin(), out.end()));
    return best;
}

}  // namespace testserver::games
