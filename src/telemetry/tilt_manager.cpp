#include "telemetry/tilt_manager.h"

#include "flight/drone_movement_script.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/math/quaternion.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace {
// Whole degrees.
constexpr ReadoutFormat kTiltText{0, 1, 0};
}  // namespace

const ComponentType& TiltManager::type() {
    using T = TiltManager;
    static const ComponentType t = ComponentType::define<T, Component>("TiltManager")
                                       .field("description", &T::description)
                                       .field("trackingObject", &T::trackingObject)
                                       .field("frontTilt", &T::frontTilt)
                                       .field("sideTilt", &T::sideTilt)
                                       .field("frontTilt_visual", &T::frontTilt_visual)
                                       .field("sideTilt_visual", &T::sideTilt_visual);
    return t;
}

void TiltManager::lateUpdate() {
    GameObject* tracked = trackingObject.get();
    if (!tracked) return;
    // A drone's angles are read through it: its flight model has mostly
    // converted this very rotation already.
    DroneMovementScript* drone = m_trackedDrone.get();
    if (!drone || drone->gameObject() != tracked) {
        drone = tracked->getComponent<DroneMovementScript>();
        m_trackedDrone = drone;
    }
    const Vector3 angles = drone ? drone->eulerAngles() : tracked->transform().eulerAngles();
    m_frontText.show(frontTilt.get(), angles.x, kTiltText);
    m_sideText.show(sideTilt.get(), angles.z, kTiltText);
    // A turn is a Transform write, which has the UI lay out again. The
    // pictures turn about z only: eulerZ is setEulerAngles' rotation.
    if (UiImage* picture = frontTilt_visual.get(); picture && m_frontVisual.changes(picture, angles.x))
        picture->transform().setRotation(Quaternion::eulerZ(-angles.x));
    if (UiImage* picture = sideTilt_visual.get(); picture && m_sideVisual.changes(picture, angles.z))
        picture->transform().setRotation(Quaternion::eulerZ(angles.z));
}
