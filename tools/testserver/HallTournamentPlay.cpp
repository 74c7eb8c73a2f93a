// The tournaments the hall plays on its clock: at the end of an open tournament's countdown it is
// cancelled (every fee back) or its registered players, filled up with residents as bots, are
// drawn to tables of four; every signed-in entrant is invited to his table (push 292) and comes
// with 527; each table plays one game of the tournament's game, whose places decide who goes on:
// the whole first round is ranked by points and its best sixteen go to the quarter-finals, where
// the first two of every table go on to the semi-finals and the final. The prize goes to the
// winner's coins.
#include <algorithm>
#include <numeric>

#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace {

// Moves tournaments along whenever runTournaments is called: startTournament turns an open
// tournament's list of shown names into entrants and tables, openStage opens one round, and
// playTournament collects the places and opens the next round until endTournament pays the prize.
// The running state lives in m_liveTournaments, where tables, places and draws name an entrant by
// his index in live.entrants. describeLive writes that state into the Tournament's texts, which
// the requests read and the store keeps. Nothing here waits: a step falls due at a set time and
// happens at the first call after it.
constexpr uint8_t kOpen = 3;
constexpr uint8_t kCancelledForWantOfPlayers = 1;
// From here to kFinal the values serve both as the stage of a LiveTournament and as the state of
// its Tournament, since openStage writes the same number to both. The three bracket stages must
// stay consecutive, because playTournament steps from one to the next by adding 1.
constexpr uint8_t kFirstRound = 4;
constexpr uint8_t kQuarterFinals = 6;
constexpr uint8_t kSemiFinals = 7;
constexpr uint8_t kFinal = 8;
constexpr uint8_t kEnded = 10;
constexpr size_t kBracket = 16;  // the quarter-finals' players
constexpr size_t kGoOn = 2;      // the first two of a bracket table
// Indexed by place, so the winner of a first-round table gets 3 points and the last of four gets
// none.
constexpr int kPointsByPlace[] = {3, 2, 1, 0};
constexpr uint32_t kTournamentInvite = 292;
// Feeds only the countdown shown to the players; no table or round is ended by it.
constexpr std::chrono::seconds kRoundGuess{600};
constexpr uint32_t kTournamentTableGone = 118;
constexpr uint32_t kNotYourTournamentTable = 119;

using Entrant = LiveTournament::Entrant;
using LiveTable = LiveTournament::Table;

// An unknown game counts as not playable, and so does one with other rules than these three;
// startTournament then cancels and pays the fees back.
bool playable(uint8_t game) {
    const GameInfo* info = HallCatalogue::game(game);
    return info && (info->rules == HallRules::Sam || info->rules == HallRules::TienLen ||
                    info->rules == HallRules::TienLenByPlaces);
}

// The invitation's rank: the text the client shows for the round.
uint8_t rankOf(uint8_t stage) {
    switch (stage) {
        case kFirstRound:
            return 1;
        case kQuarterFinals:
            return 2;
        case kSemiFinals:
            return 3;
        default:
            return 4;
    }
}

std::string joined(const std::vector<std::string>& pieces, const std::string& separator) {
    std::string all;
    for (size_t i = 0; i < pieces.size(); ++i)
        all += (i ? separator : "") + pieces[i];
    return all;
}

// A table's record of the tables text: its entrants in seat order while it plays, by place once
// it ended.
std::string record(const LiveTournament& live, const LiveTable& table) {
    std::vector<std::string> names;
    // Both lists hold indices into live.entrants, and a non-empty places list is the sign that the
    // table ended. Table 7 with A, B, C, D reads "7;A,B,C,D;0;0;id" while it plays and
    // "7;C,A,D,B;0;1;id" once C has won it.
    for (size_t e : table.places.empty() ? table.entrants : table.places)
        names.push_back(live.entrants[e].shown);
    return std::to_string(table.number) + ";" + joined(names, ",") + ";0;" +
           (table.places.empty() ? "0" : "1") + ";" + std::to_string(table.id);
}

// The tables of a round as the tables text lists them: the last one first.
std::vector<std::string> records(const LiveTournament& live, const std::vector<LiveTable>& tables) {
    std::vector<std::string> out;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        out.push_back(record(live, *it));
    return out;
}

