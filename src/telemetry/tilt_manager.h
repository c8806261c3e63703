#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/shown_value.h"

class DroneMovementScript;
class GameObject;
class Text;
class UiImage;

// Tilt read-outs, after all frame updates: the tracked object's Euler x
// (pitch) and z (roll) angles as whole degrees in 0..360 (a slight nose-up
// reads near 360, not as a negative number), and two pictograms turned to
// (0, 0, −x) and (0, 0, z) in world space so they lean with the drone.
class TiltManager : public Component {
public:
    DRONESIM_COMPONENT(TiltManager)

    // ---- scene fields, in declared order; absent parts are skipped

    std::string description = "Pitch and roll of trackingObject in degrees, as texts and as turned pictograms.";
    Ref<GameObject> trackingObject;
    Ref<Text> frontTilt;
    Ref<Text> sideTilt;
    Ref<UiImage> frontTilt_visual;
    Ref<UiImage> sideTilt_visual;

    void lateUpdate() override;

private:
    ShownNumber m_frontText, m_sideText;
    ShownValue<float> m_frontVisual, m_sideVisual;
    // The tracked object's flight model as last looked up (none: looked up each frame).
    Ref<DroneMovementScript> m_trackedDrone;
};
