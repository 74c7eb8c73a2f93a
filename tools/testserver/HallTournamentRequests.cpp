// The hall's tournament requests. The detail's info text is "id,name,game,start,fee,prize,
// seconds,state,phase" (phase 1 once the tournament plays); a tournament table sits its four
// players in the game of the tournament, and the player reaches it from the tournament screen.
#include <algorithm>

#include "tools/testserver/DataFiles.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace {

// Answers the tournament screen from the Tournament records, after letting runTournaments bring
// them up to date. A request is refused without a session; the list and the table joins are then
// handled on their own, and the others first look up the tournament by its id. Registration moves
// the fee and stores the player list together through payAndRegister. Joining tries the live
// tables first and falls back on the tables text, where m_tournamentSeats remembers the player
// until leaveTournamentTable.
constexpr uint32_t kNoTournament = 112;
constexpr uint32_t kAlreadyRegistered = 113;
constexpr uint32_t kRegistrationOver = 114;
constexpr uint32_t kRoundOneOver = 115;
constexpr uint32_t kFeeTooHigh = 116;
constexpr uint32_t kNotYourTable = 119;
// These three states must keep the values that HallTournamentPlay.cpp writes into
// Tournament::state.
constexpr uint8_t kOpen = 3;
constexpr uint8_t kFirstRound = 4;
constexpr uint8_t kEnded = 10;
constexpr int64_t kTournamentTag = 105;

std::string joinedNames(const std::vector<std::string>& names) {
    std::string all;
    for (size_t i = 0; i < names.size(); ++i)
        all += (i ? "," : "") + names[i];
    return all;
}

// The names of a table record of the tables text, and its id; false when it is not that table.
bool tableNames(const std::string& record, uint32_t tableId, std::vector<std::string>& names) {
    const std::vector<std::string> parts = HallTournaments::split(record, ';');
    uint32_t id = 0;
    // A record has five parts, "number;names;0;ended;id", as the playing side writes it. names is
    // left untouched unless the id matches, so a failed try does not disturb the caller's list.
    if (parts.size() != 5 || !datafiles::number(parts[4], id) || id != tableId)
        return false;
    names = HallTournaments::split(parts[1], ',');
    return true;
}

}  // namespace

// countdown counts from m_startedAt, so the due time is fixed and only the distance to it shrinks.
// A due time in the past gives 0 rather than a negative number forced into an unsigned one.
uint32_t Hall::secondsToNextStep(const Tournament& tournament) const {
    const auto due = m_startedAt + std::chrono::seconds(tournament.countdown);
    const auto at = now();
    if (due <= at)
        return 0;
    // Rounded up, so that 0 means the time has really come: with 0.2 seconds left this gives 1.
    // runTournaments starts a tournament at 0 and would start it early if this were cut down.
    return static_cast<uint32_t>(std::chrono::ceil<std::chrono::seconds>(due - at).count());
}

// Neither the state nor an earlier registration is checked here; the callers do that first. The
// result is passed on so that they can tell a balance too low from a failed store.
Accounts::Moved Hall::payAndRegister(Tournament& tournament, const std::string& accountKey,
                                     const std::string& shownName) {
    // The fee and the registration are stored together, or neither.
    Tournament registeredNow = tournament;
    // The name is added to a copy, and the real list changes only after the move succeeded, so a
    // refused payment leaves no unpaid player in memory.
    registeredNow.players.push_back(shownName);
    // The fee is widened to int64_t before the minus sign, so the account gets a true negative
    // amount.
    const Accounts::Moved paid = m_accounts.move({{accountKey, -int64_t{tournament.fee}, 0}},
                                                 [&] { return m_tournaments->storePlayers(registeredNow); });
    if (paid == Accounts::Moved::Ok)
        tournament.players = registeredNow.players;
    return paid;
}

void Hall::registerForOpenTournaments(const std::string& name) {
    const Account* account = m_accounts.find(name);
    if (!account) {
        log("no account " + name + " to register for the tournaments");
        return;
    }
    const std::string shown = shownNameOf(account);
    for (Tournament& tournament : m_tournaments->all()) {
        // Skipping tournaments that already list the name makes a repeated call harmless: the fee
        // is not taken twice. A failure at one tournament is logged and the loop goes on to the
        // next.
        if (tournament.state != kOpen || std::find(tournament.players.begin(), tournament.players.end(),
                                                   shown) != tournament.players.end())
            continue;
        if (payAndRegister(tournament, Accounts::keyOf(name), shown) != Accounts::Moved::Ok)
            log(name + " could not be registered for tournament " + std::to_string(tournament.id));
    }
}

