// Messages: 260 deals (byte 1 for the starter), a first 261 without a card names the starter,
// 262 draws (the card to the drawer only), 263 eats with the giver's and the eater's money,
// 261 discards, 264 lays melds down, 268 sends cards onto laid melds, 265 the result (the
// eight-card U first as result 10, then 11 or 18 once its level is named with 180).
#include "tools/testserver/games/TaLaGame.h"

#include <algorithm>
#include <tuple>

#include "tools/testserver/games/Bot.h"

namespace testserver::games {
namespace {

// The card arrives by value, so the caller's copy keeps its old flag. This file uses 0 for a plain
// card and 1 for an eaten one, and cardsOf sends 2 to 4 for cards that lie on the table.
Card flagged(Card card, uint8_t flag) {
    card.flag = flag;
    return card;
}

}  // namespace

// Every per-seat vector gets one entry for each seat of the table, empty ones included, so a seat
// number indexes all of them directly. A seat takes part only once start sets its m_in.
TaLaGame::TaLaGame(Table& table, TaLaVariant variant) : m_table(table), m_rules(variant) {
    const size_t seats = static_cast<size_t>(table.seatCount());
    m_in.assign(seats, false);
    m_hands.assign(seats, Cards());
    m_piles.assign(seats, Cards());
    m_laid.assign(seats, std::vector<Cards>());
    m_laidDown.assign(seats, false);
    m_done.assign(seats, false);
}

// The search goes up to a full circle, so the seat itself is tried last. With four seats and
// players at 0 and 2, the seat after 2 is found by trying 3, then 0. A lone player gets his own
// seat back.
int TaLaGame::nextSeat(int seat) const {
    const int seats = m_table.seatCount();
    for (int i = 1; i <= seats; ++i) {
        const int t = (seat + i) % seats;
        if (m_in[static_cast<size_t>(t)])
            return t;
    }
    return seat;
}

int TaLaGame::previousSeat(int seat) const {
    const int seats = m_table.seatCount();
    for (int i = 1; i <= seats; ++i) {
        // Adding the seat count keeps the left side from going negative, where % would give a
        // negative index: from seat 0 of four, the first step back gives (0 - 1 + 4) % 4 = 3.
        const int t = (seat - i + seats) % seats;
        if (m_in[static_cast<size_t>(t)])
            return t;
    }
    return seat;
}

// Begins a fresh turn and forgets what belonged to the last one, the card taken and the lay-down
// mark. Steps inside one turn therefore set m_phase and m_turnStart themselves: calling this after
// a lay-down would clear m_layTurn, and discard would no longer mark the seat as done.
void TaLaGame::setTurn(int seat, Phase phase) {
    m_current = seat;
    m_phase = phase;
    m_turnStart = m_table.now();
    m_taken.reset();
    m_layTurn = false;
}

// The phase is part of the test, so the answer is meaningful only after setTurn has put the seat
// into Draw. The discard must still be lying there, must come from the player just before him and
// must make a meld with his hand.
bool TaLaGame::mayEat(int seat) const {
    return m_phase == Phase::Draw && m_lastDiscard && m_lastDiscarder == previousSeat(seat) &&
           m_rules.canEat(hand(seat), *m_lastDiscard);
}

// Eight cards all in melds (two runs of four, nothing of level 15 to 17): with any ninth card,
// the starter's extra one or the first card drawn or eaten, the hand is a U.
const Cards kTryU = {Card{1, 1, 0}, Card{2, 1, 0}, Card{3, 1, 0}, Card{4, 1, 0},
                     Card{6, 4, 0}, Card{7, 4, 0}, Card{8, 4, 0}, Card{9, 4, 0}};

// The deck with kTryU moved to the hand of the first player who is no bot.
Cards TaLaGame::withTryU(Cards deck) const {
    // Counts the hands dealt before the first player. Empty seats don't count, because start deals
    // them nothing.
    size_t hand = 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        if (m_table.seat(s).kind == SeatKind::Player)
            break;
        ++hand;
    }
    if (hand * m_rules.handSize() >= deck.size())
        return deck;
    // The eight cards are taken out before they are put back, so no card occurs twice and the deck
    // keeps its size. The position is measured in the reduced deck, so the earlier hands still
    // have their full length: after two bots with hands of eight, the insert goes in at index 16.
    Cards rest;
    for (const Card& card : deck) {
        if (!contains(kTryU, card))
            rest.push_back(card);
    }
    const auto at = rest.begin() + static_cast<long>(hand * m_rules.handSize());
    rest.insert(at, kTryU.begin(), kTryU.end());
    return rest;
}

