// A row per tournament in the database, in the order they are listed; the older tournaments
// file, read once for the import, had the key-value form "t<n>_<field>" for the fields of
// Tournament, from 1 on, the lists in the texts the client reads.
#include "tools/testserver/HallTournaments.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/HallCatalogue.h"

namespace testserver {
namespace {

// Puts the separator between names only, so an empty list gives an empty text and a single name
// stands alone. Names go in unescaped: one that contained the separator would come back from
// split() as two.
std::string joined(const std::vector<std::string>& names, const std::string& separator) {
    std::string all;
    for (size_t i = 0; i < names.size(); ++i)
        all += (i ? separator : "") + names[i];
    return all;
}

// The third piece is always 0. Table 1 of tournament 3, finished, becomes "1;a,b,c,d;0;1;103001",
// the id being 100000 + 3 * 1000 + 1.
std::string tableRecord(int number, const std::vector<std::string>& names, int state, uint32_t tableId) {
    return std::to_string(number) + ";" + joined(names, ",") + ";0;" + std::to_string(state) + ";" +
           std::to_string(tableId);
}

// The display names of residents `first` to `first + count - 1`, as far as there are residents.
std::vector<std::string> residentNames(const std::vector<Resident>& residents, size_t first, size_t count) {
    std::vector<std::string> names;
    // Both limits are needed: with 12 residents, first 10 and count 4 give only residents 10 and
    // 11, and a start past the end gives an empty list.
    for (size_t i = first; i < first + count && i < residents.size(); ++i)
        names.push_back(residents[i].fullName);
    return names;
}

// Players, tables, ranking and winners stay empty; the caller fills those its state calls for.
Tournament made(uint32_t id, const char* name, uint8_t game, uint32_t fee, uint32_t prize, uint8_t state,
                uint32_t countdown) {
    Tournament t;
    t.id = id;
    t.name = name;
    t.game = game;
    t.fee = fee;
    t.prize = prize;
    t.state = state;
    t.countdown = countdown;
    return t;
}

}  // namespace

// Empty pieces in the middle are kept, but nothing is added after a closing separator: "a,,b"
// gives three pieces and "a,b," two. An empty text gives none, so an empty players column reads
// back as no players.
std::vector<std::string> HallTournaments::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, separator))
        pieces.push_back(item);
    return pieces;
}

// One sample for each of six states, with ids 1 to 6. The residents are taken in slices that don't
// overlap (0 to 4, 10 to 25, 30 to 45, 46 to 49), so nobody is listed in two tournaments; with
// fewer residents the later lists shorten or stay empty.
std::vector<Tournament> HallTournaments::defaults(const std::vector<Resident>& residents) {
    std::vector<Tournament> all;
    Tournament open = made(1, "Cúp Mùa Xuân", 12, 10000, 500000, 3, 7200);
    open.players = residentNames(residents, 0, 5);
    all.push_back(open);

    Tournament waiting = made(2, "Cúp Mùa Hè", 12, 5000, 200000, 2, 86400 * 3);
    all.push_back(waiting);

    // In its first round: sixteen players at four tables, the first two of which have finished.
    Tournament grid = made(3, "Cúp Tiến Lên", 9, 20000, 1000000, 4, 1800);
    grid.players = residentNames(residents, 10, 16);
    std::vector<std::string> records;
    std::vector<std::string> ranking;
    std::vector<std::string> winners;
    for (size_t t = 0; t < 4; ++t) {
        // The same slice as grid.players, cut into fours: t = 2 gives residents 18 to 21.
        const std::vector<std::string> four = residentNames(residents, 10 + t * 4, 4);
        const bool finished = t < 2;
        records.push_back(tableRecord(static_cast<int>(t + 1), four, finished ? 1 : 0,
                                      kFirstTableId + grid.id * 1000 + static_cast<uint32_t>(t + 1)));
        // The size check guards the indexing below as well as the rule that two go through from a
        // full table.
        if (finished && four.size() == 4) {
            winners.push_back(four[0]);
            winners.push_back(four[1]);
        }
        // Points fall by 3 a seat and 10 a table, so the rows come out highest first without
        // sorting: table index 1, seat index 2 gives 100 - 10 - 6 = 84, and the last row has 61.
        for (size_t p = 0; p < four.size(); ++p)
            ranking.push_back(four[p] + "," + std::to_string(100 - t * 10 - p * 3) + "," + std::to_string(3));
    }
    grid.tables = joined(records, "/");
    grid.ranking = joined(ranking, ";");
    // The names share one comma piece, split by "|", as in "a|b|e|f,0,,"; the closing comma keeps
    // the empty piece after the 0 countable.
    grid.winners = joined(winners, "|") + ",0,,";
    all.push_back(grid);

    Tournament final = made(4, "Cúp Sâm Lốc", 12, 50000, 2000000, 8, 600);
    final.players = residentNames(residents, 30, 16);
    // The list still holds the four tables of tournament 3, which would otherwise be listed here
    // too.
    records.clear();
    // The remainder brings tables 5 to 7 back to the first three groups of four; the last one, t =
    // 6, seats residents 38 to 41.
    for (size_t t = 0; t < 7; ++t) {
        // Four quarter-finals, two semi-finals, then the final, which is over.
        const std::vector<std::string> four = residentNames(residents, 30 + (t % 4) * 4, 4);
        records.push_back(tableRecord(static_cast<int>(t + 1), four, t == 6 || t < 4 ? 1 : 0,
                                      kFirstTableId + final.id * 1000 + static_cast<uint32_t>(t + 1)));
    }
    final.tables = joined(records, "/");
    // Without a resident 30 the name is left empty, but the text keeps the same number of pieces.
    final.winners = (residents.size() > 30 ? residents[30].fullName : std::string()) + ",5,,";
    all.push_back(final);

    Tournament ended = made(5, "Cúp Tá Lả", 15, 10000, 300000, 10, 0);
    ended.players = residentNames(residents, 46, 4);
    ended.tables = tableRecord(1, ended.players, 1, kFirstTableId + ended.id * 1000 + 1);
    ended.winners = (residents.size() > 46 ? residents[46].fullName : std::string()) + ",3,,";
    all.push_back(ended);

    Tournament cancelled = made(6, "Cúp Poker", 11, 10000, 100000, 0, 0);
    all.push_back(cancelled);
    return all;
}

