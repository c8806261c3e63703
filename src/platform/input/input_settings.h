#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/input/key_code.h"

// What feeds a named axis entry.
enum class AxisType { KeyOrMouseButton, MouseMovement, JoystickAxis };

// Which physical axis an entry reads (AxisSettings::axis).
// Mouse movement: 0 = x (right +), 1 = y (up +), 2 = scroll wheel (away from
// the user +, in notches). Controller (SDL game controller layout): 0 left
// stick x (right +), 1 left stick y, 2 right stick x, 3 right stick y (both
// y axes: pushed away from the player = −1, as SDL reports them), 4 left
// trigger, 5 right trigger (0 released .. 1 pulled).
inline constexpr int kMouseAxisCount = 3;
inline constexpr int kControllerAxisCount = 6;

// One entry of the input settings. Several entries may share a name (keys and
// a stick both feeding "Horizontal"): the axis then reads, for its filtered
// and its raw value separately, the entry value of largest magnitude.
struct AxisSettings {
    std::string name;
    KeyCode positiveButton = KeyCode::None;
    KeyCode negativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    // Keys: units per second back towards 0 once no key is held.
    float gravity = 3;
    // Sticks and mouse: values below this size read 0 (sticks rescale the
    // rest to 0..1 so the value has no jump at the edge).
    float deadZone = 0.001f;
    // Keys: units per second towards ±1 while held. Mouse: value per pixel
    // (per notch for the wheel). Sticks: scale of the filtered value.
    float sensitivity = 3;
    // Keys: a press against the current value jumps to 0 before ramping.
    bool snap = false;
    bool invert = false;
    AxisType type = AxisType::KeyOrMouseButton;
    int axis = 0;
    // Controller slot 1..4; 0 = any (the strongest of all controllers).
    int joystickNum = 0;

    friend bool operator==(const AxisSettings&, const AxisSettings&) = default;
};

struct InputSettings {
    std::vector<AxisSettings> axes;
    friend bool operator==(const InputSettings&, const InputSettings&) = default;
};

// Reads `{"axes": [{...}, ...]}` in the field names of AxisSettings (type as
// "KeyOrMouseButton" / "MouseMovement" / "JoystickAxis", keys as parseKeyCode
// text). Omitted fields keep the defaults above; "name" is required; unknown
// fields are refused. Errors name the source, the entry index and the field;
// JSON syntax errors give line and column.
Result<InputSettings> parseInputSettings(std::string_view text, const std::string& sourceName);
Result<InputSettings> loadInputSettings(const std::filesystem::path& path);

// The bindings shipped in assets/input.json (a test keeps the two equal), so a
// run without the file behaves like one with it.
InputSettings defaultInputSettings();

std::string_view axisTypeName(AxisType type);
