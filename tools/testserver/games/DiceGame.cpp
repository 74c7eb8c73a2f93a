// Messages: 260 starts the shaking (with the game's number but at plain Xoc Dia), 145 opens the
// betting, 269 tells every bet, sale and purchase (tag 34: 0, 1, 2 with door selling), 280 moves
// to selling (105 = 4), buying (5) and shows the coins or dice (6), 265 settles the doors. Xoc Dia's doors
// are even and odd white coins (paying 1 to 1), four white or four black (12 to 1), three white or three
// black (3 to 1); a Tom Cua Ca door wins one bet for each die that shows its face.
#include "tools/testserver/games/DiceGame.h"

#include <algorithm>

#include "tools/testserver/games/DiceWire.h"

namespace testserver::games {
namespace {

using dicewire::littleEndian;
using dicewire::readU32;
using dicewire::secondsLeft;

// Doors overlap: four whites win door 2 and, being even, door 0; no whites win doors 3 and 0. A
// door outside 0 to 5 wins nothing.
bool xocDiaWins(int door, int whites) {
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

}  // namespace

// Seats stay out of the game until start marks them; the sales have one slot for each door.
DiceGame::DiceGame(Table& table, BowlGame kind) : m_table(table), m_kind(kind), m_sales(kDoors) {
    m_in.assign(static_cast<size_t>(table.seatCount()), false);
    m_botBetAt.assign(static_cast<size_t>(table.seatCount()), std::nullopt);
}

// The result is seen from the bettor: positive is his gain without the stake itself, negative is
// the stake lost. The money checks and open all rely on this sign.
int64_t DiceGame::payout(BowlGame kind, int door, uint32_t amount, const std::string& faces) {
    if (kind != BowlGame::TomCuaCa) {
        static const uint32_t kRates[kDoors] = {1, 1, 12, 12, 3, 3};
        // A coin byte of 1 is white. With three whites, 100 on door 4 gives 300, while 100 on door
        // 0 gives -100. The rate is read only for a winning door, so the index stays in range.
        const int whites = static_cast<int>(std::count(faces.begin(), faces.end(), '\1'));
        return xocDiaWins(door, whites) ? int64_t{amount} * kRates[door] : -int64_t{amount};
    }
    // The door number is itself the face looked for. 100 on a face shown by two dice gives 200.
    const auto showing = std::count(faces.begin(), faces.end(), static_cast<char>(door));
    return showing > 0 ? int64_t{amount} * showing : -int64_t{amount};
}

// The throw is settled here, before the first bet. Until the opening m_faces must therefore stay
// out of every message.
void DiceGame::start() {
    std::string players;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        m_in[static_cast<size_t>(s)] = true;
        players += m_table.name(s) + '\0' + bigEndian(0, 1);
    }
    const std::vector<uint8_t> fixed = m_table.takeFixedDice();
    for (int piece = 0; piece < pieces(); ++piece) {
        const size_t at = static_cast<size_t>(piece);
        // Fixed faces are used first, reduced to the faces a piece has; pieces beyond the fixed
        // list are drawn from the deck's generator.
        const uint32_t face = at < fixed.size()
                                  ? fixed[at] % facesPerPiece()
                                  : m_table.deck().below(static_cast<uint32_t>(facesPerPiece()));
        m_faces += static_cast<char>(face);
    }
    m_stage = Stage::Shaking;
    m_stageStart = m_table.now();
    Packet push(260);
    push.bytes(39, players);
    // Zeros stand in for the coins, giving clients the number of pieces without the throw.
    if (coins())
        push.bytes(117, std::string(static_cast<size_t>(pieces()), '\0'));
    if (m_kind != BowlGame::XocDia)
        push.u32(32, m_table.gameNumber());
    m_table.sendAll(push);
    m_table.note("bowl shaken by " + m_table.name(m_table.host()));
}

// Summed in 64 bits and capped, because the total travels as a 32-bit field and must not wrap to a
// small number.
uint32_t DiceGame::doorTotal(int door) const {
    uint64_t total = 0;
    for (const Bet& bet : m_bets)
        total += bet.door == door ? bet.amount : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

// The end of the current stage, counted from m_stageStart, so whoever changes m_stage must set
// that time too. The opening of coins keeps the initial openSeconds; dice have their own showing
// time.
Time DiceGame::deadline() const {
    const DiceSettings& dice = m_table.settings().dice;
    int seconds = dice.openSeconds;
    if (m_stage == Stage::Shaking)
        seconds = dice.shakeSeconds;
    else if (m_stage == Stage::Betting)
        seconds = dice.betSeconds;
    else if (m_stage == Stage::Selling)
        seconds = dice.sellSeconds;
    else if (m_stage == Stage::Buying)
        seconds = dice.buySeconds;
    else if (m_kind == BowlGame::TomCuaCa)
        seconds = dice.diceShowSeconds;
    return m_stageStart + std::chrono::seconds(seconds);
}

// Tries the bets so far plus the new one against every possible throw. Losing bets offset winning
// ones: 500 on even and 500 on odd cancel out, so a host with 100 could still take both.
bool DiceGame::hostCanPay(const Bet& more) const {
    std::vector<Bet> bets = m_bets;
    bets.push_back(more);
    const int64_t has = m_table.balance(m_table.host());
    // Every face of every piece: 16 coin throws, 216 throws of three dice.
    int throws = 1;
    for (int piece = 0; piece < pieces(); ++piece)
        throws *= facesPerPiece();
    for (int code = 0; code < throws; ++code) {
        std::string faces;
        // The throw's code is read as digits in the base of the faces, the first piece lowest.
        // With three dice, code 8 gives faces 2, 1 and 0.
        for (int piece = 0, rest = code; piece < pieces(); ++piece, rest /= facesPerPiece())
            faces += static_cast<char>(rest % facesPerPiece());
        int64_t pays = 0;
        for (const Bet& bet : bets)
            pays += payout(m_kind, bet.door, bet.amount, faces);
        if (pays > has)
            return false;
    }
    return true;
}

// Returns nothing when the bet stands, else the reason, which play uses to refuse and advance puts
// in the log. Nothing is recorded before the last check passes.
std::optional<std::string> DiceGame::placeBet(int seat, int door, uint32_t amount) {
    if (m_stage != Stage::Betting)
        return "a bet outside the betting";
    if (seat == m_table.host())
        return "a bet by the host";
    if (door < 0 || door >= kDoors)
        return "a bet on no door";
    if (amount == 0)
        return "a bet of nothing";
    // Money moves only when the bowl is opened, so the balance still includes earlier stakes, and
    // they have to be added to the new one. The 64-bit sum cannot wrap.
    uint64_t own = amount;
    for (const Bet& bet : m_bets)
        own += bet.seat == seat ? bet.amount : 0;
    if (own > m_table.balance(seat))
        return "a bet over the balance";
    if (m_kind == BowlGame::TomCuaCa) {
        // The whole balance is accepted as well: at a stake of 100, a player with 250 may bet 200
        // or 250. As his bets together may not exceed the balance, this exception works only for
        // his first bet.
        if (amount % m_table.bet() != 0 && amount != m_table.balance(seat))
            return "a bet that is no multiple of the stake";
        const uint64_t cap = uint64_t{m_table.settings().dice.doorCapFactor} * m_table.bet();
        if (uint64_t{doorTotal(door)} + amount > cap)
            return "a bet beyond the door's cap";
    }
    // The costliest check comes last, as it goes through every throw for every bet.
    if (!hostCanPay(Bet{seat, door, amount}))
        return "a bet the host could not pay";
    m_bets.push_back(Bet{seat, door, amount});
    Packet told(269);
    told.text(4, m_table.name(seat)).u32(18, amount).u8(54, static_cast<uint8_t>(door));
    if (m_kind == BowlGame::XocDiaSelling)
        told.u8(34, 0);
    m_table.sendAll(told);
    return std::nullopt;
}

// The host offers part of a door's bets to a buyer. An amount of zero marks a door as unsold,
// which is why a sale of nothing must be refused.
std::optional<std::string> DiceGame::sell(int seat, int door, uint32_t amount) {
    if (m_stage != Stage::Selling)
        return "a sale outside the selling";
    if (seat != m_table.host())
        return "a sale by another than the host";
    if (door < 0 || door >= kDoors)
        return "a sale of no door";
    const uint32_t total = doorTotal(door);
    if (total == 0)
        return "a sale of a door without bets";
    if (m_sales[static_cast<size_t>(door)].amount != 0)
        return "a second sale of a door";
    // A quarter, a half or all of the door's bets.
    if (amount == 0 || (amount != total / 4 && amount != total / 2 && amount != total))
        return "a sale of another share than a quarter, a half or all";
    m_sales[static_cast<size_t>(door)].amount = amount;
    m_table.sendAll(
        Packet(269).text(4, m_table.name(seat)).u32(18, amount).u8(54, static_cast<uint8_t>(door)).u8(34, 1));
    return std::nullopt;
}

// A cautious upper bound: all the player's own stakes lost, plus the worst result of each share,
// even where these cannot happen together, as with even and odd.
uint64_t DiceGame::buyerRisk(int seat, int door) const {
    uint64_t risk = 0;
    for (const Bet& bet : m_bets)
        risk += bet.seat == seat ? bet.amount : 0;
    // Each share he banks at the coins that make its door win.
    for (int d = 0; d < kDoors; ++d) {
        const Sale& sale = m_sales[static_cast<size_t>(d)];
        // Counts the door he asks for as if it were his already, along with those he has bought.
        if (d != door && sale.buyer != seat)
            continue;
        int64_t worst = 0;
        // Doors depend only on the number of whites, so five cases cover all 16 throws. A share of
        // 50 on door 2 risks 600, at four whites.
        for (int whites = 0; whites <= 4; ++whites) {
            const std::string coins = std::string(static_cast<size_t>(whites), '\1') +
                                      std::string(static_cast<size_t>(4 - whites), '\0');
            worst = std::max(worst, payout(m_kind, d, sale.amount, coins));
        }
        risk += static_cast<uint64_t>(worst);
    }
    return risk;
}

// The first buyer accepted gets the door. No money moves yet; open settles the share.
std::optional<std::string> DiceGame::buy(int seat, int door) {
    if (m_stage != Stage::Buying)
        return "a purchase outside the buying";
    if (seat == m_table.host())
        return "a purchase by the host";
    if (door < 0 || door >= kDoors || m_sales[static_cast<size_t>(door)].amount == 0)
        return "a purchase of a door not on sale";
    Sale& sale = m_sales[static_cast<size_t>(door)];
    if (sale.buyer >= 0)
        return "a purchase of a door bought already";
    if (buyerRisk(seat, door) > m_table.balance(seat))
        return "a purchase he could not pay";
    sale.buyer = seat;
    // The name is stored with the sale, and describe sends this stored name rather than asking the
    // table for the seat's name again.
    sale.buyerName = m_table.name(seat);
    m_table.sendAll(Packet(269).text(4, m_table.name(seat)).u8(54, static_cast<uint8_t>(door)).u8(34, 2));
    return std::nullopt;
}

// Used for selling and buying only; shake and reveal enter their stages themselves because they
// send other fields. Resetting the start time gives the new stage its full length.
void DiceGame::toStage(Stage stage) {
    m_stage = stage;
    m_stageStart = m_table.now();
    const DiceSettings& dice = m_table.settings().dice;
    Packet push(280);
    if (stage == Stage::Selling)
        push.u8(105, 4).u32(47, static_cast<uint32_t>(dice.sellSeconds));
    else if (stage == Stage::Buying)
        push.u8(105, 5).u32(47, static_cast<uint32_t>(dice.buySeconds));
    m_table.sendAll(push);
}

void DiceGame::botSale() {
    // Set before anything can fail, so a table without bets or a refused sale is not tried again
    // and the stage simply runs to its deadline.
    m_botSold = true;
    std::vector<int> doors;
    for (int door = 0; door < kDoors; ++door) {
        if (doorTotal(door) > 0)
            doors.push_back(door);
    }
    if (doors.empty())
        return;
    const int door = doors[m_table.deck().below(static_cast<uint32_t>(doors.size()))];
    const uint32_t shares[] = {4, 2, 1};
    // The divisors give a quarter, a half or all. A quarter of a total of 3 is 0, and then the
    // whole door is offered.
    const uint32_t amount = doorTotal(door) / shares[m_table.deck().below(3)];
    if (const auto why = sell(m_table.host(), door, amount == 0 ? doorTotal(door) : amount))
        m_table.note("the host does not sell: " + *why);
}

void DiceGame::botPurchases() {
    // Called half way through the buying: the bots leave a person its first half.
    for (int door = 0; door < kDoors; ++door) {
        if (m_sales[static_cast<size_t>(door)].amount == 0 || m_sales[static_cast<size_t>(door)].buyer >= 0)
            continue;
        for (int s = 0; s < m_table.seatCount(); ++s) {
            // buy returns nothing on success, so the negation means the door is bought and the
            // loop goes to the next door. After a refusal the next bot gets its try.
            if (inGame(s) && m_table.isBot(s) && s != m_table.host() && !buy(s, door))
                break;
        }
    }
}

void DiceGame::shake() {
    m_stage = Stage::Betting;
    m_stageStart = m_table.now();
    m_table.sendAll(Packet(145).u32(47, static_cast<uint32_t>(m_table.settings().dice.betSeconds)));
    // Every bot but the host bets once, one think time after the other.
    int order = 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        // The counter spaces the bots out: with a think time of two seconds they bet at 2, 4 and 6
        // seconds.
        if (inGame(s) && m_table.isBot(s) && s != m_table.host())
            m_botBetAt[static_cast<size_t>(s)] = m_stageStart + m_table.settings().botThink * ++order;
    }
}

// From here on the faces are public, to describe as well. The money waits for open, which comes
// from the host or from the clock.
void DiceGame::reveal() {
    m_stage = Stage::Opening;
    m_stageStart = m_table.now();
    Packet push(280);
    if (m_kind == BowlGame::XocDiaSelling)
        push.u8(105, 6);
    m_table.sendAll(push.bytes(117, m_faces));
}

// Marks the game finished first, after which nextDue gives no time and advance does nothing. The
// bettors settle with the host for their full bets; a buyer settles only with the host.
void DiceGame::open() {
    m_finished = true;
    const int host = m_table.host();
    // The losers pay the host first, and the buyers of winning doors their shares, so that he
    // has their money for the winners; then he pays the buyers of losing doors their shares.
    std::vector<Table::Transfer> transfers, toBuyers;
    for (const Bet& bet : m_bets) {
        const int64_t pays = payout(m_kind, bet.door, bet.amount, m_faces);
        if (pays < 0)
            transfers.push_back(Table::Transfer{bet.seat, host, static_cast<uint64_t>(-pays)});
    }
    for (int door = 0; door < kDoors; ++door) {
        const Sale& sale = m_sales[static_cast<size_t>(door)];
        const uint32_t total = doorTotal(door);
        // Skipping a door without bets also keeps the division below from dividing by zero.
        if (sale.buyer < 0 || total == 0)
            continue;
        // The buyer's part of what the whole door pays. With 200 on door 2, of which 50 is sold,
        // four whites pay 2400 and the buyer owes 600. A losing door makes the share negative, and
        // the buyer receives it.
        const int64_t share = payout(m_kind, door, total, m_faces) * int64_t{sale.amount} / int64_t{total};
        if (share > 0)
            transfers.push_back(Table::Transfer{sale.buyer, host, static_cast<uint64_t>(share)});
        else if (share < 0)
            toBuyers.push_back(Table::Transfer{host, sale.buyer, static_cast<uint64_t>(-share)});
    }
    for (const Bet& bet : m_bets) {
        const int64_t pays = payout(m_kind, bet.door, bet.amount, m_faces);
        if (pays > 0)
            transfers.push_back(Table::Transfer{host, bet.seat, static_cast<uint64_t>(pays)});
    }
    // Appended last, so the order of the list is the order of payment described above.
    transfers.insert(transfers.end(), toBuyers.begin(), toBuyers.end());
    const std::vector<int64_t> change = m_table.settle(transfers);
    std::string records;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (inGame(s))
            records += m_table.moneyRecord(s, change[static_cast<size_t>(s)]);
    }
    m_table.sendAll(Packet(265).u8(48, 0).bytes(49, records));
    std::string shown;
    for (char face : m_faces)
        shown += std::to_string(static_cast<int>(face));
    m_table.note("bowl opened on " + shown);
}

