// Hands a second of the hand readings of the comparing tables on seeded pre-generated hands: the
// Poker reading of two hole and five community cards in its literal form (the reference) and its
// fast form, the Xi To category of five cards, and the Mau Binh check of one swap on 13 cards.
// Before timing it walks every seven-card hand with the fast form and checks the category counts;
// a difference fails the run. Each benchmark reports the median of 5 repetitions on one thread;
// the end of the run prints the fast form's ratio to the literal one and its goal (50 million
// seven-card hands a second).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "tables/betting/MauBinhAlgorithm.h"
#include "tables/betting/PokerAlgorithm.h"
#include "tables/betting/XiToHand.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::Cards;
using Seven = std::array<StructCard, 7>;

constexpr size_t kHands = 1 << 16;
constexpr double kFastGoal = 50e6;
// The fast form's categories 1 to 9 over every seven-card hand.
constexpr long kSevenCardCounts[10] = {0,       23294460, 58627800, 31433400, 6461620,
                                       6180020, 4047644,  3473184,  224848,   41584};

std::vector<Seven> sevenCardHands() {
    std::mt19937 rng(6301);
    std::vector<Seven> hands(kHands);
    for (Seven& h : hands) {
        const Cards dealt = cardtext::deal(rng, 7);
        std::copy(dealt.begin(), dealt.end(), h.begin());
    }
    return hands;
}

void pokerLiteral(benchmark::State& state) {
    std::vector<Cards> hands;
    for (const Seven& h : sevenCardHands())
        hands.emplace_back(h.begin(), h.end());
    long checksum = 0;
    for (auto _ : state) {
        checksum = 0;
        for (const Cards& h : hands)
            checksum += PokerAlgorithm::markResult(h).point;
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["checksum"] = static_cast<double>(checksum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hands.size()));
}

void pokerFast(benchmark::State& state) {
    const std::vector<Seven> hands = sevenCardHands();
    long checksum = 0;
    for (auto _ : state) {
        checksum = 0;
        for (const Seven& h : hands)
            checksum += PokerAlgorithm::fastMarkResult(h.data(), h.data() + 2, 5).point;
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["checksum"] = static_cast<double>(checksum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hands.size()));
}

void xiToCategory(benchmark::State& state) {
    std::mt19937 rng(6302);
    std::vector<Cards> hands;
    for (size_t i = 0; i < kHands; ++i)
        hands.push_back(cardtext::deal(rng, 5));
    long checksum = 0;
    for (auto _ : state) {
        checksum = 0;
        for (const Cards& h : hands)
            checksum += classifyXiToHand(h).category;
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["checksum"] = static_cast<double>(checksum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hands.size()));
}

// One swap of two cards of a 13-card hand, then what the table reads again: the three group
// points and the special hand (the arrangement check) and the combination cards of each group.
void mauBinhSwap(benchmark::State& state) {
    engine::Log::setSilenced(true);
    std::mt19937 rng(6303);
    constexpr size_t kDeals = 4096;
    std::vector<Cards> hands;
    std::vector<std::pair<size_t, size_t>> swaps;
    for (size_t i = 0; i < kDeals; ++i) {
        hands.push_back(cardtext::deal(rng, 13));
        swaps.emplace_back(rng() % 13, rng() % 13);
    }
    long checksum = 0;
    for (auto _ : state) {
        checksum = 0;
        for (size_t i = 0; i < kDeals; ++i) {
            Cards& hand = hands[i];
            std::swap(hand[swaps[i].first], hand[swaps[i].second]);
            const MauBinhArrangement check = MauBinhAlgorithm::checkArrangement(hand);
            checksum += check.points[0] + check.points[1] + check.points[2] + check.special;
            for (size_t from : {0u, 5u, 10u}) {
                const size_t size = from == 10 ? 3 : 5;
                checksum += static_cast<long>(
                    MauBinhAlgorithm::checkSmallCard(Cards(hand.begin() + static_cast<long>(from),
                                                           hand.begin() + static_cast<long>(from + size)))
                        .size());
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["checksum"] = static_cast<double>(checksum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDeals));
}

// Walks all 133,784,560 seven-card hands with the fast form; false when a category count differs.
bool walkSevenCardHands() {
    const auto start = std::chrono::steady_clock::now();
    const Cards deck = cardtext::deck();
    long counts[10] = {};
    Seven h;
    for (size_t a = 0; a < 52; ++a) {
        h[0] = deck[a];
        for (size_t b = a + 1; b < 52; ++b) {
            h[1] = deck[b];
            for (size_t c = b + 1; c < 52; ++c) {
                h[2] = deck[c];
                for (size_t d = c + 1; d < 52; ++d) {
                    h[3] = deck[d];
                    for (size_t e = d + 1; e < 52; ++e) {
                        h[4] = deck[e];
                        for (size_t f = e + 1; f < 52; ++f) {
                            h[5] = deck[f];
                            for (size_t g = f + 1; g < 52; ++g) {
                                h[6] = deck[g];
                                ++counts[PokerAlgorithm::fastMarkResult(h.data(), h.data() + 2, 5).category];
                            }
                        }
                    }
                }
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool same = true;
    long total = 0;
    std::printf("Seven-card walk (fast form) in %.2f s, hands by category:\n", seconds);
    for (int k = 0; k < 10; ++k) {
        total += counts[k];
        const bool match = counts[k] == kSevenCardCounts[k];
        same = same && match;
        std::printf("  %d: %ld%s\n", k, counts[k], match ? "" : "  (expected a different count)");
    }
    std::printf("  all: %ld\n", total);
    return same && total == 133784560;
}

// The console report, keeping the medians of the two Poker forms for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (run.aggregate_name == "median" && items != run.counters.end())
                m_medians[run.run_name.function_name] = items->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto literal = m_medians.find("HandEval/poker_literal_7");
        const auto fast = m_medians.find("HandEval/poker_fast_7");
        if (literal == m_medians.end() || fast == m_medians.end())
            return;
        std::printf(
            "Poker, seven cards: literal %.2f M hands/s, fast %.2f M hands/s, fast/literal %.1f; "
            "goal of the fast form (50 M hands/s) %s\n",
            literal->second / 1e6, fast->second / 1e6, fast->second / literal->second,
            fast->second >= kFastGoal ? "met" : "NOT met");
    }

private:
    std::map<std::string, double> m_medians;
};

const int kRegistered = [] {
    for (auto [name, run] :
         {std::pair{"HandEval/poker_literal_7", pokerLiteral}, std::pair{"HandEval/poker_fast_7", pokerFast},
          std::pair{"HandEval/xito_category_5", xiToCategory},
          std::pair{"HandEval/maubinh_swap_check_13", mauBinhSwap}}) {
        benchmark::RegisterBenchmark(name, run)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
            benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!walkSevenCardHands()) {
        std::printf("The fast form's category counts differ from the known ones.\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
