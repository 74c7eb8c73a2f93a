// Properties every Ta La meld search keeps, run over each engine on seeded random and dense hands:
// the answer rearranges the hand, every element but the last is a meld, and eaten cards end in
// melds of their own or the answer has no melds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/Log.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/common/support/CardText.h"

using cardtext::cards;
using cardtext::Cards;
using MeldList = std::vector<Cards>;

namespace {

// How an engine keeps eaten cards in melds.
enum class EatenRule {
    // Each meld holds at most one eaten card; an eaten card among the leftovers means no melds.
    OwnMeldEach,
    // Each meld holds at least two cards that are not eaten; a candidate that gave way may leave
    // its eaten card among the leftovers beside other melds.
    TwoFreeCardsPerMeld,
};

struct MeldEngine {
    const char* name;
    MeldList (*search)(const Cards&);
    std::vector<size_t> handSizes;
    EatenRule eatenRule;
};

MeldList talaSearch(const Cards& hand) {
    TalaAlgorithm::create()->reset();
    return TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
}

// Three or four of one number in distinct suits, or three or more consecutive of one suit (ace
// low), once sorted by number.
bool isMeld(Cards meld) {
    if (meld.size() < 3)
        return false;
    std::stable_sort(meld.begin(), meld.end(),
                     [](const StructCard& a, const StructCard& b) { return a.number < b.number; });
    bool sameNumber = true;
    bool run = true;
    for (size_t i = 1; i < meld.size(); ++i) {
        sameNumber = sameNumber && meld[i].number == meld[0].number;
        run = run && meld[i].suit == meld[0].suit && meld[i].number == meld[i - 1].number + 1;
        for (size_t j = 0; j < i; ++j)
            sameNumber = sameNumber && meld[i].suit != meld[j].suit;
    }
    return (sameNumber && meld.size() <= 4) || run;
}

MeldList tala8Search(const Cards& hand) {
    TaLa8CardAlgorithm::getInstance()->reset();
    return TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand);
}

int eaten(const Cards& c) {
    return static_cast<int>(
        std::count_if(c.begin(), c.end(), [](const StructCard& x) { return x.flag == 1; }));
}

// Random deals with 0 to 3 of their cards marked eaten.
std::vector<Cards> randomHands(const std::vector<size_t>& sizes, unsigned seed, int perSize) {
    std::mt19937 rng(seed);
    std::vector<Cards> hands;
    for (size_t size : sizes) {
        for (int i = 0; i < perSize; ++i) {
            Cards hand = cardtext::deal(rng, size);
            int eat = i % 4;
            for (int e = 0; e < eat; ++e)
                hand[rng() % hand.size()].flag = 1;
            hands.push_back(hand);
        }
    }
    return hands;
}

// Random deals out of every suit of a few consecutive numbers, where melds abound.
std::vector<Cards> denseRandomHands(const std::vector<size_t>& sizes, unsigned seed, int perSize) {
    std::mt19937 rng(seed);
    std::vector<Cards> hands;
    for (size_t size : sizes) {
        for (int i = 0; i < perSize; ++i) {
            const int span = 5 + i % 3;
            const int low = 1 + static_cast<int>(rng() % static_cast<unsigned>(14 - span));
            Cards pool;
            for (uint8_t suit = 1; suit <= 4; ++suit) {
                for (int n = low; n < low + span; ++n)
                    pool.emplace_back(static_cast<uint8_t>(n), suit);
            }
            std::shuffle(pool.begin(), pool.end(), rng);
            pool.resize(size);
            for (int e = 0; e < i % 4; ++e)
                pool[rng() % pool.size()].flag = 1;
            hands.push_back(pool);
        }
    }
    return hands;
}

