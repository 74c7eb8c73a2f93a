// Messages: 260 opens the betting (47 its seconds), 269 with the better's name confirms his bet
// and 269 without a name lists the others' bets every second (each player's list without his own), 218
// answers a cancel, 265 goes to each player with the dice and his own result. The house banks every bet:
// small and big, a single face (once per die) pay 1 to 1, a pair of faces 5, a double 8, any triple 24, a
// triple 150, a total from 6 (10, 11) to 50 (4, 17).
#include "tools/testserver/games/TaiXiuGame.h"

#include <algorithm>
#include <array>

#include "tools/testserver/games/DiceWire.h"

namespace testserver::games {
namespace {

using dicewire::littleEndian;
using dicewire::readU32;
using dicewire::secondsLeft;

// Takes stakes on dice areas into a list until the clock runs out, then rolls and settles the
// whole list with the house in one go. start() sets the clock that nextDue() and advance() read,
// so it has to come first; an advance() call then does one step at most, a tick of virtual bets or
// the roll. Accepted bets go into m_bets for the payout and into m_pendingCodes for the next
// tick's announcement, while virtual bets enter the announcement and the table total alone.
// isArea() and winMultiple() share one numbering of type and index, so the two must change
// together.
constexpr int kPairs[] = {12, 13, 14, 15, 16, 23, 24, 25, 26, 34, 35, 36, 45, 46, 56};

// Gives -1 unless the field is exactly one byte long. isArea() accepts no type or index below 0,
// so a field of the wrong length ends as a refused bet. The cast to uint8_t keeps a byte such as
// 200 from turning negative where char is signed.
int readU8(const Received& message, int32_t tag) {
    const std::string value = message.value(tag);
    return value.size() == 1 ? static_cast<uint8_t>(value[0]) : -1;
}

}  // namespace

TaiXiuGame::TaiXiuGame(Table& table) : m_table(table) {}

// Type 5 takes 14 indexes for the totals 4 to 17, and type 6 takes two faces as decimal digits, so
// 25 is a 2 with a 5. The smaller digit comes first: 52 is no area.
bool TaiXiuGame::isArea(int type, int index) {
    switch (type) {
        case 1:
            return index >= 0 && index <= 1;
        case 2:
        case 3:
        case 7:
            return index >= 0 && index <= 5;
        case 4:
            return index == 0;
        case 5:
            return index >= 0 && index <= 13;
        case 6:
            return std::find(std::begin(kPairs), std::end(kPairs), index) != std::end(kPairs);
        default:
            return false;
    }
}

// The dice come as faces 0 to 5 and are raised to 1 to 6 before counting. Bytes 0, 0, 3 become 1,
// 1, 4 with total 6: small pays 1, the double at index 0 pays 8, the total at index 2 pays 14 and
// the single face at index 0 pays 2.
uint32_t TaiXiuGame::winMultiple(int type, int index, const std::string& dice) {
    std::array<int, 3> d{};
    for (size_t i = 0; i < 3 && i < dice.size(); ++i)
        d[i] = static_cast<uint8_t>(dice[i]) + 1;
    // Sorting lets the triple test below compare the two ends alone.
    std::sort(d.begin(), d.end());
    const int total = d[0] + d[1] + d[2];
    const bool triple = d[0] == d[2];
    const auto showing = [&](int face) {
        return static_cast<uint32_t>(std::count(d.begin(), d.end(), face));
    };
    switch (type) {
        case 1:
            // A triple loses both halves: 2, 2, 2 totals 6, yet small pays nothing.
            return !triple && (index == 0 ? total <= 10 : total >= 11) ? 1 : 0;
        case 2:
            // Exactly two: a triple of the face loses this area.
            return showing(index + 1) == 2 ? 8 : 0;
        case 3:
            return showing(index + 1) == 3 ? 150 : 0;
        case 4:
            return triple ? 24 : 0;
        case 5: {
            static const uint32_t kTotals[14] = {50, 18, 14, 12, 8, 6, 6, 6, 6, 8, 12, 14, 18, 50};
            return total == index + 4 ? kTotals[index] : 0;
        }
        case 6:
            // The digits must differ, or 11 would win on a single die showing 1.
            return index / 10 != index % 10 && showing(index / 10) > 0 && showing(index % 10) > 0 ? 5 : 0;
        case 7:
            return showing(index + 1);
        default:
            return 0;
    }
}

// Summed in 64 bits and capped at the top of uint32_t, so a large sum can't wrap round to a small
// one.
uint32_t TaiXiuGame::ownTotal(int seat) const {
    uint64_t total = 0;
    for (const Bet& bet : m_bets)
        total += bet.seat == seat ? bet.amount : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

void TaiXiuGame::start() {
    m_start = m_table.now();
    m_nextTick = m_start + std::chrono::seconds(1);
    m_table.sendAll(Packet(260).u32(47, static_cast<uint32_t>(m_table.settings().dice.taiXiuBetSeconds)));
}

void TaiXiuGame::play(int seat, const Received& request) {
    const bool betting = !m_finished;
    if (request.type == 217) {
        if (!betting) {
            m_table.refuse(seat, "a cancel outside the betting");
            return;
        }
        // Taken before the erase, which leaves nothing to sum.
        const uint32_t back = ownTotal(seat);
        m_bets.erase(
            std::remove_if(m_bets.begin(), m_bets.end(), [seat](const Bet& bet) { return bet.seat == seat; }),
            m_bets.end());
        // The total is unsigned; the minimum keeps it from wrapping below zero.
        m_tableTotal -= std::min<uint64_t>(m_tableTotal, back);
        // Bets are paid at the roll, so the balance after the refund is the one he has.
        m_table.send(seat, Packet(218).u32(18, m_table.balance(seat)));
        return;
    }
    if (request.type != 51) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " at the tai xiu table");
        return;
    }
    const int type = readU8(request, 54);
    const int index = readU8(request, 34);
    const uint32_t amount = readU32(request, 18);
    if (!isArea(type, index)) {
        m_table.refuse(seat, "a bet on no area");
        return;
    }
    // Nothing is deducted when a bet is taken, so the bets already placed count against the
    // balance here. With 1000 on hand and 700 staked, another 400 makes 1100 and is refused. The
    // sum is made in 64 bits so that it can't wrap.
    if (amount == 0 || uint64_t{ownTotal(seat)} + amount > m_table.balance(seat)) {
        m_table.refuse(seat, "a bet over the balance");
        return;
    }
    m_bets.push_back(Bet{seat, type, index, amount});
    m_tableTotal += amount;
    // Type 6 with index 23 becomes 6023. An index stays below 1000, so the two parts never run
    // into each other.
    m_pendingCodes.emplace_back(seat, static_cast<uint32_t>(type * 1000 + index));
    m_table.send(seat, Packet(269)
                           .text(4, m_table.name(seat))
                           .u8(54, static_cast<uint8_t>(type))
                           .u8(34, static_cast<uint8_t>(index))
                           .u32(18, amount));
}