// Deals, picks the starter, sends each player his own cards and opens the first turn. A starter
// whose extra card completes a U goes to callU at once and never gets a discard turn.
void TaLaGame::start() {
    // The deck is asked about a fixed deal before deal() is called, and a fixed deal is used as it
    // stands, without the trial hand.
    const bool tryU = eight() && m_table.settings().eightCardU && !m_table.deck().nextIsFixed();
    const Cards deck = tryU ? withTryU(m_table.deck().deal()) : m_table.deck().deal();
    const int winner = m_table.lastWinner();
    size_t next = 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        m_in[static_cast<size_t>(s)] = true;
        // The last winner starts; the first game, the first seat.
        if (m_starter < 0 || s == winner)
            m_starter = s;
        // Hands are consecutive slices of the deck in seat order. With hands of nine, the first
        // occupied seat gets indexes 0 to 8 and the second 9 to 17.
        hand(s).assign(deck.begin() + static_cast<long>(next),
                       deck.begin() + static_cast<long>(next + m_rules.handSize()));
        next += m_rules.handSize();
    }
    // The starter gets one card more and opens by discarding.
    hand(m_starter).push_back(deck[next++]);
    // What is left after the hands and the starter's extra card becomes the draw pile. Its front
    // is the next card drawn.
    m_drawPile.assign(deck.begin() + static_cast<long>(next), deck.end());

    // One record for each player: the name, a zero byte as its end, and the starter byte.
    std::string players;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)])
            players += m_table.name(s) + '\0' + bigEndian(s == m_starter ? 1 : 0, 1);
    }
    const uint32_t seconds = static_cast<uint32_t>(m_table.settings().turnSeconds);
    // Each player needs a packet of his own, since field 46 holds his hand. Watchers get the same
    // deal without that field.
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)])
            m_table.send(s, Packet(260)
                                .bytes(46, packCards(hand(s)))
                                .bytes(39, players)
                                .u32(47, seconds)
                                .u32(32, m_table.id()));
    }
    m_table.sendWatchers(Packet(260).bytes(39, players).u32(47, seconds).u32(32, m_table.id()));
    // The turn is set before the U test because callU may replace the phase with UCall. In the
    // other order setTurn would overwrite the awaited call.
    setTurn(m_starter, Phase::Discard);
    if (m_rules.isU(hand(m_starter))) {
        callU(m_starter);
        return;
    }
    m_table.sendAll(
        Packet(261).text(4, m_table.name(m_starter)).text(52, m_table.name(m_starter)).u32(47, seconds));
}

