// The Xi Dzach hand value, counting the aces last.
#include "tables/betting/XidzachAlgorithm.h"

#include <algorithm>

#include "tables/betting/HandCategory.h"

int XidzachAlgorithm::checkListCard(std::vector<StructCard> cards) {
    const int n = static_cast<int>(cards.size());
    if (n < 2 || n > 5 || !hands::allValid(cards))
        return 0;
    std::sort(cards.begin(), cards.end(), [](const StructCard& a, const StructCard& b) {
        return hands::rankOf(a.number) < hands::rankOf(b.number);
    });
    int total = 0, aces = 0, tens = 0;
    for (int i = 0; i < n; ++i) {
        const int number = cards[static_cast<size_t>(i)].number;
        if (number >= 10) {
            total += 10;
            ++tens;
        } else if (number >= 2) {
            total += number;
        } else {
            ++aces;
            // The total so far plus one for each card from this one on.
            const int least = total - i + n;
            total += n > 3 ? 1 : least + 10 <= 21 ? 11 : least == 12 ? 10 : 1;
        }
    }
    if (n == 2 && aces == 2)
        return 101;
    if (n == 2 && aces == 1 && tens == 1)
        return 100;
    if (n == 5 && total <= 20)
        return 99;
    return total;
}
