// Tables are kept by id; a player is at one of them at most.
#include "tools/testserver/games/GameTables.h"

#include <algorithm>

#include "tools/testserver/Hall.h"
#include "tools/testserver/HallCatalogue.h"

namespace testserver::games {

// Routes each player's request to the table he is at, found by scanning the tables, and moves that
// table's queued packets into the caller's outbox. Tables are created on the first join or for a
// tournament. After nearly every call into a table `collect` drains its output and destroys it if
// it is deserted, so a table pointer must not be used after `collect`. Jackpots are kept here by
// game, so they outlive the tables; deals and dice fixed in advance wait here until their table is
// made.
GameTables::GameTables(Accounts& accounts, GameSettings settings, std::function<Time()> clock,
                       std::function<void(const std::string&)> log)
    : m_accounts(accounts), m_settings(settings), m_clock(std::move(clock)), m_log(std::move(log)) {}

GameTables::~GameTables() = default;

bool GameTables::serves(int game) {
    return HallCatalogue::plays(game);
}

Table* GameTables::find(uint32_t tableId) const {
    auto it = m_tables.find(tableId);
    return it == m_tables.end() ? nullptr : it->second.get();
}

// The output is moved out before the deserted check, because erasing the table would destroy
// packets still queued in it, such as those sent as its last player left. An unknown id is
// ignored.
void GameTables::collect(uint32_t tableId, Outbox& out) {
    Table* table = find(tableId);
    if (!table)
        return;
    for (Outgoing& outgoing : table->takeOutput())
        out.push_back(std::move(outgoing));
    if (table->deserted())
        m_tables.erase(tableId);
}

// Joining the table he is already at skips the first block and goes straight to `enter`.
void GameTables::join(const std::string& account, int connection, uint32_t tableId, Outbox& out) {
    // A player sits at one table at a time, and watching another one ends when he comes here.
    if (const auto at = tableOf(account); at && *at != tableId) {
        // A seat elsewhere refuses the join, while merely watching elsewhere is ended below and
        // the join goes on.
        if (find(*at)->seats(account)) {
            // The table's own game (the chooser's Tai Xiu tables carry no game in their id).
            TablePlace asked;
            if (!HallCatalogue::placeOfMiniTable(tableId, asked))
                HallCatalogue::placeOfTable(tableId, asked);
            // The refusal uses the join reply type of the requested table's game, not of the one
            // he sits at; an unknown game gives type 0.
            const GameInfo* game = HallCatalogue::game(asked.game);
            out.push_back(Outgoing{connection, Packet(game ? game->joinReply : 0)
                                                   .u32(1, Hall::kAtAnotherTable)
                                                   .text(2, "You are seated at another table.")});
            return;
        }
        find(*at)->leave(account);
        collect(*at, out);
    }
    if (!find(tableId)) {
        TablePlace place;
        HallCatalogue::placeOfTable(tableId, place);
        // `emplace` keeps an existing entry, so 5000000 applies only to a game's first table;
        // later ones start from the amount then stored. References into a `std::map` stay valid as
        // other games are added.
        uint64_t& jackpot = m_jackpots.emplace(place.game, 5000000).first->second;
        auto table = std::make_unique<Table>(tableId, m_accounts, m_settings, m_clock, m_log, jackpot);
        auto fixed = m_fixedDeals.find(tableId);
        if (fixed != m_fixedDeals.end()) {
            table->fixNextDeal(fixed->second);
            // Erased once handed over, so a table made later under the same id is not given this
            // deal again.
            m_fixedDeals.erase(fixed);
        }
        if (auto dice = m_fixedDice.find(tableId); dice != m_fixedDice.end()) {
            table->fixNextDice(dice->second);
            m_fixedDice.erase(dice);
        }
        m_tables.emplace(tableId, std::move(table));
    }
    find(tableId)->enter(account, connection);
    collect(tableId, out);
}

void GameTables::openTournamentTable(uint32_t tableId, const TournamentPlan& plan) {
    uint64_t& jackpot = m_jackpots.emplace(plan.game, 5000000).first->second;
    auto table = std::make_unique<Table>(tableId, m_accounts, m_settings, m_clock, m_log, jackpot);
    table->makeTournament(plan);
    if (auto fixed = m_fixedDeals.find(tableId); fixed != m_fixedDeals.end()) {
        table->fixNextDeal(fixed->second);
        m_fixedDeals.erase(fixed);
    }
    // Assignment replaces a table already held under this id, where `join` creates one only if the
    // id is free. Nothing is collected here; queued output waits for the next `collect`.
    m_tables[tableId] = std::move(table);
}

std::optional<std::vector<int>> GameTables::tournamentPlaces(uint32_t tableId) const {
    const Table* table = find(tableId);
    if (!table || !table->tournament())
        return std::nullopt;
    return table->places();
}

void GameTables::closeTournamentTable(uint32_t tableId, Outbox& out) {
    Table* table = find(tableId);
    if (!table || !table->tournament())
        return;
    table->sendTableOver();
    collect(tableId, out);
    // `collect` may already have erased the table; erasing by key is then a harmless no-op.
    m_tables.erase(tableId);
}

bool GameTables::isTournamentTable(uint32_t tableId) const {
    const Table* table = find(tableId);
    return table && table->tournament();
}

int GameTables::gameOf(uint32_t tableId) const {
    const Table* table = find(tableId);
    return table ? table->game() : 0;
}

void GameTables::request(const std::string& account, const Received& message, Outbox& out) {
    const auto at = tableOf(account);
    if (!at) {
        // The log function may be empty, and calling an empty `std::function` throws.
        if (m_log)
            m_log("refused request " + std::to_string(message.type) + " from " + account + ", at no table");
        return;
    }
    find(*at)->request(account, message);
    collect(*at, out);
}

void GameTables::leave(const std::string& account, Outbox& out) {
    if (const auto at = tableOf(account)) {
        find(*at)->leave(account);
        collect(*at, out);
    }
}

bool GameTables::askToLeave(const std::string& account, int connection, Outbox& out) {
    const auto at = tableOf(account);
    if (!at)
        return false;
    find(*at)->askToLeave(account, connection);
    collect(*at, out);
    return true;
}

void GameTables::connectionEnded(int connection, Outbox& out) {
    std::vector<uint32_t> ids;
    // The ids are copied first because `collect` can erase the table, which would invalidate the
    // iterator of a loop over the map. Each pass erases at most its own id, so `find` still
    // succeeds for the rest.
    for (const auto& [id, table] : m_tables)
        ids.push_back(id);
    for (uint32_t id : ids) {
        find(id)->connectionEnded(connection);
        collect(id, out);
    }
}

void GameTables::advance(Outbox& out) {
    std::vector<uint32_t> ids;
    for (const auto& [id, table] : m_tables)
        ids.push_back(id);
    for (uint32_t id : ids) {
        find(id)->advance();
        collect(id, out);
    }
}

int GameTables::kick(const std::string& host, const std::string& account, Outbox& out) {
    const auto at = tableOf(host);
    // Both must be at the same table; an account at no table compares unequal and also gives -1.
    // Whether `host` may kick is left to the table.
    if (!at || tableOf(account) != at)
        return -1;
    const int connection = find(*at)->kick(host, account);
    collect(*at, out);
    return connection;
}

bool GameTables::hosts(const std::string& account, uint32_t tableId) const {
    const Table* table = find(tableId);
    return table && table->hosts(account);
}

int GameTables::seatedCount(uint32_t tableId) const {
    const Table* table = find(tableId);
    return table ? table->seatedCount() : 0;
}

// Walks the tables in id order and returns the first match. The id comes from `m_tables`, so
// callers may dereference `find` on it until the next `collect`.
std::optional<uint32_t> GameTables::tableOf(const std::string& account) const {
    for (const auto& [id, table] : m_tables) {
        if (table->has(account))
            return id;
    }
    return std::nullopt;
}

std::optional<uint32_t> GameTables::rejoinTable(const std::string& account) const {
    for (const auto& [id, table] : m_tables) {
        if (table->awaits(account))
            return id;
    }
    return std::nullopt;
}

std::vector<int> GameTables::audience(uint32_t tableId) const {
    const Table* table = find(tableId);
    return table ? table->audience() : std::vector<int>();
}

// A table that exists takes the deal at once; otherwise it is stored until the table is made, and
// a second call before then overwrites the first.
void GameTables::fixNextDeal(uint32_t tableId, const Cards& cards) {
    if (Table* table = find(tableId))
        table->fixNextDeal(cards);
    else
        m_fixedDeals[tableId] = cards;
}

void GameTables::fixNextDice(uint32_t tableId, const std::vector<uint8_t>& faces) {
    if (Table* table = find(tableId))
        table->fixNextDice(faces);
    else
        m_fixedDice[tableId] = faces;
}

bool GameTables::swapSeats(uint32_t tableId, int a, int b, Outbox& out) {
    Table* table = find(tableId);
    if (!table || !table->swapSeats(a, b))
        return false;
    collect(tableId, out);
    return true;
}

}  // namespace testserver::games
