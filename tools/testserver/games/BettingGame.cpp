// Messages: 260 the deal (the own cards only), 269 every bet (a round opens with one naming only
// the first to act, without an action; Poker's blinds are action 4), 270 a Xi To card shown, 271
// Poker's board and Xi To's face-up cards, 264 Poker's hands at the showdown, 265 the result.
#include "tools/testserver/games/BettingGame.h"

#include <algorithm>

namespace testserver::games {
namespace {

// Plays one hand of three betting games over a shared betting engine. start() deals and takes
// antes or blinds, openRound() names the first to act, and each bet, whether from play(), a bot, a
// timeout or a leaver in turn, passes through act(), which moves the turn on or closes the round.
// nextStreet() then deals and opens the next round or goes to the showdown, and finish() shares
// the pots and settles. The turn lives in m_current and m_turnStart; m_highest, roundBet and
// committed carry the money and have to change together.
uint32_t clamp32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

// A number of one to four bytes, big-endian, as the clients send them; nullopt when absent.
std::optional<uint32_t> number(const Received& request, int32_t tag) {
    const std::string value = request.value(tag);
    if (value.empty() || value.size() > 4)
        return std::nullopt;
    uint32_t out = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended over the bytes before it. The
    // bytes 1 and 44 give 1 * 256 + 44 = 300.
    for (char byte : value)
        out = out << 8 | static_cast<uint8_t>(byte);
    return out;
}

// The ace, number 1, ranks above the king's 13. The bots use this order to judge high cards and to
// choose which card to show.
int rankOf(const Card& card) {
    return card.number == 1 ? 14 : card.number;
}

// Stands in for a card the viewer may not see, so that he still learns how many there are.
const Card kHidden{0, 0, 0};

}  // namespace

// Empty seats get an entry too, so a seat number indexes m_players directly.
BettingGame::BettingGame(Table& table, BettingVariant variant) : m_table(table), m_variant(variant) {
    m_players.assign(static_cast<size_t>(table.seatCount()), Player());
}

// A player who is all in can no longer bet but still counts in contenders() and plays for the
// pots.
bool BettingGame::canAct(int seat) const {
    const Player& p = player(seat);
    return p.in && !p.folded && !p.allIn;
}

int BettingGame::contenders() const {
    return static_cast<int>(
        std::count_if(m_players.begin(), m_players.end(), [](const Player& p) { return p.in && !p.folded; }));
}

// Searches from the seat after the given one and tries that seat itself last: with 6 seats, from 4
// it goes 5, 0, 1, 2, 3, 4. The second modulo keeps a negative start in range, so -1 begins at
// seat 0. Gives -1 when no seat fits.
template <typename Wanted>
int BettingGame::nextSeat(int seat, Wanted wanted) const {
    for (int i = 1; i <= seats(); ++i) {
        const int t = ((seat + i) % seats() + seats()) % seats();
        if (wanted(t))
            return t;
    }
    return -1;
}

// One record a player: the name, a zero byte to end it, and his regency in one byte.
std::string BettingGame::playersList() const {
    std::string players;
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            players += m_table.name(s) + '\0' + bigEndian(player(s).regency, 1);
    }
    return players;
}

// An exhausted deck gives a default card rather than a read past its end.
Card BettingGame::take() {
    return m_nextCard < m_deck.size() ? m_deck[m_nextCard++] : Card{};
}

// A player who has gone is due at once, so the table does not wait out his turn.
Time BettingGame::dueOf(int seat, Time from) const {
    if (m_table.isBot(seat))
        return from + m_table.settings().botThink;
    if (m_table.seat(seat).gone)
        return from;
    return from + std::chrono::seconds(m_table.settings().turnSeconds);
}

