// A game at a bowl table, Xoc Dia (13) or Tom Cua Ca (2): the host shakes the bowl, the other
// players bet on six doors while the betting time runs, the coins or dice are shown, the bowl is
// opened and the host banks every door. Every stage ends by its time-out when its actor does not
// act.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

enum class BowlGame {
    XocDia,    // four coins, black or white; the host opens the bowl (147)
    TomCuaCa,  // three dice of six faces; the bowl opens by itself
    // Xoc Dia with door selling: after betting the host sells shares of doors, then the others
    // buy them and bank those shares
    XocDiaSelling,
};

class DiceGame final : public Game {
public:
    static constexpr int kDoors = 6;

    DiceGame(Table& table, BowlGame kind);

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

    // What the host pays for a bet on the door when the bowl shows these faces (one byte a coin
    // or die); negative: the bet is lost to him.
    static int64_t payout(BowlGame kind, int door, uint32_t amount, const std::string& faces);

private:
    enum class Stage { Shaking, Betting, Selling, Buying, Opening };
    // A share of a door the host put on sale, and who bought it (-1: nobody yet).
    struct Sale {
        uint32_t amount = 0;
        int buyer = -1;
        std::string buyerName;
    };
    struct Bet {
        int seat;
        int door;
        uint32_t amount;
    };

    bool coins() const { return m_kind != BowlGame::TomCuaCa; }
    int pieces() const { return coins() ? 4 : 3; }
    int facesPerPiece() const { return coins() ? 2 : 6; }
    std::optional<std::string> sell(int seat, int door, uint32_t amount);
    std::optional<std::string> buy(int seat, int door);
    // What the buyer of the door's share pays at the worst coins, his own bets included.
    uint64_t buyerRisk(int seat, int door) const;
    void toStage(Stage stage);
    void botSale();
    void botPurchases();
    // A bet of the seat's player, checked; the reason when it is refused.
    std::optional<std::string> placeBet(int seat, int door, uint32_t amount);
    // Whether the host could pay every bet, with one more, at the worst faces for him.
    bool hostCanPay(const Bet& more) const;
    void shake();
    void reveal();
    void open();
    Time deadline() const;
    uint32_t doorTotal(int door) const;
    uint32_t botBet();

    Table& m_table;
    BowlGame m_kind;
    std::vector<bool> m_in;
    std::vector<Bet> m_bets;
    std::vector<std::optional<Time>> m_botBetAt;  // by seat: when a bot bets this game
    std::vector<Sale> m_sales;                    // by door
    bool m_botSold = false;
    bool m_botsBought = false;
    std::string m_faces;  // one byte a coin (0 black, 1 white) or die (0 to 5)
    Stage m_stage = Stage::Shaking;
    Time m_stageStart{};
    bool m_finished = false;
};

}  // namespace testserver::games
