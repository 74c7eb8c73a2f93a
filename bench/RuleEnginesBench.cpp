// Time per call of the rule engines on seeded random deals and dense hands: the Sam and Tien len
// quick-play suggestions on 10- and 13-card hands against every kind of table, the Ta La meld
// search on 9 to 11 cards with 0 to 3 eaten cards, a whole discard check, and the eight-card
// search. Each benchmark reports the median and the worst call in microseconds, the engines'
// internal calls per call, and whether the worst call stays within its limit (1 ms a call, 5 ms
// a whole discard check).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tables/common/RuleCallCounts.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/common/support/CardText.h"

namespace {

using cardtext::Cards;

constexpr double kCallLimitUs = 1000.0;
constexpr double kDiscardCheckLimitUs = 5000.0;

// Dense hands of the given size: suits over four consecutive numbers, all four of several
// numbers, one long suit run, and pairs up a run of numbers.
std::vector<Cards> denseHands(size_t size) {
    std::vector<Cards> hands;
    for (uint8_t suits : {3, 4}) {
        Cards h;
        for (uint8_t n = 5; h.size() < size; ++n) {
            for (uint8_t s = 1; s <= suits && h.size() < size; ++s)
                h.emplace_back(static_cast<uint8_t>(5 + (n - 5) % 4), s);
            if (n - 5 >= 3 && (n - 5) % 4 == 3)
                suits = 4;
        }
        hands.push_back(h);
    }
    Cards fours;
    for (uint8_t n = 3; fours.size() < size; ++n) {
        for (uint8_t s = 1; s <= 4 && fours.size() < size; ++s)
            fours.emplace_back(n, s);
    }
    hands.push_back(fours);
    Cards run;
    for (uint8_t n = 1; run.size() < size && n <= 13; ++n)
        run.emplace_back(n, 4);
    hands.push_back(run);
    Cards pairs;
    for (uint8_t n = 3; pairs.size() < size; ++n) {
        pairs.emplace_back(n, 1);
        if (pairs.size() < size)
            pairs.emplace_back(n, 2);
    }
    hands.push_back(pairs);
    return hands;
}

// Hands with 0 to 3 eaten cards, random ones and dense ones, eaten cards next to each other in
// the dense ones.
std::vector<Cards> meldHands(size_t size, int eaten, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Cards> hands;
    for (int i = 0; i < 150; ++i) {
        Cards h = cardtext::deal(rng, size);
        for (int e = 0; e < eaten; ++e)
            h[static_cast<size_t>(e)].flag = 1;
        hands.push_back(h);
    }
    for (int i = 0; i < 300; ++i) {
        // Every suit of four or six consecutive numbers: melds everywhere.
        const int span = i % 2 == 0 ? 4 : 6;
        const uint8_t low = static_cast<uint8_t>(1 + rng() % static_cast<unsigned>(14 - span));
        Cards pool;
        for (uint8_t s = 1; s <= 4; ++s) {
            for (int n = low; n < low + span; ++n)
                pool.emplace_back(static_cast<uint8_t>(n), s);
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        pool.resize(size);
        for (int e = 0; e < eaten; ++e)
            pool[static_cast<size_t>(e)].flag = 1;
        hands.push_back(pool);
    }
    for (Cards h : denseHands(size)) {
        for (int e = 0; e < eaten && e < static_cast<int>(h.size()); ++e)
            h[static_cast<size_t>(4 + e) % h.size()].flag = 1;
        hands.push_back(h);
    }
    return hands;
}

std::vector<Cards> sheddingHands(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Cards> hands;
    for (int i = 0; i < 200; ++i)
        hands.push_back(cardtext::deal(rng, size));
    for (const Cards& h : denseHands(size))
        hands.push_back(h);
    return hands;
}

struct TableKind {
    const char* name;
    const char* cards;  // "n/s ..."
};

const TableKind kSamTables[] = {
    {"lead", ""},
    {"single", "9/3"},
    {"single_two", "2/3"},
    {"pair", "7/3 7/4"},
    {"pair_of_twos", "2/3 2/4"},
    {"triple", "6/2 6/3 6/4"},
    {"four", "4/1 4/2 4/3 4/4"},
    {"straight", "5/3 6/4 7/3 8/4"},
    {"two_fours", "3/1 3/2 3/3 3/4 4/1 4/2 4/3 4/4"},
};

const TableKind kTlmnTables[] = {
    {"lead", ""},
    {"single", "9/3"},
    {"single_two", "2/3"},
    {"pair", "7/3 7/4"},
    {"pair_of_twos", "2/3 2/4"},
    {"triple", "6/2 6/3 6/4"},
    {"four", "4/1 4/2 4/3 4/4"},
    {"straight", "5/3 6/4 7/3 8/4"},
    {"three_pairs", "3/3 3/4 4/3 4/4 5/3 5/4"},
    {"four_pairs", "3/3 3/4 4/3 4/4 5/3 5/4 6/3 6/4"},
};

// Runs each call once per iteration, timing every call, and reports their median and worst.
void timeCalls(benchmark::State& state, size_t calls, const std::function<void(size_t)>& call,
               double limitUs) {
    engine::Log::setSilenced(true);
    std::vector<double> times;
    rules::RuleCallCounts& counts = rules::ruleCallCounts();
    counts = rules::RuleCallCounts{};
    for (auto _ : state) {
        for (size_t i = 0; i < calls; ++i) {
            auto start = std::chrono::steady_clock::now();
            call(i);
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (times.empty())
        return;
    const double n = static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["worst_us"] = times.back();
    state.counters["within_limit"] = times.back() < limitUs ? 1 : 0;
    auto perCall = [&](const char* name, unsigned long value) {
        if (value != 0)
            state.counters[name] = static_cast<double>(value) / n;
    };
    perCall("setSearches", counts.setSearches);
    perCall("suggestions", counts.suggestions);
    perCall("listSearches", counts.listSearches);
    perCall("greedySearches", counts.greedySearches);
    perCall("completions", counts.completions);
    perCall("candidateCompares", counts.candidateCompares);
    state.SetItemsProcessed(static_cast<int64_t>(times.size()));
}

using Suggest = std::function<Cards(const Cards& hand, const Cards& table, bool oneCard)>;
using MeldSearch = std::function<std::vector<Cards>(const Cards& hand)>;

// Every hand, once with the one-card flag clear and once with it set, against one table.
void suggestion(benchmark::State& state, size_t size, TableKind table, unsigned seed,
                const Suggest& suggest) {
    const std::vector<Cards> hands = sheddingHands(size, seed);
    const Cards tableCards = cardtext::cards(table.cards);
    timeCalls(
        state, hands.size() * 2,
        [&](size_t i) { benchmark::DoNotOptimize(suggest(hands[i / 2], tableCards, i % 2 == 1)); },
        kCallLimitUs);
}

void meldSearch(benchmark::State& state, size_t size, int eaten, unsigned seed, const MeldSearch& search) {
    const std::vector<Cards> hands = meldHands(size, eaten, seed);
    timeCalls(
        state, hands.size(), [&](size_t i) { benchmark::DoNotOptimize(search(hands[i])); }, kCallLimitUs);
}

// The discard check of a ten-card Ta La hand: the search on the hand less each card in turn.
void talaDiscardCheck(benchmark::State& state, int eaten, const MeldSearch& search) {
    const std::vector<Cards> hands = meldHands(10, eaten, 2108);
    timeCalls(
        state, hands.size(),
        [&](size_t i) {
            for (size_t k = 0; k < hands[i].size(); ++k) {
                Cards less = hands[i];
                less.erase(less.begin() + static_cast<long>(k));
                benchmark::DoNotOptimize(search(less));
            }
        },
        kDiscardCheckLimitUs);
}

Cards samSuggest(const Cards& hand, const Cards& table, bool oneCard) {
    return SamAlgorithm::create()->getCardDeck(hand, oneCard, table);
}

Cards tlmnSuggest(const Cards& hand, const Cards& table, bool oneCard) {
    return TLMNAlgorithm::create()->getCardDeck(hand, table, oneCard);
}

std::vector<Cards> talaSearch(const Cards& hand) {
    return TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
}

std::vector<Cards> tala8Search(const Cards& hand) {
    return TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand);
}

const int kRegistered = [] {
    for (size_t size : {10u, 13u}) {
        for (const TableKind& t : kSamTables) {
            std::string name = "Sam/suggestion/" + std::to_string(size) + "/" + t.name;
            benchmark::RegisterBenchmark(name.c_str(), suggestion, size, t, 1106u, Suggest(samSuggest))
                ->Iterations(3);
        }
        for (const TableKind& t : kTlmnTables) {
            std::string name = "TienLen/suggestion/" + std::to_string(size) + "/" + t.name;
            benchmark::RegisterBenchmark(name.c_str(), suggestion, size, t, 1107u, Suggest(tlmnSuggest))
                ->Iterations(3);
        }
    }
    for (size_t size : {9u, 10u, 11u}) {
        for (int eaten = 0; eaten <= 3; ++eaten) {
            std::string name =
                "TaLa/search/" + std::to_string(size) + "_cards/" + std::to_string(eaten) + "_eaten";
            benchmark::RegisterBenchmark(name.c_str(), meldSearch, size, eaten, 1108u, MeldSearch(talaSearch))
                ->Iterations(3);
        }
    }
    for (int eaten = 0; eaten <= 3; ++eaten) {
        std::string name = "TaLa/discard_check/10_cards/" + std::to_string(eaten) + "_eaten";
        benchmark::RegisterBenchmark(name.c_str(), talaDiscardCheck, eaten, MeldSearch(talaSearch))
            ->Iterations(3);
    }
    for (size_t size : {8u, 9u}) {
        for (int eaten = 0; eaten <= 3; ++eaten) {
            std::string name =
                "TaLa8/search/" + std::to_string(size) + "_cards/" + std::to_string(eaten) + "_eaten";
            benchmark::RegisterBenchmark(name.c_str(), meldSearch, size, eaten, 1109u,
                                         MeldSearch(tala8Search))
                ->Iterations(3);
        }
    }
    return 0;
}();

}  // namespace
