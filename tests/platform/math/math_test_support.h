#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

// Readable failure messages for the math types (found by GoogleTest through ADL
// in the global namespace).
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Vector4 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline ::testing::AssertionResult vectorsNear(const char* aExpr, const char* bExpr, const char*,
                                              Vector3 a, Vector3 b, float eps) {
    if (Vector3::approximately(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aExpr << " = " << ::testing::PrintToString(a) << " differs from " << bExpr << " = "
           << ::testing::PrintToString(b) << " by more than " << eps;
}

inline ::testing::AssertionResult rotationsNear(const char* aExpr, const char* bExpr, const char*,
                                                Quaternion a, Quaternion b, float eps) {
    if (Quaternion::approximately(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aExpr << " = " << ::testing::PrintToString(a) << " is not the rotation " << bExpr
           << " = " << ::testing::PrintToString(b) << " (eps " << eps << ")";
}

inline bool hasNaN(Quaternion q) {
    return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w);
}
inline bool hasNaN(Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

namespace {
// Table cases (structs with a `name`, declared in each test file's unnamed
// namespace, which is this same namespace) print as their name on failure
// instead of as raw bytes.
template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace

#define EXPECT_VEC3_NEAR(a, b, eps) EXPECT_PRED_FORMAT3(vectorsNear, a, b, eps)
#define EXPECT_ROT_NEAR(a, b, eps) EXPECT_PRED_FORMAT3(rotationsNear, a, b, eps)

// Angles compared on the circle: 359.9999 and 0 are 0.0001 apart.
#define EXPECT_ANGLE_NEAR(a, b, eps) EXPECT_NEAR(Mathf::deltaAngle((a), (b)), 0.0f, (eps))
