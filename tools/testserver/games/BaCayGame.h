// Ba Cay: the host banks. Three cards a player, each turns his own (or his time turns them), and
// every other player wins or loses his own stake against the host by the marks of the hands; the
// chicken members' pot goes to the member with the best hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class BaCayGame : public Game {
public:
    explicit BaCayGame(Table& table);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int seat, int viewer) const override;
    uint8_t playState(int seat) const override { return player(seat).turned ? 1 : 0; }
    uint32_t betOf(int seat) const override;
    bool inGame(int seat) const override { return player(seat).in; }
    bool finished() const override { return m_finished; }
    // The leaver's cards stay: his time turns them and his stake is settled with the rest.
    void seatGone(int /*seat*/) override {}
    uint32_t leavePenaltyBets() const override { return 0; }

    // The mark of three cards, as the tables show it: 12 a straight flush (three of a suit in a
    // row, the ace low), 11 three alike, else the points (the sum mod 10, 0 counting as 10).
    static int mark(const Cards& cards);

private:
    struct Player {
        bool in = false;
        bool turned = false;
        Cards cards;
    };

    Player& player(int seat) { return m_players[static_cast<size_t>(seat)]; }
    const Player& player(int seat) const { return m_players[static_cast<size_t>(seat)]; }
    int seats() const { return m_table.seatCount(); }
    Time dueOf(int seat) const;
    void turn(int seat);
    void finish();
    // The seat that banks: the host, or the first player in when the host is not.
    int bank() const;

    Table& m_table;
    std::vector<Player> m_players;
    Time m_dealt{};
    bool m_finished = false;
};

}  // namespace testserver::games