// The first round's ranking: the most points first, then the fewest games, then the draw.
std::vector<size_t> ranked(const LiveTournament& live) {
    std::vector<size_t> order(live.entrants.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable: the indices start in draw order, and entrants with equal points
    // keep that order, so repeated calls with the same points give the same ranking.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return live.entrants[a].points > live.entrants[b].points; });
    return order;
}

// One row for each entrant, bots included, as "name,points,games": after one game a table's winner
// reads "A,3,1" and its second "B,2,1".
std::string ranking(const LiveTournament& live) {
    std::vector<std::string> rows;
    for (size_t e : ranked(live)) {
        const Entrant& entrant = live.entrants[e];
        rows.push_back(entrant.shown + "," + std::to_string(entrant.points) + "," +
                       std::to_string(entrant.games));
    }
    return joined(rows, ";");
}

// The first round is kept apart from live.rounds, so an empty rounds list means that it is still
// the current one. openStage appends to rounds, which may move the stored vectors; don't use a
// reference from here after that call.
const std::vector<LiveTable>& currentTables(const LiveTournament& live) {
    return live.rounds.empty() ? live.firstRound : live.rounds.back();
}

std::vector<LiveTable>& currentTables(LiveTournament& live) {
    return live.rounds.empty() ? live.firstRound : live.rounds.back();
}

}  // namespace

// Registration writes this text into a tournament's players list and startTournament finds the
// account again by comparing it, so both sides must go through this function. It lies outside the
// unnamed namespace because the tournament requests call it too. A null account gives an empty
// name.
std::string shownNameOf(const Account* account) {
    if (!account)
        return std::string();
    return account->fullName.empty() ? account->name : account->fullName;
}

// Countdowns are stored as seconds since m_startedAt, not as seconds left; a due time is this
// value plus the wait, and secondsToNextStep turns it back into what is left.
uint32_t Hall::secondsSinceStart() const {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(now() - m_startedAt).count());
}

// Starting comes first and in a loop of its own, as startTournament adds to m_liveTournaments,
// which the second loop walks. Calling this often does no harm: a tournament leaves kOpen when it
// starts or is cancelled, and so is not started twice.
void Hall::runTournaments(Exchange& exchange) {
    for (Tournament& tournament : m_tournaments->all()) {
        if (tournament.state == kOpen && secondsToNextStep(tournament) == 0)
            startTournament(exchange, tournament);
    }
    for (auto& [id, live] : m_liveTournaments) {
        if (Tournament* tournament = m_tournaments->find(id))
            playTournament(exchange, *tournament, live);
    }
}

