// Messages: 260 deals (the Sam declaration window is a second 260 without cards), 273 answers
// the declarations, 264 passes and opens rounds (IsNewTurn 1), 261 plays (with a message id
// the next pass may echo, and the money of a bomb on twos), 274 a Sam hand down to one card,
// 265 the result.
#include "tools/testserver/games/SheddingGame.h"

#include <algorithm>

#include "tools/testserver/games/Bot.h"

namespace testserver::games {
namespace {

// The player list of the start message: for each seat marked in `in`, its name, a zero byte and
// one more byte of value 0. The zero is added as a char; as a string literal it would add nothing.
std::string playersOf(const Table& table, const std::vector<bool>& in) {
    std::string players;
    for (int s = 0; s < table.seatCount(); ++s) {
        if (in[static_cast<size_t>(s)])
            players += table.name(s) + '\0' + bigEndian(0, 1);
    }
    return players;
}

}  // namespace

// Sizes the per-seat lists once by the table's seat count, so a seat number is the index into each
// of them, empty seats included.
SheddingGame::SheddingGame(Table& table)
    : m_table(table),
      m_rules(HallCatalogue::game(table.game())->rules == HallRules::Sam ? samRules() : tienLenRules()) {
    const size_t seats = static_cast<size_t>(table.seatCount());
    m_in.assign(seats, false);
    m_hands.assign(seats, Cards());
    m_passed.assign(seats, false);
    m_called.assign(seats, false);
}

// The same number of bets that payments charges for a full hand at a normal end.
uint32_t SheddingGame::leavePenaltyBets() const {
    return sam() ? 15 : 2;
}

// Builds one start message for three uses: the deal with cards, the watchers' view and the second
// Sam start. Seat -1 stands for a watcher and must come with withCards false, since there is no
// hand to read.
Packet SheddingGame::startPush(int seat, bool withCards) const {
    Packet push(260);
    if (withCards)
        push.bytes(46, packCards(hand(seat)));
    // In Sam the first clock shown is that of the declaration window, otherwise that of a turn.
    const int seconds = sam() ? m_table.settings().samCallSeconds : m_table.settings().turnSeconds;
    push.bytes(39, playersOf(m_table, m_in)).u32(47, static_cast<uint32_t>(seconds)).u32(32, m_table.id());
    if (const TournamentPlan* plan = m_table.tournament()) {
        push.u32(178, plan->roundsLeft);
        // A Sam tournament table tells its own players' deal from a watcher's.
        if (sam() && seat >= 0)
            push.u8(34, 1);
    }
    return push;
}

// Deals, announces the deal, then either ends at once on a winning hand, opens play, or in Sam
// opens the declaration window.
void SheddingGame::start() {
    const Cards deck = m_table.deck().deal();
    size_t next = 0;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        m_in[static_cast<size_t>(s)] = true;
        // Each seated player gets the next unbroken slice of the deck. With ten cards each, the
        // third player taken has cards 20 to 29, whichever seat he is in.
        hand(s).assign(deck.begin() + static_cast<long>(next),
                       deck.begin() + static_cast<long>(next + m_rules.handSize()));
        next += m_rules.handSize();
    }
    // Sending waits for the whole deal because each message lists all the players, and m_in is
    // complete only now.
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)])
            m_table.send(s, startPush(s, true));
    }
    m_table.sendWatchers(startPush(-1, false));
    // Checked after the start messages, so the players have their cards before the result comes.
    // If two hands would win, the lower seat does.
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)] && m_rules.winningDeal(hand(s))) {
            finish(kWinningDeal, s);
            return;
        }
    }
    if (!sam()) {
        openPlay();
        return;
    }
    // The declaration window: the same start again, without cards.
    m_phase = Phase::Calling;
    m_callStart = m_table.now();
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)])
            m_table.send(s, startPush(s, false));
    }
}

