/*
 * Builds, combines, applies and inverts 4x4 transforms. The builders start from identity, or from
 * zeros for perspective, and fill in elements by (row, col), which hides the column-major storage;
 * the cofactor code indexes the flat array directly. Points are column vectors, so basis vectors
 * and translation sit in columns and the right-hand factor of a product acts first. determinant
 * and inverse share one cofactor routine, so both see the same determinant, computed in double
 * before it is narrowed.
 */
#include "platform/math/matrix4.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/mathf.h"

Matrix4 Matrix4::identity() {
    Matrix4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

// The offset fills the last column (m[12] to m[14]), where it is multiplied by w: points with w =
// 1 move, directions with w = 0 do not.
Matrix4 Matrix4::translation(Vector3 offset) {
    Matrix4 r = identity();
    r(0, 3) = offset.x;
    r(1, 3) = offset.y;
    r(2, 3) = offset.z;
    return r;
}

Matrix4 Matrix4::rotation(Quaternion q) {
    // Most objects (nearly every UI element) are not turned, and normalising
    // costs a square root and four divisions. For exactly (0, 0, 0, 1), signs
    // of the zeros included, the general path below gives identity() to the bit.
    if (std::bit_cast<std::uint32_t>(q.x) == 0 && std::bit_cast<std::uint32_t>(q.y) == 0 &&
        std::bit_cast<std::uint32_t>(q.z) == 0 && q.w == 1.0f)
        return identity();
    // A zero quaternion normalises to the identity rotation, so the result is still a valid
    // matrix.
    q = q.normalized();
    // Columns are the rotated basis vectors.
    Vector3 c0 = q * Vector3::right();
    Vector3 c1 = q * Vector3::up();
    Vector3 c2 = q * Vector3::forward();
    Matrix4 r = identity();
    const Vector3* columns[3] = {&c0, &c1, &c2};
    for (int col = 0; col < 3; ++col) {
        r(0, col) = columns[col]->x;
        r(1, col) = columns[col]->y;
        r(2, col) = columns[col]->z;
    }
    return r;
}

Matrix4 Matrix4::scaling(Vector3 scale) {
    Matrix4 r = identity();
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    return r;
}

// Gets the product of the three matrices without multiplying any. Multiplying by a scaling on the
// right scales columns, so column 0 takes scale.x, column 1 scale.y and column 2 scale.z; scaling
// rows instead would apply the scale after the rotation. The position is written last and is
// neither rotated nor scaled.
Matrix4 Matrix4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 r = Matrix4::rotation(rotation);
    for (int i = 0; i < 3; ++i) {
        r(i, 0) *= scale.x;
        r(i, 1) *= scale.y;
        r(i, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4 Matrix4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // Cotangent of half the field of view: 90 degrees gives 1, so a point at y = z lands on the
    // top edge after the divide.
    float f = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
    Matrix4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Left-handed view (+z ahead): z_clip = a * z + b with w_clip = +z, chosen so
    // z = near -> -1 and z = far -> +1 after the divide.
    r(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    // With near 1 and far 3, a is 2 and b is -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
    // 1. near and far must differ, and neither may be 0 if both ends are to map this way.
    r(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    // Copies view z into clip w. The matrix started as zeros, so (3, 3) stays 0 and w is exactly
    // z; starting from identity would add 1 to it.
    r(3, 2) = 1.0f;
    return r;
}

// Each axis gets a scale and an offset that centre its range on 0. With left 0 and right 800, x is
// scaled by 0.0025 and shifted by -1, so 0 maps to -1 and 800 to +1. The two bounds of an axis
// must differ, because their difference is the divisor.
Matrix4 Matrix4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Matrix4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farZ - nearZ);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Matrix4 Matrix4::lookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 f = (target - eye).normalized();
    if (f == Vector3::zero()) f = Vector3::forward();
    // The operand order fixes the handedness: up +y and forward +z give right +x. Swapping them
    // would mirror the view.
    Vector3 r = Vector3::cross(up, f);
    if (r.length() < 1e-6f) {
        // Looking straight along up: any perpendicular up will do, take one that
        // is stable (world forward, or world up when looking along forward).
        Vector3 alt = std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::up();
        // The 0.9 limit keeps the substitute well away from the view direction, so this cross
        // product cannot come out near zero.
        r = Vector3::cross(alt, f);
    }
    r.normalize();
    // f and r are perpendicular unit vectors, so this is already unit length. It replaces the
    // caller's up, which need not be perpendicular to f.
    Vector3 u = Vector3::cross(f, r);
    // Rows are the camera axes: the inverse of the camera's rotation + position.
    Matrix4 v = identity();
    const Vector3 axes[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        v(i, 0) = axes[i].x;
        v(i, 1) = axes[i].y;
        v(i, 2) = axes[i].z;
        // Moves the eye to the origin, measured along each camera axis. For an eye at (0, 0, -10)
        // looking at the origin, the z row gets +10, so the target lies at view z = 10.
        v(i, 3) = -Vector3::dot(axes[i], eye);
    }
    return v;
}

Vector3 Matrix4::multiplyPoint(Vector3 p) const {
    Vector4 h = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // For an affine matrix w is 1 and the divide changes nothing. When w is 0 the point has no
    // finite image, and the undivided x, y, z are returned instead of infinities.
    if (h.w != 0.0f) return {h.x / h.w, h.y / h.w, h.z / h.w};
    return {h.x, h.y, h.z};
}

// Any scale in the matrix stays in the result, so a unit direction may come back with another
// length.
Vector3 Matrix4::multiplyVector(Vector3 v) const {
    const Matrix4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {

// Cofactor expansion (as in the MESA GLU inverse), in double so a well-
// conditioned trs inverts back to the identity within float precision. inv
// receives the adjugate; the determinant is returned.
double adjugate(const float* m, double* inv) {
    // The cast on each first factor makes the whole product double, since multiplication runs left
    // to right; without it the first product would be rounded to float. The same formulas serve
    // row-major and column-major storage, because the inverse of a transpose is the transpose of
    // the inverse.
    inv[0] = double(m[5]) * m[10] * m[15] - double(m[5]) * m[11] * m[14] - double(m[9]) * m[6] * m[15] +
             double(m[9]) * m[7] * m[14] + double(m[13]) * m[6] * m[11] - double(m[13]) * m[7] * m[10];
    inv[4] = -double(m[4]) * m[10] * m[15] + double(m[4]) * m[11] * m[14] + double(m[8]) * m[6] * m[15] -
             double(m[8]) * m[7] * m[14] - double(m[12]) * m[6] * m[11] + double(m[12]) * m[7] * m[10];
    inv[8] = double(m[4]) * m[9] * m[15] - double(m[4]) * m[11] * m[13] - double(m[8]) * m[5] * m[15] +
             double(m[8]) * m[7] * m[13] + double(m[12]) * m[5] * m[11] - double(m[12]) * m[7] * m[9];
    inv[12] = -double(m[4]) * m[9] * m[14] + double(m[4]) * m[10] * m[13] + double(m[8]) * m[5] * m[14] -
              double(m[8]) * m[6] * m[13] - double(m[12]) * m[5] * m[10] + double(m[12]) * m[6] * m[9];
    inv[1] = -double(m[1]) * m[10] * m[15] + double(m[1]) * m[11] * m[14] + double(m[9]) * m[2] * m[15] -
             double(m[9]) * m[3] * m[14] - double(m[13]) * m[2] * m[11] + double(m[13]) * m[3] * m[10];
    inv[5] = double(m[0]) * m[10] * m[15] - double(m[0]) * m[11] * m[14] - double(m[8]) * m[2] * m[15] +
             double(m[8]) * m[3] * m[14] + double(m[12]) * m[2] * m[11] - double(m[12]) * m[3] * m[10];
    inv[9] = -double(m[0]) * m[9] * m[15] + double(m[0]) * m[11] * m[13] + double(m[8]) * m[1] * m[15] -
             double(m[8]) * m[3] * m[13] - double(m[12]) * m[1] * m[11] + double(m[12]) * m[3] * m[9];
    inv[13] = double(m[0]) * m[9] * m[14] - double(m[0]) * m[10] * m[13] - double(m[8]) * m[1] * m[14] +
              double(m[8]) * m[2] * m[13] + double(m[12]) * m[1] * m[10] - double(m[12]) * m[2] * m[9];
    inv[2] = double(m[1]) * m[6] * m[15] - double(m[1]) * m[7] * m[14] - double(m[5]) * m[2] * m[15] +
             double(m[5]) * m[3] * m[14] + double(m[13]) * m[2] * m[7] - double(m[13]) * m[3] * m[6];
    inv[6] = -double(m[0]) * m[6] * m[15] + double(m[0]) * m[7] * m[14] + double(m[4]) * m[2] * m[15] -
             double(m[4]) * m[3] * m[14] - double(m[12]) * m[2] * m[7] + double(m[12]) * m[3] * m[6];
    inv[10] = double(m[0]) * m[5] * m[15] - double(m[0]) * m[7] * m[13] - double(m[4]) * m[1] * m[15] +
              double(m[4]) * m[3] * m[13] + double(m[12]) * m[1] * m[7] - double(m[12]) * m[3] * m[5];
    inv[14] = -double(m[0]) * m[5] * m[14] + double(m[0]) * m[6] * m[13] + double(m[4]) * m[1] * m[14] -
              double(m[4]) * m[2] * m[13] - double(m[12]) * m[1] * m[6] + double(m[12]) * m[2] * m[5];
    inv[3] = -double(m[1]) * m[6] * m[11] + double(m[1]) * m[7] * m[10] + double(m[5]) * m[2] * m[11] -
             double(m[5]) * m[3] * m[10] - double(m[9]) * m[2] * m[7] + double(m[9]) * m[3] * m[6];
    inv[7] = double(m[0]) * m[6] * m[11] - double(m[0]) * m[7] * m[10] - double(m[4]) * m[2] * m[11] +
             double(m[4]) * m[3] * m[10] + double(m[8]) * m[2] * m[7] - double(m[8]) * m[3] * m[6];
    inv[11] = -double(m[0]) * m[5] * m[11] + double(m[0]) * m[7] * m[9] + double(m[4]) * m[1] * m[11] -
              double(m[4]) * m[3] * m[9] - double(m[8]) * m[1] * m[7] + double(m[8]) * m[3] * m[5];
    inv[15] = double(m[0]) * m[5] * m[10] - double(m[0]) * m[6] * m[9] - double(m[4]) * m[1] * m[10] +
              double(m[4]) * m[2] * m[9] + double(m[8]) * m[1] * m[6] - double(m[8]) * m[2] * m[5];
    // Column 0 of m against row 0 of the adjugate: that is element (0, 0) of their product, which
    // equals the determinant. It reads inv, so it must come after the cofactors are filled in.
    return double(m[0]) * inv[0] + double(m[1]) * inv[4] + double(m[2]) * inv[8] + double(m[3]) * inv[12];
}

}  // namespace

float Matrix4::determinant() const {
    double inv[16];
    return static_cast<float>(adjugate(m, inv));
}

Matrix4 Matrix4::inverse() const {
    double inv[16];
    double det = adjugate(m, inv);
    Matrix4 r;
    // Only an exact zero counts as singular, so a nearly singular matrix is still inverted and can
    // give very large elements. Overflow or NaN in the determinant also returns the zero matrix
    // that r starts as.
    if (det == 0.0 || !std::isfinite(det)) return r;
    // For a uniform scaling by 2 the determinant is 8 and inv[0] is 4, giving 0.5. Dividing in
    // double and narrowing last keeps the rounding to one step per element.
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4 Matrix4::transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    return r;
}

bool Matrix4::approximately(const Matrix4& a, const Matrix4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

// Element (row, col) is row of a times column of b, so in a * b the transform b is applied first;
// swapping the operands generally changes the result.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4& a, Vector4 v) {
    Vector4 r;
    // Pointers to the local result's fields let the loop write them by row number.
    float* out[4] = {&r.x, &r.y, &r.z, &r.w};
    for (int row = 0; row < 4; ++row)
        *out[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}
