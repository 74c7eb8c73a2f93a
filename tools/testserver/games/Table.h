// One card table of the shedding, rummy and betting games: its seats (players and bots), the players
// watching, the host and the bet, readiness, the running game, the money it moves, and every message the
// table sends. A player who drops out of a running game keeps his seat and cards until it ends;
// one who leaves it pays a penalty and his seat plays on by time-outs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/Script.h"
#include "tools/testserver/games/Deck.h"
#include "tools/testserver/games/DiceSettings.h"
#include "tools/testserver/games/Game.h"

namespace testserver::games {

// How the hall plays its card tables.
struct GameSettings {
    // Bots seated at a table when its first player sits down (at most every seat but one).
    int botsPerNewTable = 0;
    // How long a bot thinks before each move.
    std::chrono::milliseconds botThink{1000};
    int turnSeconds = 20;
    // Sam: how long the players have to declare Sam.
    int samCallSeconds = 8;
    // Eight-card Ta La: how long a player has to name the level of his U.
    int uCallSeconds = 10;
    // Xi To: how long the players have to show one of their two cards.
    int showSeconds = 10;
    // A seated player who is still not ready this long after the others are is sent away.
    int readySeconds = 60;
    uint64_t seed = 1;
    // Eight-card Ta La: every deal gives the first seated player who is no bot a U (for trying
    // it by hand); a deal a test fixed stays as it is.
    bool eightCardU = false;
    // Every join reply tells the client to keep its floating mini games open (tag 2166 = 1);
    // off, the client closes them when a table opens.
    bool keepMiniGamesOpen = true;
    // Xi Dzach: the first bot of a new table is its host, who deals and settles.
    bool xiDzachBotHosts = false;
    // Ba Cay: the first bot of a new table is its host, so that the player stakes his own amount.
    bool baCayBotHosts = false;
    // Mau Binh: how long the deal shows before the arranging, and how long the arranging lasts.
    int mauBinhDealSeconds = 3;
    // Xi Dzach: how long the deal shows before the turns open (0: at once).
    int xiDzachDealSeconds = 3;
    int arrangeSeconds = 60;
    // Lieng, Poker and Xi To: the bots ready this long after a result, while the tables show the
    // hands, their marks and the money (a ready mark takes a seat's mark down).
    std::chrono::milliseconds bettingBotReadyPause{4000};
    // Lieng, Poker and Xi To: the bots call or check on every turn, never folding nor raising, so
    // a hand played by calls reaches its showdown whatever the deal.
    bool bettingBotsCall = false;
    DiceSettings dice;
};

// A message for one connection.
struct Outgoing {
    int connection = 0;
    Packet packet;
};
using Outbox = std::vector<Outgoing>;

enum class SeatKind { Empty, Player, Bot };

struct Seat {
    SeatKind kind = SeatKind::Empty;
    std::string account;  // the account key of a player
    std::string userName;
    std::string fullName;
    int connection = -1;  // -1: a player whose connection ended while his game ran
    bool ready = false;
    bool gone = false;  // left the running game; the seat is freed when it ends
    uint32_t botBalance = 0;
    // A tournament seat whose player is not here: the hall plays it as a bot.
    bool robot = false;
    // Ba Cay: the player's own stake (0: the table stake) and his place in the chicken.
    uint32_t stake = 0;
    bool chicken = false;
};

// One player of a tournament table, in seat order: an account, or a resident whom the hall plays
// as a bot (no account).
struct TournamentEntrant {
    std::string account;
    std::string userName;
    std::string fullName;
};

// A table of a tournament: its seats are given, nobody asks to sit or says he is ready, its one
// game starts once every entrant is there or at the latest at `startBy`, and money moves only in
// the table's own chips.
struct TournamentPlan {
    int game = 12;
    uint32_t stake = 1000;
    uint32_t chips = 1000000;  // every seat's stack at the start
    std::vector<TournamentEntrant> entrants;
    Time startBy{};
    // The rounds after this table's one (0: the final), tag 178 of the join reply and the deal.
    uint32_t roundsLeft = 0;
    // How long the result shows before the hall closes the table (tag 107 of the result).
    std::chrono::seconds resultSeconds{8};
};

class Table {
public:
    // The code of a refused chicken join or leave: past the codes the client words itself, so the
    // client shows the hall's own reason.
    static constexpr uint32_t kChickenRefused = 200;
    static constexpr uint32_t kBotBalance = 50000000;

