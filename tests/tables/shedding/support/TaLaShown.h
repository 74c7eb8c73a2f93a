// What a Ta La table shows of its players and of the own hand, as comparable values, and the same
// as the hall's join reply lists it, for the tests that put a running game back.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "mplib/StructTaLaPlayer.h"

class SheddingScene;

namespace table_road {

// What a Ta La table shows of one player: his hand's size, the eaten cards in it (face up for
// all), his discards in order and his laid-down cards.
struct SeatShown {
    std::string name;
    size_t hand = 0;
    std::vector<StructCard> eaten;
    std::vector<StructCard> discards;
    std::vector<StructCard> laid;
    bool operator==(const SeatShown& o) const;
};
std::ostream& operator<<(std::ostream& out, const SeatShown& s);

// The table's view, in the order of the players' names.
std::vector<SeatShown> shownAt(SheddingScene* at);

// The same as the hall holds it: the players' card lists of a join reply (hand cards 0, eaten
// ones 1, discards 2, laid-down cards 3 and at Ta La 8 eaten laid-down ones 4).
std::vector<SeatShown> shownBy(const std::vector<StructTaLaPlayer>& players);

// The own hand as shown, in card order: each card, "*" when eaten, and the marks it shows (the
// eaten mark "e", the meld mark "m").
std::vector<std::string> ownShown(SheddingScene* at);

// The raised own cards.
std::vector<StructCard> raisedCards(SheddingScene* at);

}  // namespace table_road