void BettingGame::start() {
    m_deck = m_table.deck().deal();
    for (int s = 0; s < seats(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        Player& p = player(s);
        p.in = true;
        p.stack = m_table.balance(s);
    }
    // The deal moves to the next player in after the table's last dealer; finish() hands the seat
    // back to the table for the next game.
    m_dealer = nextSeat(m_table.dealer(), [&](int t) { return player(t).in; });
    const size_t handSize = m_variant == BettingVariant::Lieng ? 3 : 2;
    for (int s = 0; s < seats(); ++s) {
        for (size_t c = 0; player(s).in && c < handSize; ++c)
            player(s).cards.push_back(take());
    }
    if (m_variant != BettingVariant::Poker) {
        // The ante: every player's table stake goes into the pot; the tables show it themselves.
        for (Player& p : m_players) {
            if (!p.in)
                continue;
            // A player with less than the stake antes all he has and is all in: a stake of 100
            // against 60 puts in 60. The ante counts in committed but not in roundBet, so nobody
            // owes anything when the first round opens.
            const uint64_t ante = std::min<uint64_t>(m_table.bet(), p.stack);
            p.stack -= ante;
            p.committed += ante;
            p.allIn = p.stack == 0;
        }
    } else {
        const int players = static_cast<int>(
            std::count_if(m_players.begin(), m_players.end(), [](const Player& p) { return p.in; }));
        // With two players the dealer himself posts the half blind, as regency 4, and the other
        // the full one. With more, the dealer posts nothing and the next two seats post the half
        // and the full blind.
        if (players == 2) {
            player(m_dealer).regency = 4;
            player(nextSeat(m_dealer, [&](int t) { return player(t).in; })).regency = 3;
        } else {
            player(m_dealer).regency = 1;
            const int small = nextSeat(m_dealer, [&](int t) { return player(t).in; });
            player(small).regency = 2;
            player(nextSeat(small, [&](int t) { return player(t).in; })).regency = 3;
        }
    }
    sendStart();
    // Xi To does not bet yet: show() opens the first round once everyone has shown a card.
    if (m_variant == BettingVariant::XiTo) {
        m_phase = Phase::Showing;
        m_showStart = m_table.now();
        return;
    }
    if (m_variant == BettingVariant::Poker) {
        postBlinds();
        int big = -1;
        for (int s = 0; s < seats(); ++s)
            big = player(s).regency == 3 ? s : big;
        // The seat after the full blind opens. Posting a blind does not count as having acted, so
        // the blinds still get their turn when the others just call. If nobody can bet, the
        // streets are dealt on at once.
        if (!openRound(nextSeat(big, [&](int t) { return canAct(t); })))
            nextStreet();
        return;
    }
    if (!openRound(nextSeat(m_dealer, [&](int t) { return canAct(t); })))
        nextStreet();
}

void BettingGame::sendStart() {
    const uint32_t seconds = static_cast<uint32_t>(
        m_variant == BettingVariant::XiTo ? m_table.settings().showSeconds : m_table.settings().turnSeconds);
    // Seat -1 stands for the watchers, who get the same packet without the cards.
    for (int s = -1; s < seats(); ++s) {
        if (s >= 0 && !player(s).in)
            continue;
        Packet push(260);
        if (s >= 0)
            push.bytes(46, packCards(player(s).cards));
        push.bytes(39, playersList()).u32(47, seconds).u32(32, m_table.id());
        if (s >= 0)
            m_table.send(s, push);
        else
            m_table.sendWatchers(push);
    }
}

void BettingGame::postBlinds() {
    // The order puts the half blind, whichever of 2 and 4 is in play, before the full one on the
    // tables.
    for (int regency : {2, 4, 3}) {
        for (int s = 0; s < seats(); ++s) {
            Player& p = player(s);
            if (p.regency != regency)
                continue;
            // Half the stake is rounded down but is at least 1: a stake of 5 gives 2, a stake of 1
            // gives 1.
            const uint64_t blind = regency == 3 ? m_table.bet() : std::max<uint32_t>(m_table.bet() / 2, 1);
            // A short stack posts what it has and is all in. The blind goes into roundBet as well,
            // from which openRound() takes the amount to match.
            const uint64_t put = std::min(blind, p.stack);
            p.stack -= put;
            p.committed += put;
            p.roundBet += put;
            p.allIn = p.stack == 0;
            m_table.sendAll(Packet(269).text(4, m_table.name(s)).u8(54, kNone).u32(18, clamp32(put)));
        }
    }
}

// Returns false when there is nothing to bet about; no turn is then set, and the caller has to go
// on to nextStreet(). Needs roundBet to hold just what was put in for this round, since m_highest
// is taken from it.
bool BettingGame::openRound(int first) {
    m_highest = 0;
    for (Player& p : m_players) {
        p.acted = false;
        p.raised = false;
        if (p.in)
            m_highest = std::max(m_highest, p.roundBet);
    }
    int able = 0, owing = 0;
    for (int s = 0; s < seats(); ++s) {
        if (canAct(s)) {
            ++able;
            owing += player(s).roundBet < m_highest ? 1 : 0;
        }
    }
    // A single player able to bet gets a turn only if he owes something. With an opponent all in
    // for 100 and 50 of his own in, he must still call or fold; with 100 in, he has nobody left to
    // bet against.
    if (first < 0 || able == 0 || (able == 1 && owing == 0))
        return false;
    m_phase = Phase::Betting;
    m_current = canAct(first) ? first : nextSeat(first, [&](int t) { return canAct(t); });
    m_turnStart = m_table.now();
    // The opening names the player to act and no action: the tables take an action 4 for a raise,
    // which would light their call button before anybody raised.
    m_table.sendAll(Packet(269)
                        .text(52, m_table.name(m_current))
                        .u32(18, 0)
                        .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds)));
    return true;
}

