// The lottery's days, draws, bets and payments, and its two tables of the hall's database: the
// bets (kept after they are paid) and the days paid.
#include "tools/testserver/HallLottery.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "tools/testserver/DataFiles.h"
#include "tools/testserver/Events.h"

namespace testserver {
namespace {

constexpr int64_t kDaySeconds = 24 * 3600;
// The digits of each prize in the order of the result: the first prize and the next nine have
// five, the next ten four, then three of three and four of two.
constexpr int kDigits[HallLottery::kPrizes] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4,
                                               4, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
// After a payment the store refused, the next try waits this long.
constexpr int64_t kRetrySeconds = 60;

// The prizes of the day: the same numbers for the same day on every start.
std::vector<uint32_t> prizesOf(uint32_t day) {
    // The day is the whole seed and no result is stored: result() and endings() each work the
    // prizes out anew and agree because of it. Changing a constant, a step or the order of kDigits
    // would change the results of days already shown and paid. The day is widened before 1 is
    // added, so the highest day does not wrap to 0.
    uint64_t state = (uint64_t{day} + 1) * 0x9E3779B97F4A7C15ULL;
    std::vector<uint32_t> prizes;
    for (int digits : kDigits) {
        // splitmix64: every step's bits depend on the whole state.
        state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // Five digits give a range of 100000, so a prize lies in 0..99999 and may be short, such
        // as 42; result() puts the leading zeros back.
        uint32_t range = 1;
        for (int i = 0; i < digits; ++i)
            range *= 10;
        prizes.push_back(static_cast<uint32_t>(z % range));
    }
    return prizes;
}

std::string numbersText(const std::vector<uint8_t>& numbers) {
    std::string text;
    for (uint8_t number : numbers)
        text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

// Appends to numbers, so the caller passes it empty; after false it may hold the part read so far.
bool readNumbers(const std::string& text, uint8_t kind, std::vector<uint8_t>& numbers) {
    size_t start = 0;
    // For "5,12" the pieces start at 0 and 2, then start becomes 5, past the size of 4, and the
    // loop ends. With <= the piece after a closing comma is looked at too instead of being
    // dropped.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        uint32_t number = 0;
        if (!datafiles::number(text.substr(start, end - start), number) || number > 99)
            return false;
        numbers.push_back(static_cast<uint8_t>(number));
        start = end + 1;
    }
    return numbers.size() == HallLottery::numbersOf(kind);
}

}  // namespace

HallLottery::HallLottery(Accounts& accounts, LotterySettings settings, std::function<int64_t()> now)
    : m_accounts(accounts), m_settings(settings), m_now(std::move(now)) {
    using std::chrono::seconds;
    // The draw is bounded first because it is the upper bound of the closing: both then fall
    // within one day, the closing no later than the draw, which openDay() relies on.
    m_settings.draw = std::clamp(m_settings.draw, seconds(0), seconds(kDaySeconds - 1));
    m_settings.closing = std::clamp(m_settings.closing, seconds(0), m_settings.draw);
    // readRows() adds bets as it goes, so a failure midway would leave some of them; none are kept
    // then.
    if (m_accounts.store().ok() && !readRows())
        m_bets.clear();
}

bool HallLottery::readRows() {
    HallStore& store = m_accounts.store();
    std::vector<HallStore::Row> rows;
    // Paid bets stay in their table, so the days paid are what keeps a restart from loading and
    // paying them again. The order by id restores the order in which the bets were placed.
    if (!store.query("SELECT account, day, kind, numbers, stake FROM lottery_bets "
                     "WHERE day NOT IN (SELECT day FROM lottery_days) ORDER BY id",
                     {}, rows)) {
        store.refuseRows("the lottery's bets", "they cannot be read");
        return false;
    }
    for (const HallStore::Row& row : rows) {
        Bet bet;
        bet.account = HallStore::text(row[0]);
        const int64_t day = HallStore::number(row[1]);
        const int64_t kind = HallStore::number(row[2]);
        const int64_t stake = HallStore::number(row[4]);
        // The ranges are checked on the 64-bit values, before the casts below could wrap a bad one
        // into a valid one. The kind is checked before readNumbers() takes it as a uint8_t.
        const bool read = !bet.account.empty() && day >= 0 && day <= std::numeric_limits<uint32_t>::max() &&
                          kind >= 0 && kind < kKinds && stake > 0 &&
                          stake <= std::numeric_limits<uint32_t>::max() &&
                          readNumbers(HallStore::text(row[3]), static_cast<uint8_t>(kind), bet.numbers);
        if (!read) {
            store.refuseRows("the lottery's bets", "a bet of \"" + datafiles::printable(bet.account) +
                                                       "\" on day " + std::to_string(day) +
                                                       " does not read as one");
            return false;
        }
        bet.day = static_cast<uint32_t>(day);
        bet.kind = static_cast<uint8_t>(kind);
        bet.stake = static_cast<uint32_t>(stake);
        m_bets.push_back(std::move(bet));
    }
    return true;
}

int64_t HallLottery::drawAt(uint32_t day) const {
    // Midnight of the day in the hall's zone, plus the draw's time. The day is widened first: day
    // 50000 is 4320000000 seconds, more than 32 bits hold.
    return int64_t{day} * kDaySeconds - Events::kZoneOffset + m_settings.draw.count();
}

std::string HallLottery::result(uint32_t day) {
    std::string text;
    const std::vector<uint32_t> prizes = prizesOf(day);
    for (size_t i = 0; i < prizes.size(); ++i) {
        char record[8];
        // A five-digit prize of 42 becomes "00042;", which with its closing zero takes 7 of the 8
        // bytes.
        std::snprintf(record, sizeof(record), "%0*u;", kDigits[i], static_cast<unsigned>(prizes[i]));
        text += record;
    }
    return text;
}

// Keeps the order of the prizes and any duplicates: payout() takes the front as the first prize
// and counts repeats for kind 0. A prize of 12345 ends in 45.
std::vector<uint8_t> HallLottery::endings(uint32_t day) {
    std::vector<uint8_t> last;
    for (uint32_t prize : prizesOf(day))
        last.push_back(static_cast<uint8_t>(prize % 100));
    return last;
}

uint64_t HallLottery::payout(const Bet& bet, const std::vector<uint8_t>& endings) {
    if (bet.kind >= kKinds || bet.numbers.size() != numbersOf(bet.kind) || endings.empty())
        return 0;
    const uint64_t whole = uint64_t{bet.stake} * kMultipliers[bet.kind];
    // Kind 0 pays once for each prize with that ending, so a number met twice pays double; the
    // other kinds pay at most once.
    if (bet.kind == 0)
        return whole * static_cast<uint64_t>(std::count(endings.begin(), endings.end(), bet.numbers[0]));
    if (bet.kind == 1)
        return endings[0] == bet.numbers[0] ? whole : 0;
    const bool all = std::all_of(bet.numbers.begin(), bet.numbers.end(), [&endings](uint8_t number) {
        return std::find(endings.begin(), endings.end(), number) != endings.end();
    });
    return all ? whole : 0;
}

std::optional<uint32_t> HallLottery::openDay() const {
    const int64_t now = m_now();
    const uint32_t today = Events::dayOf(now);
    // Taking the draw's time off again gives midnight. With closing at 18:00 and the draw at
    // 18:30, bets at 17:59 go to today, at 18:10 to no day, and from 18:30 to tomorrow.
    const int64_t closing = drawAt(today) - m_settings.draw.count() + m_settings.closing.count();
    std::optional<uint32_t> day;
    if (now < closing)
        day = today;
    else if (now >= drawAt(today))
        day = today + 1;
    // A bet stored for a day already marked paid would be left out by readRows() at the next
    // start.
    if (day && paid(*day))
        return std::nullopt;
    return day;
}

// Between closing and draw openDay() gives no day, but the bets waiting for today's draw are still
// listed.
uint32_t HallLottery::listedDay() const {
    const uint32_t today = Events::dayOf(m_now());
    return drawn(today) ? today + 1 : today;
}

std::vector<HallLottery::Bet> HallLottery::betsOf(const std::string& account, uint8_t kind) const {
    const uint32_t day = listedDay();
    std::vector<Bet> bets;
    for (const Bet& bet : m_bets) {
        if (bet.account == account && bet.kind == kind && bet.day == day)
            bets.push_back(bet);
    }
    return bets;
}

bool HallLottery::paid(uint32_t day) const {
    std::vector<HallStore::Row> rows;
    return m_accounts.store().query("SELECT day FROM lottery_days WHERE day = ?", {int64_t{day}}, rows) &&
           !rows.empty();
}

HallLottery::Placed HallLottery::place(Bet bet) {
    const std::optional<uint32_t> day = openDay();
    if (!day)
        return Placed::Closed;
    bet.day = *day;
    HallStore& store = m_accounts.store();
    // The bet's row is written by the callback of the move that takes the stake, and m_bets gets
    // the bet after Moved::Ok alone, so a refused bet is not held for payment. The stake is
    // widened before the minus, which would wrap in 32 bits.
    const Accounts::Moved moved = m_accounts.move({{bet.account, 0, -int64_t{bet.stake}}}, [&] {
        return store.exec(
            "INSERT INTO lottery_bets (account, day, kind, numbers, stake) VALUES (?, ?, ?, ?, ?)",
            {bet.account, int64_t{bet.day}, int64_t{bet.kind}, numbersText(bet.numbers), int64_t{bet.stake}});
    });
    if (moved != Accounts::Moved::Ok)
        return moved == Accounts::Moved::TooLow ? Placed::TooLow : Placed::Failed;
    m_bets.push_back(std::move(bet));
    return Placed::Ok;
}

std::vector<HallLottery::Win> HallLottery::payDue() {
    std::vector<Win> wins;
    const int64_t now = m_now();
    if (now < m_retryAt)
        return wins;
    // Each pass pays the earliest due day and erases its bets, so several days missed while the
    // hall was down are paid in order and the loop ends.
    for (;;) {
        std::optional<uint32_t> due;
        for (const Bet& bet : m_bets) {
            if (drawAt(bet.day) <= now && (!due || bet.day < *due))
                due = bet.day;
        }
        if (!due)
            return wins;
        const uint32_t day = *due;
        const std::vector<uint8_t> last = endings(day);
        std::map<std::string, uint64_t> won;
        for (const Bet& bet : m_bets) {
            if (bet.day != day)
                continue;
            uint64_t& sum = won[bet.account];
            // An account's bets of the day add up to one payment; the cap keeps the sum within
            // what the signed amount of a move can hold.
            sum = std::min(sum + payout(bet, last), uint64_t{std::numeric_limits<int64_t>::max()} / 2);
        }
        std::vector<Accounts::Move> moves;
        for (const auto& [account, amount] : won) {
            // Accounts that won nothing or are not found get no move, yet their bets leave with
            // the day.
            if (amount > 0 && m_accounts.find(account))
                moves.push_back({account, 0, static_cast<int64_t>(amount)});
        }
        HallStore& store = m_accounts.store();
        const auto markPaid = [&store, day] {
            return store.exec("INSERT OR IGNORE INTO lottery_days (day) VALUES (?)", {int64_t{day}});
        };
        // A day without winners is marked too, or its bets would be loaded again at the next
        // start.
        const bool stored = moves.empty() ? store.transaction(markPaid)
                                          : m_accounts.move(moves, markPaid) == Accounts::Moved::Ok;
        // The day's bets stay in m_bets for a later call, and the wins of days paid earlier in
        // this call are still returned.
        if (!stored) {
            m_retryAt = now + kRetrySeconds;
            return wins;
        }
        for (const Accounts::Move& move : moves)
            wins.push_back({move.name, day, static_cast<uint64_t>(move.chips)});
        m_bets.erase(
            std::remove_if(m_bets.begin(), m_bets.end(), [day](const Bet& bet) { return bet.day == day; }),
            m_bets.end());
    }
}

}  // namespace testserver
