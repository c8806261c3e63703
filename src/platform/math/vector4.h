/*
 * A header-only 4-vector whose arithmetic is constexpr and works component by component, apart
 * from dot, which sums the products into one float.
 */
#pragma once

// A 4-vector of floats (homogeneous points, shader parameters). Plain value type;
// default-constructed to zero. == and != compare exactly.
struct Vector4 {
    // The order x, y, z, w is fixed by the brace initialisers below, which fill the members by
    // position.
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    static constexpr float dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // t clamped to 0..1.
    static constexpr Vector4 lerp(Vector4 a, Vector4 b, float t) {
        // Clamping in place keeps the header free of includes; t = 1.5 becomes 1, while a NaN
        // fails both tests and passes through.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
