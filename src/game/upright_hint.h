#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class DroneMovement;

// Tells a player whose drone lies upside down how to turn it upright: once
// the drone has been upside down (its up axis below the horizon) and all
// but still for `seconds` of game time, the message panel (DisplayMsg's
// current) shows hintText() until the drone is upright again, when the
// message goes (unless another has replaced it meanwhile). A roll through
// upside down in flight is too quick, or too fast, to count.
class UprightHint : public Component {
public:
    DRONESIM_COMPONENT(UprightHint)

    // scene-settable fields
    Ref<DroneMovement> drone;
    float seconds = 1;
    // Metres per second below which the drone counts as lying still.
    float restSpeed = 1;

    // The keys of the drone's own flip binding, e.g. "Upside down: press
    // Space (controller B) to turn the drone upright".
    static std::string hintText();

    bool isShowing() const { return m_isShowing; }

    void update() override;

private:
    float m_upsideDownSeconds = 0;
    bool m_isShowing = false;
};
