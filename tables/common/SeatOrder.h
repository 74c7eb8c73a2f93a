// The players of a table in screen-seat order: sorted by server seat, and for a seated own player
// turned so that he comes first, each player moved from the front to the back having the turn
// added to his seat. Seats are kept in int, so the turn never wraps a seat byte; a screen seat is
// a player's seat less the first one's (the server seat itself when not turned).
#pragma once

#include <string>
#include <vector>

#include "mplib/StructTaLaPlayer.h"

struct SeatOrder {
    std::vector<StructTaLaPlayer> players;
    std::vector<int> seats;
    bool turned = false;

    // Rebuilds the order from `all`, turned to `own` when `turn` (not for a watcher), each moved
    // player's seat raised by `add` (the table's seat count).
    void sort(const std::vector<StructTaLaPlayer>& all, const std::string& own, bool turn, int add);
    // The screen seat of the entry at `index`, -1 outside the list.
    int screenSeatAt(size_t index) const;
    // The screen seat of a listed user, -1 for one not listed. It may lie at or above the seat
    // count: such a player has no seat on screen.
    int screenSeatOf(const std::string& userName) const;
};
