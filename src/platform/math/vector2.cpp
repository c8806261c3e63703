/*
 * Holds the 2-vector functions that need a square root, an arctangent or Mathf, which keeps the
 * header free of includes.
 */
#include "platform/math/vector2.h"

#include <cmath>

#include "platform/math/mathf.h"

float Vector2::length() const { return std::sqrt(sqrLength()); }

Vector2 Vector2::normalized() const {
    float len = length();
    return len > 1e-5f ? *this / len : zero();
}

float Vector2::distance(Vector2 a, Vector2 b) { return (a - b).length(); }

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }

float Vector2::angle(Vector2 a, Vector2 b) {
    if (a.sqrLength() == 0.0f || b.sqrLength() == 0.0f) return 0.0f;
    // atan2 of (|cross|, dot) stays accurate near 0 and 180, where acos does not.
    float cross = a.x * b.y - a.y * b.x;
    // For (1, 0) and (0, 2) cross is 2 and dot is 0, giving 90 degrees; fabs drops the turning
    // side.
    return std::atan2(std::fabs(cross), dot(a, b)) * Mathf::kRad2Deg;
}
