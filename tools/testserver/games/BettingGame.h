// The betting games of the hall, Lieng, Poker and Xi To, on one engine of betting rounds: fold,
// call or check, raise and all-in from the player to act, rounds that end when everyone still in
// has matched the highest bet or is all-in, side pots for the all-ins and split pots for equal
// hands. Each game adds its deal: Lieng three cards and one round; Poker two hole cards, the
// blinds and rounds before the flop, after the flop, the turn and the river; Xi To two cards, one
// of them shown by each player, a round, then three cards face up with a round after each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/BettingHands.h"
#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

enum class BettingVariant { Lieng, Poker, XiTo };

class BettingGame : public Game {
public:
    // The actions of request 51 and push 269, and the play states of the player records.
    enum Action : uint8_t { kFold = 0, kCall = 1, kRaise = 2, kAllIn = 3, kNone = 4, kCheck = 5 };

    BettingGame(Table& table, BettingVariant variant);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int seat, int viewer) const override;
    uint8_t playState(int seat) const override;
    uint32_t betOf(int seat) const override;
    uint8_t regencyOf(int seat) const override;
    bool inGame(int seat) const override { return player(seat).in; }
    bool finished() const override { return m_finished; }
    void seatGone(int seat) override;
    // A leaver loses what he put in; nothing more.
    uint32_t leavePenaltyBets() const override { return 0; }

    // The pots of a hand as the result shares them: what each seat put in, who folded, and the
    // hands' values; the amount each seat takes back. `firstShare` is the seat whose turn of an
    // odd chip of a split pot comes first.
    static std::vector<uint64_t> sharePots(const std::vector<uint64_t>& putIn,
                                           const std::vector<bool>& contending,
                                           const std::vector<HandValue>& values, int firstShare);

private:
    struct Player {
        bool in = false;
        bool folded = false;
        bool allIn = false;
        uint64_t stack = 0;      // what he may still put in
        uint64_t committed = 0;  // what he put in this game
        uint64_t roundBet = 0;   // what he put in this round
        uint8_t lastAction = kNone;
        bool acted = false;
        bool raised = false;  // a bot raises once a round
        uint8_t regency = 0;
        bool shown = false;  // Xi To: his first card is the hidden one, the rest are face up
        Cards cards;
    };
    enum class Phase { Showing, Betting, Over };

    Player& player(int seat) { return m_players[static_cast<size_t>(seat)]; }
    const Player& player(int seat) const { return m_players[static_cast<size_t>(seat)]; }
    int seats() const { return m_table.seatCount(); }
    bool canAct(int seat) const;
    int contenders() const;
    // The next seat after `seat` for which `wanted` holds, or -1.
    template <typename Wanted>
    int nextSeat(int seat, Wanted wanted) const;
    std::string playersList() const;
    Card take();
    Time dueOf(int seat, Time from) const;

    void sendStart();
    void postBlinds();
    // A round begins with `first` to act; false when nobody is left to bet.
    bool openRound(int first);
    void act(int seat, Action action, uint64_t raiseBy);
    // The round is over: the next deal and round, or the showdown.
    void nextStreet();
    void dealStreet();
    void show(int seat, const Card& card);
    void showdown();
    void finish(bool byShowdown);
    void timeOut(int seat);
    void botMove(int seat);
    int botStrength(int seat) const;
    HandValue valueOf(int seat) const;

    Table& m_table;
    BettingVariant m_variant;
    std::vector<Player> m_players;
    Cards m_deck;
    size_t m_nextCard = 0;
    Cards m_board;  // Poker's community cards
    Phase m_phase = Phase::Betting;
    int m_street = 0;
    int m_dealer = -1;
    int m_current = -1;
    Time m_turnStart{};
    Time m_showStart{};
    uint64_t m_highest = 0;
    bool m_finished = false;
};

}  // namespace testserver::games
