// The card spin games' ratings, stakes, wins and funds.
#include "tools/testserver/games/MiniSpins.h"

#include <algorithm>
#include <array>

namespace testserver::games {
namespace {

// Whether the five numbers are five in a row, the ace high or low.
bool isStraight(const Cards& hand) {
    // Indexed by number with the ace stored at 14 alone; place 1 stays empty.
    std::array<int, 15> seen{};
    for (const Card& card : hand)
        ++seen[card.number == 1 ? 14 : card.number];
    for (int high = 5; high <= 14; ++high) {
        bool run = true;
        // For a high card of 5 the run starts at 1, which is read from place 14, so A-2-3-4-5
        // passes. Asking for exactly one of each number rules out pairs.
        for (int n = high - 4; n <= high && run; ++n)
            run = seen[n == 1 ? 14 : n] == 1;
        if (run)
            return true;
    }
    return false;
}

bool oneSuit(const Cards& hand) {
    return std::all_of(hand.begin(), hand.end(), [&](const Card& card) { return card.suit == hand[0].suit; });
}

}  // namespace

uint8_t pokerLevel(const Cards& hand) {
    std::array<int, 14> count{};
    for (const Card& card : hand)
        ++count[card.number];
    int pairs = 0, threes = 0, fours = 0;
    bool highPair = false;
    for (int n = 1; n <= 13; ++n) {
        if (count[n] == 2) {
            ++pairs;
            // Only jacks, queens, kings and aces (number 1) count. The flag matters just for a
            // single pair, as the stronger levels return before it is read.
            highPair = highPair || n == 1 || n >= 11;
        }
        threes += count[n] == 3 ? 1 : 0;
        fours += count[n] == 4 ? 1 : 0;
    }
    const bool flush = oneSuit(hand);
    const bool straight = isStraight(hand);
    // Ace and king together occur only in the straight 10 to ace; A-2-3-4-5 has no king and stays
    // at level 8.
    if (straight && flush)
        return count[1] == 1 && count[13] == 1 ? 9 : 8;
    if (fours)
        return 7;
    if (threes && pairs)
        return 6;
    if (flush)
        return 5;
    if (straight)
        return 4;
    if (threes)
        return 3;
    if (pairs == 2)
        return 2;
    return highPair ? 1 : 0;
}

int baCayPoints(const Cards& hand) {
    int sum = 0;
    for (const Card& card : hand)
        sum += card.number;
    // 9 + 8 + 3 = 20 gives 10, and 9 + 8 + 4 = 21 gives 1.
    return sum % 10 == 0 ? 10 : sum % 10;
}

uint8_t baCayLevel(const Cards& hand) {
    // Needs three cards. Once sorted, equal first and last numbers mean that all three are equal.
    std::array<uint8_t, 3> numbers{hand[0].number, hand[1].number, hand[2].number};
    std::sort(numbers.begin(), numbers.end());
    if (numbers[0] == numbers[2])
        return numbers[0] == 1 ? 7 : 6;
    const bool suited = oneSuit(hand);
    if (suited && numbers[1] == numbers[0] + 1 && numbers[2] == numbers[1] + 1)
        return 4;
    const int points = baCayPoints(hand);
    // Tested before the plain suit, so a suited hand of ten points with this ace gets level 5 and
    // not 2.
    if (points == 10 && contains(hand, Card{1, 2}))
        return 5;
    // One suit goes before the points although its number is lower: level 2 pays 3 stakes and
    // level 3 pays 2.
    if (suited)
        return 2;
    return points >= 8 ? 3 : 1;
}

uint32_t MiniSpins::stake(uint8_t currency, uint8_t level) {
    static constexpr uint32_t kGold[] = {100, 1000, 5000};
    static constexpr uint32_t kXu[] = {1000, 5000, 20000};
    if (level > 2 || currency > 1)
        return 0;
    return currency == 1 ? kGold[level] : kXu[level];
}

uint32_t MiniSpins::multiple(SpinGame game, uint8_t level) {
    // Indexed by level. The last entry is the jackpot's and stays 0, since spin pays that level
    // from the fund.
    static constexpr uint32_t kPoker[] = {0, 1, 2, 3, 5, 8, 12, 25, 60, 0};
    static constexpr uint32_t kBaCay[] = {0, 0, 3, 2, 10, 20, 40, 0};
    if (game == SpinGame::Poker)
        return level < std::size(kPoker) ? kPoker[level] : 0;
    return level < std::size(kBaCay) ? kBaCay[level] : 0;
}

bool MiniSpins::bigWin(SpinGame game, uint8_t level) {
    if (game == SpinGame::Poker)
        return level >= 6;
    return level == 4 || level == 6 || level == 7;
}

uint64_t MiniSpins::fund(SpinGame game, uint8_t currency) const {
    const auto at = m_funds.find({game, currency});
    // A fund no spin has touched yet reads as its seed, 100 x 20000 = 2000000 for currency 0,
    // without being stored. The seed must match the one in spin.
    return at != m_funds.end() ? at->second : kSeedStakes * stake(currency, 2);
}

void MiniSpins::noteWin(SpinGame game, uint8_t currency, const BigWin& win) {
    if (!bigWin(game, win.level))
        return;
    std::deque<BigWin>& wins = m_bigWins[{game, currency}];
    wins.push_back(win);
    // The oldest win is at the front, so the eleventh pushes out the first.
    if (wins.size() > kTopWins)
        wins.pop_front();
}

std::string MiniSpins::topList(SpinGame game, uint8_t currency) const {
    std::string list;
    const auto at = m_bigWins.find({game, currency});
    if (at == m_bigWins.end())
        return list;
    for (const BigWin& win : at->second) {
        if (!list.empty())
            list += "!";
        list += std::to_string(win.second) + "|" + win.name + "|" + std::to_string(win.stake) + "|" +
                std::to_string(win.win) + "|" + std::to_string(win.level);
    }
    return list;
}

Spin MiniSpins::spin(SpinGame game, uint8_t currency, uint32_t paid) {
    Spin spin;
    auto fixed = m_fixed.find(game);
    if (fixed != m_fixed.end()) {
        // Both games share the deck, so the fixed cards wait in m_fixed until their own game
        // spins. They are erased at once and serve a single spin.
        m_deck.fixNext(fixed->second);
        m_fixed.erase(fixed);
    }
    const Cards deck = m_deck.deal();
    spin.cards.assign(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(cardCount(game)));
    spin.level = game == SpinGame::Poker ? pokerLevel(spin.cards) : baCayLevel(spin.cards);
    // Stores the seed only if the fund is not there yet. It is a reference, so the changes below
    // go straight into the map.
    uint64_t& fund = m_funds.try_emplace({game, currency}, kSeedStakes * stake(currency, 2)).first->second;
    // Added before the payout, so a jackpot includes the share of its own stake. A stake of 1000
    // adds 20; the division drops fractions.
    fund += uint64_t{paid} * kFundShare / 100;
    if (spin.level == jackpotLevel(game)) {
        spin.jackpot = true;
        spin.win = fund;
        fund = kSeedStakes * stake(currency, 2);
    } else {
        // Ordinary wins are not taken from the fund, which keeps growing until a jackpot.
        spin.win = uint64_t{paid} * multiple(game, spin.level);
    }
    return spin;
}

}  // namespace testserver::games
