/*
 * Computes motor forces, drag and rotation increments from plain input structs, holding no state
 * of its own. FlightExchange runs each cycle under that group's lock and sleeps for the period
 * workerPeriodMs derives from the step or frame duration. Two results carry over between calls in
 * the caller's storage: the health factors, which motorsForceCycle uses and then heals, and the
 * rotation outputs, which rotationCycle may overwrite only in part.
 */
#include "flight/force_workers.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace {

// The curve at |value|, carrying the sign of value; 0 without a curve.
float signedCurve(const CurveRef& curve, float value) {
    if (!curve) return 0;
    const float shaped = curve->evaluate(std::fabs(value));
    return value < 0 ? -shaped : shaped;
}

}  // namespace

MotorsCycleOutputs motorsForceCycle(const MotorsCycleInputs& in,
                                    std::array<float, kMotorCount>& proppelerSpeedPercentage) {
    MotorsCycleOutputs out;
    // A maxThrottleForce of 100 with a drop of 30 gives k = 30; full roll alone then yields 30,
    // -30, -30, 30. Each axis adds to two motors and subtracts from two, so the shares cancel out.
    const float k = in.maxThrottleForce * static_cast<float>(in.maxPercentageOfForceDrop) / 100.0f;
    const float roll = in.Horizontal_D;
    const float pitch = in.Vertical_W;
    const float yaw = 0.5f * in.Horizontal_L;
    out.proppelerForceBasedOnJoystickInput = {k * (roll - pitch + yaw), k * (-roll - pitch - yaw),
                                              k * (pitch - roll + yaw), k * (roll + pitch - yaw)};

    const float recovery = Mathf::clamp01(in.fixedDeltaTime * 10.0f);
    for (int i = 0; i < kMotorCount; ++i) {
        float& health = proppelerSpeedPercentage[static_cast<std::size_t>(i)];
        // The force uses the health before recovery, so a strike to 0.4 acts in full for one
        // cycle. With 0.02 s steps recovery is 0.2, and health climbs to 0.52, then 0.616.
        out.proppelerForces[static_cast<std::size_t>(i)] = in.throttleForce * health;
        health += (1.0f - health) * recovery;
    }
    return out;
}

float dragManagerCycle(const DragCycleInputs& in) {
    const float speedFraction = in.maxSpeed > 0 ? in.velocity / in.maxSpeed : 0.0f;
    const float factor = in.dragValueCurve ? in.dragValueCurve->evaluate(speedFraction) : 0.0f;
    return Mathf::clamp(factor * in.maxDrag, in.minDrag, in.maxDrag);
}

bool isPitchCommandLocked(float p, float command, float limit) {
    // With a limit of 40, pitch 50 blocks positive commands and pitch 310 blocks negative ones;
    // commands back towards level still pass.
    return (limit < p && p < 180 && command > 0) || (180 < p && p < 360 - limit && command < 0);
}

bool isRollCommandLocked(float r, float command, float limit) {
    // Signs are mirrored from pitch because roll turns about minus forward, so a positive command
    // lowers the angle.
    return (limit < r && r < 180 && command < 0) || (180 < r && r < 360 - limit && command > 0);
}

void rotationCycle(const RotationCycleInputs& in, RotationCycleOutputs& s) {
    if (in.joystick_turned_on || in.customFeed) {
        s.currentYawThrottle = signedCurve(in.inputYawThrottleCurve, in.Horizontal_L);
        s.yawThrottleForce = in.ourDroneTransformUp * in.maxRotateForce * s.currentYawThrottle;
        s.currentPitchThrottle = signedCurve(in.inputPitchThrottleCurve, in.Vertical_W);
        s.pitchThrottleForce = in.ourDroneTransformRight * in.maxPitchForce * s.currentPitchThrottle;
        s.currentRollThrottle = signedCurve(in.inputRollThrottleCurve, in.Horizontal_D);
        s.rollThrottleForce = -in.ourDroneTransformForward * in.maxRollForce * s.currentRollThrottle;
        if (in.angleLocked) {
            // Only the command is cancelled; the body keeps the rate it has.
            if (isPitchCommandLocked(in.ourDroneRotation.x, s.currentPitchThrottle, in.angleLimit))
                s.pitchThrottleForce = Vector3::zero();
            if (isRollCommandLocked(in.ourDroneRotation.z, s.currentRollThrottle, in.angleLimit))
                s.rollThrottleForce = Vector3::zero();
        }
        s.rollForce = s.rollThrottleForce + s.pitchThrottleForce + s.yawThrottleForce;
        return;
    }
    // Keyboard: pitch deliberately uses maxRollForce, as it always has.
    s.rollForce = in.ourDroneTransformRight * in.maxRollForce * (in.Vertical_W + in.Vertical_S) -
                  in.ourDroneTransformForward * in.maxRollForce * (in.Horizontal_D + in.Horizontal_A) -
                  in.ourDroneTransformUp * in.maxRotateForce * (in.Horizontal_J + in.Horizontal_L);
}

int workerPeriodMs(float seconds) {
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    // In float, as the step is stored: 0.02f is a hair under 0.02, and only
    // float rounding turns 0.02f × 1000 into exactly 20 (double gives 19.99...).
    const float ms = seconds * 1000.0f;
    // Keeps the conversion defined for absurd durations.
    if (ms >= 1e9f) return 1000000000;
    return static_cast<int>(ms);
}