void Hall::tournamentRequest(Exchange& exchange) {
    const Received& in = exchange.in();
    // A reply's type is the request's plus one. The exception is 529, the watcher's join, which is
    // refused with 528 like 527.
    const uint32_t reply = static_cast<uint32_t>(in.type) + 1;
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(in.type == 529 ? 528 : reply, kNotSignedIn, kNotSignedInText));
        return;
    }
    // Due steps are taken before anything is read, so that the answer shows the present state and
    // nobody registers for a tournament whose countdown has run out.
    runTournaments(exchange);
    // Needs no tournament id and is therefore answered before the lookup. Each entry is
    // "id,name,open", with 1 only while players can register.
    if (in.type == 517) {
        std::string list;
        for (const Tournament& t : m_tournaments->all())
            list += (list.empty() ? "" : ";") + std::to_string(t.id) + "," + t.name + "," +
                    (t.state == kOpen ? "1" : "0");
        exchange.reply(Packet(518).u32(1, 0).text(162, list));
        return;
    }
    // These carry a table id instead of a tournament id. The stored tables are tried only when no
    // live tournament has the table.
    if (in.type == 527 || in.type == 529) {
        if (!joinLiveTournamentTable(exchange, in.type == 527))
            joinTournamentTable(exchange, in.type == 527);
        return;
    }
    uint32_t id = 0;
    // A request without the id field ends in the same refusal as an unknown id.
    Tournament* tournament = readU32(in, 163, id) ? m_tournaments->find(id) : nullptr;
    if (!tournament) {
        exchange.reply(failure(reply, kNoTournament, "There is no such tournament."));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    const std::string shownName = shownNameOf(account);
    const bool registered = std::find(tournament->players.begin(), tournament->players.end(), shownName) !=
                            tournament->players.end();
    switch (in.type) {
        case 519: {
            // Open and cancelled tournaments lie below kFirstRound and the ended one is excluded
            // by name, so phase 1 covers just the rounds.
            const bool playing = tournament->state >= kFirstRound && tournament->state != kEnded;
            const std::string info = std::to_string(tournament->id) + "," + tournament->name + "," +
                                     std::to_string(tournament->game) + ",4 players a table," +
                                     std::to_string(tournament->fee) + "," +
                                     std::to_string(tournament->prize) + "," +
                                     std::to_string(secondsToNextStep(*tournament)) + "," +
                                     std::to_string(tournament->state) + "," + (playing ? "1" : "0");
            const std::string extra = "1st: " + std::to_string(tournament->prize) +
                                      ",2nd: " + std::to_string(tournament->prize / 2) +
                                      ",3rd: " + std::to_string(tournament->prize / 4);
            exchange.reply(Packet(520)
                               .u32(1, 0)
                               .text(164, info)
                               .u32(165, tournament->prize)
                               .text(168, extra)
                               .text(166, joinedNames(tournament->players))
                               .u8(167, registered ? 1 : 0));
            return;
        }
        case 521: {
            // Tested before the state, so a registered player who asks again after the start is
            // told that he is registered, not that he is late.
            if (registered) {
                exchange.reply(failure(522, kAlreadyRegistered, "You are registered already."));
                return;
            }
            if (tournament->state != kOpen) {
                exchange.reply(failure(522, kRegistrationOver, "Registration is over."));
                return;
            }
            // Refuses early without touching the store. The text of this refusal is the bare fee,
            // not a sentence. The move below can still report TooLow, and it gets the same answer.
            if (!account || account->freeBalance < tournament->fee) {
                exchange.reply(failure(522, kFeeTooHigh, std::to_string(tournament->fee)));
                return;
            }
            const Accounts::Moved paid = payAndRegister(*tournament, player->account, shownName);
            if (paid == Accounts::Moved::TooLow) {
                exchange.reply(failure(522, kFeeTooHigh, std::to_string(tournament->fee)));
                return;
            }
            if (paid != Accounts::Moved::Ok) {
                exchange.reply(failure(522, kContentInvalid, "The registration could not be stored."));
                return;
            }
            exchange.reply(Packet(522).u32(1, 0));
            return;
        }
        case 523:
            if (tournament->state != kFirstRound) {
                exchange.reply(failure(524, kRoundOneOver, "The first round is over."));
                return;
            }
            // The text is the one describeLive wrote last, so it changes as the tables of the
            // round end.
            exchange.reply(Packet(524).u32(1, 0).text(164, tournament->ranking));
            return;
        case 525: {
            // A tournament that does not play yet has no tables: the title stays empty.
            const bool hasTables = tournament->state >= kFirstRound && !tournament->tables.empty();
            Packet tables(526);
            tables.u32(1, 0)
                .text(164, hasTables ? tournament->tables : std::string())
                .u8(170, tournament->state);
            tables.text(33, tournament->winners);
            exchange.reply(tables);
            return;
        }
        default:
            return;
    }
}

