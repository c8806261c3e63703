/*
 * Holds the 3-vector functions that need a square root, an arctangent, an assert or Mathf. Those
 * that divide by a length or its square first handle a zero or tiny one.
 */
#include "platform/math/vector3.h"

#include <cassert>
#include <cmath>

#include "platform/math/mathf.h"

float& Vector3::operator[](int i) {
    assert(i >= 0 && i < 3);
    // With asserts compiled out, an index other than 0 or 1 reaches z.
    return i == 0 ? x : (i == 1 ? y : z);
}

float Vector3::operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
}

float Vector3::length() const { return std::sqrt(sqrLength()); }

Vector3 Vector3::normalized() const {
    float len = length();
    return len > 1e-5f ? *this / len : zero();
}

void Vector3::normalize() { *this = normalized(); }

float Vector3::distance(Vector3 a, Vector3 b) { return (a - b).length(); }

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }

float Vector3::angle(Vector3 from, Vector3 to) {
    if (from.sqrLength() == 0.0f || to.sqrLength() == 0.0f) return 0.0f;
    // atan2 of (|cross|, dot) stays accurate near 0 and 180, where acos does not.
    return std::atan2(cross(from, to).length(), dot(from, to)) * Mathf::kRad2Deg;
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sqr = planeNormal.sqrLength();
    if (sqr < Mathf::kEpsilon) return v;
    // Dividing by the squared length spares normalising: v (3, 4, 0) and normal (0, 2, 0) give 8 /
    // 4 = 2, so (0, 4, 0) is removed and (3, 0, 0) stays.
    return v - planeNormal * (dot(v, planeNormal) / sqr);
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.sqrLength();
    if (sqr < Mathf::kEpsilon) return zero();
    return onNormal * (dot(v, onNormal) / sqr);
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float dist = toTarget.length();
    // The dist == 0 test matters for a negative maxDistanceDelta, where the first test fails and
    // the division below would be by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + toTarget / dist * maxDistanceDelta;
}

bool Vector3::approximately(Vector3 a, Vector3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
