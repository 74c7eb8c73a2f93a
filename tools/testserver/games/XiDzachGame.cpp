// Messages: 260 the deal (39 the players, 46 the own two cards, 32); after the deal time 264 the
// turns (without tag 4 the first, then 4 whose turn ended, 52 the next, 47 his seconds), 262 a drawn card
// (50, 51 to the drawer only), 265 a settlement (48 = 0 one player and the host, 48 = 1 the end).
#include "tools/testserver/games/XiDzachGame.h"

#include <algorithm>

namespace testserver::games {
namespace {

// Plays one hand of cards in which each player is compared with the host alone. start() deals and
// fixes the turns in m_order, openTurns() ends the showing of the cards, and from then on m_turn
// marks the one who may act. Requests through play() and time-outs or bot moves through advance()
// meet in the same draw(), endTurn() and settling steps. The host's turn comes last and ends in a
// settlement rather than in endTurn(); the one that leaves no player open finishes the game.
bool tenValue(const Card& card) {
    return card.number >= 10 && card.number <= 13;
}

// 99, 100 and 101 are marks for special hands, not points, so they must not pass for a hand over
// 21.
bool bust(int value) {
    return value > 21 && value < 99;
}

}  // namespace

XiDzachGame::XiDzachGame(Table& table) : m_table(table) {
    m_players.assign(static_cast<size_t>(table.seatCount()), Player());
}

// Aces are sorted to the end, so each is priced with the other cards' points known. In 5, 6, ace
// the ace finds 11 points and a least of 12; 11 would make 22, so it counts 10, for 21. In 9, ace,
// ace the first finds a least of 11 and counts 11, the second counts 1, again 21.
int XiDzachGame::value(const Cards& cards) {
    Cards sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Card& a, const Card& b) {
        return (a.number == 1 ? 14 : a.number) < (b.number == 1 ? 14 : b.number);
    });
    const int n = static_cast<int>(sorted.size());
    int total = 0, aces = 0, tens = 0;
    for (int i = 0; i < n; ++i) {
        const Card& card = sorted[static_cast<size_t>(i)];
        if (tenValue(card)) {
            total += 10;
            ++tens;
        } else if (card.number != 1) {
            total += card.number;
        } else {
            ++aces;
            // The total so far and one for each card from this one on.
            const int least = total + n - i;
            total += n > 3 ? 1 : least + 10 <= 21 ? 11 : least == 12 ? 10 : 1;
        }
    }
    // Both two-card specials also add up to 21 in the loop, so only the counts of aces and tens
    // tell them from each other and from a plain 21.
    if (n == 2 && aces == 2)
        return 101;
    if (n == 2 && aces == 1 && tens == 1)
        return 100;
    // Five cards making exactly 21 stay at 21, which is below the special 99.
    if (n == 5 && total <= 20)
        return 99;
    return total;
}

// A hand under 16 and a bust both come out as 0, so they tie with each other. The specials keep
// their marks: 99 beats a plain 21, and two aces beat an ace with a ten.
int XiDzachGame::strength(const Cards& cards) {
    const int v = value(cards);
    return v < 16 || bust(v) ? 0 : v;
}

void XiDzachGame::start() {
    m_deck = m_table.deck().deal();
    m_host = m_table.host();
    for (int s = 0; s < seats(); ++s)
        player(s).in = m_table.seat(s).kind != SeatKind::Empty;
    // When the table gives no host at an occupied seat, the lowest occupied one takes over: the
    // loop runs downwards and the last seat written stays.
    if (m_host < 0 || !player(m_host).in) {
        for (int s = seats() - 1; s >= 0; --s)
            m_host = player(s).in ? s : m_host;
    }
    for (int s = 0; s < seats(); ++s) {
        for (int c = 0; c < 2 && player(s).in; ++c)
            player(s).cards.push_back(m_nextCard < m_deck.size() ? m_deck[m_nextCard++] : Card{});
    }
    // Starts one past the host and wraps round, which puts the host last. With 4 occupied seats
    // and the host at 1, the order is 2, 3, 0, 1.
    for (int i = 1; i <= seats(); ++i) {
        const int s = (m_host + i) % seats();
        if (player(s).in)
            m_order.push_back(s);
    }
    std::string players;
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            players += m_table.name(s) + '\0' + bigEndian(isHost(s) ? 1 : 0, 1);
    }
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            m_table.send(
                s,
                Packet(260).bytes(39, players).bytes(46, packCards(player(s).cards)).u32(32, m_table.id()));
    }
    m_dealt = m_table.now();
    // With no deal time there is nothing to wait for, so the turns open at once, after the hands
    // have gone out.
    if (m_table.settings().xiDzachDealSeconds <= 0)
        openTurns();
}

