// A game of Ta La (15) or eight-card Ta La (22) at a table: the deal with the starter's extra
// card, turns of drawing or eating and discarding, the lay-down turn after the third (eight-card:
// fourth) own discard with sending onto laid melds, the U, the time-outs and the result by melds
// and leftover points. The discard piles are balanced after every eat as the tables balance them.
#pragma once

#include <optional>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/TaLaRules.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class TaLaGame final : public Game {
public:
    TaLaGame(Table& table, TaLaVariant variant);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int seat, int viewer) const override;
    uint8_t playState(int seat) const override { return inGame(seat) ? 1 : 0; }
    bool inGame(int seat) const override { return m_in[static_cast<size_t>(seat)]; }
    bool finished() const override { return m_finished; }
    void seatGone(int seat) override;
    uint32_t leavePenaltyBets() const override { return 4; }

    enum Result : uint8_t {
        kEnd = 0,
        kOthersLeft = 1,
        kU = 2,
        kUCall = 10,   // eight cards: the player is to name his U's level
        kUWrong = 11,  // the level named is more than the hand holds
        kUMade = 18,
    };

private:
    // Where the player to move is in his turn; UCall: a U's level is awaited.
    enum class Phase { Draw, Discard, LayDown, Send, UCall };

    bool eight() const { return m_rules.variant() == TaLaVariant::EightCards; }
    Cards& hand(int seat) { return m_hands[static_cast<size_t>(seat)]; }
    const Cards& hand(int seat) const { return m_hands[static_cast<size_t>(seat)]; }
    Cards& pile(int seat) { return m_piles[static_cast<size_t>(seat)]; }
    const Cards& pile(int seat) const { return m_piles[static_cast<size_t>(seat)]; }
    int nextSeat(int seat) const;
    int previousSeat(int seat) const;
    bool mayEat(int seat) const;
    void setTurn(int seat, Phase phase);

    void draw(int seat);
    void eat(int seat);
    // After a draw or an eat: a U, the lay-down turn, or a discard to come.
    void taken(int seat);
    void discard(int seat, const Card& card);
    void layDown(int seat, const std::vector<Cards>& melds);
    void send(int seat, const Cards& cards);
    void turnFor(int seat, bool bot);
    void balancePiles(int giver);
    void callU(int seat);
    Cards withTryU(Cards deck) const;
    void finishU(int level);
    void finishEnd();
    void finishOthersLeft(int staying);
    void sendResult(uint8_t type, const std::vector<int>& order, const std::vector<int64_t>& change,
                    Packet extra);

    Table& m_table;
    TaLaRules m_rules;
    std::vector<bool> m_in;
    std::vector<Cards> m_hands;
    std::vector<Cards> m_piles;
    std::vector<std::vector<Cards>> m_laid;
    std::vector<bool> m_laidDown;  // had his lay-down turn
    std::vector<bool> m_done;      // and discarded after it
    Cards m_drawPile;
    int m_starter = -1;
    int m_current = -1;
    Phase m_phase = Phase::Discard;
    Time m_turnStart{};
    bool m_layTurn = false;
    std::optional<Card> m_taken;  // the card drawn or eaten this turn
    int m_lastDiscarder = -1;
    std::optional<Card> m_lastDiscard;
    int m_eats = 0;
    int m_uSeat = -1;
    Time m_uStart{};
    bool m_finished = false;
};

}  // namespace testserver::games