HallTournaments::HallTournaments(HallStore& store, const std::vector<Resident>& residents) : m_store(store) {
    // With a store that didn't open, the list stays empty and no query is tried.
    if (!m_store.ok())
        return;
    if (!m_store.made(kTable)) {
        // The callbacks work through m_tournaments: the first fills it from the older file's text,
        // the second with the defaults, and the third writes whatever it then holds as rows.
        m_store.firstStart(
            kTable, kFileName,
            [this](const std::string& text, std::string& error) { return load(text, error); },
            [&] { m_tournaments = defaults(residents); },
            [this] {
                // Positions count from 1 because they become the n of "t<n>_" when the rows are
                // read back, and load() refuses 0.
                for (size_t i = 0; i < m_tournaments.size(); ++i) {
                    const Tournament& t = m_tournaments[i];
                    // The values must follow the order of the column list. The first insert that
                    // fails ends the writing and reports failure.
                    if (!m_store.exec(
                            "INSERT OR REPLACE INTO tournaments (position, id, name, game, fee, prize, "
                            "state, countdown, players, tables, ranking, winners) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {static_cast<int64_t>(i + 1), int64_t{t.id}, t.name, int64_t{t.game},
                             int64_t{t.fee}, int64_t{t.prize}, int64_t{t.state}, int64_t{t.countdown},
                             joined(t.players, ","), t.tables, t.ranking, t.winners}))
                        return false;
                }
                return true;
            });
        // The list is already in memory; reading the rows as well would add each tournament twice,
        // since load() appends.
        return;
    }
    // The rows in the older file's form, so that one reader checks both.
    std::string text, problem;
    // The position only makes the key prefix, so position 3 gives "t3_id", "t3_name" and so on;
    // the names listed match the remaining columns in order. If the query itself fails, load()
    // isn't run and the problem text stays empty.
    if (!m_store.olderText(
            "SELECT position, id, name, game, fee, prize, state, countdown, players, tables, "
            "ranking, winners FROM tournaments ORDER BY position",
            {"id", "name", "game", "fee", "prize", "state", "countdown", "players", "tables", "ranking",
             "winners"},
            [](const HallStore::Row& row) { return "t" + std::to_string(HallStore::number(row[0])) + "_"; },
            text) ||
        !load(text, problem))
        m_store.refuseRows("tournaments", problem);
}

// Writes the players column alone, leaving the state and countdown in the row as they are. An id
// without a row changes nothing and counts as failure, even though the statement ran.
bool HallTournaments::storePlayers(const Tournament& tournament) {
    int changes = 0;
    return m_store.exec("UPDATE tournaments SET players = ? WHERE id = ?",
                        {joined(tournament.players, ","), int64_t{tournament.id}}, &changes) &&
           changes > 0;
}

// Id, name, game, fee and prize are fixed once inserted, so changes to them in memory are not
// written. As in storePlayers(), a missing row returns false.
bool HallTournaments::store(const Tournament& t) {
    int changes = 0;
    return m_store.exec(
               "UPDATE tournaments SET state = ?, countdown = ?, players = ?, tables = ?, ranking = ?, "
               "winners = ? WHERE id = ?",
               {int64_t{t.state}, int64_t{t.countdown}, joined(t.players, ","), t.tables, t.ranking,
                t.winners, int64_t{t.id}},
               &changes) &&
           changes > 0;
}

