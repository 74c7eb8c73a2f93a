// The hall's own card rules against the client's rule engines: on seeded random plays both name
// the same combination and agree on what beats what; every meld the client's searches lay down
// and every eat its check allows, the hall accepts, but for the engines' known quirks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tools/testserver/games/Bot.h"
#include "tools/testserver/games/SheddingRules.h"
#include "tools/testserver/games/TaLaRules.h"

namespace games = testserver::games;
using games::Card;
using games::Cards;
using games::Kind;

namespace {

std::vector<StructCard> client(const Cards& cards) {
    std::vector<StructCard> out;
    for (const Card& card : cards)
        out.emplace_back(card.number, card.suit, card.flag);
    return out;
}

Cards hall(const std::vector<StructCard>& cards) {
    Cards out;
    for (const StructCard& card : cards)
        out.push_back(Card{card.number, card.suit, card.flag});
    return out;
}

// The client's combination id of a hall kind.
int clientId(const games::Combo& combo, bool sam) {
    switch (combo.kind) {
        case Kind::None:
            return 0;
        case Kind::Single:
            return 1;
        case Kind::Pair:
            return 10;
        case Kind::Triple:
            return 9;
        case Kind::Four:
            return 7;
        case Kind::Straight:
            return 2;
        case Kind::TwoFours:
            return 6;
        case Kind::PairRun:
            return sam ? -1
                       : static_cast<int>(combo.count == 6    ? 8
                                          : combo.count == 8  ? 5
                                          : combo.count == 10 ? 4
                                                              : 3);
    }
    return -1;
}

// Plays drawn from a hand: its combinations, random cuts of it, and combinations with one card
// swapped for another of the hand (mostly no combination).
std::vector<Cards> playsOf(const games::SheddingRules& rules, const Cards& hand, games::Deck& random) {
    std::vector<Cards> plays = games::bot::combinations(rules, hand);
    const size_t made = plays.size();
    for (size_t i = 0; i < made; i += 3) {
        Cards changed = plays[i];
        changed[random.below(static_cast<uint32_t>(changed.size()))] =
            hand[random.below(static_cast<uint32_t>(hand.size()))];
        if (!games::hasDuplicates(changed))
            plays.push_back(changed);
    }
    for (int cut = 0; cut < 40; ++cut) {
        Cards some;
        for (const Card& card : hand) {
            if (random.below(3) == 0)
                some.push_back(card);
        }
        plays.push_back(some);
    }
    return plays;
}

struct Shedding {
    const char* name;
    const games::SheddingRules& rules;
    bool sam;
};

// Two hands of a deal; every other deal comes from a few neighbouring numbers only, so that fours,
// pair runs and bombs on twos turn up often.
std::pair<Cards, Cards> twoHands(uint64_t seed, size_t size) {
    games::Deck deck(seed);
    Cards cards = deck.deal();
    if (seed % 2 == 0) {
        const uint8_t first = static_cast<uint8_t>(1 + deck.below(13));
        const int numbers = static_cast<int>(size / 4 + 1);
        std::stable_partition(cards.begin(), cards.end(),
                              [&](const Card& card) { return (card.number - first + 13) % 13 < numbers; });
    }
    return {Cards(cards.begin(), cards.begin() + static_cast<long>(size)),
            Cards(cards.begin() + static_cast<long>(size), cards.begin() + static_cast<long>(2 * size))};
}

}  // namespace

TEST(GameRules, SheddingKindsAndBeatsAgreeWithTheClientsEngines) {
    const Shedding games[] = {{"Sam", games::samRules(), true}, {"Tien len", games::tienLenRules(), false}};
    for (const Shedding& game : games) {
        SCOPED_TRACE(game.name);
        std::map<int, int> kinds;  // client id -> plays seen
        int beatsSeen = 0;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            games::Deck random(seed * 977);
            const auto [mine, theirs] = twoHands(seed, game.rules.handSize());
            const std::vector<Cards> plays = playsOf(game.rules, mine, random);
            const std::vector<Cards> tables = playsOf(game.rules, theirs, random);
            for (const Cards& play : plays) {
                SCOPED_TRACE(games::describeCards(play));
                const games::Combo combo = game.rules.classify(play);
                const int id = game.sam ? SamAlgorithm::create()->_calculatorNormalListCard(client(play)).id
                                        : TLMNAlgorithm::create()->_calculatorNormalListCard(client(play)).id;
                ASSERT_EQ(clientId(combo, game.sam), id);
                ++kinds[id];
            }
            for (size_t i = 0; i < 3 * plays.size(); ++i) {
                const Cards& table = tables[random.below(static_cast<uint32_t>(tables.size()))];
                const Cards& play = plays[i % plays.size()];
                const bool hallBeats =
                    game.rules.beats(game.rules.classify(play), game.rules.classify(table));
                const int answer =
                    game.sam ? SamAlgorithm::create()->analyzeTwoListCard(client(play), client(table))
                             : TLMNAlgorithm::create()->analyzeTwoListCard(client(play), client(table));
                ASSERT_EQ(hallBeats, answer != 0)
                    << games::describeCards(play) << " on " << games::describeCards(table);
                beatsSeen += hallBeats ? 1 : 0;
            }
        }
        // The draw reaches every kind the game has, and plenty of beats.
        for (int id :
             game.sam ? std::vector<int>{0, 1, 2, 6, 7, 9, 10} : std::vector<int>{0, 1, 2, 5, 7, 8, 9, 10})
            EXPECT_GT(kinds[id], 0) << "combination id " << id;
        EXPECT_GT(beatsSeen, 1000);
    }
}

