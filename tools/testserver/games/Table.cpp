// Seats, watchers, readiness and money of a card table; the game itself is SheddingGame,
// TaLaGame or BettingGame. Every push goes to every seat's connection and to the watchers.
#include "tools/testserver/games/Table.h"

#include <algorithm>

#include "tools/testserver/Hall.h"
#include "tools/testserver/games/BaCayGame.h"
#include "tools/testserver/games/BettingGame.h"
#include "tools/testserver/games/DiceGame.h"
#include "tools/testserver/games/MauBinhGame.h"
#include "tools/testserver/games/SheddingGame.h"
#include "tools/testserver/games/TaLaGame.h"
#include "tools/testserver/games/TaiXiuGame.h"
#include "tools/testserver/games/XiDzachGame.h"

namespace testserver::games {
namespace {

// Takes what players and the clock do at one table, keeps seats and money in step with it, and
// queues the pushes that tell everyone. enter and leave change who sits or watches; request
// handles readiness, bets and stakes itself and hands other messages to the running game, while
// advance drives everything that depends on time. startGame creates the game, and once a call into
// it leaves it finished, afterGame must drop it and prepare the seats for the next one. Pushes
// gather in m_out until takeOutput hands them over. Tournament tables branch off early in most of
// these steps, with chips in place of account money and a single game.
uint32_t joinReplyType(int game) {
    const GameInfo* info = HallCatalogue::game(game);
    return info ? info->joinReply : 0;
}

// Reads a big-endian number: the bytes 0, 0, 1, 44 give 300. A value that is not exactly four
// bytes long reads as 0, which changeBet refuses.
uint32_t readU32(const Received& message, int32_t tag) {
    const std::string value = message.value(tag);
    uint32_t out = 0;
    for (size_t i = 0; i < value.size() && i < 4; ++i)
        out = out << 8 | static_cast<uint8_t>(value[i]);
    return value.size() == 4 ? out : 0;
}

}  // namespace

// Mixing the table id into the seed gives tables with the same settings different deck seeds.
Table::Table(uint32_t id, Accounts& accounts, const GameSettings& settings, std::function<Time()> clock,
             std::function<void(const std::string&)> log, uint64_t& jackpot)
    : m_id(id),
      m_accounts(accounts),
      m_settings(settings),
      m_clock(std::move(clock)),
      m_log(std::move(log)),
      m_jackpot(jackpot),
      m_deck(settings.seed ^ (static_cast<uint64_t>(id) << 20)) {
    // An id that is no ordinary table is looked up as a mini table; the place found decides the
    // seats and the bet below.
    if (!HallCatalogue::placeOfTable(id, m_place))
        HallCatalogue::placeOfMiniTable(id, m_place);
    // The Tai Xiu table has no seats to show: as many sit there as the setting lets.
    m_seats.resize(static_cast<size_t>(m_place.game == 14
                                           ? std::max(1, settings.dice.taiXiuPlayers)
                                           : HallCatalogue::seats(m_place.game, m_place.level)));
    // Indexed by seat, so it must be as long as m_seats.
    m_penaltyShares.assign(m_seats.size(), 0);
    m_bet = HallCatalogue::bet(m_place.room);
}

Table::~Table() = default;

// A seat marked gone no longer counts as the player's, although the game still plays it. Someone
// who left a running game and comes back is therefore treated as a newcomer.
int Table::seatOf(const std::string& account) const {
    for (int s = 0; s < seatCount(); ++s) {
        if (seat(s).kind == SeatKind::Player && !seat(s).gone && seat(s).account == account)
            return s;
    }
    return -1;
}

int Table::watcherOf(const std::string& account) const {
    for (size_t w = 0; w < m_watchers.size(); ++w) {
        if (m_watchers[w].account == account)
            return static_cast<int>(w);
    }
    return -1;
}

// Tai Xiu counts as a dice table here, so code that concerns the other dice tables excludes game
// 14 itself.
bool Table::dice() const {
    const HallRules rules = HallCatalogue::game(game())->rules;
    return rules == HallRules::XocDia || rules == HallRules::XocDiaSelling || rules == HallRules::TomCuaCa ||
           rules == HallRules::TaiXiu;
}

bool Table::running() const {
    return m_game != nullptr;
}

// Stricter than seatOf: a dropped player still has his seat but is not present.
bool Table::present(int s) const {
    return seat(s).kind == SeatKind::Player && seat(s).connection >= 0 && !seat(s).gone;
}

bool Table::has(const std::string& account) const {
    return seatOf(account) >= 0 || watcherOf(account) >= 0;
}

// True for a player who dropped out while a game runs; afterGame frees such a seat, which ends the
// waiting.
bool Table::awaits(const std::string& account) const {
    const int s = seatOf(account);
    return s >= 0 && running() && seat(s).connection < 0;
}

// Bots count, and so do players who left a game that still runs.
int Table::seatedCount() const {
    return static_cast<int>(std::count_if(m_seats.begin(), m_seats.end(),
                                          [](const Seat& seat) { return seat.kind != SeatKind::Empty; }));
}

// Bots and players who left do not keep a table open, but a dropped player does, since his seat is
// still held for him.
bool Table::deserted() const {
    // The hall closes a tournament table itself.
    if (m_tournament)
        return false;
    const bool player = std::any_of(m_seats.begin(), m_seats.end(), [](const Seat& seat) {
        return seat.kind == SeatKind::Player && !seat.gone;
    });
    return !player && m_watchers.empty();
}

std::vector<int> Table::audience() const {
    std::vector<int> connections;
    for (const Seat& seat : m_seats) {
        if (seat.kind == SeatKind::Player && seat.connection >= 0)
            connections.push_back(seat.connection);
    }
    for (const Watcher& watcher : m_watchers)
        connections.push_back(watcher.connection);
    return connections;
}

// Hands over the pushes in the order they were queued, which is the order clients should see them
// in.
Outbox Table::takeOutput() {
    return std::move(m_out);
}

void Table::note(const std::string& line) const {
    if (m_log)
        m_log("table " + std::to_string(m_id) + ": " + line);
}

// A seat of -1 is allowed and is logged as "?".
void Table::refuse(int s, const std::string& why) {
    note("refused " + (s >= 0 ? name(s) : std::string("?")) + ": " + why);
}

// Drops the packet for bots and for players without a connection, so callers may send to any seat
// number without asking first.
void Table::send(int s, const Packet& packet) {
    if (seat(s).kind == SeatKind::Player && seat(s).connection >= 0)
        m_out.push_back(Outgoing{seat(s).connection, packet});
}

void Table::sendAllBut(int except, const Packet& packet) {
    for (int s = 0; s < seatCount(); ++s) {
        if (s != except)
            send(s, packet);
    }
    sendWatchers(packet);
}

// No seat has the number -1, so nobody is left out.
void Table::sendAll(const Packet& packet) {
    sendAllBut(-1, packet);
}

void Table::sendWatchers(const Packet& packet) {
    for (const Watcher& watcher : m_watchers)
        m_out.push_back(Outgoing{watcher.connection, packet});
}

// At a tournament table the players' chips are in botBalance too, so their account money is not
// touched. An account that cannot be found counts as 0.
uint32_t Table::balance(int s) const {
    const Seat& at = seat(s);
    if (at.kind == SeatKind::Bot || m_tournament)
        return at.botBalance;
    const Account* account = m_accounts.find(at.account);
    if (!account)
        return 0;
    return HallCatalogue::moneyKind(m_place.level) == 1 ? account->goldBalance : account->freeBalance;
}

// Must choose the purse by the same conditions as balance, or money would be read from one place
// and written to another.
void Table::setBalance(int s, uint32_t balance) {
    Seat& at = m_seats[static_cast<size_t>(s)];
    if (at.kind == SeatKind::Bot || m_tournament)
        at.botBalance = balance;
    else if (!m_accounts.update(at.account, [&](Account& account) {
                 (HallCatalogue::moneyKind(m_place.level) == 1 ? account.goldBalance : account.freeBalance) =
                     balance;
             }))
        note("the balance of " + at.userName + " could not be stored");
}

// Transfers run in the order given, and each is cut to what the payer has at that moment, so the
// earlier ones are served first. The change per seat comes back for the result push.
std::vector<int64_t> Table::settle(const std::vector<Transfer>& transfers) {
    std::vector<int64_t> change(m_seats.size(), 0);
    for (const Transfer& transfer : transfers) {
        if (transfer.from == transfer.to || seat(transfer.from).kind == SeatKind::Empty ||
            seat(transfer.to).kind == SeatKind::Empty)
            continue;
        const uint32_t from = balance(transfer.from);
        // A payer with 300 who owes 200 twice pays 200 and then 100.
        const uint32_t amount = static_cast<uint32_t>(std::min<uint64_t>(transfer.amount, from));
        // The sum is formed in 64 bits so that a very rich receiver is capped below instead of
        // wrapping round to a small balance.
        const uint64_t to = static_cast<uint64_t>(balance(transfer.to)) + amount;
        setBalance(transfer.from, from - amount);
        setBalance(transfer.to, static_cast<uint32_t>(std::min<uint64_t>(to, UINT32_MAX)));
        change[static_cast<size_t>(transfer.from)] -= amount;
        change[static_cast<size_t>(transfer.to)] += amount;
    }
    return change;
}

// Pays or charges seats without a counterpart at the table. What is returned is what really moved:
// a seat with 100 that is to lose 250 ends at 0 with a change of -100.
std::vector<int64_t> Table::settleWithHouse(const std::vector<int64_t>& wanted) {
    std::vector<int64_t> change(m_seats.size(), 0);
    for (size_t s = 0; s < wanted.size() && s < m_seats.size(); ++s) {
        if (seat(static_cast<int>(s)).kind == SeatKind::Empty || wanted[s] == 0)
            continue;
        const int64_t has = balance(static_cast<int>(s));
        const int64_t after = std::clamp<int64_t>(has + wanted[s], 0, UINT32_MAX);
        setBalance(static_cast<int>(s), static_cast<uint32_t>(after));
        change[s] = after - has;
    }
    return change;
}

// The name ends with a zero byte, then come two numbers of four bytes. A loss is sent in two's
// complement: -5 becomes FFFFFFFB. The balance is read at the time of the call, so settle first.
std::string Table::moneyRecord(int s, int64_t change) const {
    return name(s) + '\0' + bigEndian(balance(s), 4) + bigEndian(static_cast<uint32_t>(change), 4);
}

// The viewer is the seat that will read the record, or -1 for a watcher; it is passed on so that
// the game can decide which cards to show.
SeatedPlayer Table::record(int s, int viewer) const {
    SeatedPlayer player;
    player.fullName = seat(s).fullName;
    player.userName = seat(s).userName;
    player.balance = balance(s);
    player.seat = static_cast<uint8_t>(s);
    player.host = m_host == s;
    // Readiness belongs to the wait between games: in a running game's records nobody is ready
    // (the bots keep the flag for the next start).
    player.ready = seat(s).ready && !running();
    if (m_game) {
        player.playState = m_game->playState(s);
        player.cards = m_game->cardsOf(s, viewer);
        player.bet = m_game->betOf(s);
        player.regency = m_game->regencyOf(s);
        // The betting tables read the flag of a running game as "in this game".
        const PlayerForm form = HallCatalogue::game(game())->form;
        if (form == PlayerForm::Betting || form == PlayerForm::Poker)
            player.ready = m_game->inGame(s);
    } else if (HallCatalogue::game(game())->rules == HallRules::BaCay) {
        // Before a Ba Cay game the stakes are already shown, because the players set them between
        // games.
        player.bet = stakeOf(s);
    }
    return player;
}

// Describes the whole table to one viewer: the bet, the running game or the idle state, the seats,
// then the extras of some tables. The same reply serves a newcomer, a watcher and a returning
// player.
Packet Table::joinReply(int viewer) const {
    Packet reply(joinReplyType(game()));
    // Zero here means accepted; refusal puts its code under the same tag of the same reply type.
    reply.u32(1, 0);
    reply.u32(18, m_bet).u32(55, HallCatalogue::bet(m_place.room));
    if (dice() && game() != 14) {
        // The door cap in stakes, and the number of the last or running game where it is shown.
        reply.u32(118, m_settings.dice.doorCapFactor);
        if (game() == 2 || game() == 21)
            reply.u32(32, m_gameNumber);
    }
    if (m_game)
        m_game->describe(reply, viewer);
    else if (game() == 14)
        TaiXiuGame::describeIdle(reply, *this);
    else
        reply.u8(37, 1).u32(47, 0);
    const PlayerForm form = HallCatalogue::game(game())->form;
    std::string players;
    for (int s = 0; s < seatCount(); ++s) {
        if (seat(s).kind != SeatKind::Empty)
            players += HallCatalogue::packPlayer(record(s, viewer), form);
    }
    // The Tai Xiu table shows neither its players nor its id.
    if (game() != 14)
        reply.bytes(39, players).u32(32, m_id);
    if (HallCatalogue::game(game())->rules == HallRules::BaCay) {
        std::string members;
        for (const Seat& at : m_seats) {
            if (at.kind != SeatKind::Empty && at.chicken)
                members += (members.empty() ? "" : ",") + at.userName;
        }
        reply.text(79, members);
    }
    // The jackpot is counted in 64 bits but sent in 32, so it is capped instead of cut.
    if (const GameInfo* info = HallCatalogue::game(game()); info && info->jackpotInJoin)
        reply.u32(53, static_cast<uint32_t>(std::min<uint64_t>(m_jackpot, UINT32_MAX)));
    if (m_tournament) {
        // The tournament marks: no sitting down, the rounds left, and before the game the
        // seconds to its start.
        reply.u8(105, 1).u8(54, 1).u32(178, m_tournament->roundsLeft);
        // m_places is filled when the tournament game ends, so an empty list with no game means
        // that it has not been played yet.
        if (!m_game && m_places.empty())
            reply.u32(107, secondsLeft(m_tournament->startBy, now()));
    }
    return reply;
}

Packet Table::refusal(uint32_t code, const std::string& text) const {
    return Packet(joinReplyType(game())).u32(1, code).text(2, text);
}

// Works through the cases from the strongest claim down: own seat, tournament table, watching,
// full table, too little money, and last a new seat. The order matters, because a returning player
// must get his seat back whatever the table's state or his balance.
void Table::enter(const std::string& account, int connection) {
    const Account* who = m_accounts.find(account);
    if (!who)
        return;
    const int mine = seatOf(account);
    if (mine >= 0) {
        // Back at his seat: a dropped player returns to his running game, or the seat follows
        // the connection the player now uses.
        if (seat(mine).connection < 0)
            note(who->name + " is back");
        m_seats[static_cast<size_t>(mine)].connection = connection;
        if (m_tournament) {
            // He plays for himself again.
            m_seats[static_cast<size_t>(mine)].robot = false;
            m_lastArrival = now();
        }
        m_out.push_back(Outgoing{connection, joinReply(mine)});
        return;
    }
    const int watching = watcherOf(account);
    // A watcher who asks again may have a new connection, so it is stored before any of the
    // answers below.
    if (watching >= 0)
        m_watchers[static_cast<size_t>(watching)].connection = connection;
    auto free = std::find_if(m_seats.begin(), m_seats.end(),
                             [](const Seat& seat) { return seat.kind == SeatKind::Empty; });
    // A newcomer watches a running or full table; a watcher who asks again takes a free seat. At a
    // dice table he sits at once and plays from the next game. At a tournament table whoever is
    // not one of its entrants watches.
    if (m_tournament) {
        if (watching < 0)
            m_watchers.push_back(Watcher{account, connection});
        m_out.push_back(Outgoing{connection, joinReply(-1)});
        return;
    }
    // Xi Dzach has no watchers: a newcomer sits out the running game, or is refused at a full table.
    const bool watchable = HallCatalogue::game(game())->rules != HallRules::XiDzach;
    if (watching < 0 && watchable && ((running() && !dice()) || free == m_seats.end())) {
        m_watchers.push_back(Watcher{account, connection});
        m_out.push_back(Outgoing{connection, joinReply(-1)});
        return;
    }
    // Reached at a full table by a watcher who asks again, or by a newcomer where watching is not
    // possible.
    if (free == m_seats.end()) {
        m_out.push_back(Outgoing{connection, refusal(Hall::kTableFull, "This table is full.")});
        return;
    }
    const uint32_t money = HallCatalogue::moneyKind(m_place.level) == 1 ? who->goldBalance : who->freeBalance;
    // The present bet counts, which the host may have changed from the room's.
    if (money < m_bet) {
        m_out.push_back(Outgoing{connection, refusal(Hall::kBalanceTooLow, std::to_string(m_bet))});
        return;
    }
    // Done after the last refusal, so a watcher who is turned down for lack of money goes on
    // watching. The index still holds because the list has not changed since watcherOf.
    if (watching >= 0)
        m_watchers.erase(m_watchers.begin() + watching);
    sit(static_cast<int>(free - m_seats.begin()), account, connection);
}

// Expects a free seat and an existing account, both checked by enter.
void Table::sit(int s, const std::string& account, int connection) {
    const Account* who = m_accounts.find(account);
    Seat& at = m_seats[static_cast<size_t>(s)];
    // Clears whatever an earlier occupant left behind, such as his stake, his chicken mark or his
    // readiness.
    at = Seat();
    at.kind = SeatKind::Player;
    at.account = account;
    at.userName = who->name;
    at.fullName = who->fullName;
    at.connection = connection;
    if (m_host < 0)
        m_host = s;
    // Bots are seated once in a table's life, with its first player, and after the host is set so
    // that he is the host unless the settings give that to a bot.
    if (!m_botsSeated && game() != 14) {
        seatBots();
        // The first bot banks a new dice table, so that a player alone there can bet; a Xi Dzach
        // or Ba Cay table too when the settings say so.
        const bool botBanks =
            (dice() && m_settings.dice.botHosts) ||
            (HallCatalogue::game(game())->rules == HallRules::XiDzach && m_settings.xiDzachBotHosts) ||
            (HallCatalogue::game(game())->rules == HallRules::BaCay && m_settings.baCayBotHosts);
        // The test on m_host stops the loop at the first bot, and skips it altogether when
        // somebody else is the host already.
        for (int t = 0; t < seatCount() && botBanks && m_host == s; ++t) {
            if (isBot(t))
                m_host = t;
        }
    }
    // The others get the record as a watcher would see it; the new player gets the full reply for
    // his own seat.
    sendAllBut(s, HallCatalogue::seatTaken(record(s, -1)));
    m_out.push_back(Outgoing{connection, joinReply(s)});
}

void Table::seatBots() {
    m_botsSeated = true;
    // At most one less than the seats: a table of four with the setting at 9 gets three bots.
    int wanted = std::min(m_settings.botsPerNewTable, seatCount() - 1);
    for (int s = 0; s < seatCount() && wanted > 0; ++s) {
        Seat& at = m_seats[static_cast<size_t>(s)];
        if (at.kind != SeatKind::Empty)
            continue;
        at.kind = SeatKind::Bot;
        // Five characters: no account name is that short, so a bot never shares a player's name.
        at.userName = "bot_" + std::to_string(s + 1);
        at.fullName = "Bot " + std::to_string(s + 1);
        at.ready = true;
        at.botBalance = kBotBalance;
        --wanted;
    }
}

// Empties the seat, tells the table and, if the host left, names the next one. The name is copied
// first because the seat is wiped before the push goes out.
void Table::freeSeat(int s, uint8_t reason) {
    const std::string leaver = name(s);
    const bool kicked = reason != 0;
    if (!kicked)
        m_seats[static_cast<size_t>(s)] = Seat();
    // A player sent away hears it himself; one who left is gone already.
    sendAll(Packet(257).text(4, leaver).u8(45, reason));
    m_seats[static_cast<size_t>(s)] = Seat();
    if (m_host != s)
        return;
    m_host = -1;
    // The lowest-numbered player takes over; bots and players who left are passed over. With
    // nobody suitable the host stays -1, and sit makes the next player the host.
    for (int other = 0; other < seatCount() && m_host < 0; ++other) {
        if (seat(other).kind == SeatKind::Player && !seat(other).gone)
            m_host = other;
    }
    if (m_host >= 0)
        sendAll(Packet(258).text(4, name(m_host)).text(15, seat(m_host).fullName));
}

// Needs a running game, which sets the number of bets. With a bet of 500 and 4 bets the penalty is
// 2000, but a player with 1200 pays 1200.
uint64_t Table::penaltyOf(int s) const {
    return std::min<uint64_t>(static_cast<uint64_t>(m_bet) * m_game->leavePenaltyBets(), balance(s));
}

// Gives up the place for good, unlike connectionEnded, which holds it for the player's return.
// What it costs depends on whether the seat is in a running game.
void Table::leave(const std::string& account) {
    const int watching = watcherOf(account);
    if (watching >= 0) {
        m_watchers.erase(m_watchers.begin() + watching);
        return;
    }
    const int s = seatOf(account);
    if (s < 0)
        return;
    if (m_tournament) {
        // The seat stays the entrant's; in a running game a bot plays it to the end, and its
        // place is the last.
        Seat& at = m_seats[static_cast<size_t>(s)];
        at.connection = -1;
        if (running() && m_game->inGame(s)) {
            at.gone = true;
            at.robot = true;
            note(name(s) + " left the tournament game");
        }
        return;
    }
    if (!running() || !m_game->inGame(s)) {
        freeSeat(s, 0);
        return;
    }
    // Leaving a running game: the penalty goes to the others in the game, and the seat plays on
    // by time-outs until the game ends.
    std::vector<int> others;
    // Bots in the game count as receivers too.
    for (int t = 0; t < seatCount(); ++t) {
        if (t != s && m_game->inGame(t) && !seat(t).gone)
            others.push_back(t);
    }
    const uint64_t penalty = penaltyOf(s);
    std::vector<Transfer> shares;
    // The remainder goes out one by one to the first seats, so nothing is lost: 1000 among three
    // gives 334, 333 and 333. With no others the loop does not run, and nothing is divided by
    // zero.
    for (size_t i = 0; i < others.size(); ++i)
        shares.push_back(
            Transfer{s, others[i], penalty / others.size() + (i < penalty % others.size() ? 1 : 0)});
    const std::vector<int64_t> change = settle(shares);
    // Added up over the game, as several players may leave; startGame sets the shares back to
    // zero.
    for (int t : others)
        m_penaltyShares[static_cast<size_t>(t)] += change[static_cast<size_t>(t)];
    note(name(s) + " left the running game for " + std::to_string(penalty));
    Seat& at = m_seats[static_cast<size_t>(s)];
    // Marked before seatGone is called, so that a game asking soleStayer from there no longer
    // counts this seat.
    at.gone = true;
    at.connection = -1;
    m_game->seatGone(s);
    // The leaving can end the game. The game is dropped here, after its own call has returned, and
    // not from within it.
    if (m_game->finished())
        afterGame();
}

// Returns a seat when exactly one player or bot in the game has not left; without a game, or with
// none or several staying, it returns -1.
int Table::soleStayer() const {
    int staying = -1, count = 0;
    for (int s = 0; s < seatCount(); ++s) {
        if (m_game && m_game->inGame(s) && !seat(s).gone) {
            staying = s;
            ++count;
        }
    }
    return count == 1 ? staying : -1;
}

// When leaving would cost money, nothing changes yet: the answer states the penalty, and the
// player is removed by a later call to leave. In the other cases he leaves at once.
void Table::askToLeave(const std::string& account, int connection) {
    if (m_tournament) {
        // No penalty; the answer takes the player to the tournament screen.
        leave(account);
        // Sent straight to the connection, because leave has already taken it off the seat.
        m_out.push_back(Outgoing{connection, Packet(135).u32(1, 0).u8(105, 1)});
        return;
    }
    const int s = seatOf(account);
    if (s >= 0 && running() && m_game->inGame(s) && m_game->leavePenaltyBets() > 0) {
        m_out.push_back(
            Outgoing{connection, Packet(135).u32(1, 44).u32(18, static_cast<uint32_t>(penaltyOf(s)))});
        return;
    }
    leave(account);
    m_out.push_back(Outgoing{connection, Packet(135).u32(1, 0)});
}

// Returns the connection of the player sent away, or -1 when refused: the asker is not the host,
// the target is the host or not seated, or he is in a running game. Bots cannot be chosen, as
// seatOf finds players only.
int Table::kick(const std::string& host, const std::string& account) {
    const int s = seatOf(account);
    if (!hosts(host) || s < 0 || s == m_host || (running() && m_game->inGame(s)))
        return -1;
    // Read before freeSeat wipes the seat.
    const int connection = seat(s).connection;
    freeSeat(s, 0);
    return connection;
}

// A lost connection is no leaving: there is no penalty and the seat is not marked gone, so enter
// can find it again through seatOf. Outside a game the seat is given up at once, except at a
// tournament table.
void Table::connectionEnded(int connection) {
    m_watchers.erase(std::remove_if(m_watchers.begin(), m_watchers.end(),
                                    [&](const Watcher& watcher) { return watcher.connection == connection; }),
                     m_watchers.end());
    for (int s = 0; s < seatCount(); ++s) {
        if (seat(s).kind != SeatKind::Player || seat(s).connection != connection)
            continue;
        if ((running() && m_game->inGame(s)) || m_tournament) {
            // He keeps his seat and cards; the hall plays his turns until he is back.
            m_seats[static_cast<size_t>(s)].connection = -1;
            note(name(s) + " dropped out of the running game");
        } else {
            freeSeat(s, 0);
        }
    }
}

// Sorts the messages by who may send them: the jackpot question is open to watchers too, the
// table's own settings need a seat, and everything else needs a seat in the running game.
void Table::request(const std::string& account, const Received& message) {
    const int s = seatOf(account);
    if (message.type == 212) {
        Packet jackpot =
            Packet(287).u32(53, static_cast<uint32_t>(std::min<uint64_t>(m_jackpot, UINT32_MAX)));
        const int watching = watcherOf(account);
        if (s >= 0)
            send(s, jackpot);
        else if (watching >= 0)
            m_out.push_back(Outgoing{m_watchers[static_cast<size_t>(watching)].connection, jackpot});
        return;
    }
    if (s < 0) {
        note("refused a request " + std::to_string(message.type) + " from someone not seated here");
        return;
    }
    switch (message.type) {
        case 40:
            markReady(s);
            return;
        case 48:
            // The same message sets the player's own stake at a Ba Cay table and the table's bet
            // elsewhere; message 47 changes the bet at both.
            if (HallCatalogue::game(game())->rules == HallRules::BaCay)
                changeStake(s, message);
            else
                changeBet(s, message);
            return;
        case 47:
            changeBet(s, message);
            return;
        case 516:
            changeChicken(s, message);
            return;
        default:
            break;
    }
    if (!running() || !m_game->inGame(s)) {
        refuse(s, "request " + std::to_string(message.type) + " outside a game of his");
        return;
    }
    m_game->play(s, message);
    // Must follow each play, since any move may be the one that ends the game.
    if (m_game->finished())
        afterGame();
}

// A second ready is ignored without a push. The last one missing starts the game from within this
// call.
void Table::markReady(int s) {
    if (m_tournament) {
        refuse(s, "ready at a tournament table");
        return;
    }
    Seat& at = m_seats[static_cast<size_t>(s)];
    if (at.ready)
        return;
    if (balance(s) < m_bet) {
        // The client reads a ready push without a name as its own ready refused for money.
        send(s, Packet(259));
        refuse(s, "ready with less money than the bet");
        return;
    }
    at.ready = true;
    sendAll(Packet(259).text(4, at.userName));
    maybeStart();
}

// For the host, between games, and within his own balance. The zero test also catches a missing or
// malformed amount.
void Table::changeBet(int s, const Received& message) {
    const uint32_t amount = readU32(message, 18);
    if (s != m_host || running() || amount == 0 || amount > balance(s)) {
        refuse(s, "bet change to " + std::to_string(amount));
        return;
    }
    m_bet = amount;
    sendAll(Packet(266).u32(18, amount));
    // The players' own stakes keep within the new bounds, as the tables clamp them.
    for (Seat& at : m_seats) {
        // Zero means that no stake was chosen and the bet is used. A stake of 500 stays when the
        // bet becomes 200 (bounds 200 to 1000) and drops to 250 when it becomes 50 (bounds 50 to
        // 250).
        if (at.stake != 0)
            at.stake = std::clamp<uint64_t>(at.stake, amount, static_cast<uint64_t>(amount) * 5);
    }
    // Everyone agrees to the new bet anew; the bots at once.
    for (int t = 0; t < seatCount(); ++t) {
        m_seats[static_cast<size_t>(t)].ready = isBot(t);
        if (isBot(t))
            sendAll(Packet(259).text(4, name(t)));
    }
}

uint32_t Table::stakeOf(int s) const {
    // Five bets are worked out in 64 bits, as a large bet would overflow 32.
    const uint64_t most = static_cast<uint64_t>(m_bet) * 5;
    const uint32_t stake = seat(s).stake;
    // Clamped again on reading, so the result lies between one and five bets whatever is stored:
    // at a bet of 100, a stake of 700 counts as 500.
    return stake == 0 ? m_bet : static_cast<uint32_t>(std::clamp<uint64_t>(stake, m_bet, most));
}

// The host has no stake of his own to set, so he is refused along with amounts outside one to five
// bets.
void Table::changeStake(int s, const Received& message) {
    const uint32_t amount = readU32(message, 18);
    if (s == m_host || running() || amount < m_bet || amount > static_cast<uint64_t>(m_bet) * 5) {
        refuse(s, "stake of " + std::to_string(amount) + " at a table of " + std::to_string(m_bet));
        return;
    }
    m_seats[static_cast<size_t>(s)].stake = amount;
    sendAll(Packet(267).text(4, name(s)).u32(18, amount));
}

void Table::changeChicken(int s, const Received& message) {
    const std::string state = message.value(105);
    // Anything but the single byte 1 counts as a wish to leave.
    const bool join = state.size() == 1 && state[0] == 1;
    Seat& at = m_seats[static_cast<size_t>(s)];
    std::string why;
    if (HallCatalogue::game(game())->rules != HallRules::BaCay)
        why = "There is no chicken at this table.";
    else if (running())
        why = "The chicken changes between games only.";
    else if (join && at.chicken)
        why = "You are in the chicken already.";
    else if (!join && !at.chicken)
        why = "You are not in the chicken.";
    if (!why.empty()) {
        refuse(s, "chicken " + std::string(join ? "join" : "leave") + ": " + why);
        // A refusal goes to the asker alone, a change to the whole table.
        send(s, Packet(291).u32(1, kChickenRefused).text(2, why));
        return;
    }
    at.chicken = join;
    sendAll(Packet(291).u32(1, 0).text(4, at.userName).u8(105, join ? 1 : 0));
}

// May be called at any time, as it returns quietly unless a game can begin. Readiness and the
// clock both lead here.
void Table::maybeStart() {
    // The Tai Xiu table runs its periods for whoever is there, without seats or readiness.
    const bool periods = game() == 14;
    if (m_tournament || running() || (seatedCount() < 2 && !periods))
        return;
    // A dice table pauses after a result, and bots never play there alone.
    if (dice() && ((m_lastResult && now() < *m_lastResult + m_settings.dice.resultPause) ||
                   std::none_of(m_seats.begin(), m_seats.end(), [](const Seat& seat) {
                       return seat.kind == SeatKind::Player && !seat.gone;
                   })))
        return;
    // Empty seats do not hold up the start.
    const bool allReady = std::all_of(m_seats.begin(), m_seats.end(), [](const Seat& seat) {
        return seat.kind == SeatKind::Empty || seat.ready;
    });
    if (!allReady && !periods)
        return;
    startGame();
}

// The counters and shares are set before the game exists, because its first pushes may already
// show them.
void Table::startGame() {
    m_readySince.reset();
    m_penaltyShares.assign(m_seats.size(), 0);
    m_jackpot += m_bet;
    ++m_gameNumber;
    // Stored before start is called, so that running() and the seat records already see the game
    // while it deals.
    m_game = makeGame();
    m_game->start();
    // A game can be over with the deal itself.
    if (m_game->finished())
        afterGame();
}

std::unique_ptr<Game> Table::makeGame() {
    switch (HallCatalogue::game(game())->rules) {
        case HallRules::TaLa:
            return std::make_unique<TaLaGame>(*this, TaLaVariant::Standard);
        case HallRules::TaLaEightCards:
            return std::make_unique<TaLaGame>(*this, TaLaVariant::EightCards);
        case HallRules::Lieng:
            return std::make_unique<BettingGame>(*this, BettingVariant::Lieng);
        case HallRules::Poker:
            return std::make_unique<BettingGame>(*this, BettingVariant::Poker);
        case HallRules::XiTo:
            return std::make_unique<BettingGame>(*this, BettingVariant::XiTo);
        case HallRules::TaiXiu:
            return std::make_unique<TaiXiuGame>(*this);
        case HallRules::BaCay:
            return std::make_unique<BaCayGame>(*this);
        case HallRules::XiDzach:
            return std::make_unique<XiDzachGame>(*this);
        case HallRules::MauBinh:
            return std::make_unique<MauBinhGame>(*this);
        case HallRules::XocDia:
            return std::make_unique<DiceGame>(*this, BowlGame::XocDia);
        case HallRules::XocDiaSelling:
            return std::make_unique<DiceGame>(*this, BowlGame::XocDiaSelling);
        case HallRules::TomCuaCa:
            return std::make_unique<DiceGame>(*this, BowlGame::TomCuaCa);
        // These fall through to SheddingGame below, which is given the table alone and no variant.
        case HallRules::Sam:
        case HallRules::TienLen:
        case HallRules::TienLenByPlaces:
        case HallRules::None:
            break;
    }
    return std::make_unique<SheddingGame>(*this);
}

// Turns the table into a tournament table, replacing its place, bet and seats. The players connect
// later through enter, which finds them by account.
void Table::makeTournament(const TournamentPlan& plan) {
    m_tournament = plan;
    m_place = TablePlace();
    m_place.game = static_cast<uint8_t>(plan.game);
    m_place.level = 1;
    m_bet = plan.stake;
    // The bots come with the plan, so the ordinary filling of seats must not run.
    m_botsSeated = true;
    m_seats.assign(plan.entrants.size(), Seat());
    m_penaltyShares.assign(m_seats.size(), 0);
    for (size_t s = 0; s < plan.entrants.size(); ++s) {
        const TournamentEntrant& entrant = plan.entrants[s];
        Seat& at = m_seats[s];
        // An entrant without an account is a bot.
        at.kind = entrant.account.empty() ? SeatKind::Bot : SeatKind::Player;
        at.account = entrant.account;
        at.userName = entrant.userName;
        at.fullName = entrant.fullName;
        // Ready from the outset, since markReady refuses at a tournament table and the start
        // depends on arrivals and time.
        at.ready = true;
        // Players get their chips here as well, because balance reads this field for every seat of
        // a tournament table.
        at.botBalance = plan.chips;
    }
}

// Tells each receiver about himself, with his own name in the push. Watchers have no seat to take
// it from, so it is looked up; an account no longer found gives an empty name.
void Table::sendTableOver() {
    constexpr uint8_t kTableOver = 7;
    for (int s = 0; s < seatCount(); ++s) {
        if (seat(s).kind == SeatKind::Player && seat(s).connection >= 0)
            send(s, Packet(257).text(4, name(s)).u8(45, kTableOver));
    }
    for (const Watcher& watcher : m_watchers) {
        const Account* who = m_accounts.find(watcher.account);
        m_out.push_back(Outgoing{watcher.connection,
                                 Packet(257).text(4, who ? who->name : std::string()).u8(45, kTableOver)});
    }
    m_watchers.clear();
}

// Starts the one game of a tournament table, when all players are connected and the lead has
// passed, or at startBy at the latest. Filled places mean that it has been played.
void Table::maybeStartTournament() {
    if (running() || !m_places.empty())
        return;
    const bool everyone = std::all_of(m_seats.begin(), m_seats.end(), [](const Seat& seat) {
        return seat.kind != SeatKind::Player || seat.connection >= 0;
    });
    // The last entrant to come gets a moment to see the table before the deal.
    constexpr auto kLead = std::chrono::seconds(3);
    // With nobody arrived m_lastArrival is unset, so a table of bots waits for startBy.
    if (!(everyone && m_lastArrival && now() >= *m_lastArrival + kLead) && now() < m_tournament->startBy)
        return;
    for (Seat& at : m_seats) {
        if (at.kind == SeatKind::Player && at.connection < 0) {
            // Not final: enter clears the mark if the player comes after all.
            at.robot = true;
            note(at.userName + " did not come: a bot plays his seat");
        }
    }
    startGame();
}

// Must run while the game still exists, as the game supplies the order. Seats it does not list are
// added at the end, so each seat gets a place.
void Table::keepPlaces() {
    std::vector<int> order = m_game->places();
    for (int s = 0; s < seatCount(); ++s) {
        if (std::find(order.begin(), order.end(), s) == order.end())
            order.push_back(s);
    }
    // Whoever left the game ends behind everyone who stayed.
    std::stable_partition(order.begin(), order.end(), [this](int s) { return !seat(s).gone; });
    m_places = order;
}

// Closes a finished game. It is dropped before anything else is pushed, so that freeSeat and the
// readying below work on a table that no longer runs.
void Table::afterGame() {
    if (m_tournament) {
        // One game decides a tournament table; its entrants stay until the hall closes it.
        keepPlaces();
        m_game.reset();
        m_lastResult = now();
        return;
    }
    m_game.reset();
    // The pause of the dice tables before their next game counts from here.
    m_lastResult = now();
    for (int s = 0; s < seatCount(); ++s) {
        const Seat& at = seat(s);
        // These seats were held just for the game: their players left it or dropped out and did
        // not return.
        if (at.kind == SeatKind::Player && (at.gone || at.connection < 0))
            freeSeat(s, 0);
    }
    // Every player readies afresh for the next game; the bots at once, or after the betting
    // tables' pause (a person who readies meanwhile stays ready).
    for (Seat& at : m_seats)
        at.ready = false;
    const bool betting = game() == 9 || game() == 11 || game() == 17;
    if (betting && m_settings.bettingBotReadyPause.count() > 0) {
        // advance readies the bots when this time has come.
        m_botsReadyAt = now() + m_settings.bettingBotReadyPause;
        return;
    }
    readyBots();
}

// Does not start a game itself; after a pause advance does that, as a person may have readied in
// the meantime.
void Table::readyBots() {
    m_botsReadyAt.reset();
    for (int s = 0; s < seatCount(); ++s) {
        Seat& at = m_seats[static_cast<size_t>(s)];
        at.ready = at.ready || at.kind == SeatKind::Bot;
        if (at.kind == SeatKind::Bot) {
            // A bot that cannot cover the bet is filled up again, so bots do not run out of money
            // between games.
            if (at.botBalance < m_bet)
                at.botBalance = kBotBalance;
            sendAll(Packet(259).text(4, at.userName));
        }
    }
}

// One clock serves the whole table, so a player who sits down late shares the time already
// running. It starts at the first call that finds two or more seated and a player not ready, and
// stops as soon as that no longer holds.
void Table::checkReadyTime() {
    if (m_tournament)
        return;
    const bool waiting =
        !running() && seatedCount() >= 2 && std::any_of(m_seats.begin(), m_seats.end(), [](const Seat& seat) {
            return seat.kind == SeatKind::Player && !seat.ready;
        });
    if (!waiting) {
        m_readySince.reset();
        return;
    }
    if (!m_readySince) {
        m_readySince = now();
        return;
    }
    if (now() - *m_readySince < std::chrono::seconds(m_settings.readySeconds))
        return;
    // Cleared before the seats are freed, so those who remain get a full new period.
    m_readySince.reset();
    for (int s = 0; s < seatCount(); ++s) {
        if (seat(s).kind == SeatKind::Player && !seat(s).ready) {
            note(name(s) + " was not ready in time");
            freeSeat(s, 1);
        }
    }
}

// To be called regularly, since nothing else moves a table on when its players are silent: bot
// readiness, dice and tournament starts, due game steps and the ready limit all hang on it.
void Table::advance() {
    if (m_botsReadyAt && now() >= *m_botsReadyAt && !running()) {
        readyBots();
        maybeStart();
    }
    // The end of the dice pause is no event of its own, so the start is tried on every call.
    if (dice())
        maybeStart();
    if (m_tournament)
        maybeStartTournament();
    // Plays all steps that are due by now, one after another, until the game reports none.
    // afterGame clears m_game and so ends the loop; the bound keeps one call finite.
    for (int step = 0; step < 10000 && m_game; ++step) {
        if (!m_game->advance(now()))
            break;
        if (m_game->finished())
            afterGame();
    }
    checkReadyTime();
}

// For the eight-card Ta La table, and between games, because a running game keeps hands and turns
// by seat number. Returns false when nothing was swapped.
bool Table::swapSeats(int a, int b) {
    if (running() || a < 0 || b < 0 || a >= seatCount() || b >= seatCount() || a == b || game() != 22)
        return false;
    // The whole seats change places, with balance, readiness and connection.
    std::swap(m_seats[static_cast<size_t>(a)], m_seats[static_cast<size_t>(b)]);
    // The host is stored as a seat number and has to follow the person who moved.
    if (m_host == a || m_host == b)
        m_host = m_host == a ? b : a;
    sendAll(Packet(281).u8(42, static_cast<uint8_t>(a)).u8(44, static_cast<uint8_t>(b)));
    return true;
}

}  // namespace testserver::games
