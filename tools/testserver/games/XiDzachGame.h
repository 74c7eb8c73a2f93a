// Xi Dzach: two cards a player, shown for the deal time, then turns after the host's seat, the host last: a
// player draws up to five cards or stands from 16 points; the host, on his turn from 16, settles with one
// player at a time or with everyone left at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class XiDzachGame : public Game {
public:
    explicit XiDzachGame(Table& table);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int seat, int viewer) const override;
    uint8_t playState(int seat) const override { return player(seat).in ? 1 : 0; }
    bool inGame(int seat) const override { return player(seat).in; }
    bool finished() const override { return m_finished; }
    // The leaver's hand plays on by time-outs.
    void seatGone(int /*seat*/) override {}
    uint32_t leavePenaltyBets() const override { return 0; }

    // The value of a hand as the tables show it: 101 two aces, 100 an ace and a ten-value card,
    // 99 five cards not over 20, else the points (an ace 11, 10 or 1 in a hand of up to three
    // cards, 1 in a longer one).
    static int value(const Cards& cards);
    // What a hand is worth against another: the specials and standing hands their value, a bust
    // or a hand under 16 nothing.
    static int strength(const Cards& cards);

private:
    struct Player {
        bool in = false;
        bool settled = false;
        Cards cards;
    };

    Player& player(int seat) { return m_players[static_cast<size_t>(seat)]; }
    const Player& player(int seat) const { return m_players[static_cast<size_t>(seat)]; }
    int seats() const { return m_table.seatCount(); }
    bool isHost(int seat) const { return seat == m_host; }
    Time due() const;
    Time dealEnd() const;
    // The deal has shown: the first turn begins.
    void openTurns();
    void draw(int seat);
    // The turn of the player to act is over: the next one's begins.
    void endTurn();
    // The host settles with the given players; the last settlement ends the game.
    void settle(const std::vector<int>& players);
    void settleEveryoneLeft();
    void timeOut();
    void botMove();

    Table& m_table;
    std::vector<Player> m_players;
    std::vector<int> m_order;  // the turns: the seats after the host's, the host last
    size_t m_turn = 0;
    int m_host = -1;
    Time m_dealt{};
    bool m_dealing = true;
    Time m_turnStart{};
    Cards m_deck;
    size_t m_nextCard = 0;
    bool m_finished = false;
};

}  // namespace testserver::games