void TaiXiuGame::addVirtualBets() {
    // One to three bettors who are not at the table, each on one area.
    const uint32_t bettors = 1 + m_table.deck().below(3);
    m_virtualPlayers += bettors;
    for (uint32_t i = 0; i < bettors; ++i) {
        int type = 0, index = -1;
        // Type 0 is no area, so the loop draws at least once, then again until type and index fit:
        // type 1 with index 9 is thrown back. A pair of faces comes from kPairs and fits at the
        // first try.
        while (!isArea(type, index)) {
            type = 1 + static_cast<int>(m_table.deck().below(7));
            index = type == 6 ? kPairs[m_table.deck().below(15)] : static_cast<int>(m_table.deck().below(14));
        }
        m_pendingCodes.emplace_back(-1, static_cast<uint32_t>(type * 1000 + index));
        m_tableTotal += uint64_t{m_table.bet()} * (1 + m_table.deck().below(10));
    }
    int present = 0;
    for (int s = 0; s < m_table.seatCount(); ++s)
        present += m_table.present(s) ? 1 : 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_table.seat(s).kind != SeatKind::Player)
            continue;
        std::string codes;
        for (const auto& [better, code] : m_pendingCodes)
            codes += better == s ? std::string() : littleEndian(code);
        m_table.send(s, Packet(269)
                            .bytes(18, codes)
                            .u32(92, static_cast<uint32_t>(present) + m_virtualPlayers)
                            .u64(71, m_tableTotal));
    }
    // Cleared only after the loop, because each player's list is built from the same codes.
    m_pendingCodes.clear();
}

