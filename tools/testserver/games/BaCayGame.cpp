// Messages: 260 the deal (the own three cards; a watcher's without cards), 264 a player's turned
// hand to all, 265 the result (49 the money, 169 the chicken's winner or empty).
#include "tools/testserver/games/BaCayGame.h"

#include <algorithm>

namespace testserver::games {

// Runs one hand from the deal to the settlement. start() gives each occupied seat three cards and
// notes the time; after that a hand is turned either by its player's request in play() or by
// advance() once the seat is due. Both go through turn(), which calls finish() itself when the
// last hand is turned, so no other call ends the game. The flags of each seat, m_dealt and
// m_finished are the state these steps share.
BaCayGame::BaCayGame(Table& table) : m_table(table) {
    m_players.assign(static_cast<size_t>(table.seatCount()), Player());
}

// The numbers are sorted so that a run is found in whatever order it was dealt. 7, 8 and 9 of
// mixed suits sum to 24 and mark 4; 2, 3 and 5 sum to 10 and mark 10. A hand of any other size
// marks 0, below every full hand.
int BaCayGame::mark(const Cards& cards) {
    if (cards.size() != 3)
        return 0;
    if (cards[0].number == cards[1].number && cards[1].number == cards[2].number)
        return 11;
    std::vector<int> numbers;
    for (const Card& card : cards)
        numbers.push_back(card.number);
    std::sort(numbers.begin(), numbers.end());
    if (cards[0].suit == cards[1].suit && cards[1].suit == cards[2].suit && numbers[1] == numbers[0] + 1 &&
        numbers[2] == numbers[1] + 1)
        return 12;
    const int points = (numbers[0] + numbers[1] + numbers[2]) % 10;
    return points == 0 ? 10 : points;
}

// Gives -1 only when nobody is in; finish() then skips each seat before it would read the banker's
// hand.
int BaCayGame::bank() const {
    const int host = m_table.host();
    if (host >= 0 && player(host).in)
        return host;
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            return s;
    }
    return -1;
}

uint32_t BaCayGame::betOf(int seat) const {
    return m_table.stakeOf(seat);
}

Time BaCayGame::dueOf(int seat) const {
    if (m_table.isBot(seat))
        return m_dealt + m_table.settings().botThink;
    return m_dealt + std::chrono::seconds(m_table.settings().turnSeconds);
}

void BaCayGame::start() {
    const Cards deck = m_table.deck().deal();
    size_t next = 0;
    for (int s = 0; s < seats(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        Player& p = player(s);
        p.in = true;
        // A deck that runs out leaves a short hand, which mark() counts as 0, instead of being
        // read past its end.
        for (int c = 0; c < 3 && next < deck.size(); ++c)
            p.cards.push_back(deck[next++]);
    }
    m_dealt = m_table.now();
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            m_table.send(s, Packet(260).bytes(46, packCards(player(s).cards)).u32(32, m_table.id()));
    }
    m_table.sendWatchers(Packet(260).u32(32, m_table.id()));
}

void BaCayGame::play(int seat, const Received& request) {
    if (request.type != 41) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " at a Ba Cay table");
        return;
    }
    if (player(seat).turned) {
        m_table.refuse(seat, "cards turned twice");
        return;
    }
    turn(seat);
}

void BaCayGame::turn(int seat) {
    Player& p = player(seat);
    p.turned = true;
    m_table.sendAll(Packet(264).text(4, m_table.name(seat)).bytes(46, packCards(p.cards)));
    // The flag is set above, so the last player to turn finds everybody done. Seats that are not
    // in do not hold the game up.
    const bool all = std::all_of(m_players.begin(), m_players.end(),
                                 [](const Player& other) { return !other.in || other.turned; });
    if (all)
        finish();
}

// Turns at most one overdue hand a call. Bots all fall due at the same moment, so true tells the
// caller that something happened and that more may be waiting.
bool BaCayGame::advance(Time now) {
    if (m_finished)
        return false;
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in && !player(s).turned && dueOf(s) <= now) {
            turn(s);
            return true;
        }
    }
    return false;
}

// The earliest moment at which advance() would turn a hand; none once the game is finished.
std::optional<Time> BaCayGame::nextDue() const {
    std::optional<Time> due;
    for (int s = 0; s < seats() && !m_finished; ++s) {
        if (player(s).in && !player(s).turned && (!due || dueOf(s) < *due))
            due = dueOf(s);
    }
    return due;
}

void BaCayGame::describe(Packet& reply, int /*viewer*/) const {
    const Time due = m_dealt + std::chrono::seconds(m_table.settings().turnSeconds);
    reply.u8(37, m_finished ? 1 : 3).u32(47, m_finished ? 0 : secondsLeft(due, m_table.now()));
}

std::string BaCayGame::cardsOf(int seat, int viewer) const {
    const Player& p = player(seat);
    // A hand shows once it is turned; before, only to its own player.
    return p.turned || seat == viewer ? packCards(p.cards) : std::string();
}

void BaCayGame::finish() {
    m_finished = true;
    const int banker = bank();
    std::vector<Table::Transfer> transfers;
    // Each player's stake against the bank; equal marks go to the bank.
    for (int s = 0; s < seats(); ++s) {
        if (!player(s).in || s == banker)
            continue;
        const uint32_t stake = m_table.stakeOf(s);
        // Only a strictly higher mark beats the bank: 10 against 9 wins the stake, 9 against 9
        // loses it.
        if (mark(player(s).cards) > mark(player(banker).cards))
            transfers.push_back(Table::Transfer{banker, s, stake});
        else
            transfers.push_back(Table::Transfer{s, banker, stake});
    }
    // The chicken: every member in this game puts the table stake in, the best hand takes it (the
    // first in seat order among equal marks).
    int chickenWinner = -1;
    std::vector<int> members;
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in && m_table.seat(s).chicken)
            members.push_back(s);
    }
    // A lone member has nobody to play against, so no chicken is held and its winner stays empty
    // in the result.
    if (members.size() >= 2) {
        for (int s : members) {
            if (chickenWinner < 0 || mark(player(s).cards) > mark(player(chickenWinner).cards))
                chickenWinner = s;
        }
        for (int s : members) {
            if (s != chickenWinner)
                transfers.push_back(Table::Transfer{s, chickenWinner, m_table.bet()});
        }
    }
    // Stakes and chicken are settled in one call, so change holds each seat's sum of both.
    const std::vector<int64_t> change = m_table.settle(transfers);
    std::string results;
    int winner = -1;
    for (int s = 0; s < seats(); ++s) {
        if (!player(s).in)
            continue;
        const int64_t total = change[static_cast<size_t>(s)] + m_table.penaltyShare(s);
        results += m_table.moneyRecord(s, total);
        // The winner is the seat with the highest total, penalty share included; among equal
        // totals the lowest seat stays.
        if (winner < 0 || total > change[static_cast<size_t>(winner)] + m_table.penaltyShare(winner))
            winner = s;
    }
    m_table.sendAll(Packet(265)
                        .bytes(49, results)
                        .text(169, chickenWinner >= 0 ? m_table.name(chickenWinner) : std::string()));
    m_table.setLastWinner(winner);
}

}  // namespace testserver::games