    Table(uint32_t id, Accounts& accounts, const GameSettings& settings, std::function<Time()> clock,
          std::function<void(const std::string&)> log, uint64_t& jackpot);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The account's player comes to the table: he returns to his seat, takes a free seat (as a
    // watcher asking to sit), or sits or watches. The answer is the game's join reply.
    void enter(const std::string& account, int connection);
    // Request 42: the player leaves; from a running game for a penalty.
    void leave(const std::string& account);
    // Request 134: while the player's game runs the answer names the penalty (code 44).
    void askToLeave(const std::string& account, int connection);
    void connectionEnded(int connection);
    // The host sends a seated player away while that player is in no running game: the
    // connection of the player sent away, or -1.
    int kick(const std::string& host, const std::string& account);
    // The game requests, 40 ready to 212 jackpot.
    void request(const std::string& account, const Received& message);
    // Runs what fell due on the clock.
    void advance();
    // Test hooks: the order of the next deal, and a seat swap (push 281, eight-card Ta La).
    void fixNextDeal(const Cards& cards) { m_deck.fixNext(cards); }
    bool swapSeats(int a, int b);
    // Makes this table a tournament table (before anyone comes).
    void makeTournament(const TournamentPlan& plan);
    const TournamentPlan* tournament() const { return m_tournament ? &*m_tournament : nullptr; }
    // A tournament table's seats in the order of their places once its game ended (those who
    // left it last); empty before.
    const std::vector<int>& places() const { return m_places; }
    // The tournament table closes: everyone still there goes back to the tournament screen
    // (257 with reason 7).
    void sendTableOver();
    // Test hook of the dice tables: the coins or dice of the next game.
    void fixNextDice(const std::vector<uint8_t>& faces) { m_fixedDice = faces; }
    // The fixed coins or dice, once: empty when the test gave none.
    std::vector<uint8_t> takeFixedDice() { return std::exchange(m_fixedDice, {}); }

    Outbox takeOutput();
    // No player sits or watches here any more: the table may go.
    bool deserted() const;
    bool has(const std::string& account) const;
    bool seats(const std::string& account) const { return seatOf(account) >= 0; }
    // A dropped player of the running game, who may come back.
    bool awaits(const std::string& account) const;
    int seatedCount() const;
    std::vector<int> audience() const;

    // What the games use.
    uint32_t id() const { return m_id; }
    int game() const { return m_place.game; }
    int level() const { return m_place.level; }
    int room() const { return m_place.room; }
    int seatCount() const { return static_cast<int>(m_seats.size()); }
    const Seat& seat(int s) const { return m_seats[static_cast<size_t>(s)]; }
    bool isBot(int s) const { return seat(s).kind == SeatKind::Bot || seat(s).robot; }
    // A player who is here to move for himself (connected and not gone).
    bool present(int s) const;
    const std::string& name(int s) const { return seat(s).userName; }
    Time now() const { return m_clock(); }
    const GameSettings& settings() const { return m_settings; }
    uint32_t bet() const { return m_bet; }
    // Ba Cay: what the seat plays for against the host, within the table stake to five times it.
    uint32_t stakeOf(int s) const;
    // The dice of the table's last games, three faces a game, oldest first.
    std::string& diceHistory() { return m_diceHistory; }
    const std::string& diceHistory() const { return m_diceHistory; }
    // The number of the running or last game at the table, from 1.
    uint32_t gameNumber() const { return m_gameNumber; }
    Deck& deck() { return m_deck; }
    // The seat that won the last game, or -1.
    int lastWinner() const { return m_lastWinner; }
    void setLastWinner(int s) { m_lastWinner = s; }
    // The betting games: the dealer of the last game (-1 before the first); the next one moves on.
    int dealer() const { return m_dealer; }
    void setDealer(int s) { m_dealer = s; }
    uint64_t jackpot() const { return m_jackpot; }
    bool hosts(const std::string& account) const { return m_host >= 0 && seatOf(account) == m_host; }
    int host() const { return m_host; }
    // A dice table: newcomers sit during a game, leaving costs nothing, the host banks.
    bool dice() const;

