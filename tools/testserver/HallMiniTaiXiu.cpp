// The floating Tai Xiu in the hall: its requests, and its games on the hall's clock pushed to the
// accounts that joined, each better paid and told his balances.
#include <algorithm>
#include <limits>

#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallTypes.h"

namespace testserver {
namespace {

using games::MiniTaiXiu;

// The statuses of the window's join and bet answers.
constexpr uint32_t kBelowAmount = 26;
// Answers a currency above 1, and also a join in gold while the gold game is switched off.
constexpr uint32_t kNoSuchCurrency = 78;
constexpr uint32_t kOtherSide = 79;
constexpr uint32_t kCannotPlay = 81;  // with a text, which the window follows by the currency
constexpr uint32_t kUnknownGame = 123;
// The pushes of a game.
constexpr uint32_t kStarted = 282;
constexpr uint32_t kXuDice = 283;
constexpr uint32_t kGoldDice = 284;
constexpr uint32_t kClosed = 285;
constexpr uint32_t kOwnOutcome = 286;
// The kind of the balance push that follows a game.
constexpr uint8_t kMiniGameBalance = 5;

// Caps a 64-bit sum at what a 32-bit field holds: 5,000,000,000 goes out as 4,294,967,295, where a
// bare cast would wrap it to 705,032,704.
uint32_t onWire(uint64_t amount) {
    return static_cast<uint32_t>(std::min<uint64_t>(amount, std::numeric_limits<uint32_t>::max()));
}

// Works on its own copy of the packet, so the caller must use what is returned; the argument
// itself stays without dice.
Packet withDice(Packet packet, const MiniTaiXiu::Dice& dice) {
    return packet.u8(131, dice[0]).u8(132, dice[1]).u8(133, dice[2]);
}

}  // namespace

// Takes m_mutex itself, so a caller must not hold it already: a std::mutex cannot be locked twice
// by one thread. A currency above 1 is ignored without a word.
void Hall::fixNextMiniDice(uint8_t currency, const games::MiniTaiXiu::Dice& dice) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (currency <= 1)
        m_miniTaiXiu.fixNext(currency, dice);
}

