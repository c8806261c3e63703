#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class DroneMovementScript;
class UiImage;

// Pairs of bars, each frame: what the pilot's sticks ask (the conditioned
// values) against what the flight model's curves make of it (the published
// curve outputs), for throttle, pitch, roll and yaw. A bar's height is set
// and its width kept; the signed axes have a _positive and a _negative bar
// of half scale, the second with the height negated, which the scene's
// pivots place above and below a centre line. Reads the drone only.
class JoystickThrottleManager : public Component {
public:
    DRONESIM_COMPONENT(JoystickThrottleManager)

    // ---- scene fields, in declared order; absent bars are skipped

    std::string description =
        "Bars of stick value against curve output. Set dms, the bars and maxHeight, the height of a bar at 1.";
    Ref<DroneMovementScript> dms;
    // Heights: Vertical_I × maxHeight and currentThrottle × maxHeight.
    Ref<UiImage> motorThrottleImage;
    Ref<UiImage> joystickThrottleImage;
    // Heights: ± value × maxHeight × 0.5 — pitch Vertical_W and
    // currentPitchThrottle, roll Horizontal_D and currentRollThrottle, yaw
    // Horizontal_L and currentYawThrottle.
    Ref<UiImage> motorPitchImage_positive;
    Ref<UiImage> motorPitchImage_negative;
    Ref<UiImage> joystickPitchImage_positive;
    Ref<UiImage> joystickPitchImage_negative;
    Ref<UiImage> motorRollImage_positive;
    Ref<UiImage> motorRollImage_negative;
    Ref<UiImage> joystickRollImage_positive;
    Ref<UiImage> joystickRollImage_negative;
    Ref<UiImage> motorRotateImage_positive;
    Ref<UiImage> motorRotateImage_negative;
    Ref<UiImage> joystickRotateImage_positive;
    Ref<UiImage> joystickRotateImage_negative;
    float maxHeight = 0;

    void update() override;
};
