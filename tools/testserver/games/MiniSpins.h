// The hall's card spin games (Poker and Ba Cay): the stakes, the levels a hand is rated at, the
// wins they pay, and the jackpot fund of each game and currency.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "tools/testserver/games/Deck.h"

namespace testserver::games {

enum class SpinGame { Poker, BaCay };

// Poker levels: 0 nothing, 1 jacks or better, 2 two pairs, 3 three alike, 4 straight, 5 flush,
// 6 full house, 7 four alike, 8 straight flush, 9 royal flush (the jackpot).
uint8_t pokerLevel(const Cards& hand);
// Ba Cay points as the window shows them: the numbers' sum mod 10, 0 shown as 10.
int baCayPoints(const Cards& hand);
// Ba Cay levels: 1 one to seven points, 3 eight to ten points, 2 one suit, 4 a run in one suit,
// 5 ten points holding the ace of suit 2, 6 three alike, 7 three aces (the jackpot).
uint8_t baCayLevel(const Cards& hand);

// What a spin of the game was rated and paid.
struct Spin {
    Cards cards;
    uint8_t level = 0;
    uint64_t win = 0;  // the whole payout, the stake included; 0 for a lost spin
    bool jackpot = false;
};

class MiniSpins {
public:
    explicit MiniSpins(uint64_t seed) : m_deck(seed) {}

    // The stake of a currency (0 Xu, 1 gold) and bet level (0 to 2); 0 for neither.
    static uint32_t stake(uint8_t currency, uint8_t level);
    static size_t cardCount(SpinGame game) { return game == SpinGame::Poker ? 5 : 3; }
    static uint8_t jackpotLevel(SpinGame game) { return game == SpinGame::Poker ? 9 : 7; }
    // The win of a level other than the jackpot, in stakes.
    static uint32_t multiple(SpinGame game, uint8_t level);
    // Whether a level counts among the game's big wins of the top list.
    static bool bigWin(SpinGame game, uint8_t level);

    uint64_t fund(SpinGame game, uint8_t currency) const;
    // Deals the hand, adds the stake's share to the fund, rates and pays it; a jackpot takes the
    // whole fund, which starts again from its seed.
    Spin spin(SpinGame game, uint8_t currency, uint32_t stake);
    // A big win of the top list: kept when the level counts among the game's big wins, the ten
    // latest of each game and currency.
    struct BigWin {
        int64_t second = 0;  // calendar seconds since 1970
        std::string name;
        uint32_t stake = 0;
        uint32_t win = 0;
        uint8_t level = 0;
    };
    void noteWin(SpinGame game, uint8_t currency, const BigWin& win);
    // The top list "second|name|stake|win|level!...", newest last.
    std::string topList(SpinGame game, uint8_t currency) const;
    static constexpr size_t kTopWins = 10;

    // The next spin of the game deals these cards first.
    void fixNext(SpinGame game, const Cards& cards) { m_fixed[game] = cards; }

    // A fund starts at this many level-2 stakes and grows by this share (in percent) of a stake.
    static constexpr uint64_t kSeedStakes = 100;
    static constexpr uint64_t kFundShare = 2;

private:
    Deck m_deck;
    std::map<SpinGame, Cards> m_fixed;
    std::map<std::pair<SpinGame, uint8_t>, uint64_t> m_funds;
    std::map<std::pair<SpinGame, uint8_t>, std::deque<BigWin>> m_bigWins;
};

}  // namespace testserver::games
