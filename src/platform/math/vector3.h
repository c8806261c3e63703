#pragma once

// A 3-vector of floats: positions (metres), directions, velocities, Euler angles
// (degrees). World is y-up and left-handed: right (x), up (y), forward (z).
// Plain value type; default-constructed to zero. == and != compare exactly; use
// approximately() for computed values.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Components by index 0..2 (asserted in debug builds).
    float& operator[](int i);
    float operator[](int i) const;

    float length() const;
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; vectors shorter than 1e-5 give zero
    // (so the direction of numerical noise is never blown up to unit length).
    Vector3 normalized() const;
    // Normalises in place, same rule as normalized().
    void normalize();

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual formula; in the left-handed world cross(right, up) = forward.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b);
    // t clamped to 0..1.
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float angle(Vector3 from, Vector3 to);
    // v with its component along normal removed (normal need not be unit length);
    // v itself when normal is zero.
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
    // The component of v along onNormal (need not be unit length); zero when
    // onNormal is zero.
    static Vector3 project(Vector3 v, Vector3 onNormal);
    // Moves current in a straight line towards target by at most maxDistanceDelta;
    // never overshoots.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Every component within eps (absolute).
    static bool approximately(Vector3 a, Vector3 b, float eps = 1e-5f);

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
