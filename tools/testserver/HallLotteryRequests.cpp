// The lottery's requests: a day's result (254), the player's bets of a kind on the day the lists
// show (512) and a bet (514); and the payment of each draw, pushed to the winners signed in.
#include <cstdio>
#include <ctime>

#include "tools/testserver/Events.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallLottery.h"

namespace testserver {
namespace {

// The push of a win: its text is shown as a toast.
constexpr uint8_t kToast = 3;

// One bet as the lottery screen lists it: its numbers as two digits, then the stake.
std::string betRecord(const std::vector<uint8_t>& numbers, uint32_t stake) {
    std::string record;
    char text[8];
    // The remainder keeps every number to two digits, so the text always fits its buffer. Numbers
    // 7 and 42 with a stake of 5000 give "07,42,5000;".
    for (uint8_t number : numbers) {
        std::snprintf(text, sizeof(text), "%02u,", static_cast<unsigned>(number % 100));
        record += text;
    }
    return record + std::to_string(stake) + ";";
}

// Hours and minutes of a time of day; leftover seconds are dropped. 66600 seconds give 66600 /
// 3600 = 18 and 1110 % 60 = 30, so "18:30".
std::string timeOf(std::chrono::seconds afterMidnight) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02d:%02d", static_cast<int>(afterMidnight.count() / 3600),
                  static_cast<int>(afterMidnight.count() / 60 % 60));
    return text;
}

// Reads the bet's kind and numbers (tags 158 on, as many as the kind holds): false when one is
// missing, is no two-digit number or stands twice.
bool readBet(const Received& in, HallLottery::Bet& bet) {
    // The kind must pass before the loop, since numbersOf turns it into the count of tags to read:
    // kinds 0 and 1 read tag 158 alone, kind 4 reads 158 to 161.
    if (!readU8(in, 54, bet.kind) || bet.kind >= HallLottery::kKinds)
        return false;
    for (size_t i = 0; i < HallLottery::numbersOf(bet.kind); ++i) {
        uint8_t number = 0;
        if (!readU8(in, static_cast<int32_t>(158 + i), number) || number > 99)
            return false;
        for (uint8_t taken : bet.numbers) {
            if (taken == number)
                return false;
        }
        bet.numbers.push_back(number);
    }
    return true;
}

}  // namespace

// Dots go in from the right, so an insertion does not move the places still to come: 1234567
// becomes "1234.567" and then "1.234.567". The signed index matters for short amounts: for "50" it
// starts at -1 and the loop does not run.
std::string HallLottery::withDots(uint64_t amount) {
    std::string digits = std::to_string(amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ".");
    return digits;
}

std::string HallLottery::dateOf(uint32_t day) {
    // The day is widened before the multiplication; in 32 bits the product would wrap from day
    // 49711 on. gmtime_r then adds no local time zone, which could shift the date: day 0 gives
    // 01/01/1970.
    const std::time_t midnight = static_cast<std::time_t>(day) * 24 * 3600;
    std::tm date{};
    gmtime_r(&midnight, &date);
    char text[40];
    std::snprintf(text, sizeof(text), "%02d/%02d/%04d", date.tm_mday, date.tm_mon + 1, date.tm_year + 1900);
    return text;
}

int64_t Hall::calendarSeconds() const {
    // A clock given in the settings takes the place of the system clock. Rounding down, not
    // towards zero, keeps seconds in order before 1970 too.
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
    const uint32_t day = Events::dayOf(asked);
    // This check has to come before the result is made: the prizes follow from the day alone, so
    // result() would give a coming day's prizes just as readily.
    if (!m_lottery->drawn(day)) {
        exchange.reply(failure(255, HallLottery::kNoResultYet,
                               "That day is drawn at " + timeOf(m_lottery->settings().draw) + "."));
        return;
    }
    exchange.reply(Packet(255).u32(1, 0).text(117, HallLottery::result(day)));
}

void Hall::lotteryBets(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    uint8_t kind = 0;
    if (!player) {
        exchange.reply(failure(513, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!readU8(in, 54, kind) || kind >= HallLottery::kKinds) {
        exchange.reply(failure(513, kContentInvalid, "There is no such kind of bet."));
        return;
    }
    std::string bets;
    for (const HallLottery::Bet& bet : m_lottery->betsOf(player->account, kind))
        bets += betRecord(bet.numbers, bet.stake);
    exchange.reply(Packet(513).u32(1, 0).text(85, bets));
}

void Hall::lotteryBet(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player) {
        exchange.reply(failure(515, kNotSignedIn, kNotSignedInText));
        return;
    }
    HallLottery::Bet bet;
    bet.account = player->account;
    if (!readBet(in, bet) || !readU32(in, 18, bet.stake)) {
        exchange.reply(failure(515, kContentInvalid,
                               "A bet needs its kind, its different two-digit numbers and a stake."));
        return;
    }
    const LotterySettings& times = m_lottery->settings();
    // Asked here because Placed has no value for a lottery switched off; code 109 for a bet comes
    // from this branch.
    if (!times.open) {
        exchange.reply(failure(515, HallLottery::kOutOfService, "The lottery is closed."));
        return;
    }
    if (!m_lottery->openDay()) {
        exchange.reply(failure(515, HallLottery::kClosed,
                               "Bets on today's draw closed at " + timeOf(times.closing) +
                                   "; they open again after the draw at " + timeOf(times.draw) + "."));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    const std::string stakeText =
        "A stake is a whole number of thousands of gold, at most the gold you have.";
    // Zero is tested on its own because it passes the remainder test. 1500 is refused for its
    // remainder of 500, and 2000 passes when the gold is at least 2000.
    if (bet.stake == 0 || bet.stake % HallLottery::kStakeStep != 0 || !account ||
        account->goldBalance < bet.stake) {
        exchange.reply(failure(515, HallLottery::kStakeInvalid, stakeText));
        return;
    }
    // The reply's record is built before place() is called, because the bet is moved into that
    // call and its numbers may be gone afterwards.
    const std::string record = betRecord(bet.numbers, bet.stake);
    // place() has its own answers for a closed day and too little gold, so these outcomes are
    // handled again although both were checked above.
    switch (m_lottery->place(std::move(bet))) {
        case HallLottery::Placed::Ok:
            exchange.reply(Packet(515).u32(1, 0).text(85, record));
            return;
        case HallLottery::Placed::Closed:
            exchange.reply(failure(515, HallLottery::kClosed, "Bets on this draw are closed."));
            return;
        case HallLottery::Placed::TooLow:
            exchange.reply(failure(515, HallLottery::kStakeInvalid, stakeText));
            return;
        case HallLottery::Placed::Failed:
            exchange.reply(failure(515, kContentInvalid, "The bet could not be stored; nothing was taken."));
            return;
    }
}

void Hall::drawLottery(Exchange& exchange) {
    if (!m_lottery)
        return;
    // The wins are already credited when payDue() returns them, so the push only tells the player
    // and the payment does not depend on it.
    for (const HallLottery::Win& win : m_lottery->payDue()) {
        pushBalances(exchange, win.account, kToast,
                     "Xo So of " + HallLottery::dateOf(win.day) + ": your numbers won " +
                         HallLottery::withDots(win.amount) + " gold.");
    }
}

}  // namespace testserver