// The last winner leads if he was dealt in; otherwise the weakest cards of all hands are compared
// by cardOrder, and the lower seat keeps an equal one.
int SheddingGame::firstLeader() const {
    const int winner = m_table.lastWinner();
    if (winner >= 0 && m_in[static_cast<size_t>(winner)])
        return winner;
    // The first game: whoever holds the weakest card.
    int leader = -1;
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (!m_in[static_cast<size_t>(s)])
            continue;
        const Card low = bot::weakest(m_rules, hand(s));
        if (leader < 0 || m_rules.cardOrder(low) < m_rules.cardOrder(bot::weakest(m_rules, hand(leader))))
            leader = s;
    }
    return leader;
}

// Records one answer to the declaration. Only the first declaration counts: a later one is refused
// but still taken as a no, so the window does not wait for that player again.
void SheddingGame::call(int seat, bool declare) {
    if (declare && m_declarer >= 0) {
        m_table.refuse(seat, "Sam declared after " + m_table.name(m_declarer));
        declare = false;
    }
    m_called[static_cast<size_t>(seat)] = true;
    if (declare)
        m_declarer = seat;
    m_table.sendAll(Packet(273).text(4, m_table.name(seat)).u8(54, declare ? 1 : 0));
    // Play opens only with the last answer, even when someone has already declared.
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (m_in[static_cast<size_t>(s)] && !m_called[static_cast<size_t>(s)])
            return;
    }
    openPlay();
}

// Ends the declaration window, or follows the deal directly where there is none. A declarer leads
// before the last winner. The message names no passing player, since nobody passed.
void SheddingGame::openPlay() {
    m_phase = Phase::Playing;
    newRound(m_declarer >= 0 ? m_declarer : firstLeader());
    m_table.sendAll(Packet(264)
                        .text(52, m_table.name(m_current))
                        .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds))
                        .u8(54, 1));
}

// Clears the table for a free lead. With no last player, next() cannot take an old play as
// standing, and the cleared passes let everyone in again.
void SheddingGame::newRound(int seat) {
    m_tableCards.clear();
    m_tableCombo = Combo();
    m_lastPlayer = -1;
    std::fill(m_passed.begin(), m_passed.end(), false);
    setTurn(seat);
}

// Each change of turn goes through here, so the turn's clock starts anew with it.
void SheddingGame::setTurn(int seat) {
    m_current = seat;
    m_turnStart = m_table.now();
}

// Finds who moves after `seat`, and whether he opens a new round. Players who are out or have
// passed are skipped; a pass lasts for the whole round.
std::pair<int, bool> SheddingGame::next(int seat) const {
    const int seats = m_table.seatCount();
    // Counting up to `seats` comes back to `seat` itself last. That matters right after a play
    // that nobody may answer, because all the others passed earlier: the player meets himself and
    // opens the next round.
    for (int i = 1; i <= seats; ++i) {
        const int t = (seat + i) % seats;
        if (!m_in[static_cast<size_t>(t)] || hand(t).empty())
            continue;
        if (t == m_lastPlayer)
            return {t, true};  // everyone else passed: his play stands
        if (!m_passed[static_cast<size_t>(t)])
            return {t, false};
    }
    // The last to play went out and everyone else passed: the next one after him leads.
    const int from = m_lastPlayer >= 0 ? m_lastPlayer : seat;
    for (int i = 1; i <= seats; ++i) {
        const int t = (from + i) % seats;
        if (m_in[static_cast<size_t>(t)] && !hand(t).empty())
            return {t, true};
    }
    return {-1, true};
}

