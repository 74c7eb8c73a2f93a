// The hall's tournaments: a table of the hall's database, made with the defaults on the first start.
// Each tournament has a game, a fee in coins, a prize, its state and round, the players who
// registered (by the names they show), and, once it plays, its tables, the first round's ranking
// and its winners in the texts the tournament screen reads.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/Residents.h"

namespace testserver {

struct Tournament {
    uint32_t id = 0;
    std::string name;
    uint8_t game = 9;
    uint32_t fee = 0;    // coins, taken at registration
    uint32_t prize = 0;  // coins, for the winner
    // 0 cancelled by the operator, 1 cancelled for want of players, 2 not open yet, 3 open for
    // registration, 4 and on its rounds (6 to 8 the bracket), 10 ended.
    uint8_t state = 3;
    uint32_t countdown = 0;  // seconds from the hall's start to the next step (open: to its start)
    std::vector<std::string> players;
    // "number;name,name,name,name;0;state;table id" records joined by "/"; the last one first.
    std::string tables;
    std::string ranking;  // "name,points,games" rows joined by ";"
    // The names that went through, then the winner's avatar and social id, each piece ended by
    // a comma so that an empty social id still counts as a piece.
    std::string winners;
};

// How the hall runs its tournaments: the times of their steps and the size of their field.
struct TournamentTimes {
    // The countdown of every open tournament from the hall's start; empty: the stored one.
    std::optional<std::chrono::seconds> registration;
    // How long an invited player has to come to his table before a bot plays his seat.
    std::chrono::seconds accept{60};
    // The pause between the last table of a round and the next round.
    std::chrono::seconds pause{30};
    // How long a table's result shows before the table closes.
    std::chrono::seconds result{8};
    // An open tournament with fewer registered accounts than this is cancelled at its start
    // and the fees go back.
    size_t minAccounts = 1;
    // Residents fill the first round up to this many players (the bracket's sixteen).
    size_t field = 16;
    // Accounts registered for every open tournament at the hall's start (their fees paid), for
    // trying a tournament by hand.
    std::vector<std::string> players;
};

// A tournament the hall plays now: its entrants, the tables of its rounds and the first round's
// points.
struct LiveTournament {
    struct Entrant {
        std::string shown;    // the name the tournament lists
        std::string account;  // the account key; empty for a resident
        std::string userName;
        std::string fullName;
        uint8_t avatar = 1;
        int points = 0;  // the first round's
        int games = 0;
    };
    struct Table {
        uint32_t id = 0;
        int number = 0;
        std::vector<size_t> entrants;  // by seat
        std::vector<size_t> places;    // once its game ended
        bool closed = false;
        std::chrono::steady_clock::time_point closeAt{};
    };
    std::vector<Entrant> entrants;
    uint8_t stage = 4;  // 4 the first round, 6 the quarter-finals, 7 the semi-finals, 8 the final
    std::vector<std::vector<Table>> rounds;  // the bracket's rounds after the first, in order
    std::vector<Table> firstRound;
    std::optional<std::chrono::steady_clock::time_point> nextStageAt;
    int nextNumber = 1;
};

// The name a tournament lists an account by: the one it shows, else its user name.
std::string shownNameOf(const Account* account);

class HallTournaments {
public:
    static constexpr const char* kFileName = "tournaments.txt";
    static constexpr const char* kTable = "tournaments";
    static constexpr size_t kMaxTournaments = 20;
    // Tournament table ids: below one million, apart from every game's own tables.
    static constexpr uint32_t kFirstTableId = 100000;
    static constexpr size_t kSeatsPerTable = 4;

    // Reads the tournaments from the database. On the first start those of an older
    // <folder>/tournaments.txt are imported, or else the defaults are stored. A file that does not
    // read back whole stops the start (HallStore::refuse names its line) and is left as it is.
    HallTournaments(HallStore& store, const std::vector<Resident>& residents);

    std::vector<Tournament>& all() { return m_tournaments; }
    Tournament* find(uint32_t id);
    // Stores the tournament's registered players (inside the caller's transaction).
    bool storePlayers(const Tournament& tournament);
    // Stores the tournament's state, countdown, players, tables, ranking and winners.
    bool store(const Tournament& tournament);
    static std::vector<Tournament> defaults(const std::vector<Resident>& residents);
    static std::vector<std::string> split(const std::string& text, char separator);
    // The file's text for the tournaments.
    static std::string encode(const std::vector<Tournament>& tournaments);

private:
    bool load(const std::string& text, std::string& error);

    HallStore& m_store;
    std::vector<Tournament> m_tournaments;
};

}  // namespace testserver
