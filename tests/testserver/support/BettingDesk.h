// The hall's betting tables without sockets for the betting tests: the games' settings, the
// result and join records read back, moves sent, and a hand played to its result.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testserver/support/GameDesk.h"
#include "tools/testserver/games/Deck.h"

namespace betting_desk {

using testing_hall::DeskPlayer;
using testing_hall::GameDesk;
using testserver::Packet;
using testserver::games::Card;
using testserver::games::Cards;

testserver::games::GameSettings settings(int bots);

std::string be32(uint32_t value);

std::string byte(uint8_t value);

struct Result {
    std::string name;
    uint32_t balance;
    int32_t change;
};

std::vector<Result> results(const Packet& result);

std::vector<std::string> refusals(GameDesk& desk);

void bet(GameDesk& desk, const DeskPlayer& player, uint8_t action, uint32_t amount = 0);

// The cards of a push's tag 46, or of a seat's join record, as "n/s" words.
std::string words(const Cards& list);

Cards cardsOf(const Packet& packet, int64_t tag = 46);

// Two players at a table of the game, seat 0 the first dealer.
struct TwoAt {
    GameDesk desk{settings(0)};
    DeskPlayer ann, bob;
    uint32_t table;

    TwoAt(uint32_t tableId, const std::string& deal);
};

constexpr uint32_t kLieng = 9201001;
constexpr uint32_t kPoker = 11201001;
constexpr uint32_t kXiTo = 17201001;
// Plays the running hand to its result: whoever the newest 269 names acts as `act` says (his
// name and how often he has acted); the clock moves when nobody is named. Ann hears it all.
std::vector<Packet> playHand(GameDesk& desk, const std::map<std::string, DeskPlayer*>& players,
                             const std::function<void(const DeskPlayer&, int)>& act);
// A seated player of a betting join reply (the Poker form carries one more byte).
struct BettingRecord {
    std::string name;
    bool ready = false;
    uint8_t playState = 0;
    uint8_t regency = 0;
    uint32_t bet = 0;
    Cards cards;
};

std::vector<BettingRecord> bettingPlayers(const std::string& bytes, bool poker);

// Whether any of the packets carries one of the cards.
bool shows(const std::vector<Packet>& packets, const Cards& hidden);

}  // namespace betting_desk