// Carries out a bet without checking it: the seat has to be the one to act, and a raise has to fit
// the stack, as play() and botMove() see to beforehand. It may finish the whole game before it
// returns, so callers do nothing with the hand afterwards.
void BettingGame::act(int seat, Action action, uint64_t raiseBy) {
    Player& p = player(seat);
    const uint64_t owed = m_highest - p.roundBet;
    uint64_t put = 0;
    switch (action) {
        case kFold:
            p.folded = true;
            p.lastAction = kFold;
            break;
        case kCall:
            // A call for more than the stack puts in what is there: 300 owed with 120 left puts in
            // 120 and is recorded as all in. With nothing owed it is recorded as a check. The
            // packet below still carries the call itself; lastAction is what playState() and the
            // result show.
            put = std::min(owed, p.stack);
            p.lastAction = owed == 0 ? kCheck : put == p.stack ? kAllIn : kCall;
            break;
        case kRaise:
            // The raise comes on top of what is owed: 100 owed and a raise by 200 put in 300.
            put = owed + raiseBy;
            p.lastAction = put == p.stack ? kAllIn : kRaise;
            break;
        default:
            // Going all in may fall short of m_highest; it then works as a call and does not
            // reopen the betting.
            put = p.stack;
            action = kAllIn;
            p.lastAction = kAllIn;
            break;
    }
    p.acted = true;
    p.stack -= put;
    p.roundBet += put;
    p.committed += put;
    // A folded player is kept out of allIn even with an empty stack.
    p.allIn = !p.folded && p.stack == 0;
    if (p.roundBet > m_highest) {
        // A raise: everyone else still able to bet answers it.
        m_highest = p.roundBet;
        for (int t = 0; t < seats(); ++t)
            player(t).acted = t == seat;
    }
    Packet push(269);
    push.text(4, m_table.name(seat)).u8(54, action).u32(18, clamp32(put));
    // The next to act is whoever can still bet and has not acted since the last raise or is short
    // of m_highest. It is worked out before sending, because the same packet names him. None means
    // that the round is over.
    const int next =
        contenders() > 1
            ? nextSeat(
                  seat,
                  [&](int t) { return canAct(t) && (!player(t).acted || player(t).roundBet < m_highest); })
            : -1;
    if (next >= 0)
        push.text(52, m_table.name(next));
    push.u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds));
    m_table.sendAll(push);
    m_table.note(m_table.name(seat) + " bets " + std::to_string(int(action)) + " for " + std::to_string(put));
    // With one hand left there is nothing to compare, so the pot is settled without a showdown and
    // no further street is dealt.
    if (contenders() == 1) {
        finish(false);
        return;
    }
    if (next < 0) {
        // Cleared first, so that no seat is left holding the turn if nextStreet() opens no round.
        m_current = -1;
        nextStreet();
        return;
    }
    m_current = next;
    m_turnStart = m_table.now();
}