Time XiDzachGame::dealEnd() const {
    return m_dealt + std::chrono::seconds(m_table.settings().xiDzachDealSeconds);
}

void XiDzachGame::openTurns() {
    m_dealing = false;
    m_turnStart = m_table.now();
    m_table.sendAll(Packet(264)
                        .text(52, m_table.name(m_order[0]))
                        .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds)));
}

Time XiDzachGame::due() const {
    if (m_dealing)
        return dealEnd();
    const int s = m_order[m_turn];
    // A bot is due after its thinking time and a player who has left is due at once, so neither
    // holds up the table for the full turn.
    if (m_table.isBot(s))
        return m_turnStart + m_table.settings().botThink;
    if (m_table.seat(s).gone)
        return m_turnStart;
    return m_turnStart + std::chrono::seconds(m_table.settings().turnSeconds);
}

void XiDzachGame::play(int seat, const Received& request) {
    if (m_finished || m_dealing || seat != m_order[m_turn]) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " out of turn");
        return;
    }
    const int v = value(player(seat).cards);
    switch (request.type) {
        case 44:
            // The marks 100 and 101 are over 21 too, so those hands can't draw, while a plain 21
            // still may.
            if (player(seat).cards.size() >= 5 || v > 21)
                m_table.refuse(seat, "a draw to a hand of " + std::to_string(v));
            else
                draw(seat);
            return;
        case 41:
            // The host can't stand: he is last in m_order, and endTurn() would read past its end.
            if (isHost(seat) || v < 16)
                m_table.refuse(seat, "standing on " + std::to_string(v));
            else
                endTurn();
            return;
        case 78: {
            if (!isHost(seat) || v < 16 || bust(v)) {
                m_table.refuse(seat, "settling on " + std::to_string(v));
                return;
            }
            // Tag 4 names one player; without it the host settles with all who are left.
            if (!request.has(4)) {
                settleEveryoneLeft();
                return;
            }
            const std::string name = request.value(4);
            for (int s = 0; s < seats(); ++s) {
                // Only an unsettled player matches, so nobody is settled twice. After settling
                // with one while others remain, the host keeps the turn and may still draw before
                // the next.
                if (player(s).in && !player(s).settled && !isHost(s) && m_table.name(s) == name) {
                    settle({s});
                    return;
                }
            }
            m_table.refuse(seat, "settling with " + name + ", who is not to settle");
            return;
        }
        default:
            m_table.refuse(seat, "request " + std::to_string(request.type) + " at a Xi Dzach table");
    }
}

// The turn clock isn't restarted here, so all draws a player makes in his turn share one time
// limit. An exhausted deck gives a default card.
void XiDzachGame::draw(int seat) {
    Player& p = player(seat);
    const Card card = m_nextCard < m_deck.size() ? m_deck[m_nextCard++] : Card{};
    p.cards.push_back(card);
    m_table.send(seat, Packet(262).text(4, m_table.name(seat)).u8(50, card.number).u8(51, card.suit));
    m_table.sendAllBut(seat, Packet(262).text(4, m_table.name(seat)));
    // A bust or a fifth card ends the turn; the host's ends the game.
    const int v = value(p.cards);
    if (p.cards.size() < 5 && !bust(v))
        return;
    if (isHost(seat))
        settleEveryoneLeft();
    else
        endTurn();
}

// For a player's turn only: it reads the entry after the current one, which exists because the
// host stands at the end.
void XiDzachGame::endTurn() {
    const int ended = m_order[m_turn];
    ++m_turn;
    m_turnStart = m_table.now();
    m_table.sendAll(Packet(264)
                        .text(4, m_table.name(ended))
                        .text(52, m_table.name(m_order[m_turn]))
                        .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds)));
}

// An empty list is passed on as well; settle() then finds no one open and ends the game.
void XiDzachGame::settleEveryoneLeft() {
    std::vector<int> left;
    for (int s : m_order) {
        if (!isHost(s) && !player(s).settled)
            left.push_back(s);
    }
    settle(left);
}

