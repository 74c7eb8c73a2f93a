// Messages: 260 starts the shaking, 145 opens the betting, 269 tells every bet, 280 shows the
// coins, 265 settles the doors. Doors 0 and 1 are even and odd white coins, 2 and 3 four white
// or four black, 4 and 5 three white or three black.
#include "tools/testserver/games/XocDiaGame.h"

#include <algorithm>

namespace testserver::games {
namespace {

// Reads a four-byte number, highest byte first: 00 00 01 F4 gives 500. A field of another length
// gives 0, which placeBet() then refuses as a bet of nothing.
uint32_t readU32(const Received& message, int32_t tag) {
    const std::string value = message.value(tag);
    uint32_t out = 0;
    for (char byte : value)
        out = out << 8 | static_cast<uint8_t>(byte);
    return value.size() == 4 ? out : 0;
}

// Lowest byte first, the reverse of readU32(): 500 becomes F4 01 00 00. describe() joins six of
// these, one for each door.
std::string littleEndian(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// Rounds up, so 200 ms left still reads as 1 and 0 appears only once the deadline is reached. The
// early return also keeps a negative span out of the unsigned cast.
uint32_t secondsLeft(Time deadline, Time now) {
    if (deadline <= now)
        return 0;
    return static_cast<uint32_t>(std::chrono::ceil<std::chrono::seconds>(deadline - now).count());
}

}  // namespace

// Both vectors get one entry per seat here and are indexed by seat number from then on.
XocDiaGame::XocDiaGame(Table& table) : m_table(table) {
    m_in.assign(static_cast<size_t>(table.seatCount()), false);
    m_botBetAt.assign(static_cast<size_t>(table.seatCount()), std::nullopt);
}

// Doors overlap, so one result can pay two of them: four whites win doors 0 and 2, three whites
// win 1 and 4, while two whites win door 0 alone.
bool XocDiaGame::wins(int door, int whites) {
    switch (door) {
        case 0:
            return whites % 2 == 0;
        case 1:
            return whites % 2 == 1;
        case 2:
            return whites == 4;
        case 3:
            return whites == 0;
        case 4:
            return whites == 3;
        case 5:
            return whites == 1;
        default:
            return false;
    }
}

// The rate is the gain without the stake, because a stake is not taken when the bet is placed: 100
// on door 2 brings 1200. An unknown door pays 0.
uint32_t XocDiaGame::rate(int door) {
    static const uint32_t kRates[kDoors] = {1, 1, 12, 12, 3, 3};
    return door >= 0 && door < kDoors ? kRates[door] : 0;
}

void XocDiaGame::start() {
    std::string players;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        // m_in is set only in this loop, so a seat filled after the start stays out of the game
        // until its end.
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        m_in[static_cast<size_t>(s)] = true;
        players += m_table.name(s) + '\0' + bigEndian(0, 1);
    }
    // Fixed values replace the random coins one by one, nonzero meaning white; coins beyond the
    // end of the list are still drawn.
    const std::vector<uint8_t> fixed = m_table.takeFixedDice();
    for (int coin = 0; coin < kCoins; ++coin) {
        const bool white = static_cast<size_t>(coin) < fixed.size() ? fixed[static_cast<size_t>(coin)] != 0
                                                                    : m_table.deck().below(2) == 1;
        m_coins += static_cast<char>(white ? 1 : 0);
    }
    // The stage and its start time change together, since deadline() counts from m_stageStart. The
    // packet below carries four zero bytes instead of m_coins, as the coins are already decided
    // but not yet to be shown.
    m_stage = Stage::Shaking;
    m_stageStart = m_table.now();
    m_table.sendAll(Packet(260).bytes(39, players).bytes(117, std::string(kCoins, '\0')));
    m_table.note("xoc dia shaking, hosted by " + m_table.name(m_table.host()));
}

int XocDiaGame::whites() const {
    return static_cast<int>(std::count(m_coins.begin(), m_coins.end(), '\1'));
}

// Sums in 64 bits and caps the result, because the field in describe() holds only four bytes.
uint32_t XocDiaGame::doorTotal(int door) const {
    uint64_t total = 0;
    for (const Bet& bet : m_bets)
        total += bet.door == door ? bet.amount : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

Time XocDiaGame::deadline() const {
    const DiceSettings& dice = m_table.settings().dice;
    const int seconds = m_stage == Stage::Shaking   ? dice.shakeSeconds
                        : m_stage == Stage::Betting ? dice.betSeconds
                                                    : dice.openSeconds;
    return m_stageStart + std::chrono::seconds(seconds);
}

// Takes no money: an accepted bet is only recorded and announced, and open() moves the amounts.
// play() passes a refusal to the player, advance() notes it for a bot.
std::optional<std::string> XocDiaGame::placeBet(int seat, int door, uint32_t amount) {
    if (m_stage != Stage::Betting)
        return "a bet outside the betting";
    if (seat == m_table.host())
        return "a bet by the host";
    if (door < 0 || door >= kDoors)
        return "a bet on no door";
    if (amount == 0)
        return "a bet of nothing";
    // Earlier bets still sit in the balance, so they count here: with a balance of 1000 and 700
    // already bet, another 400 makes 1100 and is refused. The 64-bit sum cannot wrap.
    uint64_t own = amount;
    for (const Bet& bet : m_bets)
        own += bet.seat == seat ? bet.amount : 0;
    if (own > m_table.balance(seat))
        return "a bet over the balance";
    // The host must be able to pay every door at the worst coins for him.
    for (int white = 0; white <= kCoins; ++white) {
        // The host's net loss at this number of whites, lost stakes counting for him. With 100 on
        // door 2 and 500 on door 1, four whites cost him 1200 - 500 = 700.
        int64_t pays = 0;
        for (const Bet& bet : m_bets)
            pays += wins(bet.door, white) ? int64_t{bet.amount} * rate(bet.door) : -int64_t{bet.amount};
        pays += wins(door, white) ? int64_t{amount} * rate(door) : -int64_t{amount};
        if (pays > int64_t{m_table.balance(m_table.host())})
            return "a bet the host could not pay";
    }
    m_bets.push_back(Bet{seat, door, amount});
    m_table.sendAll(
        Packet(269).text(4, m_table.name(seat)).u32(18, amount).u8(54, static_cast<uint8_t>(door)));
    return std::nullopt;
}

void XocDiaGame::shake() {
    m_stage = Stage::Betting;
    m_stageStart = m_table.now();
    const DiceSettings& dice = m_table.settings().dice;
    m_table.sendAll(Packet(145).u32(47, static_cast<uint32_t>(dice.betSeconds)));
    // Every bot but the host bets once, one think time after the other.
    int order = 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        // The counter rises only for seats that pass the test, so the bots follow without gaps: at
        // 1500 ms they bet 1.5 s, 3 s and 4.5 s into the stage.
        if (inGame(s) && m_table.isBot(s) && s != m_table.host())
            m_botBetAt[static_cast<size_t>(s)] = m_stageStart + m_table.settings().botThink * ++order;
    }
}

void XocDiaGame::reveal() {
    m_stage = Stage::Opening;
    m_stageStart = m_table.now();
    m_table.sendAll(Packet(280).bytes(117, m_coins));
}

void XocDiaGame::open() {
    // Ends the timing too: nextDue() has nothing more to report, so advance() does nothing from
    // here on.
    m_finished = true;
    const int host = m_table.host();
    const int white = whites();
    // The losers pay the host first, so that he has their money for the winners.
    std::vector<Table::Transfer> transfers;
    for (const Bet& bet : m_bets) {
        if (!wins(bet.door, white))
            transfers.push_back(Table::Transfer{bet.seat, host, bet.amount});
    }
    for (const Bet& bet : m_bets) {
        if (wins(bet.door, white))
            transfers.push_back(Table::Transfer{host, bet.seat, uint64_t{bet.amount} * rate(bet.door)});
    }
    const std::vector<int64_t> change = m_table.settle(transfers);
    std::string records;
    // Every seat in the game gets a record, also one that placed no bet.
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (inGame(s))
            records += m_table.moneyRecord(s, change[static_cast<size_t>(s)]);
    }
    m_table.sendAll(Packet(265).u8(48, 0).bytes(49, records));
    m_table.note("xoc dia result: " + std::to_string(white) + " white");
}

