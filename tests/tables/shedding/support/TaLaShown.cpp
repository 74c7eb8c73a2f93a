// What a Ta La table shows of its players and of the own hand, read from the table and from the
// hall's join reply.
#include "tables/shedding/support/TaLaShown.h"

#include <algorithm>

#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

namespace table_road {

namespace {

using Cards = std::vector<StructCard>;

// "6/1 7/2": number/suit.
std::string textOf(const Cards& cards) {
    // Each card is followed by a space, the last one too, so two cards read "6/1 7/2 " and an
    // empty row gives an empty text.
    std::string text;
    for (const StructCard& c : cards)
        text += std::to_string(c.number) + '/' + std::to_string(c.suit) + ' ';
    return text;
}

}  // namespace

// The discards compare in order, while the order within eaten and laid cannot matter: shownAt and
// shownBy both sort those two before they store them.
bool SeatShown::operator==(const SeatShown& o) const {
    return name == o.name && hand == o.hand && eaten == o.eaten && discards == o.discards && laid == o.laid;
}

std::ostream& operator<<(std::ostream& out, const SeatShown& s) {
    return out << s.name << ": hand " << s.hand << ", eaten " << textOf(s.eaten) << ", discards "
               << textOf(s.discards) << ", laid " << textOf(s.laid);
}

std::vector<SeatShown> shownAt(SheddingScene* at) {
    std::vector<SeatShown> shown;
    for (const StructTaLaPlayer& player : at->sortedPlayers()) {
        const int s = at->_getPlayer(player.userName);
        // Checked before s is cast to size_t and used as an index; a player whose seat the table
        // does not have gets no entry.
        if (!at->seatAt(s))
            continue;
        const SheddingSeat& slot = at->seatSlots()[static_cast<size_t>(s)];
        // The cards of seat 0 are kept in ownHand, those of the other seats in their slot.
        const std::vector<CardItem*>& hand = s == 0 ? at->ownHand() : slot.hand;
        SeatShown seat{
            player.userName, hand.size(), {}, recordsOf(slot.discards), sorted(recordsOf(slot.laidDown))};
        // The eaten cards stay counted in the hand's size, just as shownBy counts the flags 0 and
        // 1 together.
        for (CardItem* card : hand) {
            if (card->getCardEat())
                seat.eaten.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                                        static_cast<uint8_t>(card->getCardType()));
        }
        seat.eaten = sorted(seat.eaten);
        shown.push_back(seat);
    }
    std::sort(shown.begin(), shown.end(),
              [](const SeatShown& a, const SeatShown& b) { return a.name < b.name; });
    return shown;
}

std::vector<SeatShown> shownBy(const std::vector<StructTaLaPlayer>& players) {
    std::vector<SeatShown> shown;
    for (const StructTaLaPlayer& player : players) {
        if (player.cards.empty())
            continue;
        // Cards flagged 0, 0, 1, 2, 3 give a hand of 3, with one eaten card, one discard and one
        // laid-down card.
        shown.push_back(SeatShown{player.userName, withFlags(player, {0, 1}).size(),
                                  sorted(withFlags(player, {1})), withFlags(player, {2}),
                                  sorted(withFlags(player, {3, 4}))});
    }
    std::sort(shown.begin(), shown.end(),
              [](const SeatShown& a, const SeatShown& b) { return a.name < b.name; });
    return shown;
}

std::vector<std::string> ownShown(SheddingScene* at) {
    std::vector<std::string> shown;
    for (CardItem* card : at->ownHand())
        shown.push_back(std::to_string(card->getCardNumber()) + '/' + std::to_string(card->getCardType()) +
                        (card->getCardEat() ? "*" : "") + (card->getEatMark()->isVisible() ? " e" : "") +
                        (card->getDeckMark()->isVisible() ? " m" : ""));
    // This compares texts, not numbers: "11/2" comes before "3/1". Expected lists have to be
    // written in that order.
    std::sort(shown.begin(), shown.end());
    return shown;
}

Cards raisedCards(SheddingScene* at) {
    std::vector<CardItem*> raised;
    for (CardItem* card : at->ownHand()) {
        if (card->isRaised())
            raised.push_back(card);
    }
    // Sorted by number, then suit, so where the raised cards stand in the hand does not affect a
    // comparison.
    return sorted(recordsOf(raised));
}

}  // namespace table_road