// Dense hands: suits over four consecutive numbers, all four of several numbers, one long suit
// run, eaten cards next to each other.
const char* const kDenseHands[] = {
    "4/1 5/1 6/1 7/1 4/2 5/2 6/2 7/2 4/3 5/3 6/3",   "4/1 5/1 6/1 7/1 4/2 5/2 6/2 7/2 4/3 5/3* 6/3*",
    "9/1 9/2 9/3 9/4 10/1 10/2 10/3 10/4 11/1 11/2", "9/1 9/2 9/3 9/4* 10/1 10/2 10/3 10/4* 11/1 11/2",
    "1/4 2/4 3/4 4/4 5/4 6/4 7/4 8/4 9/4 10/4 11/4", "1/4 2/4 3/4* 4/4* 5/4 6/4 7/4 8/4* 9/4 10/4 11/4",
    "5/1* 6/1* 7/1* 8/1 9/1 5/2 6/2 7/2 5/3 6/3",    "3/1 3/2 3/3 4/1 4/2 4/3 5/1* 5/2 5/3 6/1*",
    "7/1 8/1 9/1 7/2 8/2 9/2 7/3 8/3 9/3* 7/4 8/4",
};

class MeldSearchConformance : public ::testing::TestWithParam<MeldEngine> {
protected:
    // The eight-card search writes a trace; the properties do not read it.
    void SetUp() override { engine::Log::setSilenced(true); }
    void TearDown() override { engine::Log::setSilenced(false); }

    void check(const Cards& hand) {
        SCOPED_TRACE(cardtext::text(hand));
        MeldList answer = GetParam().search(hand);
        ASSERT_FALSE(answer.empty());
        Cards joined;
        for (const Cards& l : answer)
            joined.insert(joined.end(), l.begin(), l.end());
        EXPECT_TRUE(cardtext::sameCards(joined, hand)) << cardtext::text(answer);
        const bool ownMeld = GetParam().eatenRule == EatenRule::OwnMeldEach;
        for (size_t i = 0; i + 1 < answer.size(); ++i) {
            EXPECT_TRUE(isMeld(answer[i])) << cardtext::text(answer);
            if (ownMeld) {
                EXPECT_LE(eaten(answer[i]), 1) << cardtext::text(answer);
            } else {
                EXPECT_GE(static_cast<int>(answer[i].size()) - eaten(answer[i]), 2) << cardtext::text(answer);
            }
        }
        if (ownMeld && eaten(answer.back()) > 0) {
            EXPECT_EQ(answer.size(), 1u) << cardtext::text(answer);
        }
    }
};

TEST_P(MeldSearchConformance, RandomDeals) {
    for (const Cards& hand : randomHands(GetParam().handSizes, 1108, 60))
        check(hand);
}

TEST_P(MeldSearchConformance, DenseRandomDeals) {
    for (const Cards& hand : denseRandomHands(GetParam().handSizes, 2108, 60))
        check(hand);
}

TEST_P(MeldSearchConformance, DenseHands) {
    for (const char* hand : kDenseHands)
        check(cards(hand));
}

// Cards out of range, repeated cards and odd flag bytes, as a bad server list may hold them: the
// search answers, with its last element, and never fails.
TEST_P(MeldSearchConformance, MalformedListsAreAnswered) {
    std::mt19937 rng(3108);
    for (int i = 0; i < 300; ++i) {
        Cards hand;
        const size_t size = rng() % 15;
        for (size_t k = 0; k < size; ++k) {
            if (!hand.empty() && rng() % 5 == 0) {
                hand.push_back(hand[rng() % hand.size()]);
            } else {
                hand.emplace_back(static_cast<uint8_t>(rng() % 16), static_cast<uint8_t>(rng() % 7),
                                  static_cast<uint8_t>(rng() % 6 == 0 ? rng() % 4 : 0));
            }
        }
        SCOPED_TRACE(cardtext::text(hand));
        EXPECT_FALSE(GetParam().search(hand).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, MeldSearchConformance,
    ::testing::Values(MeldEngine{"Tala", talaSearch, {9, 10, 11}, EatenRule::OwnMeldEach},
                      MeldEngine{"TaLa8Card", tala8Search, {8, 9, 10}, EatenRule::TwoFreeCardsPerMeld}),
    [](const ::testing::TestParamInfo<MeldEngine>& info) { return info.param.name; });

}  // namespace
