// The card spins' ratings over every hand of a deck, and their funds.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tools/testserver/games/MiniSpins.h"

namespace {

using testserver::games::Card;
using testserver::games::Cards;
using testserver::games::MiniSpins;
using testserver::games::SpinGame;

// The ace is number 1 and the cards lie suit by suit, so index 13 is the ace of suit 2. The counts
// below hold only for 52 distinct cards.
Cards fullDeck() {
    Cards deck;
    for (uint8_t suit = 1; suit <= 4; ++suit) {
        for (uint8_t number = 1; number <= 13; ++number)
            deck.push_back(Card{number, suit});
    }
    return deck;
}

TEST(MiniSpins, EveryFiveCardHandGivesTheStandardPokerCounts) {
    const Cards deck = fullDeck();
    // The level is used directly as an index, so it has to stay within 0 to 9.
    std::array<uint64_t, 10> counts{};
    Cards hand(5);
    // Each index starts one past the one before it, so a set of five cards comes up once whatever
    // its order: 2,598,960 hands.
    for (size_t a = 0; a < 52; ++a)
        for (size_t b = a + 1; b < 52; ++b)
            for (size_t c = b + 1; c < 52; ++c)
                for (size_t d = c + 1; d < 52; ++d)
                    for (size_t e = d + 1; e < 52; ++e) {
                        hand = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                        ++counts[testserver::games::pokerLevel(hand)];
                    }
    // Pairs below jacks count as level 0: 1,302,540 hands with nothing plus nine numbers of 84,480
    // pairs each make 2,062,860. Level 1 is left with jacks, queens, kings and aces, 4 x 84,480 =
    // 337,920.
    const std::array<uint64_t, 10> expected{2062860, 337920, 123552, 54912, 10200, 5108, 3744, 624, 36, 4};
    EXPECT_EQ(counts, expected);
}

// Each Ba Cay level checked against the hand's own points and kind, told apart here from the
// cards alone.
TEST(MiniSpins, EveryThreeCardHandsBaCayLevelAgreesWithItsPointsAndKind) {
    const Cards deck = fullDeck();
    int hands = 0;
    std::map<int, int> byLevel;
    for (size_t a = 0; a < 52; ++a)
        for (size_t b = a + 1; b < 52; ++b)
            for (size_t c = b + 1; c < 52; ++c) {
                const Cards hand{deck[a], deck[b], deck[c]};
                ++hands;
                // Only the last digit of the sum counts, and a zero reads as ten: 13 + 5 + 2 = 20
                // is shown as 10, 9 + 9 + 1 = 19 as 9.
                const int points = (hand[0].number + hand[1].number + hand[2].number) % 10;
                const int shown = points == 0 ? 10 : points;
                const bool alike = hand[0].number == hand[1].number && hand[1].number == hand[2].number;
                const bool suited = hand[0].suit == hand[1].suit && hand[1].suit == hand[2].suit;
                std::array<int, 3> n{hand[0].number, hand[1].number, hand[2].number};
                std::sort(n.begin(), n.end());
                // This needs the sorted numbers, and the ace is low only: 1, 2, 3 is a run, while
                // 12, 13, 1 sorts to 1, 12, 13 and is not.
                const bool run = n[1] == n[0] + 1 && n[2] == n[1] + 1;
                bool aceTwo = false;
                for (const Card& card : hand)
                    aceTwo = aceTwo || (card.number == 1 && card.suit == 2);
                const uint8_t level = testserver::games::baCayLevel(hand);
                ++byLevel[level];
                EXPECT_EQ(testserver::games::baCayPoints(hand), shown);
                // The first condition that holds decides, and the order is not that of the level
                // numbers. Suited 1, 4, 5 of suit 2 make ten with the ace of suit 2 and get 5, not
                // 2; suited 1, 2, 5 make eight points but get 2, not 3.
                const uint8_t expected = alike && n[0] == 1      ? 7
                                         : alike                 ? 6
                                         : suited && run         ? 4
                                         : shown == 10 && aceTwo ? 5
                                         : suited                ? 2
                                         : shown >= 8            ? 3
                                                                 : 1;
                ASSERT_EQ(level, expected) << int(n[0]) << " " << int(n[1]) << " " << int(n[2]);
            }
    EXPECT_EQ(hands, 22100);
    // Three of the four aces can be picked in 4 ways, and the other twelve numbers give 12 x 4 =
    // 48. Runs start at 1 to 11 in four suits, 44.
    EXPECT_EQ(byLevel[7], 4);
    EXPECT_EQ(byLevel[6], 48);
    EXPECT_EQ(byLevel[4], 44);
}

TEST(MiniSpins, StakesFollowCurrencyAndLevel) {
    struct Case {
        uint8_t currency, level;
        uint32_t stake;
    };
    // A level or currency outside the table, such as 1/3 or 2/0, gives a stake of 0.
    const Case cases[] = {{1, 0, 100},  {1, 1, 1000},  {1, 2, 5000}, {0, 0, 1000},
                          {0, 1, 5000}, {0, 2, 20000}, {1, 3, 0},    {2, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MiniSpins::stake(c.currency, c.level), c.stake) << int(c.currency) << "/" << int(c.level);
}

TEST(MiniSpins, AFundGrowsByItsShareAndAJackpotTakesItAndStartsItAgain) {
    MiniSpins spins(3);
    // A fund starts from the stake of its currency's level 2, whichever stake is then played.
    const uint64_t seed = MiniSpins::kSeedStakes * MiniSpins::stake(1, 2);
    EXPECT_EQ(spins.fund(SpinGame::Poker, 1), seed);
    // A pair of twos is below jacks, so this spin wins nothing and only feeds the fund: 100 of the
    // 5,000 staked, or 2 percent.
    spins.fixNext(SpinGame::Poker, {{2, 1}, {2, 2}, {7, 3}, {9, 4}, {13, 1}});
    EXPECT_EQ(spins.spin(SpinGame::Poker, 1, 5000).win, 0u);
    EXPECT_EQ(spins.fund(SpinGame::Poker, 1), seed + 100);
    EXPECT_EQ(spins.fund(SpinGame::Poker, 0), MiniSpins::kSeedStakes * MiniSpins::stake(0, 2));
    EXPECT_EQ(spins.fund(SpinGame::BaCay, 1), seed);

    spins.fixNext(SpinGame::Poker, {{10, 3}, {11, 3}, {12, 3}, {13, 3}, {1, 3}});
    const auto royal = spins.spin(SpinGame::Poker, 1, 1000);
    EXPECT_EQ(royal.level, 9);
    EXPECT_TRUE(royal.jackpot);
    // The spin's own share, 20 of 1,000, goes in before the fund is paid out, so the winner gets
    // it too.
    EXPECT_EQ(royal.win, seed + 100 + 20);
    EXPECT_EQ(spins.fund(SpinGame::Poker, 1), seed);
}

}  // namespace