// Lieng has a single round, while the other two have three more streets after the first. The loop
// deals the remaining streets in one go when openRound() finds nobody left to bet, as when all are
// in, and ends at the showdown.
void BettingGame::nextStreet() {
    for (;;) {
        const int lastStreet = m_variant == BettingVariant::Lieng ? 0 : 3;
        if (m_street >= lastStreet) {
            showdown();
            return;
        }
        ++m_street;
        dealStreet();
        // Cleared before openRound(), which would otherwise carry the last round's bets over as
        // the amount to match. committed keeps the total for the pots.
        for (Player& p : m_players)
            p.roundBet = 0;
        if (openRound(nextSeat(m_dealer, [&](int t) { return canAct(t); })))
            return;
    }
}

void BettingGame::dealStreet() {
    if (m_variant == BettingVariant::Poker) {
        Cards turned;
        // Three cards on the first of these streets and one on each of the next two, five on the
        // board in the end.
        for (int c = 0; c < (m_street == 1 ? 3 : 1); ++c)
            turned.push_back(take());
        m_board.insert(m_board.end(), turned.begin(), turned.end());
        m_table.sendAll(Packet(271).bytes(46, packCards(turned)));
        return;
    }
    // Xi To: one card face up to every player still in.
    std::string names;
    Cards dealt;
    for (int s = 0; s < seats(); ++s) {
        Player& p = player(s);
        // Players who are all in still get their card, since they play on for the pots. Names and
        // cards are added in step, so the n-th card belongs to the n-th name.
        if (!p.in || p.folded)
            continue;
        Card card = take();
        card.flag = 1;
        p.cards.push_back(card);
        dealt.push_back(card);
        names += m_table.name(s) + '\0';
    }
    m_table.sendAll(Packet(271).bytes(39, names).bytes(46, packCards(dealt)));
}

// Takes a card from the two the player holds, which play() checks for a client's request. With 7
// and king in hand, showing the 7 leaves the king first as the hole card.
void BettingGame::show(int seat, const Card& chosen) {
    Player& p = player(seat);
    // A copy: the chosen card may be one of the hand's own, which the swap below moves.
    const Card card = chosen;
    // The hole card stays first; the shown one is face up from now on.
    if (p.cards[0] == card)
        std::swap(p.cards[0], p.cards[1]);
    p.cards[1].flag = 1;
    p.shown = true;
    m_table.sendAll(Packet(270).text(4, m_table.name(seat)).u8(50, card.number).u8(51, card.suit));
    // Folded players are counted here too, which is why seatGone() shows a leaver's card: without
    // it the showing would not end.
    const bool all =
        std::all_of(m_players.begin(), m_players.end(), [](const Player& q) { return !q.in || q.shown; });
    if (!all)
        return;
    m_phase = Phase::Betting;
    if (!openRound(nextSeat(m_dealer, [&](int t) { return canAct(t); })))
        nextStreet();
}

// Poker adds the board to the two own cards; in Xi To the board stays empty and the hand alone is
// valued.
HandValue BettingGame::valueOf(int seat) const {
    const Player& p = player(seat);
    if (m_variant == BettingVariant::Lieng)
        return liengValue(p.cards);
    Cards all = p.cards;
    all.insert(all.end(), m_board.begin(), m_board.end());
    return pokerValue(all);
}