// Checks a request against phase, turn and rules before any state changes. A bad request is
// refused and leaves the game as it was; the handlers below rely on these checks and don't repeat
// them all.
void TaLaGame::play(int seat, const Received& request) {
    // This comes before the turn check, because during a U call m_uSeat decides who may speak and
    // everything but request 180 is refused. The level is one raw byte, not digits as text: level
    // 15 arrives as the byte value 15.
    if (m_phase == Phase::UCall) {
        const std::string level = request.value(21);
        if (request.type != 180 || seat != m_uSeat || level.size() != 1 ||
            level[0] < TaLaRules::kLowestLevel || level[0] > TaLaRules::kHighestLevel)
            m_table.refuse(seat, "request " + std::to_string(request.type) + " while a U level is awaited");
        else
            finishU(level[0]);
        return;
    }
    if (seat != m_current) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " out of turn");
        return;
    }
    switch (request.type) {
        case 44:
            if (m_phase != Phase::Draw || m_drawPile.empty())
                m_table.refuse(seat, "a draw when it is not the time to draw");
            else
                draw(seat);
            return;
        case 45:
            if (!mayEat(seat))
                m_table.refuse(seat, "an eat of a card that makes no meld with his hand, or none to eat");
            else
                eat(seat);
            return;
        case 43: {
            // A field that is absent or not exactly one byte long becomes 0, so number[0] and
            // suit[0] are read only when they exist.
            const std::string number = request.value(50), suit = request.value(51);
            const Card card{number.size() == 1 ? static_cast<uint8_t>(number[0]) : uint8_t(0),
                            suit.size() == 1 ? static_cast<uint8_t>(suit[0]) : uint8_t(0), 0};
            // Sending is optional, so a player may discard straight from the Send phase as well.
            if (m_phase != Phase::Discard && m_phase != Phase::Send)
                m_table.refuse(seat, "a discard before drawing or laying down");
            else if (!m_rules.canDiscard(hand(seat), card))
                m_table.refuse(seat, "a discard of " + describeCards({card}) + ", not his to throw away");
            else
                discard(seat, card);
            return;
        }
        case 41: {
            // Without field 46 the list stays empty and counts as readable, which is how a player
            // asks to lay nothing. Whether his hand allows that is left to canLayDown.
            std::vector<Cards> melds;
            const bool readable = !request.has(46) || readCardGroups(request.value(46), melds);
            if (m_phase != Phase::LayDown)
                m_table.refuse(seat, "a lay-down outside his lay-down turn");
            else if (!readable || !m_rules.canLayDown(hand(seat), melds))
                m_table.refuse(seat, "a lay-down of melds he cannot lay, or leaving an eaten card out");
            else
                layDown(seat, melds);
            return;
        }
        case 49: {
            // An absent field 46 means sending nothing. send accepts that and moves on to the
            // discard.
            Cards cards;
            if (m_phase != Phase::Send)
                m_table.refuse(seat, "a send outside his lay-down turn");
            else if (request.has(46) && !readCards(request.value(46), cards))
                m_table.refuse(seat, "a send without a readable card list");
            else
                send(seat, cards);
            return;
        }
        default:
            m_table.refuse(seat, "request " + std::to_string(request.type) + " in Ta La");
    }
}

// The draw pile must not be empty; both callers check this first. The card is also kept in
// m_taken, so that a time-out can throw it away again, and taken then decides what the turn goes
// on to.
void TaLaGame::draw(int seat) {
    const Card card = m_drawPile.front();
    m_drawPile.erase(m_drawPile.begin());
    hand(seat).push_back(card);
    m_taken = card;
    const std::string name = m_table.name(seat);
    m_table.send(seat, Packet(262).text(4, name).u8(50, card.number).u8(51, card.suit));
    m_table.sendAllBut(seat, Packet(262).text(4, name));
    taken(seat);
}

