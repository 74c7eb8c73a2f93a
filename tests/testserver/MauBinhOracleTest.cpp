// The hall's Mau Binh readings held against the client's own: over seeded hands in every kind of
// arrangement the hall ranks each group as the client's strength key does, finds a mis-set where
// the client's arrangement check finds the groups out of order, and the special hands the client
// finds; a bot's arrangement is one the client's check calls valid.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "tables/betting/MauBinhAlgorithm.h"
#include "tools/testserver/games/Deck.h"
#include "tools/testserver/games/MauBinhGame.h"

using testserver::games::Card;
using testserver::games::Cards;
using testserver::games::MauBinhGame;

namespace {

std::vector<StructCard> client(const Cards& cards) {
    std::vector<StructCard> out;
    for (const Card& card : cards)
        out.emplace_back(card.number, card.suit);
    return out;
}

Cards deck() {
    Cards cards;
    for (uint8_t suit = 1; suit <= 4; ++suit) {
        for (uint8_t number = 1; number <= 13; ++number)
            cards.push_back(Card{number, suit, 0});
    }
    return cards;
}

// A card of the number (14 an ace) in a suit that `taken` does not hold yet, from `suit` on.
Card freeCard(int number, int suit, const Cards& taken) {
    Card card{static_cast<uint8_t>(number == 14 ? 1 : number), 0, 0};
    for (int i = 0; i < 4; ++i) {
        card.suit = static_cast<uint8_t>((suit + i) % 4 + 1);
        if (!testserver::games::contains(taken, card))
            break;
    }
    return card;
}

// Thirteen cards of one of four kinds, each in the order a player might leave them: any
// thirteen shuffled; five, five and three of three suits (flushes in every group); six numbers
// twice and one card more, by number (pairs in every group); three runs of five, five and three
// (straights in every group).
Cards hand(std::mt19937& random, int kind) {
    Cards cards = deck();
    std::shuffle(cards.begin(), cards.end(), random);
    if (kind == 1) {
        std::vector<uint8_t> suits{1, 2, 3, 4};
        std::shuffle(suits.begin(), suits.end(), random);
        Cards out;
        for (size_t group = 0; group < 3; ++group) {
            size_t wanted = group == 2 ? 3 : 5;
            for (const Card& card : cards) {
                if (wanted > 0 && card.suit == suits[group]) {
                    out.push_back(card);
                    --wanted;
                }
            }
        }
        return out;
    }
    if (kind == 2) {
        std::vector<uint8_t> numbers(13);
        std::iota(numbers.begin(), numbers.end(), uint8_t{1});
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::vector<uint8_t> suits{1, 2, 3, 4};
        cards.clear();
        for (size_t i = 0; i < 7; ++i) {
            std::shuffle(suits.begin(), suits.end(), random);
            for (size_t c = 0; c < (i < 6 ? 2u : 1u); ++c)
                cards.push_back(Card{numbers[i], suits[c], 0});
        }
        std::stable_sort(cards.begin(), cards.end(),
                         [](const Card& a, const Card& b) { return a.number < b.number; });
        return cards;
    }
    if (kind == 3) {
        Cards out;
        for (int length : {5, 5, 3}) {
            const int first = static_cast<int>(random() % static_cast<unsigned>(15 - length)) + 1;
            for (int number = first; number < first + length; ++number)
                out.push_back(freeCard(number, static_cast<int>(random() % 4), out));
        }
        return out;
    }
    cards.resize(13);
    return cards;
}

}  // namespace

TEST(MauBinhOracle, GroupsMisSetsAndSpecialHandsAreTheClients) {
    std::mt19937 random(20261227);
    int misSets = 0;
    std::vector<int> specials(17, 0);
    for (int round = 0; round < 1200; ++round) {
        Cards cards = hand(random, round % 4);
        // Every other hand with two cards changed over: the same shapes, out of order.
        if (round % 8 >= 4)
            std::swap(cards[random() % 13], cards[random() % 13]);
        const MauBinhArrangement check = MauBinhAlgorithm::checkArrangement(client(cards));
        ASSERT_TRUE(check.checked);
        for (size_t start : {0, 5, 10}) {
            const Cards group(cards.begin() + static_cast<long>(start),
                              cards.begin() + static_cast<long>(start == 10 ? 13 : start + 5));
            ASSERT_EQ(MauBinhGame::groupKey(group), MauBinhAlgorithm::getStrengthKey(client(group)))
                << testserver::games::describeCards(group);
        }
        ASSERT_EQ(MauBinhGame::misSet(cards), !check.valid) << testserver::games::describeCards(cards);
        const int special = MauBinhGame::special(cards);
        ASSERT_EQ(special, MauBinhAlgorithm::getSpecialGroupCard(client(cards)))
            << testserver::games::describeCards(cards);
        misSets += check.valid ? 0 : 1;
        ++specials[static_cast<size_t>(special)];

        // A bot's search is the slow part: every fourth hand.
        if (round % 4 != round / 4 % 4)
            continue;
        const Cards arranged = MauBinhGame::botArrangement(cards);
        ASSERT_TRUE(std::is_permutation(arranged.begin(), arranged.end(), cards.begin()));
        ASSERT_TRUE(MauBinhAlgorithm::checkArrangement(client(arranged)).valid)
            << testserver::games::describeCards(arranged);
        ASSERT_EQ(MauBinhGame::special(arranged), MauBinhAlgorithm::getSpecialGroupCard(client(arranged)));
    }
    // The seeded hands reach both answers of the check and the specials an arrangement shows.
    EXPECT_GT(misSets, 0);
    EXPECT_LT(misSets, 1200);
    for (int special : {12, 13, 14})
        EXPECT_GT(specials[static_cast<size_t>(special)], 0) << special;
}
