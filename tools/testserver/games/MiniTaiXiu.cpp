// The floating Tai Xiu's timeline, bets, dice, payouts, history and big wins.
#include "tools/testserver/games/MiniTaiXiu.h"

#include <algorithm>
#include <map>

#include "tools/testserver/Events.h"

namespace testserver::games {
namespace {

// The names the bots bet under.
const char* const kBotNames[] = {"Hoang Nam", "Thu Trang", "Quoc Bao", "Minh Chau",
                                 "Duc Anh",   "Bich Ngoc", "Van Long", "Kim Oanh"};
// What a bot bets: a chip of the window's tray in its currency, the smaller ones.
constexpr uint32_t kBotChips[2][5] = {{1000, 10000, 50000, 100000, 200000},
                                      {1000, 5000, 10000, 50000, 100000}};

// The second of the hall's day, 0 to 86399. The first remainder of a negative time is negative, so
// a day is added and the remainder taken again: with the seven-hour offset, calendar 61200 gives
// 86400 and so second 0, and -25201 gives -1 and so 86399.
uint32_t secondOfDay(int64_t calendar) {
    const int64_t local = calendar + Events::kZoneOffset;
    return static_cast<uint32_t>(((local % 86400) + 86400) % 86400);
}

}  // namespace

// Steps through each state whose end has passed, so one late call can return several events in
// order. Each new end is counted from the old end and not from `now`, which keeps the timeline
// from drifting with the calls.
std::vector<MiniTaiXiu::Event> MiniTaiXiu::advance(Clock::time_point now, int64_t calendar,
                                                   const Payer& pay) {
    std::vector<Event> events;
    // The first game has no earlier end to follow on from, so it starts at `now` itself.
    if (!m_running) {
        m_running = true;
        start(now);
        Event started;
        started.number = number();
        started.seconds = secondsLeft(now);
        events.push_back(started);
    }
    for (;;) {
        if (m_state == State::Betting) {
            // The bots' bets that fell due before the close.
            for (Game& game : m_games) {
                // The bets still to come stay in front and the due ones gather at the back, where
                // one erase drops them. The partition is stable, so both groups keep their order.
                auto due = std::stable_partition(
                    game.botBets.begin(), game.botBets.end(),
                    [&](const auto& b) { return !(b.first <= now && b.first < m_stateEnds); });
                for (auto it = due; it != game.botBets.end(); ++it) {
                    Bet bet = it->second;
                    // The second is that of this call, not the bet's own due time, so bets taken
                    // together by a late call carry the same one.
                    bet.second = secondOfDay(calendar);
                    game.bets.push_back(bet);
                }
                game.botBets.erase(due, game.botBets.end());
            }
        }
        // Betting lasts at least a second, so each full round moves the end forward and the loop
        // stops here even when both pauses are zero.
        if (now < m_stateEnds)
            break;
        Event event;
        event.number = number();
        if (m_state == State::Betting) {
            m_state = State::Closed;
            m_stateEnds += std::chrono::seconds(std::max(0, m_settings.taiXiuClosedSeconds));
            event.kind = Event::Closed;
        } else if (m_state == State::Closed) {
            m_state = State::Result;
            m_stateEnds += std::chrono::seconds(std::max(0, m_settings.taiXiuResultSeconds));
            event.kind = Event::Rolled;
            rollAndPay(calendar, pay, event);
        } else {
            // The old end is the new start. It also raises the game number, so the event takes its
            // number again after this.
            start(m_stateEnds);
            event.kind = Event::Started;
            event.number = number();
            event.seconds = secondsLeft(now);
        }
        events.push_back(std::move(event));
    }
    return events;
}

// Opens betting at `at` and replaces both current games, so the old one must already be in the
// history. Both currencies share one number, which is why number() can read it from the first
// alone.
void MiniTaiXiu::start(Clock::time_point at) {
    m_state = State::Betting;
    // At least one second lets the timeline move on, and at most 255 fits the byte that
    // secondsLeft returns.
    const int seconds = std::clamp(m_settings.taiXiuBetSeconds, 1, 255);
    m_stateEnds = at + std::chrono::seconds(seconds);
    const uint32_t number = m_nextNumber++;
    for (uint8_t currency = 0; currency < 2; ++currency) {
        Game& game = m_games[currency];
        game = Game();
        game.number = number;
        // Each bot keeps one side for the game and bets once or twice within the betting time.
        for (int b = 0; b < m_settings.taiXiuBots; ++b) {
            Bet bet;
            // The names repeat after the eighth bot: bot 8 is called as bot 0 is, and players()
            // counts the two as one when they are on the same side.
            bet.name = kBotNames[static_cast<size_t>(b) % std::size(kBotNames)];
            bet.side = static_cast<uint8_t>(m_random.below(2));
            const uint32_t times = 1 + m_random.below(2);
            for (uint32_t t = 0; t < times; ++t) {
                bet.amount = kBotChips[currency][m_random.below(std::size(kBotChips[currency]))];
                // The offset stays below the betting time, so each bet falls due before the close
                // and advance takes it in.
                const auto when = at + std::chrono::seconds(m_random.below(static_cast<uint32_t>(seconds)));
                game.botBets.emplace_back(when, bet);
            }
        }
    }
}

// Uses up the dice set by fixNext: the swap empties the slot, so they hold for one throw. Each die
// is judged alone: {6, 0, 3} keeps the 6 and the 3 and throws the middle one.
MiniTaiXiu::Dice MiniTaiXiu::throwDice(uint8_t currency) {
    Dice dice{};
    std::optional<Dice> fixed;
    fixed.swap(m_fixed[currency]);
    for (size_t d = 0; d < dice.size(); ++d) {
        const bool given = fixed && (*fixed)[d] >= 1 && (*fixed)[d] <= 6;
        dice[d] = given ? (*fixed)[d] : static_cast<uint8_t>(1 + m_random.below(6));
    }
    return dice;
}

// Settles both currencies in one go: throws, adds up each account's bets, pays, spreads the
// payment over the single bets, then records big wins and history. The payer is called at most
// once per account and currency.
void MiniTaiXiu::rollAndPay(int64_t calendar, const Payer& pay, Event& event) {
    for (uint8_t currency = 0; currency < 2; ++currency) {
        Game& game = m_games[currency];
        game.botBets.clear();
        game.dice = throwDice(currency);
        event.dice[currency] = game.dice;
        const uint8_t winner = sideOf(game.dice);
        // Each account's bets together, in the order they first bet.
        std::vector<Outcome> outcomes;
        for (const Bet& bet : game.bets) {
            if (bet.account.empty())
                continue;
            auto it = std::find_if(outcomes.begin(), outcomes.end(),
                                   [&](const Outcome& o) { return o.account == bet.account; });
            if (it == outcomes.end()) {
                // The side of the first bet stands for all of them, which holds because canBet
                // turns down a bet on the other side.
                outcomes.push_back(Outcome{bet.account, currency, bet.side, 0, 0});
                it = outcomes.end() - 1;
            }
            it->bet += bet.amount;
        }
        for (Outcome& outcome : outcomes) {
            // A win pays twice the stake. Without a payer, or for a losing side, paid stays 0 and
            // won() is false.
            if (outcome.side == winner && pay)
                outcome.paid = pay(outcome.account, currency, outcome.bet * 2);
        }
        // The bets' records show what was paid: each winning bet its stake and win, as far as
        // its account could take them.
        std::map<std::string, uint64_t> left;
        for (const Outcome& outcome : outcomes)
            left[outcome.account] = outcome.paid;
        for (Bet& bet : game.bets) {
            if (bet.side != winner)
                continue;
            const uint64_t due = uint64_t{bet.amount} * 2;
            if (bet.account.empty()) {
                bet.paid = due;
                continue;
            }
            // Bets are served in order until the payment is used up. With winning bets of 10000
            // and 5000, 30000 is due; if the account took only 25000, the first shows 20000 and
            // the second the remaining 5000.
            uint64_t& rest = left[bet.account];
            bet.paid = std::min(due, rest);
            rest -= bet.paid;
        }
        for (const Outcome& outcome : outcomes) {
            // The stake is not part of the win. An account that could take less than its stake
            // counts as 0, where the unsigned subtraction would wrap round.
            const uint64_t win = outcome.paid > outcome.bet ? outcome.paid - outcome.bet : 0;
            if (win <= m_settings.taiXiuBigWin)
                continue;
            // The search finds a bet, since each outcome was built from one; the first bet gives
            // the name shown.
            const auto named = std::find_if(game.bets.begin(), game.bets.end(),
                                            [&](const Bet& b) { return b.account == outcome.account; });
            m_top[currency].push_front(TopWin{calendar, named->name, win, outcome.side, game.number});
            if (m_top[currency].size() > kTopWins)
                m_top[currency].pop_back();
        }
        event.outcomes.insert(event.outcomes.end(), outcomes.begin(), outcomes.end());
        // The history gets a copy, so totals and players still answer for this game until the next
        // one starts.
        m_history[currency].push_back(game);
        if (m_history[currency].size() > kKeptGames)
            m_history[currency].pop_front();
    }
}

// Rounds up, so 1.2 seconds left shows as 2 and 0 appears only once the end is reached. The cap
// matters for the two pauses, whose settings have no upper limit.
uint8_t MiniTaiXiu::secondsLeft(Clock::time_point now) const {
    if (now >= m_stateEnds)
        return 0;
    const auto left = std::chrono::ceil<std::chrono::seconds>(m_stateEnds - now).count();
    return static_cast<uint8_t>(std::min<int64_t>(left, 255));
}

// The running flag is needed because the state is Betting even before the first advance. An
// account may add to its side but not bet on both.
MiniTaiXiu::BetCheck MiniTaiXiu::canBet(uint8_t currency, const std::string& account, uint8_t side) const {
    if (!m_running || m_state != State::Betting)
        return BetCheck::Closed;
    const auto own = ownBet(currency, account);
    return own && own->first != side ? BetCheck::OtherSide : BetCheck::Ok;
}

// Adds the bet without any check. The side must be 0 or 1, since totals and players use it as an
// index.
void MiniTaiXiu::bet(uint8_t currency, const std::string& account, const std::string& name, uint8_t side,
                     uint32_t amount, int64_t calendar) {
    m_games[currency].bets.push_back(Bet{account, name, side, amount, 0, secondOfDay(calendar)});
}

std::optional<std::pair<uint8_t, uint64_t>> MiniTaiXiu::ownBet(uint8_t currency,
                                                               const std::string& account) const {
    std::optional<std::pair<uint8_t, uint64_t>> own;
    for (const Bet& bet : m_games[currency].bets) {
        // Bots' bets have an empty account, so an empty key must not match them.
        if (account.empty() || bet.account != account)
            continue;
        if (!own)
            own.emplace(bet.side, 0);
        own->second += bet.amount;
    }
    return own;
}

std::array<uint64_t, 2> MiniTaiXiu::totals(uint8_t currency) const {
    std::array<uint64_t, 2> sums{};
    for (const Bet& bet : m_games[currency].bets)
        sums[bet.side] += bet.amount;
    return sums;
}

std::array<uint32_t, 2> MiniTaiXiu::players(uint8_t currency) const {
    // A bot or an account counts once on its side, however often it bets.
    std::array<std::vector<std::string>, 2> seen;
    for (const Bet& bet : m_games[currency].bets) {
        // The prefix keeps a bot's name apart from an account key of the same text.
        const std::string who = bet.account.empty() ? "bot:" + bet.name : bet.account;
        auto& side = seen[bet.side];
        if (std::find(side.begin(), side.end(), who) == side.end())
            side.push_back(who);
    }
    return {static_cast<uint32_t>(seen[0].size()), static_cast<uint32_t>(seen[1].size())};
}

std::string MiniTaiXiu::historyNumbers(uint8_t currency) const {
    const auto& games = m_history[currency];
    std::string text;
    // With 25 games kept it starts at index 5. The size is compared first because the unsigned
    // difference would wrap below 20 games.
    for (size_t i = games.size() > kShownHistory ? games.size() - kShownHistory : 0; i < games.size(); ++i)
        text += (text.empty() ? "" : ",") + std::to_string(games[i].number);
    return text;
}

// Covers the same games as historyNumbers, so the nth digit belongs to the nth number.
std::string MiniTaiXiu::historyDigits(uint8_t currency) const {
    const auto& games = m_history[currency];
    std::string text;
    for (size_t i = games.size() > kShownHistory ? games.size() - kShownHistory : 0; i < games.size(); ++i)
        text += sideOf(games[i].dice) == kTai ? '0' : '1';
    return text;
}

// The pointer leads into the history and holds until a later roll pushes that game out.
const MiniTaiXiu::Game* MiniTaiXiu::finished(uint8_t currency, uint32_t number) const {
    for (const Game& game : m_history[currency]) {
        if (game.number == number)
            return &game;
    }
    return nullptr;
}

std::string MiniTaiXiu::betRecords(const Game& game, uint8_t side) {
    std::string text;
    for (const Bet& bet : game.bets) {
        if (bet.side != side)
            continue;
        // The box splits on its separators, so a name keeps none of them.
        std::string name = bet.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
        text += name + "," + std::to_string(bet.amount) + "," + std::to_string(bet.paid) + "," +
                std::to_string(bet.second) + ";";
    }
    return text;
}

// to_string is needed because a bare uint8_t would be appended as a character; {6, 4, 3} gives
// "6;4;3".
std::string MiniTaiXiu::diceText(const Dice& dice) {
    return std::to_string(dice[0]) + ";" + std::to_string(dice[1]) + ";" + std::to_string(dice[2]);
}

std::string MiniTaiXiu::topList(uint8_t currency) const {
    std::string text;
    for (const TopWin& win : m_top[currency]) {
        std::string name = win.name;
        // This list has other separators than betRecords, so here a comma or semicolon in a name
        // may stay.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '|' || c == '!'; }, ' ');
        text += (text.empty() ? "" : "!") + std::to_string(win.second) + "|" + name + "|" +
                std::to_string(win.win) + "|" + std::to_string(win.side) + "|" + std::to_string(win.number);
    }
    return text;
}

}  // namespace testserver::games
