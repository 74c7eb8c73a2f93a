// The hall's lottery: a draw of 27 prizes every day of the hall's calendar at a set time, bets of
// five kinds on two-digit numbers taken until a closing time before it, and the wins paid in gold
// at the draw; the bets and the days paid are kept in the hall's database.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"

namespace testserver {

// When the lottery runs: times of the hall's day, counted from its midnight (UTC+7).
struct LotterySettings {
    // Open: every sign-in reply says so (tag 180 = 1) and bets are taken; closed: bets are refused
    // with code 109, and results are still given.
    bool open = true;
    // Bets on the day end at the closing time; the day's prizes are drawn and paid at the draw
    // time, and later bets go to the next day. The closing time is at most the draw time.
    std::chrono::seconds closing{18 * 3600};
    std::chrono::seconds draw{18 * 3600 + 30 * 60};
};

class HallLottery {
public:
    static constexpr int kPrizes = 27;
    static constexpr uint8_t kKinds = 5;
    // Stakes are whole thousands of gold.
    static constexpr uint32_t kStakeStep = 1000;
    // The lottery's own reply codes.
    static constexpr uint32_t kNoResultYet = 106;   // the day asked for is not drawn yet
    static constexpr uint32_t kStakeInvalid = 108;  // 0, no multiple of the step, above the gold
    static constexpr uint32_t kOutOfService = 109;  // the lottery is switched off
    static constexpr uint32_t kClosed = 111;        // between the closing time and the draw
    // A day of the hall's calendar as dd/mm/yyyy, and an amount with dots between its thousands,
    // as the lottery's messages and statement page write them.
    static std::string dateOf(uint32_t day);
    static std::string withDots(uint64_t amount);
    // What a winning bet pays, in stakes (its own stake included), by kind: 0 for each prize that
    // ends in its number, 1 when the first prize does, 2 to 4 when every one of its numbers ends
    // one prize or more.
    static constexpr uint32_t kMultipliers[kKinds] = {3, 70, 12, 50, 200};

    struct Bet {
        std::string account;  // Accounts::keyOf
        uint32_t day = 0;     // of the hall's calendar (Events::dayOf)
        uint8_t kind = 0;
        std::vector<uint8_t> numbers;
        uint32_t stake = 0;
    };
    struct Win {
        std::string account;
        uint32_t day = 0;
        uint64_t amount = 0;  // what was credited may be less: no balance passes 32 bits
    };

    // Reads the bets of the days not paid yet; rows that do not read refuse the hall's start.
    // `now` is the hall's calendar in seconds since 1970.
    HallLottery(Accounts& accounts, LotterySettings settings, std::function<int64_t()> now);

    const LotterySettings& settings() const { return m_settings; }
    // The numbers a bet of the kind holds.
    static size_t numbersOf(uint8_t kind) { return kind < 2 ? 1 : kind; }
    // The second of the day's draw.
    int64_t drawAt(uint32_t day) const;
    bool drawn(uint32_t day) const { return m_now() >= drawAt(day); }
    // The day's prizes as the lottery screen reads them ("12345;...;67;"), drawn from the day alone,
    // and the number (the last two digits) of each.
    static std::string result(uint32_t day);
    static std::vector<uint8_t> endings(uint32_t day);
    // The whole payout of a bet on the day whose prizes end in `endings`; 0 when it lost.
    static uint64_t payout(const Bet& bet, const std::vector<uint8_t>& endings);

    // The day the bets placed now go to: today until its closing time, the next day after its draw;
    // none in between, or while that day has been paid already (a calendar set back).
    std::optional<uint32_t> openDay() const;
    // The day whose bets the lists show: today until its draw, then the next day.
    uint32_t listedDay() const;
    std::vector<Bet> betsOf(const std::string& account, uint8_t kind) const;

    enum class Placed { Ok, Closed, TooLow, Failed };
    // Takes the stake from the gold and keeps the bet for the open day, both or neither.
    Placed place(Bet bet);
    // Pays every day whose draw is over and whose bets are not paid: the wins credited and the day
    // marked paid in one transaction each, so that no win is paid twice. The wins paid.
    std::vector<Win> payDue();

private:
    bool readRows();
    bool paid(uint32_t day) const;

    Accounts& m_accounts;
    LotterySettings m_settings;
    std::function<int64_t()> m_now;
    std::vector<Bet> m_bets;  // of the days not paid yet, in the order they were placed
    int64_t m_retryAt = 0;    // after a payment the store refused: no try before this second
};

}  // namespace testserver
