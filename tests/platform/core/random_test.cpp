/*
 * Checks Random through its raw bits, its reseeding and the bounds of its int and float draws. Int
 * ranges leave out their upper bound, while float ranges include both ends. Each test builds its
 * own generator from a fixed seed, so a failure repeats on the next run.
 */
#include "platform/core/random.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace {

// Recorded flights and seeded scenes replay only if these never change.
TEST(Random, MatchesThePcg32ReferenceSequence) {
    Random random(42);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t bits : expected) EXPECT_EQ(random.nextBits(), bits);
}

TEST(Random, SameSeedRepeatsTheSequence) {
    // The int and float draws are stored as double, which holds both exactly, so comparing two
    // lists compares the draws themselves.
    auto draw = [](Random& random) {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(random.value());
            out.push_back(random.range(-5.0f, 5.0f));
            out.push_back(random.range(0, 1000));
        }
        return out;
    };
    Random first(7), second(7), other(8);
    const std::vector<double> sequence = draw(first);
    EXPECT_EQ(draw(second), sequence);
    EXPECT_NE(draw(other), sequence);
    first.seed(7);
    EXPECT_EQ(draw(first), sequence) << "reseeding restarts the sequence";
}

struct IntCase {
    // Becomes part of the test's name, so it must be unique and use only letters and digits.
    const char* name;
    int a, b;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(RandomIntRangeTest, ReachesEveryValueButTheUpperBound) {
    const IntCase c = GetParam();
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int drawn = random.range(c.a, c.b);
        ASSERT_GE(drawn, c.a);
        ASSERT_LT(drawn, c.b);
        seen.insert(drawn);
    }
    // The width is taken in 64 bits because INT_MAX - INT_MIN overflows int. Only narrow ranges
    // can be expected to show every value in 5000 draws.
    if (std::int64_t(c.b) - c.a <= 16) {
        EXPECT_EQ(seen.size(), std::size_t(c.b - c.a));
    }
}

const IntCase kIntCases[] = {
    {"OneValue", 5, 6}, {"Small", 0, 3}, {"AcrossZero", -4, 4}, {"WholeIntRange", INT_MIN, INT_MAX}};
INSTANTIATE_TEST_SUITE_P(Random, RandomIntRangeTest, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Random, EmptyIntRangeGivesItsLowerBound) {
    Random random(3);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
}

TEST(Random, FloatsStayInTheirClosedRangeAndSpreadEvenly) {
    Random random(11);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        sum += unit;
        const float reversed = random.range(2.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    // The mean of 20000 even draws strays by about 0.289 / sqrt(20000) = 0.002, so 0.01 allows
    // roughly five times that.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_EQ(random.range(3.0f, 3.0f), 3.0f);
}

}  // namespace
