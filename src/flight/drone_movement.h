#pragma once
#include "flight/drone_movement_script.h"
#include "platform/input/key_code.h"

// The quadcopter as scenes use it: the flight model plus two keys, one that
// reloads the scene and one that turns the drone around.
class DroneMovement : public DroneMovementScript {
public:
    DRONESIM_COMPONENT(DroneMovement)

    // What turns the drone upright: what hints to the player name.
    static constexpr KeyCode kFlipKey = KeyCode::Space;
    static constexpr int kFlipControllerButton = 1;

    // Return or joystick button 0 going down this frame reloads the active scene.
    void SceneChangeOnClick();
    // Space or joystick button 1 going down this frame calls FlipDrone.
    void FlipDroneOnClick();

    // The flight model's frame work, then the two keys.
    void update() override;
};