void BettingGame::showdown() {
    if (m_variant == BettingVariant::Poker) {
        for (int s = 0; s < seats(); ++s) {
            // The hands go out before finish() sends the result, so the tables have the cards by
            // then.
            if (player(s).in && !player(s).folded)
                m_table.sendAll(Packet(264).text(4, m_table.name(s)).bytes(46, packCards(player(s).cards)));
        }
    }
    finish(true);
}

// Cuts the bets into layers, each as high as the smallest bet left among the contenders, and gives
// each layer to the best hand that paid into it. With 100, 300 and 300 in and the first hand best,
// he takes 100 from each, 300; the other 400 goes to the better of the other two. A bet nobody
// matched forms a layer of its own and returns to its owner. The sum handed out equals the sum put
// in.
std::vector<uint64_t> BettingGame::sharePots(const std::vector<uint64_t>& putIn,
                                             const std::vector<bool>& contending,
                                             const std::vector<HandValue>& values, int firstShare) {
    const size_t n = putIn.size();
    std::vector<uint64_t> left = putIn, won(n, 0);
    std::vector<size_t> lastWinners;
    auto share = [&](uint64_t pot, const std::vector<size_t>& winners) {
        // Odd chips go one each to the winners from `firstShare` on.
        std::vector<size_t> order = winners;
        // Orders the winners by their distance from firstShare: with 6 seats and firstShare 4,
        // seats 4, 5 and 1 are at 0, 1 and 3. n is added before subtracting so that the unsigned
        // value cannot wrap below zero.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return (a + n - static_cast<size_t>(firstShare) % n) % n <
                   (b + n - static_cast<size_t>(firstShare) % n) % n;
        });
        for (size_t i = 0; i < order.size(); ++i)
            won[order[i]] += pot / order.size() + (i < pot % order.size() ? 1 : 0);
    };
    for (;;) {
        uint64_t level = 0;
        for (size_t s = 0; s < n; ++s) {
            // Folded bets do not set a level. Each pass uses up at least one contender's bet, so
            // the loop ends.
            if (contending[s] && left[s] > 0 && (level == 0 || left[s] < level))
                level = left[s];
        }
        if (level == 0)
            break;
        uint64_t pot = 0;
        std::vector<size_t> eligible;
        for (size_t s = 0; s < n; ++s) {
            if (contending[s] && left[s] > 0)
                eligible.push_back(s);
            // Folded money joins the layer as far as it reaches: 50 from a folded player adds 50
            // to a layer of 100.
            const uint64_t part = std::min(left[s], level);
            pot += part;
            left[s] -= part;
        }
        HandValue best = values[eligible[0]];
        for (size_t s : eligible)
            best = best < values[s] ? values[s] : best;
        lastWinners.clear();
        for (size_t s : eligible) {
            if (values[s] == best)
                lastWinners.push_back(s);
        }
        share(pot, lastWinners);
    }
    // What folded players put in above every contender's bet goes to the last pot's winners.
    uint64_t rest = 0;
    for (uint64_t amount : left)
        rest += amount;
    // With 500 from a folded player and no contender above 300, 200 is left here. If no layer had
    // a winner, each player gets his own money back.
    if (rest > 0 && !lastWinners.empty())
        share(rest, lastWinners);
    else
        for (size_t s = 0; s < n; ++s)
            won[s] += left[s];
    return won;
}