void Hall::startTournament(Exchange& exchange, Tournament& tournament) {
    LiveTournament live;
    std::vector<Entrant> accounts, residents;
    // The list holds shown names only, so each one is looked up among the accounts first and then
    // among the residents. An entrant with an empty account key is a bot from here on: he pays and
    // receives nothing and gets no invitation.
    for (const std::string& shown : tournament.players) {
        Entrant entrant;
        entrant.shown = shown;
        for (const auto& [key, account] : m_accounts.all()) {
            if (shownNameOf(&account) == shown) {
                entrant.account = key;
                entrant.userName = account.name;
                entrant.fullName = account.fullName;
                entrant.avatar = static_cast<uint8_t>(account.numbers.avatar);
            }
        }
        if (!entrant.account.empty()) {
            accounts.push_back(entrant);
            continue;
        }
        // These stand for a name that no resident bears either; the loop below replaces the user
        // name and avatar when one does.
        entrant.userName = shown;
        entrant.fullName = shown;
        for (const Resident& resident : m_lobby->residents().all()) {
            if (resident.fullName == shown) {
                entrant.userName = resident.name;
                entrant.avatar = static_cast<uint8_t>(resident.numbers.avatar);
            }
        }
        residents.push_back(entrant);
    }
    const TournamentTimes& times = m_settings.tournaments;
    // Only accounts count towards the minimum, so residents on the list can't bring a tournament
    // about by themselves.
    if (accounts.size() < times.minAccounts || !playable(tournament.game)) {
        // Every fee goes back with the cancellation, in one transaction.
        std::vector<Accounts::Move> refunds;
        for (const Entrant& entrant : accounts)
            refunds.push_back({entrant.account, int64_t{tournament.fee}, 0});
        // The change is made on a copy and taken over only after it is stored. If storing fails,
        // the tournament in memory is still open with its countdown over, and the next
        // runTournaments tries the cancellation again.
        Tournament cancelled = tournament;
        cancelled.state = kCancelledForWantOfPlayers;
        cancelled.countdown = 0;
        if (m_accounts.move(refunds, [&] { return m_tournaments->store(cancelled); }) !=
            Accounts::Moved::Ok) {
            log("tournament " + std::to_string(tournament.id) + ": the cancellation could not be stored");
            return;
        }
        tournament = cancelled;
        log("tournament " + std::to_string(tournament.id) + " cancelled for want of players; " +
            std::to_string(refunds.size()) + " fees back");
        for (const Entrant& entrant : accounts)
            pushBalances(exchange, entrant.account, 0, std::string());
        return;
    }
    // Signed-in accounts first, so that the draw spreads them over the tables.
    std::stable_partition(accounts.begin(), accounts.end(),
                          [&](const Entrant& entrant) { return connectionOf(entrant.account) >= 0; });
    // The order is final once the draw is made: tables, places and rankings refer to entrants by
    // index, so live.entrants must not be sorted or shortened later.
    live.entrants = accounts;
    live.entrants.insert(live.entrants.end(), residents.begin(), residents.end());
    for (const Resident& resident : m_lobby->residents().all()) {
        // Fills up to the configured field, or to the next multiple of four when more have
        // registered. With a field of 16, 5 entrants are filled up to 16, and 18 entrants give (18
        // + 3) / 4 * 4 = 20.
        const size_t wanted = std::max(times.field, (live.entrants.size() + 3) / 4 * 4);
        if (live.entrants.size() >= wanted)
            break;
        // A resident may have been on the players list already and must not be drawn twice.
        const bool there =
            std::any_of(live.entrants.begin(), live.entrants.end(),
                        [&](const Entrant& entrant) { return entrant.shown == resident.fullName; });
        if (there)
            continue;
        Entrant entrant;
        entrant.shown = entrant.fullName = resident.fullName;
        entrant.userName = resident.name;
        entrant.avatar = static_cast<uint8_t>(resident.numbers.avatar);
        live.entrants.push_back(entrant);
    }
    const size_t tables =
        (live.entrants.size() + HallTournaments::kSeatsPerTable - 1) / HallTournaments::kSeatsPerTable;
    std::vector<std::vector<size_t>> draw(tables);
    // Deals the entrants out like cards. With 16 entrants and 4 tables, table 0 gets 0, 4, 8 and
    // 12, so the signed-in accounts at the front of the list land on different tables as far as
    // possible.
    for (size_t e = 0; e < live.entrants.size(); ++e)
        draw[e % tables].push_back(e);
    // The list now names the bots as well, so the detail shows the whole field.
    tournament.players.clear();
    for (const Entrant& entrant : live.entrants)
        tournament.players.push_back(entrant.shown);
    // openStage has to work on the stored element, not on the local copy, because later calls
    // continue from m_liveTournaments.
    LiveTournament& kept = m_liveTournaments[tournament.id] = live;
    openStage(exchange, tournament, kept, kFirstRound, draw);
}

