// The Lieng hand reading on a sorted copy of the three cards.
#include "tables/betting/LiengAlgorithm.h"

#include <algorithm>
#include <cstdio>

#include "tables/betting/HandCategory.h"

LiengMark LiengAlgorithm::readHand(std::vector<StructCard> cards) {
    if (cards.size() != 3 || !hands::allValid(cards))
        return {};
    std::sort(cards.begin(), cards.end(),
              [](const StructCard& x, const StructCard& y) { return x.number < y.number; });
    const int a = cards[0].number, b = cards[1].number, c = cards[2].number;
    int mark;
    // The tests run from the best mark down, so J-Q-K is taken as a run before the face card test
    // sees it. Q-K-A sorts as 1, 12, 13 and needs its own test. Otherwise 10 and above count 0 and
    // the last digit of the sum is the mark: 7, 8 and K make 15, so 5.
    if (a == b && b == c)
        mark = 12;
    else if ((b == a + 1 && c == a + 2) || (a == 1 && b == 12 && c == 13))
        mark = 11;
    else if (a > 10)
        mark = 10;
    else
        mark = ((a <= 9 ? a : 0) + (b <= 9 ? b : 0) + (c <= 9 ? c : 0)) % 10;
    return {true, mark, markPicture(mark)};
}

std::string LiengAlgorithm::markPicture(int mark) {
    switch (mark) {
        case 12:
            return "img_sap.png";
        case 11:
            return "img_lieng.png";
        case 10:
            return "img_di.png";
        default:
            break;
    }
    if (mark < 0 || mark > 12)
        return {};
    char name[32];
    // Only 0 to 9 get this far: 5 gives img_5diem_l.png, 7 gives img_7diem.png.
    std::snprintf(name, sizeof name, mark == 1 || mark == 5 ? "img_%ddiem_l.png" : "img_%ddiem.png", mark);
    return name;
}
