// The sample generator's random numbers: a fixed 64-bit mixer (splitmix64), so that one seed gives the
// same drawing on every compiler and library (the standard distributions are not portable).
#pragma once

#include <cstdint>

namespace tolvan_sample {

class SampleRandom {
  public:
    explicit SampleRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, bound); bound 0 gives 0. The slight modulo bias does not matter for sample data.
    uint32_t Below(uint32_t bound) { return bound == 0 ? 0 : static_cast<uint32_t>(Next() % bound); }
    // A number in [low, high].
    int32_t Between(int32_t low, int32_t high) {
        const int64_t span = static_cast<int64_t>(high) - low + 1;
        return static_cast<int32_t>(low + static_cast<int64_t>(Next() % static_cast<uint64_t>(span)));
    }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

  private:
    uint64_t m_state;
};

}  // namespace tolvan_sample