// Client requests enter here. The shake is ignored silently when it does not count, while other
// requests that cannot be met are refused with a reason.
void DiceGame::play(int seat, const Received& request) {
    switch (request.type) {
        case 145:
            // Every Xoc Dia client sends the shake; only the host's ends the shaking, once.
            if (seat == m_table.host() && m_stage == Stage::Shaking)
                shake();
            return;
        case 147:
            // The dice game has no opening by request: its bowl is opened by advance when the
            // showing time ends.
            if (m_kind == BowlGame::TomCuaCa || seat != m_table.host() || m_stage != Stage::Opening) {
                m_table.refuse(seat, "an opening of the bowl not his or not now");
                return;
            }
            open();
            return;
        case 51: {
            const std::string door = request.value(54);
            // Exactly one byte, as door[0] is read below; its range is checked by the method
            // called.
            if (door.size() != 1) {
                m_table.refuse(seat, "a bet on no door");
                return;
            }
            const std::string kind = request.value(34);
            // Without door selling, or with tag 34 missing or of another length, the request is a
            // plain bet. So is a value other than 1 or 2.
            const int what =
                m_kind == BowlGame::XocDiaSelling && kind.size() == 1 ? static_cast<uint8_t>(kind[0]) : 0;
            std::optional<std::string> why;
            if (what == 1)
                why = sell(seat, static_cast<uint8_t>(door[0]), readU32(request, 18));
            else if (what == 2)
                why = buy(seat, static_cast<uint8_t>(door[0]));
            else
                why = placeBet(seat, static_cast<uint8_t>(door[0]), readU32(request, 18));
            if (why)
                m_table.refuse(seat, *why);
            return;
        }
        default:
            m_table.refuse(seat, "request " + std::to_string(request.type) + " at a dice table");
            return;
    }
}

