#pragma once
#include <cstdint>

// The game's seeded random numbers: the same seed gives the same sequence on
// every platform and compiler (a PCG32 generator, with its bits mapped to
// numbers here rather than by the standard distributions, whose output
// differs between standard libraries). Not thread-safe; one per scene.
class Random {
public:
    explicit Random(std::uint64_t seed) { this->seed(seed); }

    // Restarts the sequence the seed gives.
    void seed(std::uint64_t seed);

    // Uniform in the closed range [a, b] (either order: [b, a] when b < a).
    float range(float a, float b);
    // Uniform in [a, b): b is never returned; a when a >= b.
    int range(int a, int b);
    // Uniform in the closed range [0, 1].
    float value();

    // The generator's next 32 raw bits.
    std::uint32_t nextBits();

private:
    std::uint64_t m_state = 0;
};