// Needs mayEat to have been true, since it reads the last discard without checking it. The discard
// is the last card on the giver's pile because discard puts it there, so pop_back removes the
// right one.
void TaLaGame::eat(int seat) {
    const int giver = m_lastDiscarder;
    const Card card = *m_lastDiscard;
    pile(giver).pop_back();
    hand(seat).push_back(flagged(card, 1));
    m_taken = hand(seat).back();
    m_lastDiscard.reset();
    ++m_eats;
    // The k-th card eaten in a game costs its giver k bets.
    std::vector<int64_t> change(static_cast<size_t>(m_table.seatCount()), 0);
    // No money moves if either of the two has gone, and both records then show a change of 0.
    // Otherwise, at a bet of 100, the third card eaten in the game costs its giver 300.
    if (!m_table.seat(giver).gone && !m_table.seat(seat).gone)
        change =
            m_table.settle({Table::Transfer{giver, seat, static_cast<uint64_t>(m_eats) * m_table.bet()}});
    const std::string money = m_table.moneyRecord(giver, change[static_cast<size_t>(giver)]) +
                              m_table.moneyRecord(seat, change[static_cast<size_t>(seat)]);
    m_table.sendAll(Packet(263)
                        .text(4, m_table.name(seat))
                        .u8(50, card.number)
                        .u8(51, card.suit)
                        .u8(54, 1)
                        .bytes(49, money));
    // Balancing comes before taken, which compares the size of the eater's pile with the lay-down
    // threshold.
    balancePiles(giver);
    taken(seat);
}

// Decides what follows a drawn or eaten card. A U comes first, so a full hand is called and not
// laid down. Next comes the lay-down turn, once enough cards lie in the player's pile: with a
// threshold of three, that is the first card taken after three discards. A player who has laid
// down goes straight to discarding.
void TaLaGame::taken(int seat) {
    if (!m_laidDown[static_cast<size_t>(seat)] && m_rules.isU(hand(seat))) {
        callU(seat);
        return;
    }
    if (!m_laidDown[static_cast<size_t>(seat)] && pile(seat).size() >= m_rules.discardsBeforeLayDown()) {
        m_phase = Phase::LayDown;
        m_layTurn = true;
    } else {
        m_phase = Phase::Discard;
    }
}

// The piles are balanced as the tables balance them, so that the hall's lay-down turns fall
// where the tables expect them.
void TaLaGame::balancePiles(int giver) {
    // Builds a list without gaps of the players who still hold cards, with their piles in the same
    // order. The giver's place in it can differ from his seat: with players at seats 0, 2 and 3
    // and giver 2, `at` is 1.
    std::vector<int> players;
    std::vector<Cards> piles;
    size_t at = 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)] && !hand(s).empty()) {
            if (s == giver)
                at = players.size();
            players.push_back(s);
            piles.push_back(pile(s));
        }
    }
    // A giver with no cards in hand isn't in the list, so `at` would point to someone else. The
    // piles are left alone then.
    if (std::find(players.begin(), players.end(), giver) == players.end())
        return;
    TaLaRules::balance(piles, at);
    for (size_t i = 0; i < players.size(); ++i)
        pile(players[i]) = piles[i];
}

// The card must be in the hand, because the result of find is erased unchecked. It goes onto the
// pile without its eaten mark and becomes the card the next player may eat.
void TaLaGame::discard(int seat, const Card& card) {
    Cards& mine = hand(seat);
    mine.erase(std::find(mine.begin(), mine.end(), card));
    pile(seat).push_back(flagged(card, 0));
    m_lastDiscarder = seat;
    m_lastDiscard = flagged(card, 0);
    if (m_layTurn)
        m_done[static_cast<size_t>(seat)] = true;
    // Seats outside the game count as done, so the game ends once each player has discarded in his
    // lay-down turn. The push then names nobody as next.
    bool allDone = true;
    for (int s = 0; s < m_table.seatCount(); ++s)
        allDone = allDone && (!m_in[static_cast<size_t>(s)] || m_done[static_cast<size_t>(s)]);
    const int following = nextSeat(seat);
    Packet push(261);
    push.text(4, m_table.name(seat)).u8(50, card.number).u8(51, card.suit);
    push.text(52, allDone ? std::string() : m_table.name(following));
    push.u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds));
    m_table.sendAll(push);
    // The turn passes before the end is tested, since mayEat looks for the Draw phase. An empty
    // draw pile alone doesn't end the game: the next player may still eat this discard.
    setTurn(following, Phase::Draw);
    if (allDone || (m_drawPile.empty() && !mayEat(following)))
        finishEnd();
}

