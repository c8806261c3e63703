#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/joystick_binding.h"

// The four flight axes a controller drives, in the order the settings page
// lists them. A positive value is throttle up, yaw right, pitch forward and
// roll right.
enum class FlightAxis { throttle = 0, yaw = 1, pitch = 2, roll = 3 };
inline constexpr int kFlightAxisCount = 4;
inline constexpr std::array<FlightAxis, kFlightAxisCount> kFlightAxes{FlightAxis::throttle, FlightAxis::yaw,
                                                                       FlightAxis::pitch, FlightAxis::roll};

// "throttle", "yaw", "pitch", "roll".
std::string_view flightAxisName(FlightAxis axis);
std::optional<FlightAxis> parseFlightAxis(std::string_view name);

// The named input axis that carries a flight axis to the quadcopter, and the
// sign it carries it with: the names and signs of the shipped input settings
// and of the quadcopter's default stick fields (its throttle reads the right
// stick's vertical axis, where a stick pushed away is negative).
struct FlightAxisRoute {
    const char* axisName;
    float scale;
};
FlightAxisRoute flightAxisRoute(FlightAxis axis);

// How one flight axis reads a joystick.
struct AxisMapping {
    // The raw axis in the device's own numbering; −1 = not assigned.
    int rawAxis = -1;
    bool invert = false;
    // Of the calibrated travel, 0..kMaxDeadZone.
    float deadZone = 0.05f;
    AxisCalibration calibration;

    friend bool operator==(const AxisMapping&, const AxisMapping&) = default;
};

inline constexpr float kMaxDeadZone = 0.9f;

// The player's mapping of one device (by its name), one entry per flight axis
// in FlightAxis order.
struct ControllerMapping {
    std::array<AxisMapping, kFlightAxisCount> axes{};

    AxisMapping& operator[](FlightAxis axis) { return axes[static_cast<std::size_t>(axis)]; }
    const AxisMapping& operator[](FlightAxis axis) const { return axes[static_cast<std::size_t>(axis)]; }
    bool isAnyAssigned() const;
    friend bool operator==(const ControllerMapping&, const ControllerMapping&) = default;
};

struct NamedMapping {
    std::string device;
    ControllerMapping mapping;
};

// The input bindings of the assigned axes of every mapping, in order.
std::vector<JoystickAxisBinding> joystickBindings(const std::vector<NamedMapping>& mappings);
