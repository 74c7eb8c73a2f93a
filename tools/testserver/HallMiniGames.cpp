// The floating card spins, Poker and Ba Cay: a join and the fund answer the jackpot fund of the
// currency, a spin takes the stake of the currency and level, deals and pays by the hand's level.
#include <algorithm>
#include <limits>

#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallTypes.h"

namespace testserver {
namespace {

using games::SpinGame;

// The spin result's own codes: a balance below the stake, and a game switched off in the
// currency (with a text, which the window follows by the currency).
constexpr uint32_t kBelowStake = 26;
constexpr uint32_t kSwitchedOff = 81;

uint32_t onWire(uint64_t amount) {
    return static_cast<uint32_t>(std::min<uint64_t>(amount, std::numeric_limits<uint32_t>::max()));
}

std::string cardText(const games::Cards& cards) {
    std::string text;
    for (const games::Card& card : cards) {
        if (!text.empty())
            text += ";";
        text += std::to_string(card.number) + "|" + std::to_string(card.suit);
    }
    return text;
}

}  // namespace

void Hall::spinRequest(Exchange& exchange) {
    using namespace types;
    const Received& in = exchange.in();
    const bool poker =
        in.type == kPokerJoin || in.type == kPokerFund || in.type == kPokerSpin || in.type == kPokerTop;
    const SpinGame game = poker ? SpinGame::Poker : SpinGame::BaCay;
    const bool spin = in.type == kPokerSpin || in.type == kBaCaySpin;
    const uint32_t type = replyTo(static_cast<Request>(in.type));
    const Session* player = session(in);
    if (!player) {
        exchange.reply(failure(type, kNotSignedIn, kNotSignedInText));
        return;
    }
    uint8_t currency = 1;
    uint8_t level = 0;
    readU8(in, 54, currency);
    readU8(in, 18, level);
    const uint32_t stake = games::MiniSpins::stake(currency, level);
    if (in.type == kPokerTop || in.type == kBaCayTop) {
        if (currency > 1) {
            exchange.reply(failure(type, kContentInvalid, "There is no such currency."));
            return;
        }
        exchange.reply(Packet(type).u32(1, 0).u8(54, currency).text(64, m_spins.topList(game, currency)));
        return;
    }
    if (stake == 0) {
        exchange.reply(failure(type, kContentInvalid, "There is no such currency or bet level."));
        return;
    }
    if (!spin) {
        exchange.reply(Packet(type).u32(1, 0).u32(18, onWire(m_spins.fund(game, currency))));
        return;
    }
    if (!(poker ? m_settings.minis.poker : m_settings.minis.baCay).on(currency)) {
        exchange.reply(failure(type, kSwitchedOff, "the game is switched off in"));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    const uint32_t balance = account ? (currency == 1 ? account->goldBalance : account->freeBalance) : 0;
    if (balance < stake) {
        exchange.reply(failure(type, kBelowStake, std::to_string(stake)));
        return;
    }
    const games::Spin dealt = m_spins.spin(game, currency, stake);
    // The win never takes the balance past what the wire and the accounts file hold.
    const uint64_t room = uint64_t{std::numeric_limits<uint32_t>::max()} - (balance - stake);
    const int64_t win = static_cast<int64_t>(std::min(dealt.win, room));
    const int64_t change = win - int64_t{stake};
    const Accounts::Moved moved =
        m_accounts.move({{player->account, currency == 1 ? 0 : change, currency == 1 ? change : 0}});
    if (moved != Accounts::Moved::Ok) {
        exchange.reply(moved == Accounts::Moved::TooLow
                           ? failure(type, kBelowStake, std::to_string(stake))
                           : failure(type, kContentInvalid, "The spin could not be stored."));
        return;
    }
    const Account* after = m_accounts.find(player->account);
    if (after)
        m_spins.noteWin(game, currency,
                        {calendarSeconds(), after->name, stake, static_cast<uint32_t>(win), dealt.level});
    const uint32_t now = after ? (currency == 1 ? after->goldBalance : after->freeBalance) : 0;
    exchange.reply(Packet(type)
                       .u32(1, 0)
                       .u8(117, dealt.level)
                       .u8(54, win > 0 ? 1 : 0)
                       .u32(97, static_cast<uint32_t>(win))
                       .u32(18, now)
                       .text(46, cardText(dealt.cards)));
}

}  // namespace testserver