void XiDzachGame::settle(const std::vector<int>& players) {
    const int hostStrength = strength(player(m_host).cards);
    std::vector<Table::Transfer> transfers;
    for (int s : players) {
        // Marked before the search for players still open, or the last settlement would never be
        // recognised.
        player(s).settled = true;
        const int mine = strength(player(s).cards);
        // The first seat of a transfer pays the second. Equal strengths add no transfer, so a tie,
        // two busts included, costs neither side.
        if (mine > hostStrength)
            transfers.push_back(Table::Transfer{m_host, s, m_table.bet()});
        else if (mine < hostStrength)
            transfers.push_back(Table::Transfer{s, m_host, m_table.bet()});
    }
    const bool last =
        std::none_of(m_order.begin(), m_order.end(), [&](int s) { return !isHost(s) && !player(s).settled; });
    const std::vector<int64_t> change = m_table.settle(transfers);
    std::string hands, results;
    // Hands and results are both built from this list, which keeps them in the same order with the
    // host last.
    std::vector<int> named = players;
    named.push_back(m_host);
    for (int s : named) {
        const Cards& cards = player(s).cards;
        hands += m_table.name(s) + '\0' + bigEndian(1, 1) +
                 bigEndian(static_cast<uint32_t>(cards.size()), 1) + packCards(cards);
        // The penalty share joins the final settlement alone; otherwise the host would be shown it
        // again with each player he settles one by one.
        results +=
            m_table.moneyRecord(s, change[static_cast<size_t>(s)] + (last ? m_table.penaltyShare(s) : 0));
    }
    m_table.sendAll(Packet(265).u8(48, last ? 1 : 0).bytes(39, hands).bytes(49, results));
    if (last) {
        m_finished = true;
        m_table.setLastWinner(m_host);
    }
}

bool XiDzachGame::advance(Time now) {
    // One step a call at most: the deal's end, one bot move or one time-out.
    if (m_finished || due() > now)
        return false;
    if (m_dealing) {
        openTurns();
        return true;
    }
    if (m_table.isBot(m_order[m_turn]))
        botMove();
    else
        timeOut();
    return true;
}

// Goes straight to the endings, past the 16-point test that play() puts on standing and settling,
// so a weak hand can't stall the turn.
void XiDzachGame::timeOut() {
    // The player stands as he is (under 16 his hand loses); the host settles with everyone left.
    if (isHost(m_order[m_turn]))
        settleEveryoneLeft();
    else
        endTurn();
}

void XiDzachGame::botMove() {
    const int s = m_order[m_turn];
    const int v = value(player(s).cards);
    // A player's bot stands from 16, the least that counts in strength(), and a host's bot from
    // 17. Special hands lie far above both and stop at once.
    if (v < (isHost(s) ? 17 : 16) && player(s).cards.size() < 5) {
        draw(s);
        // Without a new start the bot would be due again already and draw its next card with no
        // thinking time.
        m_turnStart = m_table.now();
        return;
    }
    timeOut();
}

std::optional<Time> XiDzachGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    return due();
}

void XiDzachGame::describe(Packet& reply, int /*viewer*/) const {
    // The room state: 2 while the deal shows, 3 during the turns, 1 once settled.
    reply.u8(37, m_finished ? 1 : m_dealing ? 2 : 3);
    // The seconds run to the end of the current stage: the deal, or the turn of the one to act,
    // with the shorter times of due() for a bot or a leaver.
    if (m_dealing)
        reply.u32(47, secondsLeft(dealEnd(), m_table.now()));
    else if (!m_finished)
        reply.text(4, m_table.name(m_order[m_turn])).u32(47, secondsLeft(due(), m_table.now()));
    else
        reply.u32(47, 0);
}

std::string XiDzachGame::cardsOf(int seat, int viewer) const {
    const Player& p = player(seat);
    if (seat == viewer)
        return packCards(p.cards);
    // Another's hand shows once he is settled; before, a placeholder a card.
    Cards shown;
    // One entry a card even while the faces are hidden, so the viewer can still see how many cards
    // the hand holds.
    for (const Card& card : p.cards)
        shown.push_back(p.settled ? Card{card.number, card.suit, 1} : Card{0, 0, 0});
    return packCards(shown);
}

}  // namespace testserver::games
