/*
 * Checks Color's construction, arithmetic, interpolation and tolerant comparison, at compile time
 * through static_assert where the functions are constexpr.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

#include "math_test_support.h"

namespace {

TEST(Color, DefaultsToOpaqueAndConstructorsFillAlpha) {
    // A failure here stops the build, so these lines also keep the constructors and named colours
    // constexpr.
    static_assert(Color{}.a == 1 && Color{}.r == 0);
    static_assert(Color(0.1f, 0.2f, 0.3f).a == 1);
    static_assert(Color(0.1f, 0.2f, 0.3f, 0.4f).a == 0.4f);
    static_assert(Color{0, 1, 0, 1} == Color::green());
    static_assert(Color::grey() == Color::gray() && Color::clear().a == 0);
}

TEST(Color, OperatorsActOnAllFourChannels) {
    constexpr Color a{0.2f, 0.4f, 0.6f, 0.8f};
    static_assert(a * 0.5f == Color{0.1f, 0.2f, 0.3f, 0.4f});
    static_assert(a * Color::white() == a && a * Color::clear() == Color{0, 0, 0, 0});
    static_assert(a + Color::clear() == a && a - a == Color{0, 0, 0, 0});
}

TEST(Color, LerpClampsAndApproximatelyIncludesAlpha) {
    Color mid = Color::lerp(Color::black(), Color::white(), 0.5f);
    EXPECT_TRUE(Color::approximately(mid, Color::gray()));
    // Factors 4 and -4 are clamped to 1 and 0, giving the end colours exactly.
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), 4), Color::blue());
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), -4), Color::red());
    // A difference of 0.00005 passes; 0.01 in alpha alone must not.
    EXPECT_TRUE(Color::approximately(Color{0.5f, 0.5f, 0.5f}, Color{0.50005f, 0.5f, 0.5f}));
    EXPECT_FALSE(Color::approximately(Color::white(), Color{1, 1, 1, 0.99f}));
}

}  // namespace