TEST(GameRules, BombsOnTwosAndTheirMoney) {
    struct Case {
        const char* what;
        bool sam;
        Cards play;
        Cards table;
        bool beats;
        int bets;  // what the beaten player pays
    };
    const Case cases[] = {
        {"Sam: a four on a single two", true, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}, {{2, 3}}, true, 1},
        {"Sam: a four on a pair of twos", true, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}, {{2, 3}, {2, 1}}, false, 0},
        {"Sam: two fours on a pair of twos",
         true,
         {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {9, 1}, {9, 2}, {9, 3}, {9, 4}},
         {{2, 3}, {2, 1}},
         true,
         2},
        {"Sam: an equal single", true, {{5, 1}}, {{5, 2}}, false, 0},
        {"Tien len: three pairs on a single two",
         false,
         {{3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 3}, {5, 4}},
         {{2, 4}},
         true,
         1},
        {"Tien len: three pairs on a pair of twos",
         false,
         {{3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 3}, {5, 4}},
         {{2, 4}, {2, 3}},
         false,
         0},
        {"Tien len: a four on a pair of twos",
         false,
         {{9, 1}, {9, 2}, {9, 3}, {9, 4}},
         {{2, 4}, {2, 1}},
         true,
         2},
        {"Tien len: four pairs on a four",
         false,
         {{3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 3}, {5, 4}, {6, 1}, {6, 3}},
         {{9, 1}, {9, 2}, {9, 3}, {9, 4}},
         true,
         2},
        {"Tien len: the heart beats the spade", false, {{8, 1}}, {{8, 4}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const games::SheddingRules& rules = c.sam ? games::samRules() : games::tienLenRules();
        const games::Combo play = rules.classify(c.play), table = rules.classify(c.table);
        EXPECT_EQ(rules.beats(play, table), c.beats);
        EXPECT_EQ(rules.beatenBets(play, table, c.table), c.bets);
    }
}

namespace {

// A Ta La hand with some cards marked eaten, as a player could hold it after eating them: the
// hall's rules can place every eaten card in a meld.
Cards taLaHand(const games::TaLaRules& rules, games::Deck& deck, games::Deck& random, size_t size) {
    Cards hand = deck.deal();
    hand.resize(size);
    const uint32_t eaten = random.below(3);
    for (uint32_t i = 0; i < eaten; ++i) {
        Card& card = hand[random.below(static_cast<uint32_t>(size))];
        card.flag = 1;
        if (!rules.best(hand))
            card.flag = 0;
    }
    return hand;
}

// The eight-card search's known quirk: a run holding two eaten cards and one card of the player's
// own is dropped before the conflicts are settled, and its eaten cards stay among the leftovers
// beside the melds that remain, with no word of it.
bool leavesEatenCardsOut(const std::vector<std::vector<StructCard>>& answer) {
    for (const StructCard& card : answer.back()) {
        if (card.flag != 0)
            return true;
    }
    return false;
}

std::vector<Cards> meldsOnly(const std::vector<std::vector<StructCard>>& answer) {
    std::vector<Cards> melds;
    for (size_t i = 0; i + 1 < answer.size(); ++i)
        melds.push_back(hall(answer[i]));
    return melds;
}

}  // namespace

