#pragma once
// Seeded random numbers (PCG32): the same seed gives the same sequence on every machine.
#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        state_ = 0;
        inc_ = (seed << 1u) | 1u;
        next();
        state_ += 0x853c49e6748fea9bULL ^ seed;
        next();
    }
    uint32_t next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31));
    }
    /// An integer in [lo, hi): the upper end is excluded. Returns lo when hi <= lo.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
        // Rejection keeps the distribution even.
        uint32_t limit = UINT32_MAX - UINT32_MAX % span;
        uint32_t r;
        do
            r = next();
        while (r >= limit);
        return lo + static_cast<int>(r % span);
    }
    /// A float in [lo, hi]: both ends included.
    float range(float lo, float hi) {
        float u = static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
        return lo + (hi - lo) * u;
    }

  private:
    uint64_t state_ = 0, inc_ = 1;
};

} // namespace eng
