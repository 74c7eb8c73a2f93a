// The hall's floating Tai Xiu: one timeline of games on the hall's clock for both currencies,
// each currency with its own dice, bets, bots, history and big wins.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/Deck.h"

namespace testserver::games {

// Whether a floating mini game takes play in each currency.
struct CurrencySwitch {
    bool xu = true;
    bool gold = true;
    bool on(uint8_t currency) const { return currency == 0 ? xu : currency == 1 && gold; }
};

// How the hall runs its floating mini games.
struct MiniGameSettings {
    // A game switched off in a currency refuses play there (status 81 with a text).
    CurrencySwitch poker;
    CurrencySwitch baCay;
    CurrencySwitch taiXiu;
    // Tai Xiu: the betting time (at most 255 s), the wait from the close of betting to the dice,
    // and the pause from the dice to the next game.
    int taiXiuBetSeconds = 47;
    int taiXiuClosedSeconds = 3;
    int taiXiuResultSeconds = 15;
    // Tai Xiu: the bots that bet in each currency's game, and the win above which a player's win
    // enters the top list.
    int taiXiuBots = 6;
    uint32_t taiXiuBigWin = 100000;
};

class MiniTaiXiu {
public:
    using Clock = std::chrono::steady_clock;
    enum class State : uint8_t { Betting = 0, Closed = 1, Result = 2 };
    static constexpr uint8_t kTai = 0;
    static constexpr uint8_t kXiu = 1;
    static constexpr size_t kShownHistory = 20;  // the games of the window's history strip
    static constexpr size_t kKeptGames = 100;    // the games whose details are kept
    static constexpr size_t kTopWins = 10;
    using Dice = std::array<uint8_t, 3>;

    // One bet: an account's (key) or a bot's (no key), the second of the hall's day it came.
    struct Bet {
        std::string account;
        std::string name;  // the name shown
        uint8_t side = kTai;
        uint32_t amount = 0;
        uint64_t paid = 0;  // the whole payout, the stake included
        uint32_t second = 0;
    };
    // One currency's game.
    struct Game {
        uint32_t number = 0;
        Dice dice{};
        std::vector<Bet> bets;
        // The bots' bets still to come: when, and the bet.
        std::vector<std::pair<Clock::time_point, Bet>> botBets;
    };
    // An account's bets of a finished game, and what they paid.
    struct Outcome {
        std::string account;
        uint8_t currency = 0;
        uint8_t side = kTai;
        uint64_t bet = 0;
        uint64_t paid = 0;
        bool won() const { return paid > 0; }
    };
    // What happened on the clock: a game started, betting closed, the dice were thrown.
    struct Event {
        enum Kind { Started, Closed, Rolled } kind = Started;
        uint32_t number = 0;
        uint8_t seconds = 0;            // Started: the betting time
        std::array<Dice, 2> dice{};     // Rolled: the dice of each currency
        std::vector<Outcome> outcomes;  // Rolled: each account's bets, paid
    };
    // A big win of the top list.
    struct TopWin {
        int64_t second = 0;  // calendar seconds since 1970
        std::string name;
        uint64_t win = 0;
        uint8_t side = kTai;
        uint32_t number = 0;
    };
    // Pays an account (key) a win in a currency; what it could take.
    using Payer = std::function<uint64_t(const std::string& account, uint8_t currency, uint64_t amount)>;

    MiniTaiXiu(const MiniGameSettings& settings, uint64_t seed) : m_settings(settings), m_random(seed) {}

    // Runs what fell due up to `now` (the first call starts the first game); `calendar` is the
    // calendar second (the hall's day from midnight UTC+7 is taken from it).
    std::vector<Event> advance(Clock::time_point now, int64_t calendar, const Payer& pay);

    State state() const { return m_state; }
    uint32_t number() const { return m_games[0].number; }
    // The seconds until the state ends, at most 255.
    uint8_t secondsLeft(Clock::time_point now) const;
    const Game& current(uint8_t currency) const { return m_games[currency]; }

    enum class BetCheck { Ok, Closed, OtherSide };
    BetCheck canBet(uint8_t currency, const std::string& account, uint8_t side) const;
    // Takes an account's bet, checked with canBet and paid for.
    void bet(uint8_t currency, const std::string& account, const std::string& name, uint8_t side,
             uint32_t amount, int64_t calendar);
    // The account's side and bet in the current game of the currency; none without a bet.
    std::optional<std::pair<uint8_t, uint64_t>> ownBet(uint8_t currency, const std::string& account) const;
    // The side totals and the players of each side in the currency's current game.
    std::array<uint64_t, 2> totals(uint8_t currency) const;
    std::array<uint32_t, 2> players(uint8_t currency) const;

    // The last 20 finished games, oldest first: "n,n,..." and their digits (0 Tai, 1 Xiu).
    std::string historyNumbers(uint8_t currency) const;
    std::string historyDigits(uint8_t currency) const;
    // A finished game of the last 100; null for another.
    const Game* finished(uint8_t currency, uint32_t number) const;
    // A side's bets of a finished game as "full name,bet,paid,second of the day;".
    static std::string betRecords(const Game& game, uint8_t side);
    static std::string diceText(const Dice& dice);
    static uint8_t sideOf(const Dice& dice) { return dice[0] + dice[1] + dice[2] > 10 ? kTai : kXiu; }
    // The top list "second|name|win|side|game!...", newest first.
    std::string topList(uint8_t currency) const;

    // The next game's dice of a currency (values 1 to 6; others are left to the throw).
    void fixNext(uint8_t currency, const Dice& dice) { m_fixed[currency] = dice; }

private:
    void start(Clock::time_point at);
    void rollAndPay(int64_t calendar, const Payer& pay, Event& event);
    Dice throwDice(uint8_t currency);

    MiniGameSettings m_settings;
    Deck m_random;
    bool m_running = false;
    State m_state = State::Betting;
    Clock::time_point m_stateEnds{};
    uint32_t m_nextNumber = 1;
    std::array<Game, 2> m_games;
    std::array<std::deque<Game>, 2> m_history;  // oldest first
    std::array<std::deque<TopWin>, 2> m_top;    // newest first
    std::array<std::optional<Dice>, 2> m_fixed;
};

}  // namespace testserver::games