// The pointer leads into m_tournaments, so changes through it are seen by all(), and it is valid
// only until that vector grows or is replaced. Null when no tournament has the id.
Tournament* HallTournaments::find(uint32_t id) {
    for (Tournament& tournament : m_tournaments) {
        if (tournament.id == id)
            return &tournament;
    }
    return nullptr;
}

// The counterpart of load(), with keys counted from 1. The map sorts them as text, "t10_" before
// "t1_", which does no harm because load() groups by number. More than kMaxTournaments entries
// would give keys that load() refuses.
std::string HallTournaments::encode(const std::vector<Tournament>& tournaments) {
    std::map<std::string, std::string> values;
    for (size_t i = 0; i < tournaments.size(); ++i) {
        const Tournament& t = tournaments[i];
        const std::string prefix = "t" + std::to_string(i + 1) + "_";
        values[prefix + "id"] = std::to_string(t.id);
        values[prefix + "name"] = t.name;
        values[prefix + "game"] = std::to_string(t.game);
        values[prefix + "fee"] = std::to_string(t.fee);
        values[prefix + "prize"] = std::to_string(t.prize);
        values[prefix + "state"] = std::to_string(t.state);
        values[prefix + "countdown"] = std::to_string(t.countdown);
        values[prefix + "players"] = joined(t.players, ",");
        values[prefix + "tables"] = t.tables;
        values[prefix + "ranking"] = t.ranking;
        values[prefix + "winners"] = t.winners;
    }
    return engine::Settings::encode(values);
}

bool HallTournaments::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    // Gathers fields by number, so the lines may come in any order. Gaps close up: with only t1
    // and t5 in the text, t5 becomes the second tournament.
    std::map<uint32_t, Tournament> read;
    for (const datafiles::Line& line : *lines) {
        const std::string shown =
            "line " + std::to_string(line.number) + ": \"" + datafiles::printable(line.key) + "\"";
        const size_t underscore = line.key.find('_');
        uint32_t index = 0;
        // The missing underscore is ruled out before substr() uses its place. In "t12_fee" the
        // first underscore is at 3, so the two characters from 1 on give 12.
        if (line.key.size() < 2 || line.key[0] != 't' || underscore == std::string::npos ||
            !datafiles::number(line.key.substr(1, underscore - 1), index) || index < 1 ||
            index > kMaxTournaments) {
            error = shown + " is no setting of a tournament";
            return false;
        }
        // The first key with a number creates its tournament, and fields never given keep the
        // struct's defaults, such as game 9 and state 3.
        Tournament& t = read[index];
        const std::string field = line.key.substr(underscore + 1);
        uint32_t value = 0;
        // Tried on every value but only heeded for the numeric fields, so a name made of digits is
        // still taken as text.
        const bool isNumber = datafiles::number(line.value, value);
        // Game and state are missing here because they are single bytes, which a uint32_t pointer
        // can't fill; they are handled by name below.
        const std::map<std::string, uint32_t*> numbers = {
            {"id", &t.id}, {"fee", &t.fee}, {"prize", &t.prize}, {"countdown", &t.countdown}};
        auto known = numbers.find(field);
        if (known != numbers.end() || field == "game" || field == "state") {
            // Without the limit, the cast to a byte would turn a state of 256 into 0, a cancelled
            // tournament.
            if (!isNumber || ((field == "game" || field == "state") && value > 255)) {
                error = shown + " holds no number it can take";
                return false;
            }
            if (known != numbers.end())
                *known->second = value;
            else if (field == "game")
                t.game = static_cast<uint8_t>(value);
            else
                t.state = static_cast<uint8_t>(value);
        } else if (field == "name") {
            t.name = line.value;
        } else if (field == "players") {
            t.players = split(line.value, ',');
        } else if (field == "tables") {
            t.tables = line.value;
        } else if (field == "ranking") {
            t.ranking = line.value;
        } else if (field == "winners") {
            t.winners = line.value;
        } else {
            error = shown + " is no setting of a tournament";
            return false;
        }
    }
    // Completeness can only be judged once every line is in. The map runs by rising number, which
    // gives m_tournaments its order.
    for (const auto& [index, t] : read) {
        if (t.id == 0 || t.name.empty() || !HallCatalogue::game(t.game)) {
            error = "tournament " + std::to_string(index) + " needs an id, a name and a game of the hall";
            return false;
        }
        m_tournaments.push_back(t);
    }
    return true;
}

}  // namespace testserver
