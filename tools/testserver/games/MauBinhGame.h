// Mau Binh: thirteen cards a player, arranged within a time into a back group of five, a middle
// group of five and a front group of three; then every pair of players settles special hands,
// then group against group, a sweep and the mis-set penalties.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/games/Game.h"
#include "tools/testserver/games/Table.h"

namespace testserver::games {

class MauBinhGame : public Game {
public:
    // The status byte of a mis-set hand in the result's records.
    static constexpr uint8_t kMisSet = 255;
    // What a pair of hands moves, in table stakes: a group won, the sweep's extra (all three
    // groups won against one player), a mis-set hand to a hand that is not.
    static constexpr int kSweepStakes = 3;
    static constexpr int kMisSetStakes = 6;

    explicit MauBinhGame(Table& table);

    void start() override;
    void play(int seat, const Received& request) override;
    bool advance(Time now) override;
    std::optional<Time> nextDue() const override;
    void describe(Packet& reply, int viewer) const override;
    std::string cardsOf(int seat, int viewer) const override;
    // 0 out of the game, 1 arranging, 2 done.
    uint8_t playState(int seat) const override;
    bool inGame(int seat) const override { return player(seat).in; }
    bool finished() const override { return m_phase == Phase::Over; }
    // The leaver's hand is done as it stands.
    void seatGone(int seat) override;
    uint32_t leavePenaltyBets() const override { return 0; }

    // A group's strength as terms compared in order: the category (1 high card, 2 one pair,
    // 3 two pairs, 4 three alike, 5 straight, 6 flush, 7 full house, 8 four alike, 9 straight
    // flush), then the ranks that break ties (the ace 14; a straight by its top card, the wheel
    // A-2-3-4-5 topping at 5). A group of three has no straight or flush. Empty for a list that is
    // no group of three or five cards.
    static std::vector<int> groupKey(const Cards& group);
    // The hand (back 0-4, middle 5-9, front 10-12) has a group stronger than the one before it.
    static bool misSet(const Cards& hand);
    // The special hand the arrangement holds, or 0: 16 ace to king of one suit, 15 ace to king,
    // 14 six pairs shown by the groups, 13 three flushes, 12 three straights.
    static int special(const Cards& hand);
    // What a declared special takes from a hand with none or a lower one, in table stakes.
    static int specialStakes(int special);
    // A bot's arrangement, which never mis-sets: the best five behind, the best five of the rest
    // in the middle, the last three in front.
    static Cards botArrangement(const Cards& hand);

private:
    struct Player {
        bool in = false;
        bool done = false;
        int declared = 0;  // the special hand he declared, 12 to 16
        Cards hand;        // in his arrangement
    };
    enum class Phase { Dealing, Arranging, Over };

    Player& player(int seat) { return m_players[static_cast<size_t>(seat)]; }
    const Player& player(int seat) const { return m_players[static_cast<size_t>(seat)]; }
    int seats() const { return m_table.seatCount(); }
    Time dealEnd() const;
    Time arrangeEnd() const;
    std::string playersList() const;
    void openArranging();
    void swap(int seat, const Received& request);
    void finishArranging(int seat, const Received& request);
    void declare(int seat);
    void markDone(int seat, int declared);
    void maybeFinish();
    void botArranges(int seat);
    void finish();

    Table& m_table;
    std::vector<Player> m_players;
    Phase m_phase = Phase::Dealing;
    Time m_dealt{};
};

}  // namespace testserver::games
