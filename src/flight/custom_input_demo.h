#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class DroneMovement;

// Feeds a drone through its custom feed from four other input axes, once per
// rendered frame. It does not switch the drone to the custom feed: the
// drone's own customFeed setting decides whether the values are used.
class CustomInputDemo : public Component {
public:
    DRONESIM_COMPONENT(CustomInputDemo)

    // The drone fed; nothing happens while it is unset.
    Ref<::DroneMovement> DroneMovement;
    // The values sent in the last frame.
    float Pitch = 0;
    float Roll = 0;
    float Yaw = 0;
    float Throttle = 0;

    // Throttle = "Left_Y", Yaw = −"Left_X", Pitch = −"Right_Y", Roll =
    // "Right_X" (filtered), written to the drone's custom-feed fields.
    void update() override;
};