void Hall::openStage(Exchange& exchange, Tournament& tournament, LiveTournament& live, uint8_t stage,
                     const std::vector<std::vector<size_t>>& draw) {
    const TournamentTimes& times = m_settings.tournaments;
    live.stage = stage;
    // An empty nextStageAt means that the round still plays; playTournament sets it once when all
    // tables have places.
    live.nextStageAt.reset();
    std::vector<LiveTable> tables;
    // The rounds after this one: the quarter-finals leave the semi-finals and the final.
    const uint32_t roundsLeft = stage == kFirstRound ? 3u : static_cast<uint32_t>(kFinal - stage);
    for (const std::vector<size_t>& seats : draw) {
        LiveTable table;
        // Numbers run on through all rounds, so no two tables of a tournament share an id. With
        // tournament 3 and number 5 the id is kFirstTableId + 3005; numbers must stay below 1000
        // to keep out of the next tournament's range.
        table.number = live.nextNumber++;
        table.id =
            HallTournaments::kFirstTableId + tournament.id * 1000 + static_cast<uint32_t>(table.number);
        table.entrants = seats;
        games::TournamentPlan plan;
        plan.game = tournament.game;
        plan.startBy = now() + times.accept;
        plan.roundsLeft = roundsLeft;
        plan.resultSeconds = times.result;
        // The plan lists the entrants in the same order as table.entrants. playTournament relies
        // on this when it turns the seat numbers in the result back into entrants.
        for (size_t e : seats) {
            const Entrant& entrant = live.entrants[e];
            plan.entrants.push_back(
                games::TournamentEntrant{entrant.account, entrant.userName, entrant.fullName});
        }
        // The table is opened before any invitation goes out, so that an entrant who answers at
        // once finds it.
        m_games.openTournamentTable(table.id, plan);
        tables.push_back(table);
    }
    if (stage == kFirstRound)
        live.firstRound = tables;
    else
        live.rounds.push_back(tables);
    tournament.state = stage;
    // The detail counts to the round's end (a guess: its tables start, then play); the screen
    // asks again when it reaches zero, which should not fall on the moment a player answers an
    // invitation there.
    tournament.countdown = secondsSinceStart() + static_cast<uint32_t>((times.accept + kRoundGuess).count());
    describeLive(tournament, live);
    // Every signed-in entrant is invited to his table.
    for (const LiveTable& table : tables) {
        for (size_t e : table.entrants) {
            const int connection = connectionOf(live.entrants[e].account);
            // Bots and accounts that are not signed in are passed over here, but they keep their
            // seat in the plan.
            if (live.entrants[e].account.empty() || connection < 0)
                continue;
            exchange.send(connection, Packet(kTournamentInvite)
                                          .text(4, "tournament")
                                          .text(15, tournament.name)
                                          .u32(32, table.id)
                                          .text(13, m_settings.gameHost)
                                          .text(14, std::to_string(m_settings.gamePort))
                                          .u32(47, static_cast<uint32_t>(times.accept.count()))
                                          .u8(170, rankOf(stage))
                                          .u32(27, tournament.game));
        }
    }
    log("tournament " + std::to_string(tournament.id) + " plays round " + std::to_string(stage) + " at " +
        std::to_string(tables.size()) + " tables");
}

