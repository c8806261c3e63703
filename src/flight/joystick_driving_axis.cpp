/*
 * Builds the table that pairs axis names with enum values once, on the first call, and returns it
 * by reference.
 */
#include "flight/joystick_driving_axis.h"

const EnumNames<JoystickDrivingAxis>& joystickDrivingAxisNames() {
    static const EnumNames<JoystickDrivingAxis> names = {
        {"none", JoystickDrivingAxis::none},         {"pitch", JoystickDrivingAxis::pitch},
        {"roll", JoystickDrivingAxis::roll},         {"throttle", JoystickDrivingAxis::throttle},
        {"yaw", JoystickDrivingAxis::yaw},
    };
    return names;
}
