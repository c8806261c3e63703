#pragma once
#include "platform/core/response_curve.h"

class RecordType;

// A named set of tuning values for the quadcopter, filled in the scene (three
// per drone). Switching profiles copies one over the drone's own tuning
// fields (DroneMovementScript::UpdateValuesFromEditor), so the flight model
// only ever reads its own fields. Everything starts at zero, false or no
// curve: a profile's values all come from the scene.
struct Profile {
    float maxSpeed = 0;
    float maxThrottleForce = 0;
    float maxPitchForce = 0;
    float maxRollForce = 0;
    float maxRotateForce = 0;
    bool angleLocked = false;
    float angleLimit = 0;
    float dronePitchAmplifier = 0;
    float soundMultiplier = 0;
    float angularSoundMultiplier = 0;
    float staticSoundMultiplier = 0;
    float staticSoundStartPos = 0;
    float minDrag = 0;
    float maxDrag = 0;
    // Becomes the drone's dragValueCurve: drag factor over speed ÷ maxSpeed.
    CurveRef speedValueCurve;
    CurveRef inputThrottleCurve;
    CurveRef inputPitchThrottleCurve;
    CurveRef inputYawThrottleCurve;
    CurveRef inputRollThrottleCurve;
    float maxAngularDrag = 0;
    float minAngularDrag = 0;
    float angularDragZeroingTime = 0;
    float rotationSlowDown = 0;

    // Scene data writes a profile as an object of the fields above.
    static const RecordType& fieldTable();

    // This profile with the player's rates: the pitch, roll and yaw rate
    // gains times `factor`, and each stick curve (pitch, roll, yaw; not the
    // throttle) taking its stick through expoStick first. A factor of 1 and
    // an expo of 0 give back the very same values and curve objects, so the
    // flight stays bit for bit what the scene set.
    Profile withRates(float factor, float expo) const;
};

// The stick deflection 0..1 (its magnitude, as the curves read it) after an
// expo of 0..1: (1 - expo) x + expo x³. Softer near the centre, the same
// at full deflection; expo is clamped to 0..1.
float expoStick(float deflection, float expo);

// `curve` read through expoStick: sampled keys over 0..1 with the slopes of
// the composed curve. Null stays null; an expo of 0 returns `curve` itself.
CurveRef withExpo(const CurveRef& curve, float expo);