// Moves the melds from the hand to the table and restarts the clock for sending. An empty list
// still sets m_laidDown, so no second lay-down turn comes, while m_laid stays empty and finishEnd
// counts him as a player without melds.
void TaLaGame::layDown(int seat, const std::vector<Cards>& melds) {
    std::vector<Cards> laid;
    for (const Cards& meld : melds) {
        Cards held;
        for (const Card& card : meld) {
            auto at = std::find(hand(seat).begin(), hand(seat).end(), card);
            held.push_back(*at);  // keeps whether it was eaten
            hand(seat).erase(at);
        }
        laid.push_back(held);
    }
    m_laid[static_cast<size_t>(seat)] = laid;
    m_laidDown[static_cast<size_t>(seat)] = true;
    m_phase = Phase::Send;
    m_turnStart = m_table.now();
    const std::string name = m_table.name(seat);
    m_table.sendAll(Packet(264)
                        .text(4, name)
                        .bytes(46, packCardGroups(laid))
                        .text(52, name)
                        .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds)));
}

void TaLaGame::send(int seat, const Cards& cards) {
    if (!cards.empty()) {
        // The cards are first taken from a copy, so a refusal leaves the real hand whole. The flag
        // check runs only if every card was found, which makes its dereference valid. A card must
        // remain in hand for the discard that ends the turn.
        Cards rest = hand(seat);
        const bool held = !hasDuplicates(cards) && takeCards(rest, cards);
        const bool ownCards = held && std::none_of(cards.begin(), cards.end(), [&](const Card& card) {
                                  return std::find(hand(seat).begin(), hand(seat).end(), card)->flag != 0;
                              });
        if (!ownCards || rest.empty() || m_laid[static_cast<size_t>(seat)].empty()) {
            m_table.refuse(seat, "a send of " + describeCards(cards) +
                                     ": not his own cards, all his cards, or nothing laid");
            return;
        }
    }
    // Each card goes onto the first laid meld it extends, later cards onto what earlier ones made.
    std::vector<std::vector<Cards>> laid = m_laid;
    std::vector<Cards> received(static_cast<size_t>(m_table.seatCount()));
    Cards open = cards;
    // The search starts over after each card placed, because that card may make room for one
    // passed over before. With a laid run 4-5-6 and a send of 8 and 7 in its suit, 8 fits nothing
    // at first, 7 goes on, and then 8 does. A full pass without progress ends the loop.
    for (bool progress = true; progress && !open.empty();) {
        progress = false;
        for (auto card = open.begin(); card != open.end() && !progress;) {
            // Targets are tried from the seat after the sender round to the sender himself, so his
            // own melds come last.
            for (int i = 1; i <= m_table.seatCount() && !progress; ++i) {
                const int target = (seat + i) % m_table.seatCount();
                for (Cards& meld : laid[static_cast<size_t>(target)]) {
                    if (TaLaRules::extends(meld, *card)) {
                        meld.push_back(flagged(*card, 0));
                        received[static_cast<size_t>(target)].push_back(flagged(*card, 0));
                        progress = true;
                        break;
                    }
                }
            }
            card = progress ? open.erase(card) : card + 1;
        }
    }
    // One card that fits nowhere refuses the whole send. Up to here only copies have changed, so
    // hand and melds need no undoing.
    if (!open.empty()) {
        m_table.refuse(seat, "a send of " + describeCards(open) + ", which fits no laid meld");
        return;
    }
    // From here the send is final. A send of no cards also gets this far, with hand and melds
    // unchanged, and moves the turn on to the discard.
    takeCards(hand(seat), cards);
    m_laid = laid;
    std::string records;
    for (int target = 0; target < m_table.seatCount(); ++target) {
        const Cards& got = received[static_cast<size_t>(target)];
        if (!got.empty())
            records += m_table.name(target) + '\0' + bigEndian(got.size(), 1) + packCards(got);
    }
    m_phase = Phase::Discard;
    m_turnStart = m_table.now();
    const std::string name = m_table.name(seat);
    Packet push(268);
    push.text(4, name).text(52, name).u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds));
    if (!records.empty())
        push.bytes(46, records);
    m_table.sendAll(push);
}

