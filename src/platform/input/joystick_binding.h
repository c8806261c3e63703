#pragma once
#include <string>

// Where a joystick axis rests and how far it travels, in raw values −1..1:
// the calibration the player takes once per device. A stick whose travel is
// shorter on one side than the other still reaches ±1 on both.
struct AxisCalibration {
    float minimum = -1;
    float centre = 0;
    float maximum = 1;

    // minimum < centre < maximum, each within −1..1.
    bool isValid() const;
    friend bool operator==(const AxisCalibration&, const AxisCalibration&) = default;
};

// Feeds a named axis from one raw axis of every connected joystick of one
// name (RawJoystick::name), beside the input settings' own entries: the axis
// reads the value of largest magnitude of all that feed it. While a binding
// names a game controller, that controller's game-controller axes read 0, so
// a stick assigned by hand does not also drive what it drove before.
struct JoystickAxisBinding {
    std::string device;
    int rawAxis = 0;
    std::string axisName;
    // Applied last: −1 for a named axis that runs against its flight axis.
    float scale = 1;
    bool invert = false;
    // Of the calibrated value, 0..1; the rest is rescaled to start from 0.
    float deadZone = 0;
    AxisCalibration calibration;

    friend bool operator==(const JoystickAxisBinding&, const JoystickAxisBinding&) = default;
};

// The value a raw position gives through `binding`: calibrated so that the
// minimum, centre and maximum read −1, 0 and 1 (clamped past them), then the
// dead zone, the inversion and the scale. An invalid calibration reads as the
// default one.
float boundAxisValue(const JoystickAxisBinding& binding, float raw);