// Builds the whole join reply from the stored text, without a table in m_games: names come from
// the record, and balances, bets and times are sent as 0. The session must have been checked by
// the caller.
void Hall::joinTournamentTable(Exchange& exchange, bool seat) {
    const Received& in = exchange.in();
    Session* player = session(in);
    uint32_t tableId = 0;
    readU32(in, 32, tableId);
    const Tournament* found = nullptr;
    std::vector<std::string> names;
    for (const Tournament& t : m_tournaments->all()) {
        for (const std::string& record : HallTournaments::split(t.tables, '/')) {
            // The test of found comes first, so after a hit no further record is parsed and names
            // stays that of the first match.
            if (!found && tableNames(record, tableId, names))
                found = &t;
        }
    }
    const GameInfo* game = found ? HallCatalogue::game(found->game) : nullptr;
    if (!found || !game) {
        exchange.reply(failure(528, kNoTournament, "There is no such tournament table."));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    const std::string shownName = shownNameOf(account);
    // The record holds shown names, so the player is recognised by his, not by his account key.
    const bool listed = std::find(names.begin(), names.end(), shownName) != names.end();
    if (seat) {
        if (!listed) {
            exchange.reply(failure(528, kNotYourTable, "You do not play at this table."));
            return;
        }
        exchange.reply(Packet(528).u32(1, 0).text(164, found->ranking));
    }
    // A watcher leaves to the tournament screen too.
    m_tournamentSeats[player->account] = tableId;
    // The game's join reply: the table's players as its form lists them, the watcher in none.
    Packet reply(game->joinReply);
    reply.u32(1, 0);
    std::string players;
    for (size_t i = 0; i < names.size(); ++i) {
        SeatedPlayer sitting;
        sitting.fullName = names[i];
        // The record gives no user names. The asking player's comes from his account and a
        // resident's from the loop below; for others the shown name has to do.
        sitting.userName = names[i] == shownName && account ? account->name : names[i];
        for (const Resident& resident : m_lobby->residents().all()) {
            if (resident.fullName == names[i])
                sitting.userName = resident.name;
        }
        // Seats follow the order of the record, and the first name is marked as host.
        sitting.seat = static_cast<uint8_t>(i);
        sitting.host = i == 0;
        sitting.balance = 0;
        players += HallCatalogue::packPlayer(sitting, game->form);
    }
    // The fields are added in the order the catalogue gives for this game, so that one loop serves
    // the join replies of all its games.
    for (JoinField field : game->fields) {
        switch (field) {
            case JoinField::State:
                reply.u8(37, 0);
                break;
            case JoinField::Players:
                reply.bytes(39, players);
                break;
            case JoinField::PlayerCount:
                reply.u32(92, static_cast<uint32_t>(names.size()));
                break;
            case JoinField::Time:
                reply.u32(47, 0);
                break;
            case JoinField::Bet:
                reply.u32(18, 0);
                break;
            case JoinField::OriginBet:
                reply.u32(55, 0);
                break;
            case JoinField::MaxBet:
                reply.u32(118, 0);
                break;
            case JoinField::BetBalance:
                reply.u32(53, 0);
                break;
        }
    }
    if (game->form != PlayerForm::None)
        reply.u32(32, tableId);
    reply.u8(kTournamentTag, 1);
    exchange.reply(reply);
}

// Works for players and watchers whom joinTournamentTable entered in m_tournamentSeats;
// joinLiveTournamentTable makes no such entry. False means that nothing was sent and the caller
// still has to deal with the request.
bool Hall::leaveTournamentTable(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player)
        return false;
    auto seated = m_tournamentSeats.find(player->account);
    if (seated == m_tournamentSeats.end())
        return false;
    // Removing the entry makes a second leave return false. The reply carries the same tag as the
    // join reply did.
    m_tournamentSeats.erase(seated);
    exchange.reply(Packet(135).u32(1, 0).u8(kTournamentTag, 1));
    return true;
}

}  // namespace testserver
