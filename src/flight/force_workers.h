#pragma once
#include <array>

#include "platform/core/response_curve.h"
#include "platform/math/vector3.h"

// One cycle of each of the quadcopter's three background workers, as pure
// functions of the values the main thread last published. They run on the
// worker threads in the game and on the main thread in lockstep runs; they
// touch nothing but their arguments, so either way they need no engine.
//
// Motor index order everywhere: front-left, front-right, rear-right, rear-left.
inline constexpr int kMotorCount = 4;

struct MotorsCycleInputs {
    float Horizontal_D = 0;
    float Vertical_W = 0;
    float Horizontal_L = 0;
    // World-space lift of one propeller at full health.
    Vector3 throttleForce;
    float maxThrottleForce = 0;
    int maxPercentageOfForceDrop = 30;
    // Seconds; also the worker's period.
    float fixedDeltaTime = 0;
};

struct MotorsCycleOutputs {
    // Per-motor stick share, for display only: never applied to the body.
    std::array<float, kMotorCount> proppelerForceBasedOnJoystickInput{};
    // World-space force applied at each propeller.
    std::array<Vector3, kMotorCount> proppelerForces{};
};

// MotorsForceLogic: stick shares, then each force from the health factor as
// it stands, then each factor one recovery step towards 1 (by the fraction
// fixedDeltaTime × 10, clamped to 0..1). `proppelerSpeedPercentage` is read
// and written in place so the caller can hold one lock across the whole
// read-modify-write and never lose a strike.
MotorsCycleOutputs motorsForceCycle(const MotorsCycleInputs& in,
                                    std::array<float, kMotorCount>& proppelerSpeedPercentage);

struct DragCycleInputs {
    // km/h.
    float velocity = 0;
    float maxSpeed = 0;
    float minDrag = 0;
    float maxDrag = 0;
    // Seconds of the latest rendered frame; the worker's period.
    float deltaTime = 0;
    // Null = no curve (the drag then rests at minDrag).
    CurveRef dragValueCurve;
};

// DragManagerCalculation: (curve at velocity ÷ maxSpeed) × maxDrag, clamped
// to minDrag..maxDrag. A maxSpeed of 0 or less evaluates the curve at 0 (the
// drag of a drone at rest) instead of dividing by it; the result is never NaN
// for finite inputs.
float dragManagerCycle(const DragCycleInputs& in);

struct RotationCycleInputs {
    bool joystick_turned_on = false;
    bool customFeed = false;
    float Vertical_W = 0;
    float Vertical_S = 0;
    float Horizontal_D = 0;
    float Horizontal_A = 0;
    float Horizontal_J = 0;
    float Horizontal_L = 0;
    // Null = no curve: that axis commands no rate.
    CurveRef inputYawThrottleCurve;
    CurveRef inputPitchThrottleCurve;
    CurveRef inputRollThrottleCurve;
    float maxRotateForce = 0;
    float maxPitchForce = 0;
    float maxRollForce = 0;
    bool angleLocked = false;
    // Degrees.
    float angleLimit = 0;
    Vector3 ourDroneTransformUp;
    Vector3 ourDroneTransformRight;
    Vector3 ourDroneTransformForward;
    // Euler degrees, each 0..360.
    Vector3 ourDroneRotation;
    // Seconds; the worker's period.
    float fixedDeltaTime = 0;
};

// What RotationCalculation publishes. Kept between cycles: the keyboard
// branch rewrites only rollForce and leaves the rest as they were.
struct RotationCycleOutputs {
    float currentYawThrottle = 0;
    float currentPitchThrottle = 0;
    float currentRollThrottle = 0;
    Vector3 yawThrottleForce;
    Vector3 pitchThrottleForce;
    Vector3 rollThrottleForce;
    // Rotation-rate increment (rad/s, world) added to the angular velocity each step.
    Vector3 rollForce;
};

// RotationCalculation: the controller/custom-feed branch through the curves
// and the angle lock, or the keyboard branch straight from the value sums.
void rotationCycle(const RotationCycleInputs& in, RotationCycleOutputs& state);

// Whether the angle lock cancels a pitch or roll command at tilt `angle`
// (degrees 0..360). The bounds are strict, so a drone exactly at the limit
// or upside down (180) is still commanded.
bool isPitchCommandLocked(float pitchDegrees, float command, float angleLimit);
bool isRollCommandLocked(float rollDegrees, float command, float angleLimit);

// A worker's sleep in milliseconds: seconds × 1000 truncated towards zero;
// 0 (yield and go on) for a zero, negative or non-finite duration.
int workerPeriodMs(float seconds);