// Brings the games up to the present, then turns each event into pushes in the order the game
// returned them. When nothing fell due it leaves early, so stale joins are only dropped on a run
// that has something to push.
void Hall::runMiniTaiXiu(Exchange& exchange) {
    // Credits a win and returns by how much the balance really rose, 0 for an unknown account or a
    // refused move. The amount is capped before it becomes a signed change.
    const auto pay = [this](const std::string& key, uint8_t currency, uint64_t amount) -> uint64_t {
        const Account* before = m_accounts.find(key);
        if (!before)
            return 0;
        // Copied out before the move, so that the comparison below does not depend on what the
        // account holds afterwards.
        const uint64_t had = currency == 1 ? before->goldBalance : before->freeBalance;
        const int64_t change =
            static_cast<int64_t>(std::min<uint64_t>(amount, std::numeric_limits<uint32_t>::max()));
        // The change of the free balance comes first and that of gold second; exactly one of them
        // can be nonzero.
        if (m_accounts.move({{key, currency == 1 ? 0 : change, currency == 1 ? change : 0}}) !=
            Accounts::Moved::Ok)
            return 0;
        const Account* after = m_accounts.find(key);
        const uint64_t has = after ? (currency == 1 ? after->goldBalance : after->freeBalance) : had;
        return has > had ? has - had : 0;
    };
    const std::vector<MiniTaiXiu::Event> events = m_miniTaiXiu.advance(now(), calendarSeconds(), pay);
    if (events.empty())
        return;
    // The joined accounts whose session is still the one they joined in, and its connection.
    std::vector<int> joined;
    // Each entry pairs an account with the token it joined by. An account that has signed in anew
    // has another token, so its entry goes and it must join again to get pushes. The iterator
    // moves on by erase or by the increment, never by both.
    for (auto it = m_miniTaiXiuJoined.begin(); it != m_miniTaiXiuJoined.end();) {
        const auto token = m_tokens.find(it->first);
        const auto session = token != m_tokens.end() && token->second == it->second
                                 ? m_sessions.find(token->second)
                                 : m_sessions.end();
        if (session == m_sessions.end()) {
            it = m_miniTaiXiuJoined.erase(it);
            continue;
        }
        joined.push_back(session->second.connection);
        ++it;
    }
    // A join keeps no currency, so these pushes reach every joined connection, whichever currency
    // it plays in.
    const auto toJoined = [&](const Packet& packet) {
        for (int connection : joined)
            exchange.send(connection, packet);
    };
    for (const MiniTaiXiu::Event& event : events) {
        if (event.kind == MiniTaiXiu::Event::Started) {
            toJoined(Packet(kStarted).u8(47, event.seconds).u32(175, event.number));
        } else if (event.kind == MiniTaiXiu::Event::Closed) {
            toJoined(Packet(kClosed));
        } else {
            // The two throws are indexed as the currencies are: 0 for Xu, 1 for gold.
            toJoined(withDice(Packet(kXuDice), event.dice[0]));
            toJoined(withDice(Packet(kGoldDice), event.dice[1]));
            // The window credits no win itself: each better hears his outcome, then his balances.
            for (const MiniTaiXiu::Outcome& outcome : event.outcomes) {
                // A win is told without the stake: 195 paid on a bet of 100 shows 95. Taking the
                // smaller of paid and bet keeps the unsigned subtraction from wrapping when less
                // than the stake was credited; it then shows 0. A loss shows the stake.
                const uint64_t amount =
                    outcome.won() ? outcome.paid - std::min(outcome.paid, outcome.bet) : outcome.bet;
                // Looked up by account and not in the joined list, so a better whose join has
                // lapsed still hears his outcome if he is connected.
                const int connection = connectionOf(outcome.account);
                if (connection >= 0)
                    exchange.send(connection,
                                  Packet(kOwnOutcome).u8(54, outcome.won() ? 1 : 0).u32(97, onWire(amount)));
                const std::string text = "Tai Xiu #" + std::to_string(event.number) + ": " +
                                         (outcome.won() ? "won " : "lost ") + std::to_string(amount) +
                                         (outcome.currency == 1 ? " Gold" : " Xu");
                pushBalances(exchange, outcome.account, kMiniGameBalance, text);
            }
        }
    }
}

