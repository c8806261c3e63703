/*
 * Copies four input axes into a drone's custom-feed fields each frame. The values are stored here
 * before the drone is looked up, so they follow the sticks even while no drone is set.
 */
#include "flight/custom_input_demo.h"

#include "flight/drone_movement.h"
#include "platform/core/engine.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"

const ComponentType& CustomInputDemo::type() {
    static const ComponentType t = ComponentType::define<CustomInputDemo, Component>("CustomInputDemo")
                                       .field("DroneMovement", &CustomInputDemo::DroneMovement)
                                       .state("Pitch", &CustomInputDemo::Pitch)
                                       .state("Roll", &CustomInputDemo::Roll)
                                       .state("Yaw", &CustomInputDemo::Yaw)
                                       .state("Throttle", &CustomInputDemo::Throttle);
    return t;
}

void CustomInputDemo::update() {
    const Input* in = engine().service<Input>();
    if (!in) return;
    Throttle = in->getAxis("Left_Y");
    // CustomInputFeed negates yaw once more, so the two flips cancel: Left_X at 0.5 gives Yaw -0.5
    // and ends as Horizontal_J 0.5.
    Yaw = -in->getAxis("Left_X");
    Pitch = -in->getAxis("Right_Y");
    Roll = in->getAxis("Right_X");
    ::DroneMovement* drone = DroneMovement.get();
    if (!drone) return;
    drone->CustomFeed_throttle = Throttle;
    drone->CustomFeed_yaw = Yaw;
    drone->CustomFeed_pitch = Pitch;
    drone->CustomFeed_roll = Roll;
}
