/*
 * Runs the base flight model's frame work, then checks two commands that act once per key press:
 * reloading the scene by its own name and flipping the drone. Because they come last, a flip turns
 * the drone after this frame's flight work is done.
 */
#include "flight/drone_movement.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"

const ComponentType& DroneMovement::type() {
    static const ComponentType t = ComponentType::define<DroneMovement, DroneMovementScript>("DroneMovement");
    return t;
}

void DroneMovement::update() {
    DroneMovementScript::update();
    SceneChangeOnClick();
    FlipDroneOnClick();
}

void DroneMovement::SceneChangeOnClick() {
    const Input* in = input();
    if (in && (in->getKeyDown(KeyCode::Return) || in->getKeyDown(joystickButton(0))))
        engine().loadScene(scene().name());
}

void DroneMovement::FlipDroneOnClick() {
    const Input* in = input();
    if (in && (in->getKeyDown(kFlipKey) || in->getKeyDown(joystickButton(kFlipControllerButton)))) FlipDrone();
}