// byShowdown is false when all but one have folded. The hands then get no value, as the only
// contender takes every layer anyway.
void BettingGame::finish(bool byShowdown) {
    m_phase = Phase::Over;
    m_current = -1;
    const size_t n = m_players.size();
    std::vector<uint64_t> putIn(n, 0);
    std::vector<bool> contending(n, false);
    std::vector<HandValue> values(n);
    for (int s = 0; s < seats(); ++s) {
        const Player& p = player(s);
        putIn[static_cast<size_t>(s)] = p.committed;
        contending[static_cast<size_t>(s)] = p.in && !p.folded;
        if (contending[static_cast<size_t>(s)])
            values[static_cast<size_t>(s)] = byShowdown ? valueOf(s) : HandValue{};
    }
    // Odd chips start at the seat after the dealer, whether or not anyone sits there.
    const std::vector<uint64_t> won =
        sharePots(putIn, contending, values, nextSeat(m_dealer, [](int) { return true; }));
    // Whoever took back less than he put in pays whoever took back more.
    std::vector<Table::Transfer> transfers;
    // Turns what each took back into net sums. With 100, 300 and 300 in and 300, 400 and 0 won,
    // the first two are owed 200 and 100 and the third pays 300, in two transfers.
    std::vector<std::pair<int, uint64_t>> payers, payees;
    for (int s = 0; s < seats(); ++s) {
        const uint64_t w = won[static_cast<size_t>(s)], c = putIn[static_cast<size_t>(s)];
        if (w < c)
            payers.emplace_back(s, c - w);
        else if (w > c)
            payees.emplace_back(s, w - c);
    }
    // Each step clears a payer, a payee or both. The two sides add up to the same amount, because
    // sharePots() gives out exactly what was put in.
    for (size_t i = 0, j = 0; i < payers.size() && j < payees.size();) {
        const uint64_t amount = std::min(payers[i].second, payees[j].second);
        transfers.push_back(Table::Transfer{payers[i].first, payees[j].first, amount});
        payers[i].second -= amount;
        payees[j].second -= amount;
        i += payers[i].second == 0 ? 1 : 0;
        j += payees[j].second == 0 ? 1 : 0;
    }
    const std::vector<int64_t> change = m_table.settle(transfers);
    std::string results, hands;
    int winner = -1;
    int64_t most = 0;
    for (int s = 0; s < seats(); ++s) {
        const Player& p = player(s);
        if (!p.in)
            continue;
        const int64_t total = change[static_cast<size_t>(s)] + m_table.penaltyShare(s);
        results += m_table.moneyRecord(s, total);
        if (winner < 0 || total > most) {
            winner = s;
            most = total;
        }
        // Poker shows the hands still in when the others fold as well: the winner's cards are
        // seen, the board too short for a category.
        const bool shown = (byShowdown || m_variant == BettingVariant::Poker) && !p.folded;
        const Cards& cards = shown ? p.cards : Cards();
        // Each record is the name, a zero byte, the last action, the number of cards and the
        // cards; a hidden hand has the number 0 and no cards.
        hands += m_table.name(s) + '\0' + bigEndian(p.lastAction, 1) +
                 bigEndian(static_cast<uint32_t>(cards.size()), 1) + packCards(cards);
    }
    m_table.sendAll(Packet(265).u8(48, 0).bytes(49, results).bytes(39, hands));
    m_table.setLastWinner(winner);
    m_table.setDealer(m_dealer);
    m_finished = true;
}

void BettingGame::play(int seat, const Received& request) {
    if (request.type == 54) {
        // Kept optional so that a missing tag can be told from a card whose number or suit is
        // zero.
        const auto numberOf = number(request, 50), suitOf = number(request, 51);
        const Card card{static_cast<uint8_t>(numberOf.value_or(0)), static_cast<uint8_t>(suitOf.value_or(0)),
                        0};
        if (m_variant != BettingVariant::XiTo || m_phase != Phase::Showing || player(seat).shown)
            m_table.refuse(seat, "a card shown outside the showing");
        else if (!numberOf || !suitOf || !contains(player(seat).cards, card))
            m_table.refuse(seat, "a shown card he does not hold");
        else
            show(seat, card);
        return;
    }
    if (request.type != 51) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " at a betting table");
        return;
    }
    if (m_phase != Phase::Betting || seat != m_current) {
        m_table.refuse(seat, "a bet out of turn");
        return;
    }
    const auto action = number(request, 54);
    const uint64_t amount = number(request, 18).value_or(0);
    const Player& p = player(seat);
    const uint64_t owed = m_highest - p.roundBet;
    if (!action || *action > kAllIn) {
        m_table.refuse(seat, "a bet of no known action");
    } else if (*action == kRaise && (amount < m_table.bet() || owed + amount > p.stack)) {
        m_table.refuse(seat, "a raise by " + std::to_string(amount) + " with " + std::to_string(p.stack) +
                                 " left and " + std::to_string(owed) + " owed");
    } else {
        act(seat, static_cast<Action>(*action), amount);
    }
}

