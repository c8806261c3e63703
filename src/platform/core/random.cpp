#include "platform/core/random.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream for every generator (PCG's reference stream 54), so a seed
// alone decides the sequence.
constexpr std::uint64_t kIncrement = (54ULL << 1) | 1;

}  // namespace

void Random::seed(std::uint64_t seed) {
    // The reference seeding: the seed enters between two steps, so nearby
    // seeds do not start with nearby states.
    m_state = 0;
    nextBits();
    m_state += seed;
    nextBits();
}

std::uint32_t Random::nextBits() {
    const std::uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

float Random::value() {
    // 24 bits, one float mantissa, over 2^24 - 1 so that both 0 and 1 are
    // reachable; the division in double is exact enough that the rounded
    // float never passes 1.
    constexpr double kTop = double((1u << 24) - 1);
    return static_cast<float>(double(nextBits() >> 8) / kTop);
}

float Random::range(float a, float b) {
    const double blended = double(a) + (double(b) - double(a)) * double(value());
    return std::clamp(static_cast<float>(blended), std::min(a, b), std::max(a, b));
}

int Random::range(int a, int b) {
    if (a >= b) return a;
    const auto span = static_cast<std::uint32_t>(std::int64_t(b) - std::int64_t(a));
    // Lemire's multiply-and-reject: unbiased for every span, one draw almost
    // always, and the same answers everywhere as it uses integers only.
    std::uint64_t product = std::uint64_t(nextBits()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = std::uint64_t(nextBits()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(std::int64_t(a) + std::int64_t(product >> 32));
}
