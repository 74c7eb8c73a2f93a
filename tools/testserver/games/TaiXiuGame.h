// One betting period of the Tai Xiu table (14): everyone at the table bets on the areas of three
// dice against the house while the time runs, may take his bets back, and hears his own result
// when the dice fall. Virtual bettors drawn from the table's seed fill the board every second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class TaiXiuGame final : public Game {
public:
    // Rolls the join reply shows, oldest first.
    static constexpr size_t kHistory = 15;

    explicit TaiXiuGame(Table& table);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int, int) const override { return std::string(); }
    uint8_t playState(int) const override { return 0; }
    // Everyone at the table may bet, newcomers too.
    bool inGame(int seat) const override { return m_table.seat(seat).kind == SeatKind::Player; }
    bool finished() const override { return m_finished; }
    void seatGone(int) override {}
    uint32_t leavePenaltyBets() const override { return 0; }

    // What the join reply shows between periods: the last roll and the history.
    static void describeIdle(Packet& reply, const Table& table);
    // The history of rolls as the join reply carries it: three faces a roll, oldest first.
    static std::string historyGroups(const std::string& history);
    // Whether the area (type 1 to 7, index) exists, and how many times the bet it wins with the
    // dice (faces 0 to 5), the bet kept; 0: the bet is lost.
    static bool isArea(int type, int index);
    static uint32_t winMultiple(int type, int index, const std::string& dice);

private:
    struct Bet {
        int seat;
        int type;
        int index;
        uint32_t amount;
    };

    uint32_t ownTotal(int seat) const;
    void addVirtualBets();
    void roll();

    Table& m_table;
    std::vector<Bet> m_bets;
    // Bets not told to the others yet: the better's seat (-1 for a virtual bettor) and the code.
    // Each player's list leaves out his own bets, which his own confirmations showed him.
    std::vector<std::pair<int, uint32_t>> m_pendingCodes;
    uint64_t m_tableTotal = 0;
    uint32_t m_virtualPlayers = 0;
    Time m_start{};
    Time m_nextTick{};
    bool m_finished = false;
};

}  // namespace testserver::games