TEST(GameRules, TheHallAcceptsEveryMeldTheClientsSearchesLayDown) {
    engine::Log::setSilenced(true);
    struct Variant {
        const char* name;
        games::TaLaVariant variant;
        size_t size;
    };
    const Variant variants[] = {{"Ta La", games::TaLaVariant::Standard, 10},
                                {"eight-card Ta La", games::TaLaVariant::EightCards, 9}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const games::TaLaRules rules(v.variant);
        int laid = 0;
        for (uint64_t seed = 1; seed <= 4000; ++seed) {
            games::Deck deck(seed), random(seed * 31);
            const Cards hand = taLaHand(rules, deck, random, v.size);
            const auto answer =
                v.variant == games::TaLaVariant::Standard
                    ? TalaAlgorithm::create()->calculatorMultiCardDeck(client(hand))
                    : TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(client(hand));
            const std::vector<Cards> melds = meldsOnly(answer);
            if (melds.empty())
                continue;
            ++laid;
            for (const Cards& meld : melds)
                EXPECT_TRUE(rules.isAllowedMeld(meld)) << games::describeCards(meld);
            EXPECT_TRUE(rules.canLayDown(hand, melds)) << games::describeCards(hand);
        }
        EXPECT_GT(laid, 400);
    }
    engine::Log::setSilenced(false);
}

// Such a hand never comes about at the hall: it refuses the eat that would make it, as no
// arrangement puts the second eaten card in a meld with two cards of the player's own. Were the
// client to lay the search's melds down, the hall would refuse them for the eaten cards left out.
TEST(GameRules, TheEightCardSearchsQuirkHandIsOneTheHallNeverDeals) {
    engine::Log::setSilenced(true);
    const Cards hand = {{5, 3}, {13, 1}, {6, 2, 1}, {7, 2, 1}, {5, 2}, {1, 4}, {5, 1}, {3, 3}, {13, 2}};
    const auto answer = TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(client(hand));
    engine::Log::setSilenced(false);
    ASSERT_TRUE(leavesEatenCardsOut(answer));
    const games::TaLaRules rules(games::TaLaVariant::EightCards);
    EXPECT_FALSE(rules.canLayDown(hand, meldsOnly(answer)));
    EXPECT_FALSE(rules.best(hand).has_value());
    Cards before = hand;
    before.erase(before.begin() + 3);  // the 7 of suit 2 not eaten yet
    EXPECT_FALSE(rules.canEat(before, Card{7, 2, 0}));
}

TEST(GameRules, TheHallLetsEatWhatTheClientsCheckLetsEat) {
    const games::TaLaRules rules(games::TaLaVariant::Standard);
    int eats = 0;
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        games::Deck deck(seed), random(seed * 53);
        Cards hand = taLaHand(rules, deck, random, 10);
        const Card candidate = hand.back();
        hand.pop_back();
        // The table's check: the hand with the card marked eaten splits into melds, no eaten card
        // among the leftovers and the card in a meld.
        Cards with = hand;
        with.push_back(Card{candidate.number, candidate.suit, 1});
        const auto answer = TalaAlgorithm::create()->calculatorMultiCardDeck(client(with));
        bool inMeld = false, eatenLeft = false;
        for (size_t i = 0; i + 1 < answer.size(); ++i) {
            for (const StructCard& card : answer[i])
                inMeld = inMeld || (card.number == candidate.number && card.suit == candidate.suit);
        }
        for (const StructCard& card : answer.back())
            eatenLeft = eatenLeft || card.flag != 0;
        if (answer.size() < 2 || eatenLeft || !inMeld)
            continue;
        ++eats;
        EXPECT_TRUE(rules.canEat(hand, candidate))
            << games::describeCards(hand) << " eating " << games::describeCards({candidate});
    }
    EXPECT_GT(eats, 100);
}

TEST(GameRules, AnEatenDiscardIsMadeUpFromTheNextLongerPile) {
    struct Case {
        const char* what;
        std::vector<const char*> piles;  // in turn order
        size_t giver;
        std::vector<const char*> after;
    };
    const Case cases[] = {
        {"the walk from the last player wraps to the first",
         {"2/1 3/1", "4/1 5/1", "6/1"},
         2,
         {"2/1", "4/1 5/1", "3/1 6/1"}},
        {"into an empty pile", {"", "4/1", "5/1"}, 0, {"4/1", "", "5/1"}},
        {"piles all of one length", {"2/1", "4/1", "6/1"}, 1, {"2/1", "4/1", "6/1"}},
    };
    const auto parse = [](const char* text) {
        Cards out;
        std::string word;
        for (std::istringstream words(text); words >> word;)
            out.push_back(Card{static_cast<uint8_t>(std::stoi(word)),
                               static_cast<uint8_t>(std::stoi(word.substr(word.find('/') + 1))), 0});
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cards> piles;
        for (const char* pile : c.piles)
            piles.push_back(parse(pile));
        games::TaLaRules::balance(piles, c.giver);
        for (size_t i = 0; i < piles.size(); ++i)
            EXPECT_EQ(games::describeCards(piles[i]), games::describeCards(parse(c.after[i])));
    }
}
