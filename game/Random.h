// The one pseudo-random source of a game: seeded once, uniform draws from 0 to n - 1.
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // A uniform integer from 0 to n - 1; n must be at least 1.
    uint64_t operator()(uint64_t n);

    // A seed taken from the clock, for the program's start-up.
    static uint64_t ClockSeed();

private:
    uint64_t Next();
    uint64_t state[4] = {};
};