    void send(int s, const Packet& packet);
    // Every seat and watcher.
    void sendAll(const Packet& packet);
    void sendAllBut(int s, const Packet& packet);
    void sendWatchers(const Packet& packet);
    // A move that was refused: the log says whose and why.
    void refuse(int s, const std::string& why);
    void note(const std::string& line) const;

    struct Transfer {
        int from;
        int to;
        uint64_t amount;
    };
    // Moves the money, no payer paying more than he has; the change of each seat, penalty shares
    // of this game included.
    std::vector<int64_t> settle(const std::vector<Transfer>& transfers);
    // The house pays or takes the wanted change of each seat, no balance going below 0; the
    // changes made.
    std::vector<int64_t> settleWithHouse(const std::vector<int64_t>& wanted);
    uint32_t balance(int s) const;
    // A money record of a push: user name, balance, signed change.
    std::string moneyRecord(int s, int64_t change) const;
    // The one seat of the running game whose player has not left it, or -1 when there are more.
    int soleStayer() const;
    // What the seat received this game from players who left it.
    int64_t penaltyShare(int s) const { return m_penaltyShares[static_cast<size_t>(s)]; }

private:
    int seatOf(const std::string& account) const;
    int watcherOf(const std::string& account) const;
    bool running() const;
    void setBalance(int s, uint32_t balance);
    SeatedPlayer record(int s, int viewer) const;
    Packet joinReply(int viewer) const;
    Packet refusal(uint32_t code, const std::string& text) const;
    void sit(int s, const std::string& account, int connection);
    void seatBots();
    void freeSeat(int s, uint8_t reason);
    void markReady(int s);
    void changeBet(int s, const Received& message);
    // Ba Cay, between games: a player's own stake (48) and joining or leaving the chicken (516).
    void changeStake(int s, const Received& message);
    void changeChicken(int s, const Received& message);
    void maybeStart();
    void startGame();
    // A tournament table's game starts when its entrants are there or its time has come.
    void maybeStartTournament();
    void keepPlaces();
    // The game of the table's rules.
    std::unique_ptr<Game> makeGame();
    // The game's result went out: the seats of those who left or dropped out are freed, and
    // everyone but the bots must be ready again.
    void afterGame();
    void checkReadyTime();
    // The bots ready (259 to everyone), a player who readied meanwhile staying so.
    void readyBots();
    uint64_t penaltyOf(int s) const;

    uint32_t m_id;
    TablePlace m_place;
    Accounts& m_accounts;
    GameSettings m_settings;
    std::function<Time()> m_clock;
    std::function<void(const std::string&)> m_log;
    uint64_t& m_jackpot;
    Deck m_deck;
    std::vector<Seat> m_seats;
    struct Watcher {
        std::string account;
        int connection;
    };
    std::vector<Watcher> m_watchers;
    int m_host = -1;
    uint32_t m_bet;
    bool m_botsSeated = false;
    std::unique_ptr<Game> m_game;
    std::vector<int64_t> m_penaltyShares;  // by seat, in the running game
    int m_lastWinner = -1;
    int m_dealer = -1;
    std::optional<Time> m_readySince;
    Outbox m_out;
    std::vector<uint8_t> m_fixedDice;
    std::optional<Time> m_lastResult;
    // When the bots of a betting table ready after its result.
    std::optional<Time> m_botsReadyAt;
    uint32_t m_gameNumber = 0;
    std::string m_diceHistory;
    std::optional<TournamentPlan> m_tournament;
    std::optional<Time> m_lastArrival;  // a tournament entrant's
    std::vector<int> m_places;
};

}  // namespace testserver::games
