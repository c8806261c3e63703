/*
 * Turns the drone's stick values and curve outputs into bar heights on every update. update()
 * reads one drone through dms, scales each value by maxHeight and hands it to setHeight(), which
 * writes the bar's rectangle. A throttle value drives one bar; a pitch, roll or yaw value goes
 * through signedPair and drives two bars with opposite signs. Nothing is kept between updates, so
 * a changed reference or maxHeight takes effect at the next one.
 */
#include "telemetry/joystick_throttle_manager.h"

#include "flight/drone_movement_script.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

const ComponentType& JoystickThrottleManager::type() {
    using T = JoystickThrottleManager;
    static const ComponentType t = ComponentType::define<T, Component>("JoystickThrottleManager")
                                       .field("description", &T::description)
                                       .field("dms", &T::dms)
                                       .field("motorThrottleImage", &T::motorThrottleImage)
                                       .field("joystickThrottleImage", &T::joystickThrottleImage)
                                       .field("motorPitchImage_positive", &T::motorPitchImage_positive)
                                       .field("motorPitchImage_negative", &T::motorPitchImage_negative)
                                       .field("joystickPitchImage_positive", &T::joystickPitchImage_positive)
                                       .field("joystickPitchImage_negative", &T::joystickPitchImage_negative)
                                       .field("motorRollImage_positive", &T::motorRollImage_positive)
                                       .field("motorRollImage_negative", &T::motorRollImage_negative)
                                       .field("joystickRollImage_positive", &T::joystickRollImage_positive)
                                       .field("joystickRollImage_negative", &T::joystickRollImage_negative)
                                       .field("motorRotateImage_positive", &T::motorRotateImage_positive)
                                       .field("motorRotateImage_negative", &T::motorRotateImage_negative)
                                       .field("joystickRotateImage_positive", &T::joystickRotateImage_positive)
                                       .field("joystickRotateImage_negative", &T::joystickRotateImage_negative)
                                       .field("maxHeight", &T::maxHeight);
    return t;
}

namespace {

// Gives up quietly when the bar or its rectangle is missing, so a panel may be wired only in part.
// The width is read back because setSizeDelta() takes both axes at once.
void setHeight(const Ref<UiImage>& bar, float height) {
    UiImage* image = bar.get();
    RectTransform* rect = image ? image->rectTransform() : nullptr;
    if (!rect) return;
    rect->setSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

void JoystickThrottleManager::update() {
    const DroneMovementScript* drone = dms.get();
    // Without a drone the bars keep the heights they were last given; they do not fall to zero.
    if (!drone) return;
    const float h = maxHeight;
    // Throttle uses the full scale: a value of 1 gives maxHeight, where a signed axis at 1 gives
    // half of it.
    setHeight(joystickThrottleImage, drone->Vertical_I * h);
    setHeight(motorThrottleImage, drone->currentThrottle * h);

    // Writes both bars of a pair with no sign test and no clamp. With h = 200, a stick of 0.5
    // gives the positive bar 50 and the negative bar -50; a stick of -0.5 swaps the two. The four
    // images share one type, so a call with the wrong order still compiles: stick comes before
    // motor, and the positive pair before the negative.
    auto signedPair = [h](float stick, float motor, const Ref<UiImage>& stickPositive,
                          const Ref<UiImage>& motorPositive, const Ref<UiImage>& stickNegative,
                          const Ref<UiImage>& motorNegative) {
        setHeight(stickPositive, stick * h * 0.5f);
        setHeight(motorPositive, motor * h * 0.5f);
        setHeight(stickNegative, stick * h * -0.5f);
        setHeight(motorNegative, motor * h * -0.5f);
    };
    signedPair(drone->Vertical_W, drone->currentPitchThrottle, joystickPitchImage_positive, motorPitchImage_positive,
               joystickPitchImage_negative, motorPitchImage_negative);
    signedPair(drone->Horizontal_D, drone->currentRollThrottle, joystickRollImage_positive, motorRollImage_positive,
               joystickRollImage_negative, motorRollImage_negative);
    signedPair(drone->Horizontal_L, drone->currentYawThrottle, joystickRotateImage_positive, motorRotateImage_positive,
               joystickRotateImage_negative, motorRotateImage_negative);
}
