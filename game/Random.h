// The one pseudo-random source of a game: seeded once, uniform draws from 0 to n - 1.
// xoshiro256**, with the same draws on every platform; inline, as the game draws a few
// numbers in every game.
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // A uniform integer from 0 to n - 1; n must be at least 1. Always inlined: the moves
    // that draw are large, and the compiler would otherwise call it from them.
    [[gnu::always_inline]] uint64_t operator()(uint64_t n) {
        // Multiply-and-shift with rejection (Lemire): every value equally likely, and a
        // division only in the rare case that may need a redraw, kept out of line.
        const Wide m = static_cast<Wide>(Next()) * n;
        if (static_cast<uint64_t>(m) < n) [[unlikely]]
            return Redraw(n, m);
        return static_cast<uint64_t>(m >> 64);
    }

    // A seed taken from the clock, for the program's start-up.
    static uint64_t ClockSeed();

private:
    __extension__ using Wide = unsigned __int128;
    // The rest of operator() when the low half of m fell below n.
    [[gnu::noinline]] uint64_t Redraw(uint64_t n, Wide m);
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(state[1] * 5, 7) * 9;
        const uint64_t t = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = Rotl(state[3], 45);
        return result;
    }
    uint64_t state[4] = {};
};
