/*
 * Checks the scalar helpers of Mathf: clamping, wrapping, rounding, angles, tolerant comparison
 * and the smoothDamp spring. Single results live in a table that one parameterised test runs row
 * by row. Properties that must hold over many inputs or steps, such as staying in range or not
 * overshooting, have loops of their own. smoothDamp keeps its velocity in a variable of the
 * caller, so those tests carry it from step to step.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "math_test_support.h"

namespace {

// One call with its expected result; the name becomes the test's suffix and so must be unique,
// with letters and digits only.
struct ScalarCase {
    const char* name;
    // A lambda without captures converts to this plain function pointer, so the call runs inside
    // the test and not while the table is built.
    float (*compute)();
    float expected;
};

// Exact expectations: every case is representable and the helpers are specified to
// produce it exactly.
const ScalarCase kScalarCases[] = {
    {"ClampBelow", [] { return Mathf::clamp(-2.0f, -1.0f, 1.0f); }, -1},
    {"ClampAbove", [] { return Mathf::clamp(5.0f, -1.0f, 1.0f); }, 1},
    {"Clamp01Inside", [] { return Mathf::clamp01(0.25f); }, 0.25f},
    {"LerpClampsFactor", [] { return Mathf::lerp(0, 10, 2); }, 10},
    {"LerpUnclampedExtrapolates", [] { return Mathf::lerpUnclamped(0, 10, 2); }, 20},
    {"InverseLerpMiddle", [] { return Mathf::inverseLerp(2, 4, 3); }, 0.5f},
    {"InverseLerpEqualEndsIsZero", [] { return Mathf::inverseLerp(2, 2, 3); }, 0},
    {"MoveTowardsStepsByMax", [] { return Mathf::moveTowards(0, 10, 3); }, 3},
    {"MoveTowardsNeverOvershoots", [] { return Mathf::moveTowards(0, 2, 3); }, 2},
    {"MoveTowardsDownwards", [] { return Mathf::moveTowards(5, -5, 4); }, 1},
    {"RepeatPositive", [] { return Mathf::repeat(7, 3); }, 1},
    {"RepeatNegativeWrapsUp", [] { return Mathf::repeat(-1, 3); }, 2},
    {"RepeatExactMultipleIsZero", [] { return Mathf::repeat(-6, 3); }, 0},
    {"RepeatTinyNegativeNever360", [] { return Mathf::repeat(-1e-9f, 360); }, 0},
    {"PingPongStart", [] { return Mathf::pingPong(0, 2); }, 0},
    {"PingPongRising", [] { return Mathf::pingPong(1, 2); }, 1},
    {"PingPongFalling", [] { return Mathf::pingPong(3, 2); }, 1},
    {"PingPongPeriodEnd", [] { return Mathf::pingPong(4, 2); }, 0},
    {"PingPongNegative", [] { return Mathf::pingPong(-0.5f, 2); }, 0.5f},
    {"TriangleWaveRises", [] { return Mathf::triangleWave(0.25f); }, 0.25f},
    {"TriangleWavePeak", [] { return Mathf::triangleWave(1); }, 1},
    {"TriangleWaveFalls", [] { return Mathf::triangleWave(1.75f); }, 0.25f},
    {"TriangleWaveNextPeriod", [] { return Mathf::triangleWave(2.5f); }, 0.5f},
    {"SignOfZeroIsPlus", [] { return Mathf::sign(0.0f); }, 1},
    {"SignOfNegativeZeroIsPlus", [] { return Mathf::sign(-0.0f); }, 1},
    {"SignOfNegative", [] { return Mathf::sign(-1e-30f); }, -1},
    {"TruncRemainderNegativeDividend", [] { return Mathf::truncRemainder(-7, 3); }, -1},
    {"TruncRemainderNegativeDivisor", [] { return Mathf::truncRemainder(7, -3); }, 1},
    {"TruncRemainderFraction", [] { return Mathf::truncRemainder(-5.5f, 2); }, -1.5f},
    {"RoundHalfDownToEven", [] { return Mathf::roundToEven(2.5f); }, 2},
    {"RoundHalfUpToEven", [] { return Mathf::roundToEven(3.5f); }, 4},
    {"RoundHalfToZero", [] { return Mathf::roundToEven(0.5f); }, 0},
    {"RoundNegativeHalf", [] { return Mathf::roundToEven(-2.5f); }, -2},
    {"RoundNegativeOddHalf", [] { return Mathf::roundToEven(-1.5f); }, -2},
    {"RoundNonHalf", [] { return Mathf::roundToEven(2.51f); }, 3},
    {"DeltaAngleAcrossZero", [] { return Mathf::deltaAngle(350, 10); }, 20},
    {"DeltaAngleBackwards", [] { return Mathf::deltaAngle(10, 350); }, -20},
    {"DeltaAngleHalfTurnIsPlus180", [] { return Mathf::deltaAngle(0, -180); }, 180},
    {"DeltaAngleManyTurns", [] { return Mathf::deltaAngle(725, 0); }, -5},
    {"LerpAngleShortWay", [] { return Mathf::lerpAngle(350, 10, 0.5f); }, 360},
    {"LerpAngleNotWrapped", [] { return Mathf::lerpAngle(350, 10, 1); }, 370},
    {"LerpAngleDownwards", [] { return Mathf::lerpAngle(10, 350, 0.5f); }, 0},
    {"LerpAngleClampsFactor", [] { return Mathf::lerpAngle(0, 90, 2); }, 90},
    {"MoveTowardsAngleShortWay", [] { return Mathf::moveTowardsAngle(350, 10, 5); }, 355},
    {"MoveTowardsAngleLandsOnTarget", [] { return Mathf::moveTowardsAngle(350, 10, 30); }, 10},
};

class MathfScalarTest : public ::testing::TestWithParam<ScalarCase> {};

// For example, deltaAngle(725, 0) first drops two full turns, leaving 5 degrees, and the way back
// to 0 is -5. EXPECT_FLOAT_EQ allows a difference of 4 units in the last place and treats -0 and 0
// as equal.
TEST_P(MathfScalarTest, GivesTheExpectedValue) {
    EXPECT_FLOAT_EQ(GetParam().compute(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(MathfScalar, MathfScalarTest, ::testing::ValuesIn(kScalarCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathfConstants, MatchTheClassicEngine) {
    // Compared bit for bit, unlike kPi below, so a constant recomputed with different rounding
    // would fail.
    EXPECT_EQ(Mathf::kRad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::kDeg2Rad, 0.017453292f);
    EXPECT_FLOAT_EQ(Mathf::kPi, 3.14159265f);
    EXPECT_GT(Mathf::kEpsilon, 0.0f);
}

TEST(MathfRepeat, StaysInHalfOpenRangeForAnyInput) {
    // Adding 360 to -1e-9 rounds to 360 itself in a float, which the half-open range excludes; the
    // result has to be 0. Floats just below 360 are about 0.00003 apart, so 359.99999f is stored
    // as 360 and tests an exact multiple.
    for (float t : {-1e-9f, -1e-7f, -360.0f, -720.00001f, 0.0f, 359.99999f, 1e6f, -1e6f}) {
        float r = Mathf::repeat(t, 360);
        EXPECT_GE(r, 0.0f) << t;
        EXPECT_LT(r, 360.0f) << t;
        float d = Mathf::deltaAngle(0, t);
        // The open end is -180 and the closed end is 180, so a half turn has just one result,
        // +180.
        EXPECT_GT(d, -180.0f) << t;
        EXPECT_LE(d, 180.0f) << t;
    }
}

TEST(MathfApproximately, IsRelativeForLargeAndAbsoluteNearZero) {
    EXPECT_TRUE(Mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.00001f));
    // At one million a difference of 0.5 passes and 2 fails, while at 1 a difference of 0.00001
    // already fails: the tolerance grows with the values.
    EXPECT_TRUE(Mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::approximately(1e6f, 1e6f + 2.0f));
    // Near zero a relative tolerance would shrink to nothing, so a tiny absolute one takes over,
    // between 1e-40 and 1e-30.
    EXPECT_TRUE(Mathf::approximately(0.0f, 1e-40f));
    EXPECT_FALSE(Mathf::approximately(0.0f, 1e-30f));
}

TEST(MathfIsNaN, DetectsOnlyNaN) {
    EXPECT_TRUE(Mathf::isNaN(std::numeric_limits<float>::quiet_NaN()));
    // Infinity is not a number one can calculate with normally, yet it must not be reported as
    // NaN.
    EXPECT_FALSE(Mathf::isNaN(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(Mathf::isNaN(0.0f));
}

// Start state and limits of one spring run. A maxSpeed of infinity means no limit, and a
// smoothTime of 0 must still give finite values.
struct SmoothDampCase {
    const char* name;
    float start;
    float target;
    float startVelocity;
    float smoothTime;
    float maxSpeed;
};

const SmoothDampCase kSmoothDampCases[] = {
    {"UpFromRest", 0, 10, 0, 0.3f, Mathf::kInfinity},
    {"DownFromRest", 5, -5, 0, 1.0f, Mathf::kInfinity},
    {"FastStartTowardsTarget", 0, 1, 50, 0.5f, Mathf::kInfinity},
    {"StartMovingAway", 0, 10, -20, 0.2f, Mathf::kInfinity},
    {"SpeedLimited", 0, 100, 0, 0.5f, 20},
    {"TinySmoothTime", 0, 3, 0, 0, Mathf::kInfinity},
};

class MathfSmoothDampTest : public ::testing::TestWithParam<SmoothDampCase> {};

// Runs 1000 steps of 0.02 s, 20 seconds in all, and checks each step for overshoot and the end for
// rest at the target.
TEST_P(MathfSmoothDampTest, ConvergesWithoutOvershoot) {
    const SmoothDampCase& c = GetParam();
    const float dt = 0.02f;
    // +1 or -1, so that one check serves both directions: going from 5 down to -5, a value of -5.1
    // gives (-0.1) * -1 = 0.1, which is above 0 and fails. Moving away from the target at first is
    // allowed.
    const float direction = Mathf::sign(c.target - c.start);
    float value = c.start;
    float velocity = c.startVelocity;
    float maxStep = 0;
    for (int step = 0; step < 1000; ++step) {
        float next = Mathf::smoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, dt);
        ASSERT_FALSE(std::isnan(next));
        ASSERT_LE((next - c.target) * direction, 0.0f) << "overshot at step " << step;
        // The largest single step, needed for the speed check after the loop.
        maxStep = std::max(maxStep, std::fabs(next - value));
        value = next;
    }
    EXPECT_NEAR(value, c.target, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    // Only a finite limit can be checked. SpeedLimited allows 20 * 0.02 = 0.4 per step, plus 1%
    // for rounding.
    if (std::isfinite(c.maxSpeed)) {
        EXPECT_LE(maxStep, c.maxSpeed * dt * 1.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(MathfSmoothDamp, MathfSmoothDampTest, ::testing::ValuesIn(kSmoothDampCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathfSmoothDamp, ReachesAboutTheTargetInRoughlySmoothTimeAndIsStepInvariant) {
    // Driven at two different step sizes for one second, the spring ends close to
    // the same place: the formula is a function of elapsed time, not of steps.
    auto run = [](float dt) {
        float value = 0, velocity = 0;
        // Stopping half a step early keeps rounding in t from adding a step: 0.02 gives 50 steps
        // and 0.005 gives 200.
        for (float t = 0; t < 1.0f - dt * 0.5f; t += dt)
            value = Mathf::smoothDamp(value, 1, velocity, 0.25f, dt);
        return value;
    };
    // One second is four times the smoothTime of 0.25, so the value must be most of the way to 1.
    EXPECT_GT(run(0.02f), 0.9f);
    EXPECT_NEAR(run(0.02f), run(0.005f), 5e-3f);
}

// A step of 0 must return the value and leave the velocity as it was; dividing by the step would
// give NaN or infinity here.
TEST(MathfSmoothDamp, ZeroStepChangesNothing) {
    float velocity = 3;
    EXPECT_EQ(Mathf::smoothDamp(2, 10, velocity, 0.3f, 0), 2);
    EXPECT_EQ(velocity, 3);
}

}  // namespace
