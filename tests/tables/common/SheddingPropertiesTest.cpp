// Properties the Sam and Tien len rule engines both keep, run as one suite over each engine on
// seeded random plays and deals: the beat rule agrees with the classification, and every
// suggestion is cards of the hand that beat the table.
#include <gtest/gtest.h>

#include <random>

#include "engine/Log.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/support/CardText.h"

using cardtext::Cards;
using cardtext::KindAndLength;
using cardtext::PlayKind;

namespace {

// A classification: the kind of play (0: none) and its strength within the kind.
struct Classified {
    int id;
    int point;
};

// How an engine lets one play of a kind beat another of the same kind.
enum class EqualPoints {
    DoNotBeat,  // Sam: only a greater point beats; a play never beats itself
    Beat,       // Tien len: an equal point is enough, answered with the kind
};

struct SheddingEngine {
    const char* name;
    std::vector<KindAndLength> plays;
    unsigned playSeed;
    unsigned dealSeed;
    EqualPoints equalPoints;
    Classified (*classify)(const Cards&);
    int (*beats)(const Cards& cards, const Cards& table);
    Cards (*suggest)(const Cards& hand, const Cards& table, bool oneCard);
};

const SheddingEngine kSam{
    "Sam",
    {{PlayKind::Single, 1},
     {PlayKind::Pair, 2},
     {PlayKind::Triple, 3},
     {PlayKind::Four, 4},
     {PlayKind::Straight, 3},
     {PlayKind::Straight, 5},
     {PlayKind::LowStraight, 3},
     {PlayKind::LowStraight, 4},
     {PlayKind::TwoFours, 8}},
    1106,
    5106,
    EqualPoints::DoNotBeat,
    [](const Cards& c) {
        const ___SamCardSetInfo info = SamAlgorithm::create()->_calculatorNormalListCard(c);
        return Classified{info.id, info.point};
    },
    [](const Cards& c, const Cards& table) { return SamAlgorithm::create()->analyzeTwoListCard(c, table); },
    [](const Cards& hand, const Cards& table, bool oneCard) {
        return SamAlgorithm::create()->getCardDeck(hand, oneCard, table);
    },
};

const SheddingEngine kTienLen{
    "TienLen",
    {{PlayKind::Single, 1},
     {PlayKind::Pair, 2},
     {PlayKind::Triple, 3},
     {PlayKind::Four, 4},
     {PlayKind::Straight, 3},
     {PlayKind::Straight, 6},
     {PlayKind::PairRun, 3},
     {PlayKind::PairRun, 4},
     {PlayKind::PairRun, 5}},
    1107,
    5107,
    EqualPoints::Beat,
    [](const Cards& c) {
        const ___TLMNCardSetInfo info = TLMNAlgorithm::create()->_calculatorNormalListCard(c);
        return Classified{info.id, info.point};
    },
    [](const Cards& c, const Cards& table) { return TLMNAlgorithm::create()->analyzeTwoListCard(c, table); },
    [](const Cards& hand, const Cards& table, bool oneCard) {
        return TLMNAlgorithm::create()->getCardDeck(hand, table, oneCard);
    },
};

class SheddingProperties : public ::testing::TestWithParam<SheddingEngine> {};

TEST_P(SheddingProperties, BeatRuleAgreesWithTheClassification) {
    const SheddingEngine& engine = GetParam();
    for (const auto& [a, b] : cardtext::randomPlayPairs(engine.playSeed, engine.plays, 400)) {
        SCOPED_TRACE(cardtext::text(a) + " on " + cardtext::text(b));
        const Classified ia = engine.classify(a);
        const Classified ib = engine.classify(b);
        ASSERT_NE(ia.id, 0);
        ASSERT_EQ(ia.id, ib.id);
        if (engine.equalPoints == EqualPoints::Beat) {
            EXPECT_EQ(engine.beats(a, a), ia.id);
            EXPECT_EQ(engine.beats(a, b) != 0, ia.point >= ib.point);
        } else {
            EXPECT_EQ(engine.beats(a, a), 0);
            EXPECT_EQ(engine.beats(a, b) != 0, ia.point > ib.point);
            EXPECT_FALSE(engine.beats(a, b) != 0 && engine.beats(b, a) != 0);
        }
    }
}

TEST_P(SheddingProperties, SuggestionsArePlayableCardsOfTheHand) {
    const SheddingEngine& engine = GetParam();
    cardtext::CapturedLog log;  // the engines trace their searches
    for (const cardtext::Deal& d : cardtext::randomDeals(engine.dealSeed, engine.plays, 300)) {
        SCOPED_TRACE(cardtext::text(d.hand) + " on " + cardtext::text(d.table));
        const Cards got = engine.suggest(d.hand, d.table, d.oneCard);
        EXPECT_TRUE(cardtext::isSubset(got, d.hand));
        if (d.table.empty()) {
            EXPECT_FALSE(got.empty());  // a lead always has something
        }
        if (!got.empty()) {
            EXPECT_NE(engine.beats(got, d.table), 0);
        }
        engine::Log::clearCaptured();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SheddingProperties, ::testing::Values(kSam, kTienLen),
                         [](const ::testing::TestParamInfo<SheddingEngine>& info) {
                             return info.param.name;
                         });

}  // namespace
