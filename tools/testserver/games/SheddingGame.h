// A game of Sam (12) or Tien len (16, 20) at a table: the deal, Sam's declaration window, the
// rounds of plays and passes, bombs that move money, the time-outs and the result. Game 16 and
// Sam end when the first player is out of cards; game 20 plays on until one player is left and
// pays by places.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/SheddingRules.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class SheddingGame final : public Game {
public:
    explicit SheddingGame(Table& table);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int seat, int viewer) const override;
    uint8_t playState(int seat) const override;
    bool inGame(int seat) const override { return m_in[static_cast<size_t>(seat)]; }
    bool finished() const override { return m_finished; }
    void seatGone(int seat) override;
    uint32_t leavePenaltyBets() const override;
    std::vector<int> places() const override { return m_finishOrder; }

    // Sam's result kinds and Tien len's, as the tables show them.
    enum Result : uint8_t {
        kEnd = 0,
        kOthersLeft = 1,
        kWinningDeal = 2,
        kSamWon = 7,
        kSamStopped = 8,
    };

private:
    enum class Phase { Calling, Playing };

    bool sam() const { return rules() == HallRules::Sam; }
    bool byPlaces() const { return rules() == HallRules::TienLenByPlaces; }
    HallRules rules() const { return HallCatalogue::game(m_table.game())->rules; }
    Cards& hand(int seat) { return m_hands[static_cast<size_t>(seat)]; }
    const Cards& hand(int seat) const { return m_hands[static_cast<size_t>(seat)]; }
    bool freeLead() const { return m_tableCombo.kind == Kind::None; }
    std::chrono::seconds turnTime() const { return std::chrono::seconds(m_table.settings().turnSeconds); }

    Packet startPush(int seat, bool withCards) const;
    int firstLeader() const;
    void call(int seat, bool declare);
    void openPlay();
    // A new round: the table is cleared and the seat leads; `passer` is who passed last, if any.
    void newRound(int seat);
    void setTurn(int seat);
    void put(int seat, const Cards& cards);
    void pass(int seat);
    // The next to move after `seat`, and whether a new round starts with him.
    std::pair<int, bool> next(int seat) const;
    void moveFor(int seat, bool bot);
    void finish(uint8_t type, int winner);
    std::vector<Table::Transfer> payments(uint8_t type, int winner) const;

    Table& m_table;
    const SheddingRules& m_rules;
    std::vector<bool> m_in;
    std::vector<Cards> m_hands;
    std::vector<bool> m_passed;
    std::vector<bool> m_called;
    Phase m_phase = Phase::Playing;
    Time m_callStart{};
    int m_current = -1;
    Time m_turnStart{};
    Cards m_tableCards;
    Combo m_tableCombo;
    int m_lastPlayer = -1;
    uint32_t m_messageId = 0;
    int m_declarer = -1;
    std::vector<int> m_places;  // game 20: who went out, in order
    bool m_finished = false;
    std::vector<int> m_finishOrder;  // the places once the game ended
};

}  // namespace testserver::games
