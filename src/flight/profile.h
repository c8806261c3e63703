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
};