// Plays the rest of a turn in one call, for a bot or for a player whose time ran out. It enters at
// the current phase and falls through draw, lay-down and send to the discard.
void TaLaGame::turnFor(int seat, bool bot) {
    if (!bot)
        m_table.note("time ran out for " + m_table.name(seat));
    if (m_phase == Phase::Draw) {
        // A bot eats whenever it may. A player out of time draws and eats only when the draw pile
        // is empty. If neither is possible, the game ends.
        if ((bot || m_drawPile.empty()) && mayEat(seat))
            eat(seat);
        else if (!m_drawPile.empty())
            draw(seat);
        else {
            finishEnd();
            return;
        }
        // The new card may have made a U, which ends the game or waits for a level. Going on would
        // discard from a hand that is already called.
        if (m_finished || m_phase == Phase::UCall)
            return;
    }
    if (m_phase == Phase::LayDown) {
        // If no arrangement is found, nothing is laid and the turn still moves on.
        const auto arrangement = m_rules.best(hand(seat));
        layDown(seat, arrangement ? arrangement->melds : std::vector<Cards>());
    }
    if (m_phase == Phase::Send) {
        std::vector<Cards> melds;
        for (const auto& laid : m_laid)
            melds.insert(melds.end(), laid.begin(), laid.end());
        // A bot sends what fits; a player whose time ran out sends nothing.
        if (bot)
            send(seat,
                 m_laid[static_cast<size_t>(seat)].empty() ? Cards() : bot::sendable(hand(seat), melds));
        else
            m_phase = Phase::Discard;
    }
    // A player out of time throws the card he has just taken, if it is still in his hand and may
    // be discarded, which leaves his other cards as they were. Bots, and turns without such a
    // card, use the bot's choice. The starter's first turn is one of these, since m_taken is
    // empty.
    const bool takenStays =
        m_taken && contains(hand(seat), *m_taken) && m_rules.canDiscard(hand(seat), *m_taken);
    discard(seat, !bot && takenStays ? *m_taken : bot::discard(m_rules, hand(seat)));
}

// Does at most one overdue step for each call and returns whether it did one.
bool TaLaGame::advance(Time now) {
    const std::optional<Time> due = nextDue();
    if (!due || now < *due)
        return false;
    if (m_phase == Phase::UCall) {
        // A bot names the level its hand holds; a silent player the lowest.
        finishU(m_table.isBot(m_uSeat) ? m_rules.highestLevel(hand(m_uSeat)) : TaLaRules::kLowestLevel);
        return true;
    }
    turnFor(m_current, m_table.isBot(m_current));
    return true;
}

// A U call runs on its own clock from m_uStart, other phases on the turn's. Bots are due after
// botThink in both cases. A finished game has no due time, which also stops advance.
std::optional<Time> TaLaGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    const auto& settings = m_table.settings();
    if (m_phase == Phase::UCall)
        return m_uStart +
               (m_table.isBot(m_uSeat) ? settings.botThink : std::chrono::seconds(settings.uCallSeconds));
    return m_turnStart +
           (m_table.isBot(m_current) ? settings.botThink : std::chrono::seconds(settings.turnSeconds));
}

