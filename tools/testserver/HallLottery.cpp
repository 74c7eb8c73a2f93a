// The hall's lottery: every day that is over has a result of 27 prizes drawn from the day alone,
// so it reads the same on every start; a player bets gold on one to four two-digit numbers in
// one of five kinds, and the hall keeps each account's bets while it runs.
#include <cstdio>

#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace {

constexpr int64_t kDaySeconds = 24 * 3600;

// The numbers a bet of the kind holds: kinds 0 and 1 one, the others as many as the kind.
size_t numbersOf(uint8_t kind) {
    return kind < 2 ? 1 : kind;
}

// One bet as the lottery screen lists it: its numbers as two digits, then the stake.
std::string betRecord(const std::vector<uint8_t>& numbers, uint32_t stake) {
    std::string record;
    char text[8];
    for (uint8_t number : numbers) {
        std::snprintf(text, sizeof(text), "%02u,", static_cast<unsigned>(number % 100));
        record += text;
    }
    return record + std::to_string(stake) + ";";
}

}  // namespace

int64_t Hall::calendarSeconds() const {
    const auto at = m_settings.wallClock ? m_settings.wallClock() : std::chrono::system_clock::now();
    return static_cast<int64_t>(std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count());
}

void Hall::lotteryResult(Exchange& exchange) {
    const Received& in = exchange.in();
    uint32_t asked = 0;
    if (!session(in)) {
        exchange.reply(failure(255, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!readU32(in, 47, asked)) {
        exchange.reply(failure(255, kContentInvalid, "The request names no day."));
        return;
    }
    const int64_t day = asked / kDaySeconds;
    if (day >= calendarSeconds() / kDaySeconds) {
        exchange.reply(failure(255, kNoResultYet, "That day has not been drawn yet."));
        return;
    }
    // Five digits a prize, each record ended by ';'; the last two digits are the number that won.
    std::string result;
    uint64_t state = static_cast<uint64_t>(day) * 6364136223846793005ULL + 1442695040888963407ULL;
    for (int prize = 0; prize < kLotteryPrizes; ++prize) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        char record[8];
        std::snprintf(record, sizeof(record), "%05u;", static_cast<unsigned>((state >> 33) % 100000));
        result += record;
    }
    exchange.reply(Packet(255).u32(1, 0).text(117, result));
}

void Hall::lotteryBets(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    uint8_t kind = 0;
    if (!player) {
        exchange.reply(failure(513, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!readU8(in, 54, kind) || kind >= kLotteryKinds) {
        exchange.reply(failure(513, kContentInvalid, "There is no such kind of bet."));
        return;
    }
    std::string bets;
    for (const LotteryBet& bet : m_lotteryBets[player->account]) {
        if (bet.kind == kind)
            bets += betRecord(bet.numbers, bet.stake);
    }
    exchange.reply(Packet(513).u32(1, 0).text(85, bets));
}

void Hall::lotteryBet(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player) {
        exchange.reply(failure(515, kNotSignedIn, kNotSignedInText));
        return;
    }
    LotteryBet bet;
    bool read =
        readU8(in, 54, bet.kind) && bet.kind < kLotteryKinds && readU32(in, 18, bet.stake) && bet.stake > 0;
    for (size_t i = 0; read && i < numbersOf(bet.kind); ++i) {
        uint8_t number = 0;
        read = readU8(in, static_cast<int32_t>(158 + i), number) && number <= 99;
        bet.numbers.push_back(number);
    }
    if (!read) {
        exchange.reply(
            failure(515, kContentInvalid, "A bet needs its kind, its two-digit numbers and a stake."));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    if (!account || account->goldBalance < bet.stake) {
        exchange.reply(failure(515, kBalanceTooLow, std::to_string(bet.stake)));
        return;
    }
    const Accounts::Moved paid = m_accounts.move({{player->account, 0, -int64_t{bet.stake}}});
    if (paid != Accounts::Moved::Ok) {
        exchange.reply(paid == Accounts::Moved::TooLow
                           ? failure(515, kBalanceTooLow, std::to_string(bet.stake))
                           : failure(515, kContentInvalid, "The bet could not be stored."));
        return;
    }
    const std::string record = betRecord(bet.numbers, bet.stake);
    m_lotteryBets[player->account].push_back(std::move(bet));
    exchange.reply(Packet(515).u32(1, 0).text(85, record));
}

}  // namespace testserver