void XocDiaGame::play(int seat, const Received& request) {
    switch (request.type) {
        case 145:
            // Every client sends the shake; only the host's ends the shaking, once.
            if (seat == m_table.host() && m_stage == Stage::Shaking)
                shake();
            return;
        case 147:
            if (seat != m_table.host() || m_stage != Stage::Opening) {
                m_table.refuse(seat, "an opening of the bowl not his or not now");
                return;
            }
            open();
            return;
        case 51: {
            const std::string door = request.value(54);
            if (door.size() != 1) {
                m_table.refuse(seat, "a bet on no door");
                return;
            }
            // The byte goes through uint8_t so that a value from 128 up stays positive and fails
            // the upper door check.
            if (const auto why = placeBet(seat, static_cast<uint8_t>(door[0]), readU32(request, 18)))
                m_table.refuse(seat, *why);
            return;
        }
        default:
            m_table.refuse(seat, "request " + std::to_string(request.type) + " at a xoc dia table");
            return;
    }
}

std::optional<Time> XocDiaGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    Time due = deadline();
    const Time botMove = m_stageStart + m_table.settings().botThink;
    // A bot host shakes and opens after one think time. Betting is left out, as that stage runs to
    // its deadline whoever hosts.
    if (m_stage != Stage::Betting && m_table.isBot(m_table.host()))
        due = std::min(due, botMove);
    if (m_stage == Stage::Betting) {
        for (const auto& at : m_botBetAt) {
            if (at)
                due = std::min(due, *at);
        }
    }
    return due;
}

