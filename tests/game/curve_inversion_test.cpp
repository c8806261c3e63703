/*
 * Checks CurveInversion::invert against a plain bisection that keeps nothing between calls. Each
 * curve of kCases goes through one inversion object twice, so answers that rest on what it kept
 * earlier must still match the reference to the bit. A separate test switches curves within one
 * inversion and ends with a null curve, which must give 0.
 */
#include "game/curve_inversion.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Bisection that asks the curve at every midpoint: what a kept inversion
// must give bit for bit.
float bisected(const ResponseCurve& curve, float value) {
    if (curve.evaluate(0) >= value) return 0;
    if (curve.evaluate(1) <= value) return 1;
    float lo = 0, hi = 1;
    // Twenty halvings leave an interval 2^-20 wide, so the midpoint returned is within about 5e-7
    // of where the search closed in. Another count or a non-strict comparison would change the
    // expected bits.
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        (curve.evaluate(mid) < value ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

// Stricter than ==, since 0.0f and -0.0f differ here.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct InversionCase {
    const char* name;
    ResponseCurve curve;
};

void PrintTo(const InversionCase& c, std::ostream* os) { *os << c.name; }

const InversionCase kCases[] = {
    {"Linear", ResponseCurve::linear(0, 0, 1, 1)},
    {"Expo", ResponseCurve({{0, 0, 0, 0.2f}, {0.6f, 0.25f, 0.9f, 0.9f}, {1, 1, 2.5f, 0}})},
    {"Stepped", ResponseCurve({{0, 0.1f, 0, INFINITY}, {0.5f, 0.7f, INFINITY, 0}, {1, 0.9f, 0, 0}})},
    // Not increasing: the path the bisection takes must still be the same.
    {"Wavy", ResponseCurve({{0, 0, 0, 4}, {0.3f, 0.6f, 0, 0}, {0.55f, 0.3f, 0, 0}, {1, 1, 3, 0}})},
};

class CurveInversionCases : public ::testing::TestWithParam<InversionCase> {};

TEST_P(CurveInversionCases, GivesExactlyTheBisectionOfTheCurve) {
    const auto curve = std::make_shared<const ResponseCurve>(GetParam().curve);
    CurveInversion inversion;
    // Twice over the range: the second pass reads what the first kept.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = -20; k <= 1020; ++k) {
            // Runs from -0.02 to 1.02. The second pass asks for 0.5001 where the first asked for
            // 0.5, a near neighbour and not a repeat.
            const float value = static_cast<float>(k) / 1000.0f + (pass == 1 ? 1e-4f : 0.0f);
            const float expected = bisected(*curve, value);
            const float got = inversion.invert(curve, value);
            ASSERT_TRUE(sameBits(got, expected)) << "value " << value << ": " << got << " vs " << expected;
        }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveInversionCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurveInversion, AnotherCurveInTheSameSlotIsInvertedAfresh) {
    CurveInversion inversion;
    const auto linear = std::make_shared<const ResponseCurve>(ResponseCurve::linear(0, 0, 1, 1));
    const auto steep = std::make_shared<const ResponseCurve>(ResponseCurve::linear(0, 0, 1, 4));
    EXPECT_NEAR(inversion.invert(linear, 0.5f), 0.5f, 1e-5f);
    // Slope 4 reaches 0.5 at 0.5 / 4 = 0.125; an answer kept from the linear curve would be 0.5.
    EXPECT_NEAR(inversion.invert(steep, 0.5f), 0.125f, 1e-5f);
    EXPECT_NEAR(inversion.invert(linear, 0.5f), 0.5f, 1e-5f);
    EXPECT_EQ(inversion.invert(nullptr, 0.5f), 0.0f);
}

}  // namespace
