// The random source: one Mersenne Twister behind a lock, so worker threads may draw too.
#include "engine/Random.h"

#include <mutex>
#include <random>

namespace engine {
namespace {
std::mutex g_mutex;
std::mt19937 g_engine{Random::kDefaultSeed};
}  // namespace

void Random::seed(uint32_t seed) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_engine.seed(seed);
}

void Random::seedFromEntropy() {
    std::random_device device;
    seed(device());
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo)
        return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 1 .. 2^32
    std::lock_guard<std::mutex> lock(g_mutex);
    if (span == (uint64_t{1} << 32))
        return static_cast<int>(static_cast<int64_t>(lo) + g_engine());
    // Rejection keeps every value equally likely: draws from the incomplete top block are redrawn.
    const uint64_t limit = ((uint64_t{1} << 32) / span) * span;
    uint64_t draw;
    do {
        draw = g_engine();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

double Random::nextDouble() {
    std::lock_guard<std::mutex> lock(g_mutex);
    const uint64_t high = g_engine() >> 5;  // 27 bits
    const uint64_t low = g_engine() >> 6;   // 26 bits
    return static_cast<double>(high * 67108864 + low) / 9007199254740992.0;
}

void Random::reset() {
    seed(kDefaultSeed);
}

}  // namespace engine
