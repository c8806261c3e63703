#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace {

// Euler conversions run in double: the readings are compared against record files
// and scene values, and float trigonometry loses a few thousandths of a degree.
struct QuatD {
    double x, y, z, w;
};

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

QuatD mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Unit-length copy; identity for (nearly) zero or non-finite input.
QuatD unitD(const QuatD& d) {
    double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    if (!(len > 1e-30) || !std::isfinite(len)) return {0, 0, 0, 1};
    return {d.x / len, d.y / len, d.z / len, d.w / len};
}

QuatD unitD(Quaternion q) { return unitD(QuatD{q.x, q.y, q.z, q.w}); }

Quaternion toFloat(const QuatD& d) {
    return {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z),
            static_cast<float>(d.w)};
}

// Half-angle sine and cosine of a rotation given in degrees, reduced first so
// large inputs (e.g. 36000 + 10) keep their precision.
void halfSinCos(float degrees, double& s, double& c) {
    double half = std::fmod(static_cast<double>(degrees), 720.0) * kDegToRadD * 0.5;
    s = std::sin(half);
    c = std::cos(half);
}

// Radians to degrees in [0, 360), never 360 itself nor -0.
float wrapDegrees(double radians) {
    double deg = std::fmod(radians * kRadToDegD, 360.0);
    if (deg < 0) deg += 360.0;
    float f = static_cast<float>(deg);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

// Rotation matrix (rows of the orthonormal basis columns r, u, f) to quaternion,
// picking the largest diagonal term for stability.
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    QuatD q;
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return toFloat(q).normalized();
}

}  // namespace

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
    double sx, cx, sy, cy, sz, cz;
    halfSinCos(xDegrees, sx, cx);
    halfSinCos(yDegrees, sy, cy);
    halfSinCos(zDegrees, sz, cz);
    // z first, then x, then y about the world axes.
    QuatD q = mul(mul(QuatD{0, sy, 0, cy}, QuatD{sx, 0, 0, cx}), QuatD{0, 0, sz, cz});
    return toFloat(q);
}

Quaternion Quaternion::euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::eulerZ(float zDegrees) {
    // A NaN or infinite angle spreads into every product of euler()'s: its
    // bits are euler()'s own.
    if (!std::isfinite(zDegrees)) return euler(0, 0, zDegrees);
    double s, c;
    halfSinCos(zDegrees, s, c);
    // euler()'s products with sin 0 and cos 0 = 1 are exact, and the one that
    // keeps s adds +0 to it, which turns -0 (from z = -0) into +0.
    return toFloat(QuatD{0, 0, s == 0 ? 0.0 : s, c});
}

Quaternion::YawSweep::YawSweep(float xDegrees, float zDegrees) : m_xDegrees(xDegrees), m_zDegrees(zDegrees) {
    halfSinCos(xDegrees, m_sinX, m_cosX);
    halfSinCos(zDegrees, m_sinZ, m_cosZ);
}

Quaternion Quaternion::YawSweep::at(float yDegrees) const {
    double sy, cy;
    halfSinCos(yDegrees, sy, cy);
    // The very products of euler(), in its order, so the bits match.
    QuatD q = mul(mul(QuatD{0, sy, 0, cy}, QuatD{m_sinX, 0, 0, m_cosX}), QuatD{0, 0, m_sinZ, m_cosZ});
    return toFloat(q);
}

Quaternion::YawSweep::BothWays Quaternion::YawSweep::atBothWays(float yDegrees) const {
    // The sign of a NaN's sine is not worth relying on.
    if (!std::isfinite(yDegrees)) return {at(yDegrees), at(-yDegrees)};
    // fmod, the scaling and the library's sine are odd and its cosine even,
    // so halfSinCos(-y) is exactly (-sy, cy).
    double sy, cy;
    halfSinCos(yDegrees, sy, cy);
    const QuatD x{m_sinX, 0, 0, m_cosX};
    const QuatD z{0, 0, m_sinZ, m_cosZ};
    return {toFloat(mul(mul(QuatD{0, sy, 0, cy}, x), z)), toFloat(mul(mul(QuatD{0, -sy, 0, cy}, x), z))};
}

Vector3 Quaternion::eulerAngles() const {
    QuatD q = unitD(*this);
    // Elements of the rotation matrix R = Ry * Rx * Rz that isolate each angle:
    // row 1 is (cos x sin z, cos x cos z, -sin x).
    double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    double sinX = 2.0 * (q.w * q.x - q.y * q.z);
    double cosX = std::hypot(m10, m11);
    double ax = std::atan2(sinX, cosX);
    double ay, az;
    if (cosX > 1e-6) {
        double m02 = 2.0 * (q.x * q.z + q.w * q.y);
        double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (pitch +90) or y + z (pitch -90) is defined.
        // Put it all in y so the reading is stable.
        double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        double m20 = 2.0 * (q.x * q.z - q.w * q.y);
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {wrapDegrees(ax), wrapDegrees(ay), wrapDegrees(az)};
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    double s, c;
    halfSinCos(degrees, s, c);
    return toFloat(QuatD{n.x * s, n.y * s, n.z * s, c});
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    QuatD q = unitD(*this);
    double sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = static_cast<float>(2.0 * std::atan2(sinHalf, q.w) * kRadToDegD);
    if (sinHalf < 1e-9) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    axis = {static_cast<float>(q.x / sinHalf), static_cast<float>(q.y / sinHalf),
            static_cast<float>(q.z / sinHalf)};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    QuatD ua = unitD(a);
    QuatD r = mul(QuatD{-ua.x, -ua.y, -ua.z, ua.w}, unitD(b));
    double sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(sinHalf, std::fabs(r.w)) * kRadToDegD);
}

Quaternion Quaternion::fromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    Vector3 f = fromDirection.normalized();
    Vector3 t = toDirection.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    float d = Vector3::dot(f, t);
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(Vector3::right(), f);
        if (axis.sqrLength() < 1e-6f) axis = Vector3::cross(Vector3::up(), f);
        return angleAxis(180.0f, axis);
    }
    // Half-way quaternion: (cross, 1 + dot) normalised is the rotation by the
    // angle between f and t, without any trigonometry.
    Vector3 c = Vector3::cross(f, t);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::cross(up, f);
    if (r.length() < 1e-6f) return fromToRotation(Vector3::forward(), f);
    r.normalize();
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    QuatD qa = unitD(a);
    QuatD qb = unitD(b);
    double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    if (d < 0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.99999) {
        // Nearly equal: sin(theta) ~ 0, a normalised linear blend is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(d);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    QuatD r{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
            qa.w * wa + qb.w * wb};
    return toFloat(unitD(r));
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::clamp01(t);
    Quaternion qa = a.normalized();
    Quaternion qb = b.normalized();
    if (dot(qa, qb) < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    Quaternion r{qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t,
                 qa.w + (qb.w - qa.w) * t};
    return r.normalized();
}

Quaternion Quaternion::inverse(Quaternion q) {
    float n = dot(q, q);
    if (n < Mathf::kEpsilon) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const { return toFloat(unitD(*this)); }

bool Quaternion::approximately(Quaternion a, Quaternion b, float eps) {
    auto near = [eps](Quaternion p, Quaternion q) {
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps &&
               std::fabs(p.z - q.z) <= eps && std::fabs(p.w - q.w) <= eps;
    };
    return near(a, b) || near(a, Quaternion{-b.x, -b.y, -b.z, -b.w});
}
