// How the hall plays its dice tables: the seconds of each stage, the pause between games, and who
// hosts a new table.
#pragma once

#include <chrono>
#include <cstdint>

namespace testserver::games {

struct DiceSettings {
    // The host shakes the bowl (a bot host after its think time).
    int shakeSeconds = 10;
    int betSeconds = 15;
    // The host opens the bowl (a bot host after its think time).
    int openSeconds = 10;
    // Door selling: the host sells shares of doors, then the others buy them.
    int sellSeconds = 8;
    int buySeconds = 8;
    // Tom Cua Ca: the dice stand shown this long before the result (the client's bowl drag sends
    // nothing).
    int diceShowSeconds = 3;
    // Tom Cua Ca: a door takes bets up to this many stakes in all (the join reply's tag 118).
    uint32_t doorCapFactor = 100;
    // A new game starts no sooner than this after the last result, longer than the tables' own
    // result steps.
    std::chrono::milliseconds resultPause{8000};
    // The first bot seated at a new table hosts it; false: its first player does (for tests).
    bool botHosts = true;
    // The Tai Xiu table: how many may sit there, and its betting period.
    int taiXiuPlayers = 50;
    int taiXiuBetSeconds = 30;
};

}  // namespace testserver::games
