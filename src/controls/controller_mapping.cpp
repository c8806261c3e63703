/*
 * Ties the flight axes to their text names, to the named input axes that carry them and to the raw
 * joystick axes a player has assigned. joystickBindings joins the last two, emitting one binding
 * per assigned axis, device by device and in kFlightAxes order.
 */
#include "controls/controller_mapping.h"

#include <algorithm>

std::string_view flightAxisName(FlightAxis axis) {
    switch (axis) {
        case FlightAxis::throttle: return "throttle";
        case FlightAxis::yaw: return "yaw";
        case FlightAxis::pitch: return "pitch";
        case FlightAxis::roll: return "roll";
    }
    return "throttle";
}

// The match is exact and case-sensitive: "yaw" is found, "Yaw" gives nullopt.
std::optional<FlightAxis> parseFlightAxis(std::string_view name) {
    for (FlightAxis axis : kFlightAxes)
        if (flightAxisName(axis) == name) return axis;
    return std::nullopt;
}

FlightAxisRoute flightAxisRoute(FlightAxis axis) {
    switch (axis) {
        case FlightAxis::throttle: return {"Horizontal_UpDown", -1};
        case FlightAxis::yaw: return {"Horizontal_Right", 1};
        case FlightAxis::pitch: return {"Vertical", 1};
        case FlightAxis::roll: return {"Horizontal", 1};
    }
    return {"Horizontal_UpDown", -1};
}

bool ControllerMapping::isAnyAssigned() const {
    return std::any_of(axes.begin(), axes.end(), [](const AxisMapping& a) { return a.rawAxis >= 0; });
}

std::vector<JoystickAxisBinding> joystickBindings(const std::vector<NamedMapping>& mappings) {
    std::vector<JoystickAxisBinding> bindings;
    for (const NamedMapping& named : mappings)
        for (FlightAxis axis : kFlightAxes) {
            const AxisMapping& m = named.mapping[axis];
            if (m.rawAxis < 0) continue;
            const FlightAxisRoute route = flightAxisRoute(axis);
            // The route's scale and the player's invert travel side by side, neither folded into
            // the other: an inverted throttle goes out with scale -1 and invert true.
            bindings.push_back({named.device, m.rawAxis, route.axisName, route.scale, m.invert, m.deadZone,
                                m.calibration});
        }
    return bindings;
}