// The earliest moment at which something must happen. Each bot action has to drop out of this once
// done, by its flag or by clearing its time, or advance would find the same past moment due again.
std::optional<Time> DiceGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    Time due = deadline();
    // The steps a bot host takes by itself after one think time: shaking, opening the coins and
    // its single sale. For a person as host only the deadline counts.
    const bool hostActs = m_stage == Stage::Shaking || (m_stage == Stage::Opening && coins()) ||
                          (m_stage == Stage::Selling && !m_botSold);
    if (hostActs && m_table.isBot(m_table.host()))
        due = std::min(due, m_stageStart + m_table.settings().botThink);
    // Whole seconds are halved, so 15 seconds of buying let the bots in after 7.
    if (m_stage == Stage::Buying && !m_botsBought)
        due = std::min(due, m_stageStart + std::chrono::seconds(m_table.settings().dice.buySeconds) / 2);
    if (m_stage == Stage::Betting) {
        for (const auto& at : m_botBetAt) {
            if (at)
                due = std::min(due, *at);
        }
    }
    return due;
}

// Whole multiples of the table's stake, so a bot's bet meets the dice game's rule on multiples.
uint32_t DiceGame::botBet() {
    static const uint32_t kStakes[] = {1, 2, 5};
    return m_table.bet() * kStakes[m_table.deck().below(3)];
}

