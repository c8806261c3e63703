/*
 * Shows each motor's load as the fill of an image. start() sizes the force buffer and takes the
 * scale numbers from the drone; lateUpdate() turns each force into the drone's axes, adds the
 * stick share and a random term, and divides by the full scale. start() must have run first,
 * because the loop indexes _localMotorForce without checking its size.
 */
#include "telemetry/motor_ui_manager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "flight/drone_movement.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/math/quaternion.h"
#include "platform/ui/ui_image.h"

const ComponentType& MotorUIManager::type() {
    using T = MotorUIManager;
    static const ComponentType t = ComponentType::define<T, Component>("MotorUIManager")
                                       .field("_droneMovement", &T::_droneMovement)
                                       .state("_localMotorForce", &T::_localMotorForce)
                                       .field("_motorImages", &T::_motorImages)
                                       .state("maxThrottleForce", &T::maxThrottleForce)
                                       .state("proppelerJoystickPercentage", &T::proppelerJoystickPercentage);
    return t;
}

void MotorUIManager::start() {
    // Sized even without a drone, so that one assigned later can be indexed; the scale then stays
    // as it was.
    _localMotorForce.assign(kMotorCount, Vector3::zero());
    if (const DroneMovement* drone = _droneMovement.get()) {
        maxThrottleForce = drone->maxThrottleForce;
        proppelerJoystickPercentage = static_cast<float>(drone->MaxPercentageOfForceDrop());
    }
}

void MotorUIManager::lateUpdate() {
    const DroneMovement* drone = _droneMovement.get();
    if (!drone) return;
    // With a force of 20 and a percentage of 50 the full scale is 20 + 20 * 50 / 100 = 30.
    const float fullScale = maxThrottleForce + maxThrottleForce * proppelerJoystickPercentage / 100;
    // A NaN scale also fails this comparison and so is never divided by.
    const bool isScaleUsable = fullScale > 0;
    if (!isScaleUsable && !m_isScaleReported) {
        m_isScaleReported = true;
        log().warning("MotorUIManager: the motor gauges' full scale is " + formatFloat(fullScale) +
                          " (the drone's maxThrottleForce when the panel started); they show empty.",
                      gameObject());
    }
    constexpr float kSliver = 0.025f;
    // Transform::inverseTransformDirection's own product, with the inverse
    // worked out once for the four motors.
    const Quaternion toLocal = Quaternion::inverse(drone->transform().rotation());
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMotorCount); ++i) {
        // Stored before the gauge is looked up, so the force stays current for a motor without
        // one.
        _localMotorForce[i] = toLocal * drone->ProppelerForces()[i];
        UiImage* gauge = i < _motorImages.size() ? _motorImages[i].get() : nullptr;
        if (!gauge) continue;
        float fill = kSliver;
        if (isScaleUsable) {
            const float flicker = engine().random().range(-0.1f, 0.1f);
            // On a scale of 30, a lift of 12 and a stick share of 3 fill half the gauge, and the
            // random term moves that by about 0.003 at most.
            fill = (_localMotorForce[i].y + flicker + drone->ProppelerForceBasedOnJoystickInput()[i]) / fullScale;
        }
        gauge->setFillAmount(std::clamp(fill, kSliver, 1.0f));
    }
}
