#pragma once
#include <string_view>

#include "platform/core/component_type.h"

// How the assisted drone turns its channels into forces. The numbers are
// part of the scene format (scenes name the values, reports may show them).
//   Manual    — forces and torques straight from the channels;
//   FlyByWire — pitch and roll command attitude angles, the throttle lifts
//               along world up and the tilt pushes horizontally;
//   Arcade    — fly-by-wire with the yaw coupled to the roll input.
enum class ControlType { Manual = 0, FlyByWire = 1, Arcade = 2 };

// Names as scene files write them: "Manual", "FlyByWire", "Arcade".
const EnumNames<ControlType>& controlTypeNames();
std::string_view controlTypeName(ControlType type);
// The value after `type`, Arcade wrapping to Manual.
ControlType nextControlType(ControlType type);
