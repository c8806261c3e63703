#pragma once
#include "platform/math/vector3.h"

// A rotation as a unit quaternion (x, y, z imaginary, w real).
//
// Conventions (record files and the game's components depend on them):
// - a positive angle about right (x) lowers the nose, about up (y) turns right,
//   about forward (z) rolls left (the standard right-hand-rule formulas applied in
//   the left-handed, y-up world);
// - a * b applies b first, then a (so parent * local);
// - Euler (x, y, z) in degrees means z first, then x, then y, each about the fixed
//   world axes: euler(x, y, z) == euler(0, y, 0) * euler(x, 0, 0) * euler(0, 0, z).
//
// The all-zero quaternion (the default) is a valid value. Used as a rotation
// (rotating a vector, eulerAngles, toAngleAxis, angle, slerp, lerp, normalized)
// it counts as the identity: rotating a vector by it returns the vector unchanged.
// The algebra on its raw components keeps it zero: zero * q = zero, inverse(zero) =
// zero, dot = 0. Nothing here returns NaN for it.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // From Euler degrees, any values (negative, beyond 360).
    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion euler(Vector3 degrees);
    // Bit for bit euler(0, 0, zDegrees), with one sine and cosine instead of
    // three: the UI's pictures turn about the screen normal every frame.
    static Quaternion eulerZ(float zDegrees);
    // Euler rotations that differ only in y (an object spun about its own up
    // axis every frame), with the x and z terms worked out once: at(y) is bit
    // for bit euler(x, y, z).
    class YawSweep {
    public:
        YawSweep(float xDegrees, float zDegrees);
        Quaternion at(float yDegrees) const;
        // Bit for bit {at(yDegrees), at(-yDegrees)}, from one sine and cosine:
        // the half angles of y and -y share the cosine and differ only in the
        // sine's sign (neighbouring blades counter-rotate).
        struct BothWays;
        BothWays atBothWays(float yDegrees) const;
        float xDegrees() const { return m_xDegrees; }
        float zDegrees() const { return m_zDegrees; }

    private:
        float m_xDegrees;
        float m_zDegrees;
        double m_sinX, m_cosX, m_sinZ, m_cosZ;
    };
    // Euler degrees, each in [0, 360), such that euler(eulerAngles()) is this
    // rotation. At pitch +-90 (gimbal lock) z is 0 and y carries the whole yaw/roll.
    Vector3 eulerAngles() const;

    // Rotation of `degrees` about `axis` (need not be unit length); identity for a
    // zero axis.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // The rotation as an angle in [0, 360] degrees about a unit axis. For the
    // identity (or zero) the angle is 0 and the axis is right (1, 0, 0).
    void toAngleAxis(float& degrees, Vector3& axis) const;

    // Angle in degrees (0..180) between two rotations; q and -q are 0 apart.
    static float angle(Quaternion a, Quaternion b);
    // Shortest rotation turning fromDirection onto toDirection (need not be unit).
    // Opposite directions: 180 degrees about some axis perpendicular to from.
    // Identity when either is zero.
    static Quaternion fromToRotation(Vector3 fromDirection, Vector3 toDirection);
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as
    // possible. Identity when forward is zero; when up is parallel to forward, the
    // shortest rotation from world forward to `forward`.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    // Spherical blend along the shorter arc at constant angular speed; t clamped
    // to 0..1. Result is unit length.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    // As slerp, t not clamped (extrapolates beyond the endpoints).
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    // Component blend along the shorter arc, then normalised; t clamped to 0..1.
    // Cheaper than slerp, not constant speed.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);

    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Inverse rotation: conjugate divided by the squared norm (so it stays exact
    // for slightly unnormalised input); zero for the zero quaternion.
    static Quaternion inverse(Quaternion q);
    Quaternion inverse() const { return inverse(*this); }
    // Unit length; the identity when this is (nearly) zero.
    Quaternion normalized() const;
    // The same rotation within eps per component (q and -q are the same rotation).
    static bool approximately(Quaternion a, Quaternion b, float eps = 1e-5f);

    // Exact component equality (q and -q are NOT equal here).
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

struct Quaternion::YawSweep::BothWays {
    Quaternion turned;     // at(y)
    Quaternion reversed;   // at(-y)
};

// Composition: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v by q (q assumed unit; the zero quaternion returns v unchanged).
// Inline because every world pose and matrix goes through it: where it is
// built into Matrix4::rotation the shared products are worked out once.
inline Vector3 operator*(Quaternion q, Vector3 v) {
    // Rotation matrix applied directly; for the zero quaternion every cross term
    // vanishes and v comes back unchanged.
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}
