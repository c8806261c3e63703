/*
 * Maps stick to throttle piecewise, keeping no state between calls.
 */
#include "assisted/hover_throttle.h"

#include "platform/math/mathf.h"

float oneWayHoverThrottle(float stick, float throttleFactor, float deadZone) {
    const float hover = 1 / throttleFactor;
    if (stick < 0.5f - deadZone) return Mathf::lerp(0, hover, 2 * stick);
    // Measured from mid-stick, not the band's edge, so the throttle steps there: with 2 and 0.1,
    // from 0.5 to 0.8.
    if (stick >= 0.5f + deadZone) return Mathf::lerp(hover, throttleFactor, 2 * (stick - 0.5f));
    return hover;
}

float twoWayHoverThrottle(float stick, float throttleFactor, float deadZone, bool isUpright) {
    // Negated so a NaN stick also returns unchanged.
    if (!(stick > -0.5f && stick < 0.5f)) return stick;
    const float hover = (isUpright ? 1.0f : -1.0f) / throttleFactor;
    if (stick > -deadZone && stick < deadZone) return hover;
    return stick + hover;
}
