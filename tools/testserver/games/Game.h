// What a table asks of the game it runs: the deal, the players' moves, the time-outs and bot moves
// that fall due, what a join reply shows of the running game, and its end.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/BerWriter.h"
#include "tools/testserver/Script.h"

namespace testserver::games {

using Time = std::chrono::steady_clock::time_point;

// The whole seconds a push names for a wait that ends at `deadline` (0 when it has ended).
inline uint32_t secondsLeft(Time deadline, Time now) {
    if (deadline <= now)
        return 0;
    return static_cast<uint32_t>(std::chrono::ceil<std::chrono::seconds>(deadline - now).count());
}

class Game {
public:
    virtual ~Game() = default;

    // Deals to the seats that are ready and sends the start of the game.
    virtual void start() = 0;
    // A move of the player at the seat; a move that is not his to make, or not allowed, is
    // logged and changes nothing (the client hears nothing of it).
    virtual void play(int seat, const Received& request) = 0;
    // Acts once for whoever's time ran out or whose think time passed; false when nothing is due.
    virtual bool advance(Time now) = 0;
    virtual std::optional<Time> nextDue() const = 0;

    // The fields of the join reply that describe the running game to the viewer (a seat, or -1
    // for a watcher): whose turn, the time left, the cards on the table.
    virtual void describe(Packet& reply, int viewer) const = 0;
    // The seat's cards as the viewer may see them, packed for the join reply's player record.
    virtual std::string cardsOf(int seat, int viewer) const = 0;
    // The play state byte of the seat's player record (0: not in the game).
    virtual uint8_t playState(int seat) const = 0;
    // The betting games: what the seat put into this game, and Poker's dealer and blinds byte.
    virtual uint32_t betOf(int /*seat*/) const { return 0; }
    virtual uint8_t regencyOf(int /*seat*/) const { return 0; }
    virtual bool inGame(int seat) const = 0;
    virtual bool finished() const = 0;

    // The player of the seat left the running game for good: his penalty is paid, and the hall
    // plays his seat by time-outs from now on.
    virtual void seatGone(int seat) = 0;
    // The bets a player pays to leave this game while it runs.
    virtual uint32_t leavePenaltyBets() const = 0;
    // Once it finished: the seats of the game from the first place to the last; empty where the
    // game ranks nobody.
    virtual std::vector<int> places() const { return {}; }
};

}  // namespace testserver::games