void BettingGame::timeOut(int seat) {
    m_table.note(m_table.name(seat) + "'s time ran out");
    // Running out of time folds only a player who owes something; otherwise the call costs nothing
    // and is a check.
    act(seat, m_highest > player(seat).roundBet ? kFold : kCall, 0);
}

// Rates a hand 0 for weak, 1 for worth a call and 2 for worth a raise, from the bot's own cards
// and the open board.
int BettingGame::botStrength(int seat) const {
    const Player& p = player(seat);
    if (m_variant == BettingVariant::Lieng) {
        const HandValue value = liengValue(p.cards);
        return value.category >= 10 ? 2 : value.category >= 6 ? 1 : 0;
    }
    Cards all = p.cards;
    all.insert(all.end(), m_board.begin(), m_board.end());
    if (all.size() >= 5) {
        const int category = pokerValue(all).category;
        return category >= 3 ? 2 : category == 2 ? 1 : 0;
    }
    // Fewer than five cards: pairs, and high cards.
    int pairs = 0, high = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        high = std::max(high, rankOf(all[i]));
        // Counts matching couples of cards, so three alike make 3 and rate as strong, like two
        // pairs. Without a pair, a king or an ace is enough for a call.
        for (size_t j = i + 1; j < all.size(); ++j)
            pairs += all[i].number == all[j].number ? 1 : 0;
    }
    return pairs >= 2 ? 2 : pairs == 1 ? 1 : high >= 13 ? 1 : 0;
}

void BettingGame::botMove(int seat) {
    Player& p = player(seat);
    const uint64_t owed = m_highest - p.roundBet;
    if (m_table.settings().bettingBotsCall) {
        act(seat, kCall, 0);
        return;
    }
    const int strength = botStrength(seat);
    // One raise a round, so that two strong bots do not raise each other without end. The stack
    // has to exceed the cost, which leaves the bot something after raising.
    if (strength == 2 && !p.raised && p.stack > owed + m_table.bet()) {
        // Set before act(), which may run on into the next round, where openRound() clears it.
        p.raised = true;
        act(seat, kRaise, m_table.bet());
    } else if (strength >= 1 || owed == 0) {
        act(seat, kCall, 0);
    } else {
        act(seat, kFold, 0);
    }
}

// Handles at most one overdue seat a call and returns true when it did, since one move may change
// the phase and whose turn it is.
bool BettingGame::advance(Time now) {
    if (m_finished)
        return false;
    if (m_phase == Phase::Showing) {
        const Time showEnd = m_showStart + std::chrono::seconds(m_table.settings().showSeconds);
        for (int s = 0; s < seats(); ++s) {
            const Player& p = player(s);
            if (!p.in || p.shown)
                continue;
            if (m_table.isBot(s) && now >= m_showStart + m_table.settings().botThink) {
                // A bot shows its higher card and keeps the lower one hidden; with equal ranks it
                // shows the first.
                show(s, rankOf(p.cards[0]) >= rankOf(p.cards[1]) ? p.cards[0] : p.cards[1]);
                return true;
            }
            if (!m_table.isBot(s) && (now >= showEnd || m_table.seat(s).gone)) {
                m_table.note(m_table.name(s) + "'s time to show ran out");
                // The second card is shown by default, so the first stays the hole card as dealt.
                show(s, p.cards[1]);
                return true;
            }
        }
        return false;
    }
    if (m_phase != Phase::Betting || m_current < 0 || now < dueOf(m_current, m_turnStart))
        return false;
    if (m_table.isBot(m_current))
        botMove(m_current);
    else
        timeOut(m_current);
    return true;
}

