#pragma once
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

// A 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row], so
// `m` can be handed to OpenGL as is (no transpose). Points are column vectors:
// (A * B) * p == A * (B * p). Default-constructed to all zero.
//
// View space is left-handed like the world: the camera looks along +z, x right,
// y up. The projections map it to OpenGL clip space (NDC z in -1..1).
struct Matrix4 {
    float m[16] = {};

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 column(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }

    static Matrix4 identity();
    static Matrix4 translation(Vector3 offset);
    static Matrix4 rotation(Quaternion q);   // q normalised first; zero gives identity
    static Matrix4 scaling(Vector3 scale);
    // translation(position) * rotation(rotation) * scaling(scale): scale first,
    // then rotate, then move (an object's local-to-parent matrix).
    static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);

    // Clip-space projection. fovYDegrees is the full vertical field of view;
    // aspect = width / height. z_view = near maps to NDC -1, z_view = far to +1;
    // clip w = z_view.
    static Matrix4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    // Orthographic projection of the view-space box to NDC -1..1 on every axis,
    // z = near to -1 and z = far to +1.
    static Matrix4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    // World-to-view matrix of a camera at eye looking at target: target lands on
    // the +z view axis, and view +y is as close to `up` as possible. When up is
    // parallel to the view direction another up is chosen; when eye == target the
    // camera looks along world +z.
    static Matrix4 lookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    // Full 4x4 transform with perspective divide (by w when w != 0).
    Vector3 multiplyPoint(Vector3 p) const;
    // Affine transform of a point (bottom row ignored, no divide); faster.
    // Inline: the UI takes every vertex of every frame through it.
    Vector3 multiplyPoint3x4(Vector3 p) const {
        const Matrix4& a = *this;
        return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
    }
    // Direction: upper 3x3 only, translation ignored.
    Vector3 multiplyVector(Vector3 v) const;

    float determinant() const;
    // General 4x4 inverse; the all-zero matrix when this is singular.
    Matrix4 inverse() const;
    Matrix4 transposed() const;

    // Every element within eps.
    static bool approximately(const Matrix4& a, const Matrix4& b, float eps = 1e-5f);

    friend bool operator==(const Matrix4& a, const Matrix4& b) = default;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
Vector4 operator*(const Matrix4& a, Vector4 v);