// Checks a player's request and carries it out, or refuses it and leaves the game as it was. Type
// 77 answers the declaration, 41 passes and 43 plays cards.
void SheddingGame::play(int seat, const Received& request) {
    if (request.type == 77) {
        if (!sam() || m_phase != Phase::Calling || m_called[static_cast<size_t>(seat)]) {
            m_table.refuse(seat, "a Sam declaration outside the declaration window");
            return;
        }
        const std::string type = request.value(54);
        // Only a first byte of 1 declares; a missing or empty field counts as a no.
        call(seat, !type.empty() && type[0] == 1);
        return;
    }
    if (m_phase != Phase::Playing || seat != m_current) {
        m_table.refuse(seat, "a play out of turn");
        return;
    }
    if (request.type == 41) {
        // The id is optional, but if given it must be the four bytes of the latest play. A pass
        // sent for an earlier play, arriving late, is then not taken for this one.
        const std::string id = request.value(119);
        if (freeLead()) {
            m_table.refuse(seat, "a pass on a free lead");
        } else if (!id.empty() && (id.size() != 4 || id != bigEndian(m_messageId, 4))) {
            m_table.refuse(seat, "a pass naming an earlier play");
        } else {
            pass(seat);
        }
        return;
    }
    if (request.type != 43) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " in " + m_rules.name());
        return;
    }
    Cards cards;
    // A copy, so that trying to take the cards out of it leaves the real hand whole when the play
    // is refused. put takes them from the hand itself.
    Cards rest = hand(seat);
    if (!readCards(request.value(46), cards) || cards.empty()) {
        m_table.refuse(seat, "a play without a readable card list");
    } else if (hasDuplicates(cards)) {
        m_table.refuse(seat, "a play naming a card twice: " + describeCards(cards));
    } else if (cards.size() > rest.size() || !takeCards(rest, cards)) {
        m_table.refuse(seat, "a play of cards not in his hand: " + describeCards(cards));
    } else if (m_rules.classify(cards).kind == Kind::None) {
        m_table.refuse(seat, "cards that form no combination: " + describeCards(cards));
    } else if (!m_rules.beats(m_rules.classify(cards), m_tableCombo)) {
        m_table.refuse(seat, describeCards(cards) + " do not beat " + describeCards(m_tableCards));
    } else {
        // The flags came with the request; they are cleared before the cards are stored and sent
        // to the table.
        for (Card& card : cards)
            card.flag = 0;
        put(seat, cards);
    }
}

// Carries out a play that has been checked or chosen for the player: settles beaten twos, updates
// hand and table, tells everyone, then ends the game, opens a round or passes the turn on.
void SheddingGame::put(int seat, const Cards& cards) {
    const Combo combo = m_rules.classify(cards);
    std::string money;
    // Must come before the table's cards are replaced below. In Sam, a four on a single two gives
    // 1 bet, and two fours on a pair of twos give 2.
    const int bets = m_rules.beatenBets(combo, m_tableCombo, m_tableCards);
    // Money moves only while both players are still at the table.
    if (bets > 0 && m_lastPlayer >= 0 && !m_table.seat(m_lastPlayer).gone && !m_table.seat(seat).gone) {
        const auto change = m_table.settle(
            {Table::Transfer{m_lastPlayer, seat, static_cast<uint64_t>(bets) * m_table.bet()}});
        // The beaten player first, then the one who beat him.
        money = m_table.moneyRecord(m_lastPlayer, change[static_cast<size_t>(m_lastPlayer)]) +
                m_table.moneyRecord(seat, change[static_cast<size_t>(seat)]);
    }
    // Also needs the old m_lastPlayer: a Sam is stopped when another player beats the declarer's
    // own cards. A free lead cannot do it, since newRound leaves no last player.
    const bool stopsSam = sam() && m_declarer >= 0 && seat != m_declarer && m_lastPlayer == m_declarer;
    takeCards(hand(seat), cards);
    m_tableCards = cards;
    m_tableCombo = combo;
    m_lastPlayer = seat;
    // From here on a pass that names the play before is refused.
    ++m_messageId;
    const bool out = hand(seat).empty();
    if (out)
        m_places.push_back(seat);
    // Counts the players who still hold cards, after this play has left the hand.
    int left = 0;
    for (int s = 0; s < m_table.seatCount(); ++s)
        left += m_in[static_cast<size_t>(s)] && !hand(s).empty() ? 1 : 0;
    // Without places the first player out ends the game. With places it goes on until one hand is
    // left: of four players, the third to go out ends it.
    const bool over = stopsSam || (out && !byPlaces()) || left <= 1;
    // When the game is over nobody is looked for, and the -1 leaves the next player's name empty
    // in the message.
    const auto [following, opens] = over ? std::pair<int, bool>(-1, false) : next(seat);

    Packet push(261);
    push.text(4, m_table.name(seat)).bytes(46, packCards(cards));
    push.text(52, following >= 0 ? m_table.name(following) : std::string());
    push.u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds)).u32(119, m_messageId);
    if (!money.empty())
        push.bytes(49, money);
    // The play goes out before any result or new round, so the players see the cards that caused
    // it.
    m_table.sendAll(push);
    if (sam() && hand(seat).size() == 1)
        m_table.sendAll(Packet(274).text(4, m_table.name(seat)));

    if (stopsSam) {
        finish(kSamStopped, seat);
    } else if (over) {
        if (byPlaces()) {
            // Whoever still holds cards takes the last place, so that m_places is complete before
            // payments uses it.
            for (int s = 0; s < m_table.seatCount(); ++s) {
                if (m_in[static_cast<size_t>(s)] && !hand(s).empty())
                    m_places.push_back(s);
            }
        }
        // With places the winner is the first who went out, not the one whose play ended the game.
        finish(sam() && seat == m_declarer ? kSamWon : kEnd, byPlaces() ? m_places.front() : seat);
    } else if (opens) {
        // Nobody can answer this play, so the new round opens at once without waiting for passes.
        newRound(following);
        m_table.sendAll(Packet(264)
                            .text(52, m_table.name(following))
                            .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds))
                            .u8(54, 1));
    } else {
        setTurn(following);
    }
}