// Takes at most one step a call and returns whether it took one; further steps that are due need
// further calls.
bool DiceGame::advance(Time now) {
    const std::optional<Time> due = nextDue();
    if (!due || *due > now)
        return false;
    if (m_stage == Stage::Betting) {
        for (int s = 0; s < m_table.seatCount(); ++s) {
            auto& at = m_botBetAt[static_cast<size_t>(s)];
            if (!at || *at > now)
                continue;
            // Cleared before the bet is tried, so a refused bot does not bet again this game.
            at.reset();
            const int door = static_cast<int>(m_table.deck().below(kDoors));
            if (const auto why = placeBet(s, door, botBet()))
                m_table.note(m_table.name(s) + " does not bet: " + *why);
            return true;
        }
        // Reached only when no bot's bet is due, so the time that has passed is the betting
        // deadline. Bots whose turn lies later do not bet.
        if (m_kind == BowlGame::XocDiaSelling)
            toStage(Stage::Selling);
        else
            reveal();
        return true;
    }
    // Past the deadline the sale is skipped and the stage moves on below.
    if (m_stage == Stage::Selling && !m_botSold && m_table.isBot(m_table.host()) && now < deadline()) {
        botSale();
        return true;
    }
    if (m_stage == Stage::Buying && !m_botsBought && now < deadline()) {
        // Set even if no bot buys, so that the next due time is the end of the stage.
        m_botsBought = true;
        botPurchases();
        return true;
    }
    // What remains is due by the stage's deadline or, for shaking and opening, by a bot host's
    // think time. The stage order is the same either way.
    if (m_stage == Stage::Shaking)
        shake();
    else if (m_stage == Stage::Selling)
        toStage(Stage::Buying);
    else if (m_stage == Stage::Buying)
        reveal();
    else
        open();
    return true;
}

