// A game of Xoc Dia (13) at a dice table: the host shakes the bowl, the other players bet on six
// doors while the betting time runs, the four coins are shown, the host opens the bowl and banks
// every door at its rate. Every stage ends by its time-out when its actor does not act.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class XocDiaGame final : public Game {
public:
    static constexpr int kDoors = 6;
    static constexpr int kCoins = 4;

    explicit XocDiaGame(Table& table);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int, int) const override { return std::string(); }
    uint8_t playState(int seat) const override { return inGame(seat) ? 1 : 0; }
    bool inGame(int seat) const override { return m_in[static_cast<size_t>(seat)]; }
    bool finished() const override { return m_finished; }
    // A leaver's bets stay and are settled with the game; a host who left still banks it.
    void seatGone(int) override {}
    uint32_t leavePenaltyBets() const override { return 0; }

    // Whether the door wins with this many white coins, and what it pays for each unit bet.
    static bool wins(int door, int whites);
    static uint32_t rate(int door);

private:
    enum class Stage { Shaking, Betting, Opening };
    struct Bet {
        int seat;
        int door;
        uint32_t amount;
    };

    // A bet of the seat's player, checked; the reason when it is refused.
    std::optional<std::string> placeBet(int seat, int door, uint32_t amount);
    void shake();
    void reveal();
    void open();
    int whites() const;
    Time deadline() const;
    uint32_t doorTotal(int door) const;

    Table& m_table;
    std::vector<bool> m_in;
    std::vector<Bet> m_bets;
    std::vector<std::optional<Time>> m_botBetAt;  // by seat: when a bot bets this game
    std::string m_coins;                          // one byte a coin: 0 black, 1 white
    Stage m_stage = Stage::Shaking;
    Time m_stageStart{};
    bool m_finished = false;
};

}  // namespace testserver::games