void TaiXiuGame::roll() {
    // From here nextDue() gives nothing and a cancel is refused, so the bets being settled can't
    // be taken back.
    m_finished = true;
    std::string dice;
    const std::vector<uint8_t> fixed = m_table.takeFixedDice();
    // Fixed dice are used first and a shortfall is drawn; the remainder brings a fixed value into
    // 0 to 5.
    for (size_t i = 0; i < 3; ++i)
        dice += static_cast<char>(i < fixed.size() ? fixed[i] % 6 : m_table.deck().below(6));
    // One sum a seat, with losses negative: 100 on a winning double and 50 on a losing small give
    // 800 - 50 = 750.
    std::vector<int64_t> wanted(static_cast<size_t>(m_table.seatCount()), 0);
    for (const Bet& bet : m_bets) {
        const uint32_t times = winMultiple(bet.type, bet.index, dice);
        wanted[static_cast<size_t>(bet.seat)] +=
            times > 0 ? int64_t{bet.amount} * times : -int64_t{bet.amount};
    }
    const std::vector<int64_t> change = m_table.settleWithHouse(wanted);
    std::string& history = m_table.diceHistory();
    history += dice;
    // Three bytes a roll, so at most 45 bytes stay; the oldest rolls are cut from the front.
    if (history.size() > kHistory * 3)
        history.erase(0, history.size() - kHistory * 3);
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Player)
            m_table.send(s, Packet(265).bytes(117, dice).bytes(
                                49, m_table.moneyRecord(s, change[static_cast<size_t>(s)])));
    }
    std::string shown;
    for (char face : dice)
        shown += std::to_string(static_cast<uint8_t>(face) + 1);
    m_table.note("tai xiu rolled " + shown);
}

std::optional<Time> TaiXiuGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    return std::min(m_nextTick, m_start + std::chrono::seconds(m_table.settings().dice.taiXiuBetSeconds));
}

bool TaiXiuGame::advance(Time now) {
    const std::optional<Time> due = nextDue();
    if (!due || *due > now)
        return false;
    // The end is tested before the tick. When both are due, as at second 10 of a 10-second period,
    // the dice fall and no more virtual bets are added.
    if (m_start + std::chrono::seconds(m_table.settings().dice.taiXiuBetSeconds) <= now) {
        roll();
        return true;
    }
    // Moved on from the planned time and not from now, so a late call doesn't push back the later
    // ticks.
    m_nextTick += std::chrono::seconds(1);
    addVirtualBets();
    return true;
}

void TaiXiuGame::describe(Packet& reply, int viewer) const {
    reply.u8(37, 2);
    reply.u32(47, secondsLeft(m_start + std::chrono::seconds(m_table.settings().dice.taiXiuBetSeconds),
                              m_table.now()));
    reply.u64(71, m_tableTotal).u32(53, m_table.bet());
    int present = 0;
    for (int s = 0; s < m_table.seatCount(); ++s)
        present += m_table.present(s) ? 1 : 0;
    reply.u32(92, static_cast<uint32_t>(present) + m_virtualPlayers);
    // Eight bytes a bet, the area code and then the amount, both big-endian, while the codes in
    // the ticking 269 are little-endian.
    std::string own;
    for (const Bet& bet : m_bets) {
        if (bet.seat == viewer)
            own +=
                bigEndian(static_cast<uint32_t>(bet.type * 1000 + bet.index), 4) + bigEndian(bet.amount, 4);
    }
    reply.bytes(79, own).bytes(117, historyGroups(m_table.diceHistory()));
}

// A roll goes out as a byte 3 followed by its three faces, so two rolls take 8 bytes. An
// incomplete roll at the end is dropped.
std::string TaiXiuGame::historyGroups(const std::string& history) {
    std::string groups;
    for (size_t at = 0; at + 3 <= history.size(); at += 3)
        groups += static_cast<char>(3) + history.substr(at, 3);
    return groups;
}

void TaiXiuGame::describeIdle(Packet& reply, const Table& table) {
    const std::string& history = table.diceHistory();
    reply.u8(37, 1)
        .u32(47, 0)
        .u64(71, 0)
        .u32(53, table.bet())
        .u32(92, static_cast<uint32_t>(table.seatedCount()));
    // With no roll yet, size() - 3 would wrap round and substr() would throw.
    if (history.size() >= 3)
        reply.bytes(76, history.substr(history.size() - 3));
    reply.bytes(117, historyGroups(history));
}

}  // namespace testserver::games