// Top, detail, info and join each have a branch that returns; whatever is left is handled as a
// bet. A new request type therefore needs its branch above the bet.
void Hall::miniTaiXiuRequest(Exchange& exchange) {
    using namespace types;
    const Received& in = exchange.in();
    const uint32_t type = replyTo(static_cast<Request>(in.type));
    const Session* player = session(in);
    if (!player) {
        exchange.reply(failure(type, kNotSignedIn, kNotSignedInText));
        return;
    }
    // What fell due since the last tick comes before the answer.
    runMiniTaiXiu(exchange);
    const std::string account = player->account;
    uint8_t currency = 1;
    readU8(in, 54, currency);
    if (currency > 1) {
        exchange.reply(failure(type, kNoSuchCurrency, "There is no such currency."));
        return;
    }
    // Only the join and the bet look at this; the top list, finished games and totals are answered
    // while the game is switched off.
    const bool open = m_settings.minis.taiXiu.on(currency);
    const char* const offText = "the Tai Xiu mini game is switched off in";

    if (in.type == kTaiXiuMiniTop) {
        exchange.reply(Packet(type).u32(1, 0).u8(54, currency).text(64, m_miniTaiXiu.topList(currency)));
        return;
    }
    if (in.type == kTaiXiuMiniDetail) {
        // A request without a number ends in the same answer as a number that matches no finished
        // game.
        uint32_t number = 0;
        const MiniTaiXiu::Game* game =
            readU32(in, 27, number) ? m_miniTaiXiu.finished(currency, number) : nullptr;
        if (!game) {
            exchange.reply(failure(type, kUnknownGame, "There is no finished game with this number."));
            return;
        }
        exchange.reply(Packet(type)
                           .u32(1, 0)
                           .text(127, MiniTaiXiu::betRecords(*game, MiniTaiXiu::kTai))
                           .text(128, MiniTaiXiu::betRecords(*game, MiniTaiXiu::kXiu))
                           .text(117, MiniTaiXiu::diceText(game->dice))
                           .u32(27, game->number)
                           .u8(48, MiniTaiXiu::sideOf(game->dice)));
        return;
    }
    if (in.type == kTaiXiuMiniInfo) {
        const auto totals = m_miniTaiXiu.totals(currency);
        const auto players = m_miniTaiXiu.players(currency);
        exchange.reply(Packet(type)
                           .u32(1, 0)
                           .u32(127, onWire(totals[0]))
                           .u32(128, onWire(totals[1]))
                           .u32(129, players[0])
                           .u32(130, players[1]),
                       true);
        return;
    }
    if (in.type == kTaiXiuMiniJoin) {
        // The window answers 78 by joining in Xu; a Xu game switched off is refused with a text.
        if (!open) {
            // Xu must not be refused with 78 as well, or the window would answer by asking for the
            // very join that was just refused.
            exchange.reply(currency == 1 ? failure(type, kNoSuchCurrency, "The gold game is switched off.")
                                         : failure(type, kCannotPlay, offText));
            return;
        }
        // This is the token runMiniTaiXiu compares with the account's current one. Joining again
        // overwrites it, so an account has one entry and gets each push once.
        m_miniTaiXiuJoined[account] = in.value(0);
        const auto players = m_miniTaiXiu.players(currency);
        Packet reply(type);
        reply.u32(1, 0).u32(129, players[0]).u32(130, players[1]);
        if (const auto own = m_miniTaiXiu.ownBet(currency, account))
            reply.u8(54, own->first).u32(18, onWire(own->second));
        // Read once, so that the state sent and the fields chosen by it agree: the seconds left go
        // only with betting, the dice only with a result.
        const MiniTaiXiu::State state = m_miniTaiXiu.state();
        reply.u8(105, static_cast<uint8_t>(state));
        if (state == MiniTaiXiu::State::Betting)
            reply.u8(47, m_miniTaiXiu.secondsLeft(now()));
        if (state == MiniTaiXiu::State::Result)
            reply = withDice(reply, m_miniTaiXiu.current(currency).dice);
        reply.u32(175, m_miniTaiXiu.number())
            .text(179, m_miniTaiXiu.historyNumbers(currency))
            .text(117, m_miniTaiXiu.historyDigits(currency));
        exchange.reply(reply);
        return;
    }
    // A bet.
    uint8_t side = 0;
    uint32_t amount = 0;
    if (!readU8(in, 94, side) || side > 1 || !readU32(in, 53, amount) || amount == 0) {
        exchange.reply(failure(type, kContentInvalid, "There is no such side or amount."));
        return;
    }
    if (!open) {
        exchange.reply(failure(type, kCannotPlay, offText));
        return;
    }
    // Asked before any gold or Xu moves, so that a refusal has no stake to give back.
    const MiniTaiXiu::BetCheck check = m_miniTaiXiu.canBet(currency, account, side);
    if (check == MiniTaiXiu::BetCheck::Closed) {
        exchange.reply(failure(type, kCannotPlay, "betting on this game has closed in"));
        return;
    }
    if (check == MiniTaiXiu::BetCheck::OtherSide) {
        exchange.reply(failure(type, kOtherSide, "Your bet of this game is on the other side."));
        return;
    }
    // The amount is widened before it is negated: 100 becomes -100, while negating the unsigned
    // 32-bit value would give 4,294,967,196.
    const Accounts::Moved moved = m_accounts.move(
        {{account, currency == 1 ? 0 : -int64_t{amount}, currency == 1 ? -int64_t{amount} : 0}});
    if (moved != Accounts::Moved::Ok) {
        exchange.reply(moved == Accounts::Moved::TooLow
                           ? failure(type, kBelowAmount, std::to_string(amount))
                           : failure(type, kContentInvalid, "The bet could not be stored."));
        return;
    }
    const Account* who = m_accounts.find(account);
    // The name recorded with the bet is the full name, else the account's name, else the key.
    const std::string shown = who ? (who->fullName.empty() ? who->name : who->fullName) : account;
    // The bet is entered only once the stake has been taken, so a failed move leaves no unpaid bet
    // in the game.
    m_miniTaiXiu.bet(currency, account, shown, side, amount, calendarSeconds());
    exchange.reply(Packet(type).u32(1, 0));
}

}  // namespace testserver