// Tells someone who joins or returns how the game stands. The viewer's seat is not used, so
// everybody gets the same picture.
void DiceGame::describe(Packet& reply, int) const {
    // Door selling numbers its stages on: 4 selling, 5 buying, 6 opening.
    uint8_t state = m_stage == Stage::Shaking ? 2 : m_stage == Stage::Betting ? 3 : 4;
    if (m_kind == BowlGame::XocDiaSelling)
        state = m_stage == Stage::Selling   ? 4
                : m_stage == Stage::Buying  ? 5
                : m_stage == Stage::Opening ? 6
                                            : state;
    reply.u8(37, state);
    reply.u32(47, secondsLeft(deadline(), m_table.now()));
    std::string totals;
    for (int door = 0; door < kDoors; ++door)
        totals += littleEndian(doorTotal(door));
    reply.bytes(53, totals);
    // Sent in the opening only, since the faces have been known to the server from the start.
    if (m_stage == Stage::Opening)
        reply.bytes(117, m_faces);
    if (m_kind != BowlGame::XocDiaSelling)
        return;
    std::string onSale, buyers;
    for (int door = 0; door < kDoors; ++door) {
        const Sale& sale = m_sales[static_cast<size_t>(door)];
        onSale += littleEndian(sale.amount);
        // Each buyer is his name, a zero byte and the door's number; unsold doors are left out
        // here but keep their zero amount in the list of sales.
        if (sale.buyer >= 0)
            buyers += sale.buyerName + '\0' + static_cast<char>(door);
    }
    reply.bytes(94, onSale).bytes(19, buyers);
}

}  // namespace testserver::games