// The eight-card game only announces the call here and leaves the money to finishU. The other
// variant settles at once: at a bet of 100 with three others still there, the winner gets 1500.
void TaLaGame::callU(int seat) {
    if (!eight()) {
        // The winner takes five bets from each of the others.
        std::vector<Table::Transfer> transfers;
        // The winner goes first, since sendResult reports the front of this list as first.
        std::vector<int> order = {seat};
        for (int s = 0; s < m_table.seatCount(); ++s) {
            if (m_in[static_cast<size_t>(s)] && s != seat) {
                order.push_back(s);
                if (!m_table.seat(s).gone && !m_table.seat(seat).gone)
                    transfers.push_back(Table::Transfer{s, seat, 5ull * m_table.bet()});
            }
        }
        sendResult(kU, order, m_table.settle(transfers), Packet(265));
        m_table.setLastWinner(seat);
        return;
    }
    m_phase = Phase::UCall;
    m_uSeat = seat;
    m_uStart = m_table.now();
    m_table.sendAll(Packet(265)
                        .u8(48, kUCall)
                        .text(52, m_table.name(seat))
                        .u8(47, static_cast<uint8_t>(m_table.settings().uCallSeconds)));
}

// The level sets the price, level - 10 bets for each opponent, and the hand decides the direction.
// At level 15 and a bet of 100, each of the others pays 500 if the hand holds it; if not, the
// caller pays each of them 500.
void TaLaGame::finishU(int level) {
    const bool holds = m_rules.holdsLevel(hand(m_uSeat), level);
    const uint64_t amount = static_cast<uint64_t>(level - 10) * m_table.bet();
    std::vector<Table::Transfer> transfers;
    std::vector<int> order = {m_uSeat};
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (!m_in[static_cast<size_t>(s)] || s == m_uSeat)
            continue;
        order.push_back(s);
        if (!m_table.seat(s).gone && !m_table.seat(m_uSeat).gone)
            transfers.push_back(holds ? Table::Transfer{s, m_uSeat, amount}
                                      : Table::Transfer{m_uSeat, s, amount});
    }
    m_table.note("U of " + m_table.name(m_uSeat) + " at level " + std::to_string(level) +
                 (holds ? "" : ", which the hand does not hold"));
    sendResult(holds ? kUMade : kUWrong, order, m_table.settle(transfers),
               Packet(265).u8(64, static_cast<uint8_t>(level)).text(52, m_table.name(m_uSeat)));
    // The caller counts as last winner even when the level was wrong, so he starts the next game
    // if he is still seated.
    m_table.setLastWinner(m_uSeat);
}

void TaLaGame::finishEnd() {
    // Places: players with melds before those without, then by leftover points, then by turn
    // order from the starter.
    std::vector<int> order;
    // Collected in turn order from the starter. The stable sort keeps this order among equals,
    // which is what settles ties.
    for (int i = 0; i < m_table.seatCount(); ++i) {
        const int s = (m_starter + i) % m_table.seatCount();
        if (m_in[static_cast<size_t>(s)])
            order.push_back(s);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // false sorts before true, so having melds outweighs any point sum, and points matter only
        // between players alike in that.
        return std::make_tuple(m_laid[static_cast<size_t>(a)].empty(), pointSum(hand(a))) <
               std::make_tuple(m_laid[static_cast<size_t>(b)].empty(), pointSum(hand(b)));
    });
    // Second place pays a bet, third two, fourth three; a player without melds four.
    std::vector<Table::Transfer> transfers;
    for (size_t i = 1; i < order.size(); ++i) {
        const int s = order[i];
        // The index is the place counted from 0, so it is also the number of bets. At a bet of 100
        // the third player pays 200 with melds and 400 without. If the first has no melds, nobody
        // after him has any either, and each pays four bets.
        const uint64_t bets = m_laid[static_cast<size_t>(s)].empty() ? 4 : i;
        if (!m_table.seat(s).gone && !m_table.seat(order[0]).gone)
            transfers.push_back(Table::Transfer{s, order[0], bets * m_table.bet()});
    }
    sendResult(kEnd, order, m_table.settle(transfers), Packet(265));
    m_table.setLastWinner(order.front());
}

// Ends the game without settling bets: the changes are all zero, so any money shown comes from the
// penalty shares that sendResult adds.
void TaLaGame::finishOthersLeft(int staying) {
    std::vector<int> order = {staying};
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)] && s != staying)
            order.push_back(s);
    }
    sendResult(kOthersLeft, order, std::vector<int64_t>(static_cast<size_t>(m_table.seatCount()), 0),
               Packet(265));
    m_table.setLastWinner(staying);
}

