#pragma once
#include "platform/core/component_type.h"

// Which flight axis a controller stick axis drives. The numbers are part of
// the scene format's history (scenes name the values, reports may show them).
enum class JoystickDrivingAxis { none = 0, pitch = 1, roll = 2, throttle = 3, yaw = 4 };

// Names as scene files write them: "none", "pitch", "roll", "throttle", "yaw".
const EnumNames<JoystickDrivingAxis>& joystickDrivingAxisNames();
