// The hall's card tables of Sam, Tien len and Ta La (games 12, 15, 16, 20, 22): made when the
// first player comes, gone when the last one leaves. The hall hands them the table requests of
// these games and the time, and sends what they answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class GameTables {
public:
    GameTables(Accounts& accounts, GameSettings settings, std::function<Time()> clock,
               std::function<void(const std::string&)> log);
    ~GameTables();

    // Whether the game is one of these tables'.
    static bool serves(int game);

    // Request 30 for a table of these games (the id names one of the hall's tables).
    void join(const std::string& account, int connection, uint32_t tableId, Outbox& out);
    // Requests 40, 41, 43 to 49, 77, 180 and 212.
    void request(const std::string& account, const Received& message, Outbox& out);
    // Request 42, a log-out, a sign-in elsewhere: the player leaves his table.
    void leave(const std::string& account, Outbox& out);
    // The host sends a seated player away between games: the connection of the player sent away,
    // or -1 when the host may not.
    int kick(const std::string& host, const std::string& account, Outbox& out);
    // Request 134; false when the player is at none of these tables.
    bool askToLeave(const std::string& account, int connection, Outbox& out);
    void connectionEnded(int connection, Outbox& out);
    // Runs whatever fell due on the clock.
    void advance(Outbox& out);

    int seatedCount(uint32_t tableId) const;
    // The table the account sits or watches at.
    std::optional<uint32_t> tableOf(const std::string& account) const;
    // The table of the running game the account dropped out of, to rejoin.
    std::optional<uint32_t> rejoinTable(const std::string& account) const;
    std::vector<int> audience(uint32_t tableId) const;
    // Whether the account hosts the table.
    bool hosts(const std::string& account, uint32_t tableId) const;

    // Tournament tables: made with their entrants, their places once their game ended (empty
    // before, nullopt for no such table), and closed by the hall: whoever is still there is taken
    // back to the tournament screen (257, reason 7).
    void openTournamentTable(uint32_t tableId, const TournamentPlan& plan);
    std::optional<std::vector<int>> tournamentPlaces(uint32_t tableId) const;
    void closeTournamentTable(uint32_t tableId, Outbox& out);
    bool isTournamentTable(uint32_t tableId) const;
    // The game of a table that is there (0: none).
    int gameOf(uint32_t tableId) const;

    // Test hooks: the order of a table's next deal; a swap of two seats (eight-card Ta La).
    void fixNextDeal(uint32_t tableId, const Cards& cards);
    bool swapSeats(uint32_t tableId, int a, int b, Outbox& out);
    // Test hook: the coins or dice of a dice table's next game.
    void fixNextDice(uint32_t tableId, const std::vector<uint8_t>& faces);

private:
    Table* find(uint32_t tableId) const;
    // Collects what the table sends, and lets a table that no one uses any more go.
    void collect(uint32_t tableId, Outbox& out);

    Accounts& m_accounts;
    GameSettings m_settings;
    std::function<Time()> m_clock;
    std::function<void(const std::string&)> m_log;
    std::map<int, uint64_t> m_jackpots;  // by game
    std::map<uint32_t, std::unique_ptr<Table>> m_tables;
    std::map<uint32_t, Cards> m_fixedDeals;  // for tables not made yet
    std::map<uint32_t, std::vector<uint8_t>> m_fixedDice;
};

}  // namespace testserver::games
