/*
 * Tests the calculations behind the flight workers as plain functions, without threads or a scene.
 * Each test fills an inputs struct, calls one cycle and compares the outputs with values worked
 * out by hand. The drag cycle depends on its inputs alone, whereas the motors cycle updates the
 * health array it is given and the rotation cycle writes into an outputs struct that may already
 * hold values. Tests that call a cycle repeatedly rely on that carried state.
 */
#include "flight/force_workers.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

CurveRef linearCurve(float t0, float v0, float t1, float v1) {
    return std::make_shared<const ResponseCurve>(ResponseCurve::linear(t0, v0, t1, v1));
}

// Prints both vectors on failure, because EXPECT_TRUE by itself would report only that the
// comparison was false.
void expectVector(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_TRUE(Vector3::approximately(actual, expected, 1e-5f))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// ------------------------------------------------------------------- motors

struct ShareCase {
    const char* name;
    float roll, pitch, yaw;
    // One entry per motor, in the order front-left, front-right, rear-right, rear-left. In every
    // case here the four add up to 0: the sticks shift force between motors without changing the
    // total.
    std::array<float, 4> shares;
};

class MotorsStickShares : public ::testing::TestWithParam<ShareCase> {};

// Forward pitch takes from the front pair and gives to the rear, right roll takes from the right
// pair and gives to the left, and yaw sets the diagonals against each other. At k = 3 a full yaw
// stick moves only 0.5 × 3 = 1.5 per motor.
TEST_P(MotorsStickShares, FollowThePropellerLayout) {
    const ShareCase& c = GetParam();
    MotorsCycleInputs in;
    in.Horizontal_D = c.roll;
    in.Vertical_W = c.pitch;
    in.Horizontal_L = c.yaw;
    in.maxThrottleForce = 10;   // k = 10 × 30 % = 3
    // The cycle writes to this array, so it has to be a variable even where the health plays no
    // part in the check.
    std::array<float, 4> health{1, 1, 1, 1};
    const MotorsCycleOutputs out = motorsForceCycle(in, health);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(out.proppelerForceBasedOnJoystickInput[i], c.shares[i], 1e-5f) << "motor " << i;
}

// Motors: front-left, front-right, rear-right, rear-left.
INSTANTIATE_TEST_SUITE_P(Cases, MotorsStickShares,
                         ::testing::Values(ShareCase{"FullForwardPitch", 0, 1, 0, {-3, -3, 3, 3}},
                                           ShareCase{"FullRightRoll", 1, 0, 0, {3, -3, -3, 3}},
                                           ShareCase{"YawHalfWeight", 0, 0, 1, {1.5f, -1.5f, 1.5f, -1.5f}},
                                           ShareCase{"Rest", 0, 0, 0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The throttle force is not divided among the motors: each gets all of it, so four at 2.5 lift
// with 10. A throttle force meant as a total would lift four times too much.
TEST(MotorsForceLogic, EveryPropellerCarriesTheWholeThrottleForceTimesItsHealth) {
    MotorsCycleInputs in;
    in.throttleForce = {0, 2.5f, 0};
    in.fixedDeltaTime = 0.02f;
    std::array<float, 4> health{1, 1, 1, 1};
    MotorsCycleOutputs out = motorsForceCycle(in, health);
    Vector3 total;
    for (const Vector3& f : out.proppelerForces) total += f;
    expectVector(total, {0, 10, 0}, "net lift at full health");

    // With a step of 0.02 s the factor also recovers during this call, from 0.4 to 0.52. The
    // expected 0.4 × 2.5 = 1.0 shows that the force is taken first; recovering first would give
    // 1.3.
    health[2] = 0.4f;
    out = motorsForceCycle(in, health);
    expectVector(out.proppelerForces[2], {0, 1.0f, 0}, "struck motor uses its factor before recovering");
    expectVector(out.proppelerForces[0], {0, 2.5f, 0}, "healthy motor");
}

TEST(MotorsForceLogic, StruckMotorRecoversTowardsOneAndTheOthersStay) {
    MotorsCycleInputs in;
    in.fixedDeltaTime = 0.02f;
    std::array<float, 4> health{1, 1, 0.4f, 1};
    // Each step of 0.02 s closes a fifth of the gap to 1: 0.4 + 0.2 × 0.6 = 0.52, then 0.52 + 0.2
    // × 0.48 = 0.616, then 0.616 + 0.2 × 0.384 = 0.6928.
    const float expected[] = {0.52f, 0.616f, 0.6928f};
    for (float e : expected) {
        motorsForceCycle(in, health);
        EXPECT_NEAR(health[2], e, 1e-4f);
        // Exact comparison is intended: a healthy motor has no gap to close and must not drift by
        // rounding.
        EXPECT_EQ(health[0], 1.0f);
        EXPECT_EQ(health[1], 1.0f);
        EXPECT_EQ(health[3], 1.0f);
    }
}

// Recovery scales with the step length, so a length of 0 must leave the factor exactly as it was.
TEST(MotorsForceLogic, NoRecoveryBeforeTheFirstFixedStep) {
    MotorsCycleInputs in;   // fixedDeltaTime 0
    std::array<float, 4> health{0.4f, 1, 1, 1};
    motorsForceCycle(in, health);
    EXPECT_EQ(health[0], 0.4f);
}

// --------------------------------------------------------------------- drag

struct DragCase {
    const char* name;
    float velocity, maxSpeed, minDrag, maxDrag;
    // False leaves the curve reference null, in which case the drag rests at minDrag.
    bool hasCurve;
    float expected;
};

class DragManagerCalculation : public ::testing::TestWithParam<DragCase> {};

// At half speed the curve gives 0.2 + 0.8 × 0.5 = 0.6, times maxDrag 2 is 1.2. At rest 0.2 × 2 =
// 0.4, which a minDrag of 0.5 lifts to 0.5. A maxSpeed of 0 or less must not be divided by: 0 / 0
// would be NaN, so the curve is read at 0 instead.
TEST_P(DragManagerCalculation, CurveOfSpeedFractionTimesMaxDragClamped) {
    const DragCase& c = GetParam();
    DragCycleInputs in;
    in.velocity = c.velocity;
    in.maxSpeed = c.maxSpeed;
    in.minDrag = c.minDrag;
    in.maxDrag = c.maxDrag;
    // Drag factor 0.2 at rest rising to 1 at maxSpeed, held beyond.
    if (c.hasCurve) in.dragValueCurve = linearCurve(0, 0.2f, 1, 1);
    const float drag = dragManagerCycle(in);
    EXPECT_FALSE(std::isnan(drag));
    EXPECT_NEAR(drag, c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragManagerCalculation,
    ::testing::Values(DragCase{"HalfSpeed", 50, 100, 0.1f, 2, true, 1.2f},
                      DragCase{"AtRest", 0, 100, 0.1f, 2, true, 0.4f},
                      DragCase{"ClampedToMinDrag", 0, 100, 0.5f, 2, true, 0.5f},
                      DragCase{"PastMaxSpeedHoldsTheLastKey", 300, 100, 0.1f, 2, true, 2.0f},
                      DragCase{"ZeroMaxSpeedReadsTheCurveAtRest", 50, 0, 0.1f, 2, true, 0.4f},
                      DragCase{"NegativeMaxSpeedReadsTheCurveAtRest", 50, -10, 0.1f, 2, true, 0.4f},
                      DragCase{"ZeroMaxSpeedAtRestIsNotNaN", 0, 0, 0.1f, 2, true, 0.4f},
                      DragCase{"MissingCurveRestsAtMinDrag", 50, 100, 0.3f, 2, false, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- rotation

RotationCycleInputs stickInputs() {
    RotationCycleInputs in;
    in.joystick_turned_on = true;
    in.inputYawThrottleCurve = linearCurve(0, 0, 1, 1);
    in.inputPitchThrottleCurve = linearCurve(0, 0, 1, 0.5f);
    in.inputRollThrottleCurve = linearCurve(0, 0, 1, 2);
    in.maxRotateForce = 3;
    in.maxPitchForce = 5;
    in.maxRollForce = 7;
    in.ourDroneTransformUp = Vector3::up();
    in.ourDroneTransformRight = Vector3::right();
    in.ourDroneTransformForward = Vector3::forward();
    return in;
}

TEST(RotationCalculation, StickModeShapesEachAxisThroughItsCurveWithItsSign) {
    // Either flag alone selects stick mode, and both must give the same numbers.
    for (bool isCustomFeed : {false, true}) {
        RotationCycleInputs in = stickInputs();
        in.joystick_turned_on = !isCustomFeed;
        in.customFeed = isCustomFeed;
        in.Horizontal_L = 0.5f;    // yaw right
        // The curves are defined from 0 to 1, so the size of the stick value is shaped and its
        // sign put back: 0.4 × 0.5 = 0.2, hence −0.2, and times 5 the pitch rate is −1.
        in.Vertical_W = -0.4f;     // nose up
        // 0.25 × 2 = 0.5, times 7 is 3.5.
        in.Horizontal_D = 0.25f;   // roll right
        RotationCycleOutputs out;
        rotationCycle(in, out);
        EXPECT_NEAR(out.currentYawThrottle, 0.5f, 1e-6f);
        EXPECT_NEAR(out.currentPitchThrottle, -0.2f, 1e-6f);
        EXPECT_NEAR(out.currentRollThrottle, 0.5f, 1e-6f);
        expectVector(out.yawThrottleForce, {0, 1.5f, 0}, "yaw");
        expectVector(out.pitchThrottleForce, {-1.0f, 0, 0}, "pitch");
        // Right roll is a negative rate about forward.
        expectVector(out.rollThrottleForce, {0, 0, -3.5f}, "roll");
        expectVector(out.rollForce, {-1.0f, 1.5f, -3.5f}, "sum");
    }
}

TEST(RotationCalculation, StickModeFollowsTheDronesAxes) {
    RotationCycleInputs in = stickInputs();
    // The axes are swapped so that each rate lands in another component: yaw 1 × 3 on z, pitch 0.5
    // × 5 = 2.5 on y, and roll 2 × 7 = 14 on x with its sign reversed.
    in.ourDroneTransformUp = {0, 0, 1};
    in.ourDroneTransformRight = {0, 1, 0};
    in.ourDroneTransformForward = {1, 0, 0};
    in.Horizontal_L = 1;
    in.Vertical_W = 1;
    in.Horizontal_D = 1;
    RotationCycleOutputs out;
    rotationCycle(in, out);
    expectVector(out.rollForce, {-14, 2.5f, 3}, "rate along the turned axes");
}

// A missing curve counts as no command even at full stick, so a drone without curves does not turn
// in stick mode.
TEST(RotationCalculation, MissingStickCurvesCommandNothing) {
    RotationCycleInputs in = stickInputs();
    in.inputYawThrottleCurve = nullptr;
    in.inputPitchThrottleCurve = nullptr;
    in.inputRollThrottleCurve = nullptr;
    in.Horizontal_L = in.Vertical_W = in.Horizontal_D = 1;
    RotationCycleOutputs out;
    rotationCycle(in, out);
    expectVector(out.rollForce, Vector3::zero(), "no curves");
}

struct LockCase {
    const char* name;
    bool isPitch;
    // Degrees from 0 to 360, about x for pitch and about z for roll. Angles above 180 are tilts
    // the other way: 300 is 60 degrees nose up, and 330 is 30 degrees rolled right.
    float angle;
    float command;
    bool isCancelled;
};

class AngleLock : public ::testing::TestWithParam<LockCase> {};

// A command is cancelled only if the drone is already past the limit and the command would tilt it
// further. Commands back towards level must pass, or a drone beyond the limit could not recover.
// Exactly 30 or 330 is still within the limit, and at 180 the nose-down command passes too.
TEST_P(AngleLock, CancelsOnlyCommandsPastTheStrictLimit) {
    const LockCase& c = GetParam();
    RotationCycleInputs in = stickInputs();
    in.angleLocked = true;
    in.angleLimit = 30;
    // Curves are linear through 0, so the command's sign is the stick's.
    if (c.isPitch) {
        in.Vertical_W = c.command;
        in.ourDroneRotation = {c.angle, 0, 0};
    } else {
        in.Horizontal_D = c.command;
        in.ourDroneRotation = {0, 0, c.angle};
    }
    RotationCycleOutputs out;
    rotationCycle(in, out);
    const Vector3 component = c.isPitch ? out.pitchThrottleForce : out.rollThrottleForce;
    EXPECT_EQ(component == Vector3::zero(), c.isCancelled);
    // Only one axis is commanded, so the sum must vanish together with that axis.
    EXPECT_EQ(out.rollForce == Vector3::zero(), c.isCancelled);

    in.angleLocked = false;
    // Repeats the call on the same outputs, so this also shows that a cancelled force is computed
    // afresh and does not stay at zero.
    rotationCycle(in, out);
    EXPECT_NE(out.rollForce, Vector3::zero()) << "without the lock every command passes";
}

INSTANTIATE_TEST_SUITE_P(Cases, AngleLock,
                         ::testing::Values(LockCase{"NoseDownPastLimitMoreNoseDown", true, 45, 0.5f, true},
                                           LockCase{"NoseDownAtLimit", true, 30, 0.5f, false},
                                           LockCase{"UpsideDown", true, 180, 0.5f, false},
                                           LockCase{"NoseDownPastLimitNoseUpPasses", true, 45, -0.5f, false},
                                           LockCase{"NoseUpPastLimitMoreNoseUp", true, 300, -0.5f, true},
                                           LockCase{"NoseUpAtLimit", true, 330, -0.5f, false},
                                           LockCase{"RolledRightPastLimitMoreRight", false, 200, 0.5f, true},
                                           LockCase{"RolledRightWithinLimit", false, 330, 0.5f, false},
                                           LockCase{"RolledLeftPastLimitMoreLeft", false, 45, -0.5f, true},
                                           LockCase{"RolledLeftPastLimitRightPasses", false, 45, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pitch is (1 − 0.25) × 2 = 1.5, using maxRollForce rather than maxPitchForce. Yaw has the
// opposite sign to stick mode: here Horizontal_L = −1 turns right, by 1 × 3.
TEST(RotationCalculation, KeyboardUsesTheValueSumsAndRollGainForPitch) {
    RotationCycleInputs in;
    in.maxRollForce = 2;
    in.maxRotateForce = 3;
    in.ourDroneTransformUp = Vector3::up();
    in.ourDroneTransformRight = Vector3::right();
    in.ourDroneTransformForward = Vector3::forward();
    in.Vertical_W = 1;        // forward ...
    in.Vertical_S = -0.25f;   // ... against a little back
    in.Horizontal_D = 0.5f;   // roll right
    in.Horizontal_L = -1;     // yaw right
    RotationCycleOutputs out;
    // Planted values that the cycle would not produce from these inputs. Keyboard mode writes only
    // the summed rate and must leave them as they are.
    out.currentPitchThrottle = 0.7f;
    out.pitchThrottleForce = {9, 9, 9};
    rotationCycle(in, out);
    // Forward lowers the nose (+x), right rolls right (−z), yaw right turns right (+y).
    expectVector(out.rollForce, {1.5f, 3, -1}, "keyboard rate");

    in.maxPitchForce = 100;
    // Starts from a copy of the earlier outputs, so the planted values pass through a second call
    // as well.
    RotationCycleOutputs again = out;
    rotationCycle(in, again);
    expectVector(again.rollForce, out.rollForce, "maxPitchForce has no effect on the keyboard");
    EXPECT_EQ(again.currentPitchThrottle, 0.7f) << "curve outputs keep their last values";
    EXPECT_EQ(again.pitchThrottleForce, (Vector3{9, 9, 9}));
}

// ------------------------------------------------------------------- period

TEST(WorkerPeriod, IsTheDurationInWholeMilliseconds) {
    // Fractions of a millisecond are cut off, not rounded: 1/60 s is 16.67 ms and gives 16. Zero,
    // negative and non-finite durations give 0. NaN and infinity need a check of their own,
    // because converting them to an integer is undefined in C++.
    EXPECT_EQ(workerPeriodMs(0.02f), 20);
    EXPECT_EQ(workerPeriodMs(1.0f / 60.0f), 16);
    EXPECT_EQ(workerPeriodMs(0), 0);
    EXPECT_EQ(workerPeriodMs(-0.5f), 0);
    EXPECT_EQ(workerPeriodMs(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(workerPeriodMs(std::numeric_limits<float>::infinity()), 0);
}

}  // namespace
