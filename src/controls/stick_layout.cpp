/*
 * Names the stick layouts and turns one into controller axis numbers or adapted input settings.
 * Scene is the reference layout: an entry moves only while it still reads the axis Scene gives its
 * flight axis. Start from unmoved settings, since an entry already moved elsewhere no longer
 * matches.
 */
#include "controls/stick_layout.h"

std::string_view stickLayoutName(StickLayout layout) {
    switch (layout) {
        case StickLayout::Scene: return "Scene";
        case StickLayout::Mode1: return "Mode 1";
        case StickLayout::Mode2: return "Mode 2";
    }
    return "Scene";
}

std::optional<StickLayout> parseStickLayout(std::string_view name) {
    for (StickLayout layout : {StickLayout::Scene, StickLayout::Mode1, StickLayout::Mode2})
        if (stickLayoutName(layout) == name) return layout;
    return std::nullopt;
}

namespace {

// SDL's game-controller numbering.
constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3;

}  // namespace

// The layout picks the stick and the flight axis picks the direction on it. Throttle in Mode2 is
// on the left stick and vertical, so 1; in Scene it is on the right stick, so 3.
int controllerAxisOf(StickLayout layout, FlightAxis axis) {
    const bool isVertical = axis == FlightAxis::throttle || axis == FlightAxis::pitch;
    bool isLeft = false;
    switch (layout) {
        case StickLayout::Scene: isLeft = axis == FlightAxis::pitch || axis == FlightAxis::roll; break;
        case StickLayout::Mode1: isLeft = axis == FlightAxis::pitch || axis == FlightAxis::yaw; break;
        case StickLayout::Mode2: isLeft = axis == FlightAxis::throttle || axis == FlightAxis::yaw; break;
    }
    if (isLeft) return isVertical ? kLeftY : kLeftX;
    return isVertical ? kRightY : kRightX;
}

InputSettings withStickLayout(const InputSettings& base, StickLayout layout) {
    InputSettings settings = base;
    for (AxisSettings& entry : settings.axes) {
        if (entry.type != AxisType::JoystickAxis) continue;
        for (FlightAxis axis : kFlightAxes)
            if (entry.name == flightAxisRoute(axis).axisName && entry.axis == controllerAxisOf(StickLayout::Scene, axis))
                entry.axis = controllerAxisOf(layout, axis);
    }
    return settings;
}