// The pass is marked before next() looks, so the search cannot come back to this player as one who
// may still answer.
void SheddingGame::pass(int seat) {
    m_passed[static_cast<size_t>(seat)] = true;
    const auto [following, opens] = next(seat);
    m_table.sendAll(Packet(264)
                        .text(4, m_table.name(seat))
                        .text(52, m_table.name(following))
                        .u32(47, static_cast<uint32_t>(m_table.settings().turnSeconds))
                        .u8(54, opens ? 1 : 0));
    // A new round forgets the passes and the table's cards; a plain change of turn must keep both.
    if (opens)
        newRound(following);
    else
        setTurn(following);
}

// Moves for a bot, or for a player whose time ran out. Both call put or pass directly, without the
// checks in play().
void SheddingGame::moveFor(int seat, bool isBot) {
    if (isBot) {
        const Cards cards = bot::shed(m_rules, hand(seat), m_tableCombo);
        if (cards.empty())
            pass(seat);
        else
            put(seat, cards);
        return;
    }
    // Time ran out: a pass, or on a free lead the weakest single.
    m_table.note("time ran out for " + m_table.name(seat));
    // A free lead has no play to pass on, and play() refuses a pass there too, so a card must go
    // out.
    if (freeLead())
        put(seat, {bot::weakest(m_rules, hand(seat))});
    else
        pass(seat);
}

// Does at most one due step and returns true if it did, so a caller can repeat it until false.
bool SheddingGame::advance(Time now) {
    if (m_finished)
        return false;
    if (m_phase == Phase::Calling) {
        // Bots answer after their thinking time, the others only when the window closes.
        const bool timeUp = now >= m_callStart + std::chrono::seconds(m_table.settings().samCallSeconds);
        const bool thought = now >= m_callStart + m_table.settings().botThink;
        for (int s = 0; s < m_table.seatCount(); ++s) {
            if (!m_in[static_cast<size_t>(s)] || m_called[static_cast<size_t>(s)])
                continue;
            if (timeUp || (thought && m_table.isBot(s))) {
                if (timeUp && !m_table.isBot(s))
                    m_table.note("time ran out for " + m_table.name(s) + "'s Sam declaration");
                call(s, false);  // bots and silent players decline
                // The call may have been the last answer and opened play, so the loop must not go
                // on as if the window were still open.
                return true;
            }
        }
        return false;
    }
    const bool isBot = m_table.isBot(m_current);
    const Time due = isBot ? m_turnStart + m_table.settings().botThink : m_turnStart + turnTime();
    if (now < due)
        return false;
    moveFor(m_current, isBot);
    return true;
}

