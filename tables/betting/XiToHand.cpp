// The Xi To hand category, read from the sorted numbers by the table's fixed order of tests.
#include "tables/betting/XiToHand.h"

#include <algorithm>

#include "tables/betting/HandCategory.h"

// Sorts its own copy of the hand, works out flush and straight once, then tries the categories
// from strongest to weakest and returns the first match with its picture. Fewer than five cards,
// or a hand that fails the validity check, gives a value-initialised result.
XiToCategory classifyXiToHand(std::vector<StructCard> cards) {
    if (cards.size() < 5 || !hands::allValid(cards))
        return {};
    hands::sortByNumber(cards.data(), cards.size());
    const int a = cards[0].number, b = cards[1].number, c = cards[2].number, d = cards[3].number,
              e = cards[4].number;
    const bool flush = std::all_of(cards.begin(), cards.begin() + 5,
                                   [&](const StructCard& x) { return x.suit == cards[0].suit; });
    // 10, 11, 12, 13 with the ace sorts as 1, 10, 11, 12, 13, which the step-by-one test would
    // miss.
    const bool straight = (a == 1 && b == 10 && c == 11 && d == 12 && e == 13) ||
                          (b == a + 1 && c == b + 1 && d == c + 1 && e == d + 1);
    uint8_t category;
    // Equal numbers are now neighbours. Order matters: 7 7 7 9 9 also passes the three-of-a-kind
    // and two-pair tests, so full house must come first.
    if (flush && straight)
        category = hands::kStraightFlush;
    else if ((a == b && b == c && c == d) || (b == c && c == d && d == e))
        category = hands::kFourOfAKind;
    else if ((a == b && b == c && d == e) || (c == d && d == e && a == b))
        category = hands::kFullHouse;
    else if (flush)
        category = hands::kFlush;
    else if (straight)
        category = hands::kStraight;
    else if ((a == b && b == c) || (b == c && c == d) || (c == d && d == e))
        category = hands::kThreeOfAKind;
    else if ((a == b && c == d) || (a == b && d == e) || (b == c && d == e))
        category = hands::kTwoPairs;
    else if (a != b && b != c && c != d && d != e)
        category = hands::kHighCard;
    else
        category = hands::kOnePair;
    return {category, hands::categoryPicture(category)};
}