// Runs on every call and does only what has fallen due: takes new results, closes tables whose
// result time is over, then opens the next round or ends the tournament.
void Hall::playTournament(Exchange& exchange, Tournament& tournament, LiveTournament& live) {
    const TournamentTimes& times = m_settings.tournaments;
    bool changed = false;
    std::vector<LiveTable>& tables = currentTables(live);
    for (LiveTable& table : tables) {
        if (table.places.empty()) {
            const auto places = m_games.tournamentPlaces(table.id);
            if (!places || places->empty())
                continue;
            // The result names seats, while table.places keeps entrant indices. With entrants {0,
            // 4, 8, 12} and the result {2, 0, 3, 1}, places becomes {8, 0, 12, 4}. As places is
            // then no longer empty, the points below are given once only.
            for (int s : *places)
                table.places.push_back(table.entrants[static_cast<size_t>(s)]);
            // Points and games belong to the first round's ranking; in the bracket the places
            // alone decide.
            if (live.stage == kFirstRound) {
                for (size_t place = 0; place < table.places.size(); ++place) {
                    Entrant& entrant = live.entrants[table.places[place]];
                    entrant.points += place < std::size(kPointsByPlace) ? kPointsByPlace[place] : 0;
                    ++entrant.games;
                }
            }
            table.closeAt = now() + times.result;
            changed = true;
        }
        // Reached only by a table that has places, so closeAt is set. The table stays open until
        // then for its players to see the result.
        if (!table.closed && now() >= table.closeAt) {
            games::Outbox out;
            m_games.closeTournamentTable(table.id, out);
            deliver(exchange, out);
            table.closed = true;
        }
    }
    // An ended tournament only closes its final's table.
    if (tournament.state == kEnded)
        return;
    const bool allPlayed = std::all_of(tables.begin(), tables.end(),
                                       [](const LiveTable& table) { return !table.places.empty(); });
    // The check for an empty nextStageAt makes this happen once a round. Each table's closeAt is
    // at most the result time from now, so the next stage falls due after the closings, by the
    // length of the pause.
    if (allPlayed && !live.nextStageAt) {
        live.nextStageAt = now() + times.result + times.pause;
        // To the latest start of the next round's tables.
        tournament.countdown =
            secondsSinceStart() + static_cast<uint32_t>((times.result + times.pause + times.accept).count());
        changed = true;
        // The end is stored and the prize paid as soon as the final has places; its table is
        // closed by a later call, in the loop above.
        if (live.stage == kFinal) {
            endTournament(exchange, tournament, live);
            return;
        }
    }
    // Texts are rebuilt and stored only after a result, not at each call.
    if (changed)
        describeLive(tournament, live);
    const bool allClosed =
        std::all_of(tables.begin(), tables.end(), [](const LiveTable& table) { return table.closed; });
    if (!live.nextStageAt || !allClosed || now() < *live.nextStageAt)
        return;
    std::vector<std::vector<size_t>> draw;
    if (live.stage == kFirstRound) {
        // The best of the ranking go to the bracket, seeded so that the best meet last.
        const std::vector<size_t> order = ranked(live);
        // With 16 or more entrants the bracket starts at four quarter-final tables, with 8 to 15
        // at two semi-final tables, and below that at the final.
        const size_t goOn = order.size() >= kBracket ? kBracket : order.size() >= 8 ? 8 : 4;
        const size_t count = goOn / HallTournaments::kSeatsPerTable;
        draw.assign(count, {});
        // Fills the tables back and forth. With 16 players and 4 tables, ranks 1 to 4 go to tables
        // 0 to 3 and ranks 5 to 8 to tables 3 to 0, so table 0 gets ranks 1, 8, 9 and 16 and table
        // 1 gets 2, 7, 10 and 15.
        for (size_t i = 0; i < goOn; ++i) {
            const size_t band = i / count, within = i % count;
            draw[band % 2 ? count - 1 - within : within].push_back(order[i]);
        }
        openStage(exchange, tournament, live,
                  goOn == kBracket ? kQuarterFinals
                  : goOn == 8      ? kSemiFinals
                                   : kFinal,
                  draw);
        return;
    }
    // Neighbouring tables are merged: four quarter-finals give two semi-finals, and those give one
    // final. Each table must have at least kGoOn places, since that many are read from it.
    for (size_t t = 0; t + 1 < tables.size(); t += 2) {
        std::vector<size_t> seats(tables[t].places.begin(), tables[t].places.begin() + kGoOn);
        seats.insert(seats.end(), tables[t + 1].places.begin(), tables[t + 1].places.begin() + kGoOn);
        draw.push_back(seats);
    }
    openStage(exchange, tournament, live, static_cast<uint8_t>(live.stage + 1), draw);
}

void Hall::endTournament(Exchange& exchange, Tournament& tournament, LiveTournament& live) {
    // The final has a single table, and its first place is the winner's index.
    const Entrant& winner = live.entrants[currentTables(live).front().places.front()];
    Tournament ended = tournament;
    ended.state = kEnded;
    ended.countdown = 0;
    std::vector<Accounts::Move> prize;
    // A bot has no account to pay, so the list stays empty for him.
    if (!winner.account.empty())
        prize.push_back({winner.account, int64_t{tournament.prize}, 0});
    // The tables text and the winner, with the prize, in one transaction.
    Tournament shown = ended;
    // Only fills in the texts, without storing, because the transaction below stores them with the
    // prize. It must come before the next line, as it writes winners too and would overwrite the
    // name of the winner.
    describeLive(shown, live, false);
    shown.winners = winner.shown + "," + std::to_string(winner.avatar) + ",,";
    if (m_accounts.move(prize, [&] { return m_tournaments->store(shown); }) != Accounts::Moved::Ok) {
        log("tournament " + std::to_string(tournament.id) + ": its end could not be stored");
        return;
    }
    // Memory follows the store: the ended state is taken over only after the move succeeded.
    tournament = shown;
    log("tournament " + std::to_string(tournament.id) + " won by " + winner.shown);
    if (!winner.account.empty())
        pushBalances(exchange, winner.account, 0, std::string());
}

