#pragma once
#include <optional>
#include <string_view>

#include "controls/controller_mapping.h"
#include "platform/input/input_settings.h"

// Which game-controller stick drives which flight axis.
//   Scene: the layout the scene and the shipped input settings give (pitch
//          and roll on the left stick, throttle and yaw on the right; the
//          quadcopter's `leftHanded` as the scene sets it).
//   Mode1: pitch and yaw on the left stick, throttle and roll on the right.
//   Mode2: throttle and yaw on the left stick, pitch and roll on the right.
// Horizontal stick axes always carry yaw or roll, vertical ones throttle or
// pitch, so a layout only swaps which stick an axis lives on.
// The numbers are the stick panel's JoystickMovementDisplayManager::stickLayout.
enum class StickLayout { Scene = 0, Mode1 = 1, Mode2 = 2 };

// "Scene", "Mode 1", "Mode 2" (the stored text and the page's captions).
std::string_view stickLayoutName(StickLayout layout);
std::optional<StickLayout> parseStickLayout(std::string_view name);

// The game-controller axis (AxisSettings::axis numbering) that drives
// `axis` in `layout`.
int controllerAxisOf(StickLayout layout, FlightAxis axis);

// `base` with the game-controller entries of the four flight axes moved to
// the sticks of `layout`; every other entry (keys, mouse, the assisted
// drone's Left_X ... Right_Y) as it was. An entry reading another axis than
// the Scene layout gives its flight axis (a hand-edited input.json) is kept.
InputSettings withStickLayout(const InputSettings& base, StickLayout layout);
