// The program's one source of random numbers, seeded so that a test sees the same sequence on
// every run (and on every standard library: the mapping to ranges is our own).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 1;

    static void seed(uint32_t seed);
    // Seeds from the system's entropy source (the program at start-up).
    static void seedFromEntropy();
    // A number in lo..hi, both included; lo when hi < lo.
    static int nextInt(int lo, int hi);
    // A number in [0, 1) with 53 random bits.
    static double nextDouble();
    // Back to kDefaultSeed.
    static void reset();
};

}  // namespace engine