void Hall::describeLive(Tournament& tournament, const LiveTournament& live, bool store) {
    std::vector<std::string> shownRecords;
    // Once a bracket round exists, the tables text lists the bracket only, from its earliest round
    // to the latest; the first round's tables drop out of it.
    if (live.rounds.empty()) {
        shownRecords = records(live, live.firstRound);
    } else {
        for (const std::vector<LiveTable>& round : live.rounds) {
            const std::vector<std::string> more = records(live, round);
            shownRecords.insert(shownRecords.end(), more.begin(), more.end());
        }
    }
    tournament.tables = joined(shownRecords, "/");
    tournament.ranking = ranking(live);
    // Who went on: after the first round its qualifiers, later the first two of each table.
    std::vector<std::string> through;
    // nextStageAt is set only after the last table's result, so no qualifiers are named while
    // points can still change.
    if (live.stage == kFirstRound && live.nextStageAt) {
        const std::vector<size_t> order = ranked(live);
        for (size_t i = 0; i < order.size() && i < kBracket; ++i)
            through.push_back(live.entrants[order[i]].shown);
    }
    // The first round yields an empty list here, as its qualifiers come from the ranking above.
    // The two branches differ in kind, so the loop runs over a temporary copy that lives until the
    // loop ends.
    for (const LiveTable& table :
         live.stage == kFirstRound ? std::vector<LiveTable>() : currentTables(live)) {
        for (size_t place = 0; place < table.places.size() && place < kGoOn; ++place)
            through.push_back(live.entrants[table.places[place]].shown);
    }
    tournament.winners = joined(through, "|") + ",0,,";
    // A failure is only logged: the new texts stay in memory, and the next call stores the
    // tournament as it then is.
    if (store && !m_accounts.store().transaction([&] { return m_tournaments->store(tournament); }))
        log("tournament " + std::to_string(tournament.id) + " could not be stored");
}

int Hall::connectionOf(const std::string& accountKey) const {
    if (accountKey.empty())
        return -1;
    const auto token = m_tokens.find(accountKey);
    // Goes from account key to token to session; a gap at either step ends in m_sessions.end() and
    // so in -1.
    const auto session = token == m_tokens.end() ? m_sessions.end() : m_sessions.find(token->second);
    return session == m_sessions.end() ? -1 : session->second.connection;
}

// Looks at the current round only, so a table of an earlier round is not found. Both pointers lead
// into m_liveTournaments and must not be kept past a call that opens a new stage. The table
// pointer is optional and is written only on a hit.
const LiveTournament* Hall::liveTournamentOf(uint32_t tableId, const LiveTournament::Table** table) const {
    for (const auto& [id, live] : m_liveTournaments) {
        for (const LiveTable& candidate : currentTables(live)) {
            if (candidate.id == tableId) {
                if (table)
                    *table = &candidate;
                return &live;
            }
        }
    }
    return nullptr;
}

// False means that no live tournament has this table and nothing was sent, so the caller may try
// the stored tables; true means the request was answered, be it with a refusal. The caller must
// have checked the session, as it is used here without a test.
bool Hall::joinLiveTournamentTable(Exchange& exchange, bool seat) {
    const Received& in = exchange.in();
    uint32_t tableId = 0;
    readU32(in, 32, tableId);
    const LiveTable* table = nullptr;
    const LiveTournament* live = liveTournamentOf(tableId, &table);
    if (!live)
        return false;
    Session* player = session(in);
    if (!m_games.isTournamentTable(tableId)) {
        exchange.reply(failure(528, kTournamentTableGone, "This tournament table is over."));
        return true;
    }
    const bool entrant = std::any_of(table->entrants.begin(), table->entrants.end(),
                                     [&](size_t e) { return live->entrants[e].account == player->account; });
    // A player must be an entrant of this very table and gets 528 before the table's own packets.
    // A watcher skips both the check and that reply and goes straight to the join.
    if (seat) {
        if (!entrant) {
            exchange.reply(failure(528, kNotYourTournamentTable, "You do not play at this table."));
            return true;
        }
        exchange.reply(Packet(528).u32(1, 0).text(164, ranking(*live)));
    }
    games::Outbox out;
    m_games.join(player->account, in.connection, tableId, out);
    deliver(exchange, out);
    return true;
}

}  // namespace testserver
