/*
 * Checks the 4x4 matrix type: its storage order, its transforms, its inverse, and the projection
 * and view builders. The scale, rotate and move cases sit in a table, and one parameterised test
 * compares the matrix for each row with the same move worked out from vectors and a quaternion.
 * The other tests use inputs whose results can be worked out on paper. The tests share no changing
 * state, so they can run in any order.
 */
#include "platform/math/matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "math_test_support.h"

namespace {

// Element (row, column) lives at m[column * 4 + row], so the translation's x, at row 0 and column
// 3, is m[12]. Code that fills or copies m directly depends on this order.
TEST(Matrix4, IsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4 t = Matrix4::translation({1, 2, 3});
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t.column(3), (Vector4{1, 2, 3, 1}));
    EXPECT_EQ(t.row(3), (Vector4{0, 0, 0, 1}));
    EXPECT_EQ(t.transposed()(3, 0), 1);
    EXPECT_EQ(t.transposed().transposed(), t);
}

struct TrsCase {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

const TrsCase kTrsCases[] = {
    {"Identity", Vector3::zero(), Quaternion::identity(), Vector3::one()},
    {"MoveOnly", {5, -3, 100}, Quaternion::identity(), Vector3::one()},
    {"Rotated", {0, 2, 0}, Quaternion::euler(10, 350, 120), Vector3::one()},
    {"NonUniformScale", {1, 2, 3}, Quaternion::euler(-30, 45, 60), {2, 0.5f, 3}},
    {"MirroredScale", {-4, 0, 9}, Quaternion::euler(0, 90, 0), {-1, 1, 1}},
    {"FarFromOrigin", {2000, 50, -3000}, Quaternion::euler(5, 200, 15), {0.1f, 0.1f, 0.1f}},
};

class Matrix4TrsTest : public ::testing::TestWithParam<TrsCase> {};

TEST_P(Matrix4TrsTest, TransformsLikeScaleRotateMoveAndInvertsToIdentity) {
    const TrsCase& c = GetParam();
    Matrix4 m = Matrix4::trs(c.position, c.rotation, c.scale);
    const Vector3 p{0.3f, -2, 1.5f};
    // Scale comes first, then rotation, then the move. For NonUniformScale the point {0.3, -2,
    // 1.5} is scaled to {0.6, -1, 4.5} before it is turned.
    Vector3 expected = c.position + c.rotation * Vector3::scale(c.scale, p);
    EXPECT_VEC3_NEAR(m.multiplyPoint3x4(p), expected, 1e-3f);
    EXPECT_VEC3_NEAR(m.multiplyPoint(p), expected, 1e-3f);
    // Directions ignore the translation, so the large positions in the table add no rounding error
    // and the tolerance can be a hundred times tighter.
    EXPECT_VEC3_NEAR(m.multiplyVector(p), c.rotation * Vector3::scale(c.scale, p), 1e-5f);
    EXPECT_TRUE(Matrix4::approximately(
        m, Matrix4::translation(c.position) * Matrix4::rotation(c.rotation) * Matrix4::scaling(c.scale)));
    // Float keeps about seven digits of the largest term: the inverse of a small
    // scale far from the origin carries |position| / scale in its last column.
    float minScale = std::min({std::fabs(c.scale.x), std::fabs(c.scale.y), std::fabs(c.scale.z)});
    // FarFromOrigin has a position length of about 3606 and a scale of 0.1, which gives an eps
    // near 0.072, while Identity gets 2e-6.
    float eps = 2e-6f * (1 + c.position.length() / minScale);
    EXPECT_TRUE(Matrix4::approximately(m * m.inverse(), Matrix4::identity(), eps));
    EXPECT_TRUE(Matrix4::approximately(m.inverse() * m, Matrix4::identity(), eps));
    EXPECT_VEC3_NEAR(m.inverse().multiplyPoint(m.multiplyPoint(p)), p, eps);
}

INSTANTIATE_TEST_SUITE_P(Matrix4Trs, Matrix4TrsTest, ::testing::ValuesIn(kTrsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Matrix4, InvertsAGeneralMatrixAndReportsSingularAsZero) {
    Matrix4 general;
    // Filled column by column, so the first column is {2, 1, 0, 0.5}. The last row is not {0, 0,
    // 0, 1}, so an inverse that assumes an affine matrix would fail here.
    const float values[16] = {2, 1, 0, 0.5f, -1, 3, 1, 0, 0, 2, 4, 1, 0.25f, 0, 1, 2};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    EXPECT_NE(general.determinant(), 0.0f);
    EXPECT_TRUE(Matrix4::approximately(general * general.inverse(), Matrix4::identity(), 1e-5f));
    EXPECT_TRUE(Matrix4::approximately(general.inverse().inverse(), general, 1e-4f));
    // Flattening y makes the determinant 0, so there is no inverse. The result must equal
    // Matrix4{} exactly and not hold infinities from a division by zero.
    EXPECT_EQ(Matrix4::scaling({1, 0, 1}).inverse(), Matrix4{});
    EXPECT_FLOAT_EQ(Matrix4::scaling({2, 3, 4}).determinant(), 24);
}

TEST(Matrix4, PerspectiveMapsNearToMinusOneAndFarToPlusOne) {
    const float nearZ = 0.3f, farZ = 1000, fovY = 60, aspect = 16.0f / 9.0f;
    Matrix4 p = Matrix4::perspective(fovY, aspect, nearZ, farZ);
    EXPECT_NEAR(p.multiplyPoint({0, 0, nearZ}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint({0, 0, farZ}).z, 1.0f, 1e-4f);
    EXPECT_EQ((p * Vector4{0, 0, 5, 1}).w, 5.0f) << "clip w is the view depth ahead of the camera";
    // The top edge of the field of view lands on the top of the screen, the side
    // edge on its right; +x stays right and +y stays up (no mirroring).
    const float z = 10;
    // At depth 10 with a 60 degree view this is 10 * tan(30) = 5.77, and the side edge is at 5.77
    // * 16 / 9 = 10.26.
    const float halfHeight = z * std::tan(fovY * 0.5f * Mathf::kDeg2Rad);
    EXPECT_NEAR(p.multiplyPoint({0, halfHeight, z}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint({halfHeight * aspect, 0, z}).x, 1.0f, 1e-5f);
}

TEST(Matrix4, OrthoMapsTheBoxToTheUnitCube) {
    Matrix4 o = Matrix4::ortho(-4, 4, -2, 2, 0.5f, 100);
    EXPECT_VEC3_NEAR(o.multiplyPoint({-4, -2, 0.5f}), (Vector3{-1, -1, -1}), 1e-6f);
    EXPECT_VEC3_NEAR(o.multiplyPoint({4, 2, 100}), (Vector3{1, 1, 1}), 1e-6f);
    EXPECT_VEC3_NEAR(o.multiplyPoint({0, 0, 50.25f}), (Vector3{0, 0, 0}), 1e-6f);
}

TEST(Matrix4, LookAtPutsTheTargetAheadOnPlusZ) {
    const Vector3 eye{10, 5, -20};
    const Vector3 target{12, 4, 0};
    Matrix4 view = Matrix4::lookAt(eye, target, Vector3::up());
    float distance = Vector3::distance(eye, target);
    EXPECT_VEC3_NEAR(view.multiplyPoint(target), (Vector3{0, 0, distance}), 1e-4f);
    EXPECT_VEC3_NEAR(view.multiplyPoint(eye), Vector3::zero(), 1e-4f);
    // A point above the target is up in view space.
    EXPECT_GT(view.multiplyPoint(target + Vector3::up()).y, 0.0f);
    // The view matrix is the inverse of the camera object's own transform.
    Matrix4 camera = Matrix4::trs(eye, Quaternion::lookRotation(target - eye), Vector3::one());
    EXPECT_TRUE(Matrix4::approximately(view, camera.inverse(), 1e-4f));
    // Looking straight down still gives an orthonormal, finite view.
    Matrix4 down = Matrix4::lookAt({0, 10, 0}, Vector3::zero(), Vector3::up());
    // The view direction is parallel to up here, so their cross product is zero and gives no side
    // axis; lookAt has to find another one.
    EXPECT_VEC3_NEAR(down.multiplyPoint(Vector3::zero()), (Vector3{0, 0, 10}), 1e-5f);
    EXPECT_NEAR(std::fabs(down.determinant()), 1.0f, 1e-5f);
}

}  // namespace