// The time at which advance next has something to do, so its cases must match those there; none
// once the game is finished.
std::optional<Time> SheddingGame::nextDue() const {
    if (m_finished)
        return std::nullopt;
    if (m_phase == Phase::Calling) {
        bool botWaits = false;
        // One bot yet to answer brings the time forward to the bots' thinking time. When all the
        // bots have answered, the end of the window counts.
        for (int s = 0; s < m_table.seatCount(); ++s)
            botWaits = botWaits || (m_in[static_cast<size_t>(s)] && !m_called[static_cast<size_t>(s)] &&
                                    m_table.isBot(s));
        return botWaits ? m_callStart + m_table.settings().botThink
                        : m_callStart + std::chrono::seconds(m_table.settings().samCallSeconds);
    }
    return m_table.isBot(m_current) ? m_turnStart + m_table.settings().botThink : m_turnStart + turnTime();
}

// Ends the game early when one player stays alone, but not in Sam. A finished game is left alone,
// so it is not settled twice.
void SheddingGame::seatGone(int seat) {
    (void)seat;
    const int staying = m_table.soleStayer();
    if (!sam() && !m_finished && staying >= 0)
        finish(kOthersLeft, staying);
}

// Lists who pays whom at the end, in table bets turned into money; it moves nothing itself. A
// player who is gone neither pays nor receives here.
std::vector<Table::Transfer> SheddingGame::payments(uint8_t type, int winner) const {
    std::vector<Table::Transfer> transfers;
    const uint64_t bet = m_table.bet();
    const auto pays = [&](int from, int to, uint64_t bets) {
        if (!m_table.seat(from).gone && !m_table.seat(to).gone)
            transfers.push_back(Table::Transfer{from, to, bets * bet});
    };
    if (type == kEnd && byPlaces()) {
        // The last pays the first, the one before him the second, ...
        const size_t n = m_places.size();
        // With four places the last pays the first 2 bets and the third pays the second 1. With
        // three, n / 2 is 1, so the last pays 1 bet and the middle player nothing.
        for (size_t i = 0; i < n / 2; ++i)
            pays(m_places[n - 1 - i], m_places[i], n / 2 - i);
        return transfers;
    }
    if (type == kSamStopped) {
        // The stopped declarer pays every other player.
        for (int s = 0; s < m_table.seatCount(); ++s) {
            // With four players this costs the declarer 60 bets, 20 to each of the others, whoever
            // stopped him.
            if (m_in[static_cast<size_t>(s)] && s != m_declarer)
                pays(m_declarer, s, 20);
        }
        return transfers;
    }
    for (int s = 0; s < m_table.seatCount(); ++s) {
        if (!m_in[static_cast<size_t>(s)] || s == winner)
            continue;
        // In Sam, 9 cards left cost 9 bets but all 10 cost 15.
        const size_t left = hand(s).size();
        switch (type) {
            case kEnd:
                // Sam: a bet a card left, a full hand as fifteen; Tien len: a bet, a full hand two.
                pays(s, winner,
                     sam() ? (left == m_rules.handSize() ? 15 : left) : (left == m_rules.handSize() ? 2 : 1));
                break;
            case kWinningDeal:
                pays(s, winner, sam() ? 20 : 3);
                break;
            case kSamWon:
                pays(s, winner, 20);
                break;
            // A win because the others left comes here and adds no payments.
            default:
                break;
        }
    }
    return transfers;
}

