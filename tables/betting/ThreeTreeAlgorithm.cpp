// The Ba Cay points: card numbers summed as they stand (ace 1, jack 11, queen 12, king 13).
#include "tables/betting/ThreeTreeAlgorithm.h"

#include <algorithm>
#include <cstdio>

#include "tables/betting/HandCategory.h"

namespace {

constexpr int kThreeAlikeMark = 11;
constexpr int kStraightFlushMark = 12;

std::string pointsPicture(int points) {
    char name[32];
    std::snprintf(name, sizeof name, "img_%ddiem.png", points);
    return name;
}

// What both rules read alike: the points, three alike, one suit and, for one suit, the run.
struct Reading {
    int points = 0;
    bool threeAlike = false;
    bool oneSuit = false;
    bool straightFlush = false;
};

// Sorts a hand of one suit by number; cards of mixed suits keep their order.
Reading readThree(std::vector<StructCard>& cards) {
    Reading r;
    r.threeAlike = cards[0].number == cards[1].number && cards[1].number == cards[2].number;
    r.oneSuit = cards[0].suit == cards[1].suit && cards[1].suit == cards[2].suit;
    if (r.oneSuit) {
        std::stable_sort(cards.begin(), cards.end(),
                         [](const StructCard& a, const StructCard& b) { return a.number < b.number; });
        r.straightFlush = cards[1].number == cards[0].number + 1 && cards[2].number == cards[1].number + 1;
    }
    const int sum = cards[0].number + cards[1].number + cards[2].number;
    r.points = sum % 10 == 0 ? 10 : sum % 10;
    return r;
}

// What both rules start from: a hand of exactly three cards, read, with its points and the order
// it is shown in; an unmarked reading for anything else.
ThreeTreeMark startReading(std::vector<StructCard> cards, Reading& r) {
    ThreeTreeMark m;
    if (cards.size() != 3 || !hands::allValid(cards))
        return m;
    r = readThree(cards);
    m.marked = true;
    m.points = r.points;
    m.shown = std::move(cards);
    return m;
}

}  // namespace

ThreeTreeMark ThreeTreeAlgorithm::readTurnedHand(std::vector<StructCard> cards) {
    Reading r;
    ThreeTreeMark m = startReading(std::move(cards), r);
    if (!m.marked)
        return m;
    const bool heartAce = std::any_of(m.shown.begin(), m.shown.end(),
                                      [](const StructCard& c) { return c.number == 1 && c.suit == 2; });
    if (r.points == 10)
        m.picture = heartAce ? "img_10atcu.png" : pointsPicture(10);
    else if (r.threeAlike)
        m.picture = "img_sap.png";
    else if (r.straightFlush)
        m.picture = "img_donghoa.png";
    else
        m.picture = pointsPicture(r.points);
    m.mark = r.threeAlike ? kThreeAlikeMark : r.straightFlush ? kStraightFlushMark : r.points;
    return m;
}

ThreeTreeMark ThreeTreeAlgorithm::readResumedHand(std::vector<StructCard> cards) {
    Reading r;
    ThreeTreeMark m = startReading(std::move(cards), r);
    if (!m.marked)
        return m;
    if (r.threeAlike) {
        m.mark = kThreeAlikeMark;
        m.picture = "img_sap.png";
    } else if (r.straightFlush) {
        m.mark = kStraightFlushMark;
        m.picture = "img_donghoa.png";
    } else {
        m.mark = r.points;
        m.picture = pointsPicture(r.points);
    }
    return m;
}
