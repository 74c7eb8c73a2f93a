// A hall served on loopback on a clock the test moves, its refusals and time-outs kept, with the
// sign-in of a fresh player and the loop that runs scripted players' table to its result.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ServedHall.h"

namespace testing_hall {

struct ClockedHall {
    std::atomic<int64_t> millis{0};
    std::mutex logMutex;
    std::vector<std::string> refusals;
    std::unique_ptr<ServedHall> served;

    // `bots` sit at every new table and think a second; `adjust` changes the other settings.
    ClockedHall(const std::string& signingKey, int bots,
                std::function<void(testserver::HallSettings&)> adjust = {});
    // The clock moves a second and the hall does what fell due.
    void second();
    // Registers and signs in a new player on the lobby port; his token, empty when that failed.
    std::string signIn(const std::string& name);
    // The refusals and time-outs logged so far.
    std::vector<std::string> refused();

private:
    std::string m_signingKey;
};

// Registers the player with the password "secret1" and signs him in on the lobby port; his
// token, empty when that failed.
std::string registerAndSignIn(uint16_t port, const std::string& name, const std::string& signingKey);

// Runs the players' table to its result: each polls what came and makes the move it calls for;
// when nobody heard or did anything, `idle` runs (a test's hall clock moves a second). A player
// has poll(), act() and finished().
template <class Player>
bool playToResult(const std::function<void()>& idle, std::vector<std::unique_ptr<Player>>& players) {
    for (int round = 0; round < 20000; ++round) {
        bool busy = false;
        for (auto& player : players) {
            while (player->poll())
                busy = true;
        }
        if (std::all_of(players.begin(), players.end(), [](const auto& p) { return p->finished(); }))
            return true;
        for (auto& player : players)
            busy = player->act() || busy;
        if (!busy)
            idle();
    }
    return false;
}

}  // namespace testing_hall
