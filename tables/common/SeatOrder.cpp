// The screen-seat order: the sort by server seat and the turn to the own player.
#include "tables/common/SeatOrder.h"

#include <algorithm>

// Equal server seats keep the order of `all`. `seats` is rebuilt only after the sort, so both
// lists share one index and must be rotated together.
void SeatOrder::sort(const std::vector<StructTaLaPlayer>& all, const std::string& own, bool turn, int add) {
    players = all;
    std::stable_sort(
        players.begin(), players.end(),
        [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) { return a.position < b.position; });
    seats.clear();
    for (const StructTaLaPlayer& player : players)
        seats.push_back(player.position);
    turned = turn;
    if (!turned)
        return;
    // The size bound ends the loop when `own` is not listed: a full circle restores the order,
    // with every seat raised by `add`. With seats 0 to 3, own at 2 and add 4, seats become 2, 3,
    // 4, 5.
    for (size_t i = 0; i < players.size() && players.front().userName != own; ++i) {
        std::rotate(players.begin(), players.begin() + 1, players.end());
        std::rotate(seats.begin(), seats.begin() + 1, seats.end());
        seats.back() += add;
    }
}

int SeatOrder::screenSeatAt(size_t index) const {
    if (index >= seats.size())
        return -1;
    return turned ? seats[index] - seats.front() : seats[index];
}

int SeatOrder::screenSeatOf(const std::string& userName) const {
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].userName == userName)
            return screenSeatAt(i);
    }
    return -1;
}