// The shared end of every result. `order` lists seats by place and must not be empty, while
// `change` is indexed by seat. The caller may have put fields of its own into `push` already.
void TaLaGame::sendResult(uint8_t type, const std::vector<int>& order, const std::vector<int64_t>& change,
                          Packet push) {
    m_finished = true;
    std::string records, players;
    for (int s : order) {
        records += m_table.moneyRecord(s, change[static_cast<size_t>(s)] + m_table.penaltyShare(s));
        // Each player's record holds his name with a zero byte, a byte 1, his card count and his
        // cards, so the remaining hands are shown to the whole table.
        players +=
            m_table.name(s) + '\0' + bigEndian(1, 1) + bigEndian(hand(s).size(), 1) + packCards(hand(s));
    }
    push.u8(48, type).bytes(49, records).bytes(39, players);
    m_table.sendAll(push);
    m_table.note(std::string(eight() ? "eight-card Ta La" : "Ta La") + " result " + std::to_string(type) +
                 ", first " + m_table.name(order.front()));
}

void TaLaGame::seatGone(int seat) {
    (void)seat;
    // A leaving seat ends the game only if soleStayer gives a seat number. The eight-card game
    // plays on, and a finished game is not ended twice.
    const int staying = m_table.soleStayer();
    if (!eight() && !m_finished && m_phase != Phase::UCall && staying >= 0)
        finishOthersLeft(staying);
}

void TaLaGame::describe(Packet& reply, int viewer) const {
    (void)viewer;
    static const uint8_t kTurnStates[] = {0, 3, 1, 2, 3};  // by Phase: draw, discard, lay down, send, U
    reply.u8(37, 3).text(4, m_table.name(m_current));
    reply.u8(38, static_cast<uint8_t>(m_drawPile.size()));
    reply.u8(56, kTurnStates[static_cast<int>(m_phase)]);
    // Starts from the player to move and changes only for a strictly larger hand, so he is kept on
    // a tie.
    int most = m_current;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)] && hand(s).size() > hand(most).size())
            most = s;
    }
    reply.text(57, m_table.name(most));
    std::string slots;
    // The number runs on across all seats: if the first player has two melds they are 0 and 1, and
    // the next player's first meld is 2.
    uint8_t slot = 0;
    for (const auto& melds : m_laid) {
        for (const Cards& meld : melds)
            slots += bigEndian(slot++, 1) + bigEndian(meld.size(), 1) + packCards(meld);
    }
    if (!slots.empty())
        reply.bytes(40, slots);
    const Time deadline = m_turnStart + std::chrono::seconds(m_table.settings().turnSeconds);
    reply.u32(47, secondsLeft(deadline, m_table.now()));
}

// Lists hand, discards and laid melds in that order, and the flag tells the groups apart.
std::string TaLaGame::cardsOf(int seat, int viewer) const {
    if (!m_in[static_cast<size_t>(seat)])
        return std::string();
    // A hidden card is sent as an all-zero card and not left out, so a viewer still sees how many
    // cards the hand has.
    Cards shown;
    // Hand cards only to their owner; eaten ones lie open.
    for (const Card& card : hand(seat))
        shown.push_back(seat == viewer || card.flag != 0 ? card : Card{0, 0, 0});
    for (const Card& card : pile(seat))
        shown.push_back(flagged(card, 2));
    // Laid cards get flag 3. In the eight-card game those that were eaten get 4, which works
    // because layDown keeps the eaten mark.
    for (const Cards& meld : m_laid[static_cast<size_t>(seat)]) {
        for (const Card& card : meld)
            shown.push_back(flagged(card, eight() && card.flag == 1 ? 4 : 3));
    }
    return packCards(shown);
}

}  // namespace testserver::games