// The moment of the next move if nobody acts before: the earliest pending show while showing, else
// the end of the current turn.
std::optional<Time> BettingGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    if (m_phase == Phase::Showing) {
        std::optional<Time> due;
        for (int s = 0; s < seats(); ++s) {
            if (!player(s).in || player(s).shown)
                continue;
            const Time at = m_table.isBot(s)
                                ? m_showStart + m_table.settings().botThink
                                : m_showStart + std::chrono::seconds(m_table.settings().showSeconds);
            due = due ? std::min(*due, at) : at;
        }
        return due;
    }
    if (m_phase != Phase::Betting || m_current < 0)
        return std::nullopt;
    return dueOf(m_current, m_turnStart);
}

// A leaver forfeits the hand, but what he put in stays in the pots. In turn he folds through
// act(), which passes the turn on as well.
void BettingGame::seatGone(int seat) {
    Player& p = player(seat);
    if (!p.in || p.folded || m_finished)
        return;
    if (m_phase == Phase::Betting && seat == m_current) {
        act(seat, kFold, 0);
        return;
    }
    // Out of turn: his hand is folded at once, and whoever is to act stays so.
    p.folded = true;
    p.lastAction = kFold;
    Packet push(269);
    push.text(4, m_table.name(seat)).u8(54, kFold).u32(18, 0);
    // Repeats who is to act with the time he has left, not a full turn, as his turn goes on
    // unchanged.
    if (m_current >= 0)
        push.text(52, m_table.name(m_current))
            .u32(47, secondsLeft(dueOf(m_current, m_turnStart), m_table.now()));
    m_table.sendAll(push);
    if (contenders() == 1) {
        finish(false);
        return;
    }
    // Comes after the fold, so that if this was the last card awaited, the round that show() opens
    // already leaves him out.
    if (m_phase == Phase::Showing && !p.shown)
        show(seat, p.cards[1]);
}

void BettingGame::describe(Packet& reply, int /*viewer*/) const {
    reply.u8(37, 3);
    if (m_current >= 0) {
        reply.text(4, m_table.name(m_current));
        reply.u32(47, secondsLeft(dueOf(m_current, m_turnStart), m_table.now()));
    } else {
        // Without a current player the countdown is that of the showing, or 0 in any other phase.
        const Time showEnd = m_showStart + std::chrono::seconds(m_table.settings().showSeconds);
        reply.u32(47, m_phase == Phase::Showing ? secondsLeft(showEnd, m_table.now()) : 0);
    }
    if (m_variant == BettingVariant::Poker)
        reply.bytes(46, packCards(m_board));
}

// The player sees his whole hand. Others see nothing in Lieng, two hidden cards in Poker, and in
// Xi To a hidden hole card followed by the rest, which stay hidden until he has shown.
std::string BettingGame::cardsOf(int seat, int viewer) const {
    const Player& p = player(seat);
    if (!p.in)
        return std::string();
    if (viewer == seat)
        return packCards(p.cards);
    switch (m_variant) {
        case BettingVariant::Lieng:
            return std::string();
        case BettingVariant::Poker:
            return packCards(Cards{kHidden, kHidden});
        case BettingVariant::XiTo:
            break;
    }
    Cards seen{kHidden};
    for (size_t c = 1; c < p.cards.size(); ++c)
        seen.push_back(p.shown ? p.cards[c] : kHidden);
    return packCards(seen);
}

uint8_t BettingGame::playState(int seat) const {
    return player(seat).in ? player(seat).lastAction : static_cast<uint8_t>(kNone);
}

// The total put in over the whole hand, ante or blind included, not just this round's bet.
uint32_t BettingGame::betOf(int seat) const {
    return clamp32(player(seat).committed);
}

uint8_t BettingGame::regencyOf(int seat) const {
    return player(seat).regency;
}

}  // namespace testserver::games
