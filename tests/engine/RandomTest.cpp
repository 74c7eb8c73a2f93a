// The random source: one seed, one sequence; ranges include both ends.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Random;

namespace {
// Takes integers and then fractions from the current state, so both kinds of draw are compared. An
// int fits a double exactly, so one vector can hold them all.
std::vector<double> draw() {
    std::vector<double> out;
    for (int i = 0; i < 20; ++i)
        out.push_back(Random::nextInt(-1000, 1000));
    for (int i = 0; i < 20; ++i)
        out.push_back(Random::nextDouble());
    return out;
}

std::vector<double> draw(uint32_t seed) {
    Random::seed(seed);
    return draw();
}
}  // namespace

TEST(Random, SameSeedSameSequence) {
    // Each call seeds afresh, so the order in which the arguments are evaluated does not matter.
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    // Moves away from the default seed first, so that the reset has something to undo.
    Random::seed(99);
    Random::reset();
    auto afterReset = draw();
    EXPECT_EQ(afterReset, draw(Random::kDefaultSeed));
}

TEST(Random, RangesIncludeBothEndsAndNothingElse) {
    struct Case {
        int lo, hi;
    };
    // A reversed range gives its first number: for 9..2 both bounds checked below are 9. The last
    // case spans more than an int can count.
    const Case kCases[] = {{1, 6}, {0, 1}, {-3, 3}, {5, 5}, {9, 2}, {INT_MIN, INT_MAX}};
    Random::seed(1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::nextInt(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, std::max(c.lo, c.hi));
            seen.insert(v);
        }
        // Widened before subtracting, as the full range would overflow an int.
        if (c.hi > c.lo && static_cast<long long>(c.hi) - c.lo < 100) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1));
        }
    }
    for (int i = 0; i < 2000; ++i) {
        double d = Random::nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // Leaves the shared source at its default for whatever runs next.
    Random::reset();
}
