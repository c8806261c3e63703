/*
 * Checks how Profile::withRates derives a new profile from a base one, with a factor for the
 * pitch, roll and yaw gains and an expo that reshapes the stick curves. Each test calls withRates
 * and compares the result with the base profile, which is left unchanged. Throttle must come
 * through untouched in both respects.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "flight/profile.h"

namespace {

// Throttle, pitch and roll share one curve object, so a change made in place for pitch would show
// up in the throttle as well.
Profile shippedProfile() {
    Profile p;
    p.maxThrottleForce = 5.4f;
    p.maxPitchForce = 0.78f;
    p.maxRollForce = 0.76f;
    p.maxRotateForce = 0.68f;
    const auto stick = std::make_shared<const ResponseCurve>(
        std::vector<CurveKey>{{0, 0, 0, 0.4f}, {1, 1, 1.8f, 0}});
    p.inputThrottleCurve = stick;
    p.inputPitchThrottleCurve = stick;
    p.inputRollThrottleCurve = stick;
    // Yaw uses a straight line, so after an expo its output should equal expoStick itself, without
    // a second curve in between.
    p.inputYawThrottleCurve = std::make_shared<const ResponseCurve>(ResponseCurve::linear(0, 0, 1, 1));
    return p;
}

// The player who never touches the rates must fly the scene's profile bit
// for bit: the same numbers and the very same curve objects.
TEST(ProfileRates, NeutralRatesGiveTheSameProfile) {
    const Profile p = shippedProfile();
    const Profile same = p.withRates(1, 0);
    EXPECT_EQ(same.maxPitchForce, p.maxPitchForce);
    EXPECT_EQ(same.maxRollForce, p.maxRollForce);
    EXPECT_EQ(same.maxRotateForce, p.maxRotateForce);
    // Comparing shared pointers tests identity, so a resampled curve with equal values would fail
    // here.
    EXPECT_EQ(same.inputPitchThrottleCurve, p.inputPitchThrottleCurve);
    EXPECT_EQ(same.inputRollThrottleCurve, p.inputRollThrottleCurve);
    EXPECT_EQ(same.inputYawThrottleCurve, p.inputYawThrottleCurve);
}

// With a factor of 1.5 the pitch gain goes from 0.78 to 1.17, while the throttle force must stay
// exactly equal.
TEST(ProfileRates, FactorScalesTheRateGainsOnly) {
    const Profile p = shippedProfile();
    const Profile fast = p.withRates(1.5f, 0);
    EXPECT_FLOAT_EQ(fast.maxPitchForce, p.maxPitchForce * 1.5f);
    EXPECT_FLOAT_EQ(fast.maxRollForce, p.maxRollForce * 1.5f);
    EXPECT_FLOAT_EQ(fast.maxRotateForce, p.maxRotateForce * 1.5f);
    EXPECT_EQ(fast.maxThrottleForce, p.maxThrottleForce);
}

struct ExpoCase {
    const char* name;
    float expo;
};

const ExpoCase kExpoCases[] = {{"Light", 0.2f}, {"Half", 0.5f}, {"Full", 1}, {"AboveFullIsFull", 3}};

class ExpoCurve : public ::testing::TestWithParam<ExpoCase> {};

// The resampled curve must follow the stick curve read through the expo over
// the whole stick, keep the centre and full deflection, and leave the
// throttle alone.
TEST_P(ExpoCurve, FollowsTheCurveReadThroughTheExpo) {
    const Profile p = shippedProfile();
    const Profile soft = p.withRates(1, GetParam().expo);
    // Compares 101 evenly spaced stick positions. The tolerance is there because the new curve is
    // resampled and only approximates the exact composition.
    for (int i = 0; i <= 100; ++i) {
        const float x = static_cast<float>(i) / 100;
        const float wanted = p.inputPitchThrottleCurve->evaluate(expoStick(x, GetParam().expo));
        EXPECT_NEAR(soft.inputPitchThrottleCurve->evaluate(x), wanted, 2e-3f) << "at " << x;
        EXPECT_NEAR(soft.inputYawThrottleCurve->evaluate(x), expoStick(x, GetParam().expo), 2e-3f) << "at " << x;
    }
    EXPECT_FLOAT_EQ(soft.inputRollThrottleCurve->evaluate(0), 0);
    EXPECT_FLOAT_EQ(soft.inputRollThrottleCurve->evaluate(1), 1);
    // A strict comparison, so an expo that had no effect would fail.
    EXPECT_LT(soft.inputRollThrottleCurve->evaluate(0.3f), p.inputRollThrottleCurve->evaluate(0.3f));
    EXPECT_EQ(soft.inputThrottleCurve, p.inputThrottleCurve);
}

INSTANTIATE_TEST_SUITE_P(ProfileRates, ExpoCurve, ::testing::ValuesIn(kExpoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The factor and expo are both non-neutral, so withRates has to cope with a null curve on the path
// that would otherwise resample it.
TEST(ProfileRates, MissingCurveStaysMissing) {
    Profile p;
    EXPECT_EQ(p.withRates(2, 0.5f).inputPitchThrottleCurve, nullptr);
}

}  // namespace