// Does at most one step a call, one bot's bet or one change of stage, and returns true if it did.
bool XocDiaGame::advance(Time now) {
    const std::optional<Time> due = nextDue();
    if (!due || *due > now)
        return false;
    if (m_stage == Stage::Betting) {
        for (int s = 0; s < m_table.seatCount(); ++s) {
            auto& at = m_botBetAt[static_cast<size_t>(s)];
            if (!at || *at > now)
                continue;
            // Cleared before the bet is tried, so a refused bot does not stay due and try again.
            at.reset();
            const int door = static_cast<int>(m_table.deck().below(kDoors));
            const uint32_t amount = m_table.bet() * (1 + m_table.deck().below(3));
            if (const auto why = placeBet(s, door, amount))
                m_table.note(m_table.name(s) + " does not bet: " + *why);
            return true;
        }
        // No bot was due, so the due time was the betting deadline. Bots whose turn lies after it
        // do not bet in this game.
        reveal();
        return true;
    }
    if (m_stage == Stage::Shaking)
        shake();
    else
        open();
    return true;
}

// The answer is the same for every viewer. The coins are added only in the opening stage, so that
// someone who joins earlier cannot learn them.
void XocDiaGame::describe(Packet& reply, int) const {
    reply.u8(37, m_stage == Stage::Shaking ? 2 : m_stage == Stage::Betting ? 3 : 4);
    reply.u32(47, secondsLeft(deadline(), m_table.now()));
    std::string totals;
    for (int door = 0; door < kDoors; ++door)
        totals += littleEndian(doorTotal(door));
    reply.bytes(53, totals);
    if (m_stage == Stage::Opening)
        reply.bytes(117, m_coins);
}

}  // namespace testserver::games
