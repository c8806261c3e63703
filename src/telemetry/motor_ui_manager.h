#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"

class DroneMovement;
class UiImage;

// One fill gauge per motor, after all frame updates: the motor's lift (its
// published force along the drone's own up axis) plus its stick share, over
// the most a motor can give, maxThrottleForce × (1 + proppelerJoystickPercentage
// / 100). A random term of ±0.1 (in force units) makes the gauges flicker;
// the fill is kept to 0.025..1 so a sliver shows at zero.
//
// The scale is copied from the drone when the panel starts and not followed
// afterwards (a later profile switch leaves it). A scale that is not above 0
// cannot be divided by: it is logged once and the gauges show the sliver.
class MotorUIManager : public Component {
public:
    DRONESIM_COMPONENT(MotorUIManager)

    void start() override;
    void lateUpdate() override;

private:
    // ---- in declared order; the first and the third are scene data

    Ref<DroneMovement> _droneMovement;
    // Each motor's force in the drone's own axes, from the latest frame.
    std::vector<Vector3> _localMotorForce;
    // Gauges in the drone's motor order 0..3; missing ones are skipped.
    std::vector<Ref<UiImage>> _motorImages;
    float maxThrottleForce = 0;
    float proppelerJoystickPercentage = 0;

    bool m_isScaleReported = false;
};