// Settles the game, sends the result and keeps what the next game and the places need. It is
// marked finished first, so advance and seatGone do nothing more.
void SheddingGame::finish(uint8_t type, int winner) {
    m_finished = true;
    const std::vector<int64_t> change = m_table.settle(payments(type, winner));
    std::vector<int> order;
    if (byPlaces() && type == kEnd)
        order = m_places;
    else {
        // The winner goes first, the others follow by seat; the final sort relies on him being at
        // the front.
        order.push_back(winner);
        for (int s = 0; s < m_table.seatCount(); ++s) {
            if (m_in[static_cast<size_t>(s)] && s != winner)
                order.push_back(s);
        }
    }
    std::string records, players;
    for (size_t i = 0; i < order.size(); ++i) {
        const int s = order[i];
        // The money shown is what this settlement changed plus the seat's share of penalties.
        // Records and players are built in the same order.
        records += m_table.moneyRecord(s, change[static_cast<size_t>(s)] + m_table.penaltyShare(s));
        // With places this is the position from 1 up; otherwise 2 marks the declarer and 1 the
        // rest, as in playState.
        const uint8_t state = byPlaces() ? static_cast<uint8_t>(i + 1) : (s == m_declarer ? 2 : 1);
        players +=
            m_table.name(s) + '\0' + bigEndian(state, 1) + bigEndian(hand(s).size(), 1) + packCards(hand(s));
    }
    Packet result(265);
    result.u8(48, type).bytes(49, records).bytes(39, players);
    if (const TournamentPlan* plan = m_table.tournament())
        result.u32(107, static_cast<uint32_t>(plan->resultSeconds.count()));
    m_table.sendAll(result);
    m_table.setLastWinner(winner);
    // The places: by the order of going out, else the winner and then the fewest cards left.
    m_finishOrder = order;
    // The sort starts behind the winner because he may still hold cards, as when he stopped a Sam.
    // It is stable, so equal hands stay in seat order.
    if (!(byPlaces() && type == kEnd))
        std::stable_sort(m_finishOrder.begin() + 1, m_finishOrder.end(),
                         [this](int a, int b) { return hand(a).size() < hand(b).size(); });
    m_table.note(std::string(m_rules.name()) + " result " + std::to_string(type) + ", won by " +
                 m_table.name(winner));
}

// Adds the game's present state to a reply: phase, whose turn it is, the cards on the table and
// the seconds left. It is the same for each viewer; hands come from cardsOf.
void SheddingGame::describe(Packet& reply, int viewer) const {
    (void)viewer;
    reply.u8(37, m_phase == Phase::Calling ? 4 : 3);
    if (m_phase == Phase::Playing && m_current >= 0)
        reply.text(4, m_table.name(m_current));
    if (!m_tableCards.empty())
        reply.bytes(46, packCards(m_tableCards));
    // The deadline is counted from the start of the window or turn, so someone asking midway gets
    // the time that remains and not the full time.
    const Time deadline = m_phase == Phase::Calling
                              ? m_callStart + std::chrono::seconds(m_table.settings().samCallSeconds)
                              : m_turnStart + turnTime();
    reply.u32(47, secondsLeft(deadline, m_table.now()));
}

// A seat that was not dealt in gives an empty string. The hidden cards keep the count, so a hand
// of seven shows as seven blank cards.
std::string SheddingGame::cardsOf(int seat, int viewer) const {
    if (!m_in[static_cast<size_t>(seat)])
        return std::string();
    if (seat == viewer)
        return packCards(hand(seat));
    // Another player's cards only as many face-down places.
    return packCards(Cards(hand(seat).size(), Card{0, 0, 0}));
}

// 0 for a seat not in the game, 2 for the Sam declarer and 1 for any other player.
uint8_t SheddingGame::playState(int seat) const {
    if (!m_in[static_cast<size_t>(seat)])
        return 0;
    // In the Sam declaration window a player who has not answered yet has said nothing.
    if (sam() && m_phase == Phase::Calling && !m_called[static_cast<size_t>(seat)])
        return 0;
    return sam() && seat == m_declarer ? 2 : 1;
}

}  // namespace testserver::games
