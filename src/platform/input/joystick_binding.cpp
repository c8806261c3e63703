/*
 * Turns a raw joystick position into the value a named axis receives, through calibration, dead
 * zone, inversion and scale.
 */
#include "platform/input/joystick_binding.h"

#include <algorithm>
#include <cmath>

bool AxisCalibration::isValid() const {
    return minimum >= -1 && maximum <= 1 && minimum < centre && centre < maximum;
}

float boundAxisValue(const JoystickAxisBinding& binding, float raw) {
    const AxisCalibration c = binding.calibration.isValid() ? binding.calibration : AxisCalibration{};
    // The strict order isValid demands keeps either span above 0.
    const float span = raw >= c.centre ? c.maximum - c.centre : c.centre - c.minimum;
    float value = std::clamp((raw - c.centre) / span, -1.0f, 1.0f);
    const float deadZone = std::clamp(binding.deadZone, 0.0f, 0.99f);
    const float size = std::fabs(value);
    // With dead zone 0.2 a size of 0.6 gives (0.6 − 0.2) / 0.8 = 0.5.
    value = size <= deadZone ? 0.0f : std::copysign((size - deadZone) / (1 - deadZone), value);
    if (binding.invert) value = -value;
    return value * binding.scale;
}
