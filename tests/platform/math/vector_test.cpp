/*
 * Checks the 2, 3 and 4 component vectors: arithmetic, products, lengths, angles, projections and
 * blends. Much of the arithmetic is checked by static_assert, so a wrong result stops the build,
 * and this also proves that those operations work in constant expressions. The rest runs as normal
 * tests, with a table of angle cases used for both Vector3 and Vector2. Zero vectors come up
 * throughout, because dividing by their length must not produce NaN.
 */
#include <gtest/gtest.h>

#include <string>

#include "math_test_support.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace {

TEST(Vector3, ArithmeticIsComponentWise) {
    constexpr Vector3 a{1, 2, 3};
    constexpr Vector3 b{4, -5, 6};
    static_assert(a + b == Vector3{5, -3, 9});
    static_assert(a - b == Vector3{-3, 7, -3});
    static_assert(2.0f * a == a * 2.0f && a * 2.0f == Vector3{2, 4, 6});
    static_assert(Vector3{2, 4, 6} / 2.0f == a);
    static_assert(-a == Vector3{-1, -2, -3});
    static_assert(Vector3::scale(a, b) == Vector3{4, -10, 18});
    static_assert(Vector3::min(a, b) == Vector3{1, -5, 3} && Vector3::max(a, b) == Vector3{4, 2, 6});
    // Adding b, taking away a, then multiplying and dividing by 3 must end at exactly b. The
    // values are small whole numbers, so no step rounds.
    Vector3 c = a;
    c += b;
    c -= a;
    c *= 3;
    c /= 3;
    EXPECT_EQ(c, b);
    EXPECT_NE(c, a);
    c[1] = 9;
    EXPECT_EQ(c[1], 9.0f);
    // The cast picks the const index operator; without it the writable one would be tested twice.
    EXPECT_EQ(static_cast<const Vector3&>(c)[2], 6.0f);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    static_assert(Vector3::cross(Vector3::right(), Vector3::up()) == Vector3::forward());
    static_assert(Vector3::cross(Vector3::up(), Vector3::forward()) == Vector3::right());
    static_assert(Vector3::cross(Vector3::forward(), Vector3::right()) == Vector3::up());
    static_assert(Vector3::dot(Vector3{1, 2, 3}, Vector3{4, 5, 6}) == 32);
}

TEST(Vector3, LengthAndNormalisation) {
    Vector3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(v.length(), 5);
    EXPECT_FLOAT_EQ(v.sqrLength(), 25);
    EXPECT_VEC3_NEAR(v.normalized(), (Vector3{0.6f, 0, 0.8f}), 1e-7f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.length(), 1);
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // A length of 1e-7 is treated as zero: a direction taken from so short a vector would be
    // mostly noise, so no unit vector is returned.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}).normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector3::distance({1, 1, 1}, {1, 4, 5}), 5);
}

struct AngleCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    float degrees;
};

// Each row is also run with z dropped, so a new row must have the same angle between its x and y
// parts. For TinyAngleStaysAccurate the cosine rounds to 1 in float, and an arccosine would give 0
// where about 0.0057 degrees is expected.
const AngleCase kAngleCases[] = {
    {"Perpendicular", Vector3::right(), Vector3::up(), 90},
    {"Opposite", Vector3::right(), Vector3::left(), 180},
    {"SameDirectionDifferentLength", {1, 2, 3}, {2, 4, 6}, 0},
    {"Diagonal", {1, 1, 0}, {1, 0, 0}, 45},
    {"Obtuse", {1, 0, 0}, {-1, 1, 0}, 135},
    {"TinyAngleStaysAccurate", {1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * 57.29578f},
    {"ZeroFrom", Vector3::zero(), Vector3::up(), 0},
    {"ZeroTo", Vector3::up(), Vector3::zero(), 0},
};

class Vector3AngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vector3AngleTest, IsUnsignedDegrees) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Vector3::angle(c.from, c.to), c.degrees, 1e-4f);
    EXPECT_NEAR(Vector3::angle(c.to, c.from), c.degrees, 1e-4f);
    // The same holds for the 2-vector of the x and y components.
    EXPECT_NEAR(Vector2::angle({c.from.x, c.from.y}, {c.to.x, c.to.y}), c.degrees, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Vector3Angle, Vector3AngleTest, ::testing::ValuesIn(kAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vector3, ProjectionsSplitAVectorIntoAlongAndAcross) {
    const Vector3 v{3, 4, 5};
    // The projection has to divide by the normal's squared length: 4 * 2 / 4 = 2, times the normal
    // gives y = 4. Leaving out the division would give 16.
    const Vector3 normal{0, 2, 0};   // not unit length on purpose
    EXPECT_VEC3_NEAR(Vector3::projectOnPlane(v, normal), (Vector3{3, 0, 5}), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::project(v, normal), (Vector3{0, 4, 0}), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::project(v, normal) + Vector3::projectOnPlane(v, normal), v, 1e-6f);
    // A zero normal names no plane, so nothing is removed from v, and the matching projection is
    // zero. The two parts still add up to v.
    EXPECT_EQ(Vector3::projectOnPlane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
}

TEST(Vector3, BlendsAndStepsClampAtTheTarget) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{10, -10, 20};
    EXPECT_EQ(Vector3::lerp(a, b, 0.5f), (Vector3{5, -5, 10}));
    EXPECT_EQ(Vector3::lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::lerpUnclamped(a, b, 2), (Vector3{20, -20, 40}));
    // The target is 5 away, so a step of 2.5 goes halfway. The next step, 6, is longer than the
    // distance and must land exactly on the target without passing it.
    EXPECT_VEC3_NEAR(Vector3::moveTowards(a, {3, 0, 4}, 2.5f), (Vector3{1.5f, 0, 2}), 1e-6f);
    EXPECT_EQ(Vector3::moveTowards(a, {3, 0, 4}, 6), (Vector3{3, 0, 4}));
    EXPECT_TRUE(Vector3::approximately({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(Vector3::approximately({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(Vector2, ArithmeticLengthAndBlend) {
    constexpr Vector2 a{3, 4};
    static_assert(a + Vector2::one() == Vector2{4, 5});
    static_assert(a - Vector2::up() == Vector2{3, 3});
    static_assert(2.0f * a == Vector2{6, 8} && a / 2.0f == Vector2{1.5f, 2});
    static_assert(-a == Vector2{-3, -4} && Vector2::dot(a, Vector2::right()) == 3);
    Vector2 c = a;
    c += a;
    c *= 0.5f;
    EXPECT_EQ(c, a);
    EXPECT_FLOAT_EQ(a.length(), 5);
    EXPECT_FLOAT_EQ(Vector2::distance(a, Vector2::zero()), 5);
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    // A factor of 3 is clamped to 1, while the unclamped blend goes on past the end.
    EXPECT_EQ(Vector2::lerp(Vector2::zero(), a, 3), a);
    EXPECT_EQ(Vector2::lerpUnclamped(Vector2::zero(), a, 2), (Vector2{6, 8}));
}

TEST(Vector4, ArithmeticDotAndClampedBlend) {
    constexpr Vector4 a{1, 2, 3, 4};
    static_assert(a + a == a * 2.0f && a - a == Vector4::zero());
    static_assert(Vector4::dot(a, a) == 30);
    static_assert(Vector4::lerp(Vector4::zero(), a, 5) == a);
    static_assert(Vector4::lerp(Vector4::zero(), a, 0.5f) == a / 2.0f);
    EXPECT_NE(a, -a);
}

}  // namespace
