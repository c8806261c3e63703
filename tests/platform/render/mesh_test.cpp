/*
 * Builds each primitive mesh and checks its geometry against a table of expected bounds. One
 * parameterised test walks the vertices for bounds and unit normals, then the triangles for
 * winding, and the same table drives the check that names convert both ways. A new shape therefore
 * needs just a row in the table to get these checks.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace {

struct MeshCase {
    const char* name;
    PrimitiveMesh mesh;
    Vector3 min;
    Vector3 max;
    bool isConvex;   // normals point away from the centre of the bounds
};

class PrimitiveMeshes : public ::testing::TestWithParam<MeshCase> {};

// The name serves three ends: it is the test's suffix, the expected result of primitiveMeshName()
// and the input of parsePrimitiveMesh(). It must match the library's spelling and hold no spaces,
// which GoogleTest does not accept in test names.
const MeshCase kMeshes[] = {
    {"Box", PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Cylinder", PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"Capsule", PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"Cone", PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"Torus", PrimitiveMesh::Torus, {-0.625f, -0.125f, -0.625f}, {0.625f, 0.125f, 0.625f}, false},
    {"Plane", PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}, false},
    {"Quad", PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    {"Quadcopter", PrimitiveMesh::Quadcopter, {-0.46f, 0, -0.46f}, {0.46f, 0.085f, 0.46f}, false},
};

}  // namespace

TEST_P(PrimitiveMeshes, FillTheirDocumentedBoundsWithOutwardFacingTriangles) {
    const MeshCase& c = GetParam();
    const MeshData mesh = buildPrimitiveMesh(c.mesh);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // The bounds start inside out, so the first vertex replaces both of them.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : mesh.vertices) {
        lo = Vector3::min(lo, v.position);
        hi = Vector3::max(hi, v.position);
        EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
    }
    // Round shapes and the drone's parts reach their bounds to within a few per cent.
    EXPECT_TRUE(Vector3::approximately(lo, c.min, 0.03f)) << lo.x << " " << lo.y << " " << lo.z;
    EXPECT_TRUE(Vector3::approximately(hi, c.max, 0.03f)) << hi.x << " " << hi.y << " " << hi.z;

    const Vector3 centre = (c.min + c.max) * 0.5f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& d = mesh.vertices[mesh.indices[i + 2]];
        // The cross product of two edges follows the order of the indices, and its length is twice
        // the triangle's area. Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, 1); corners on
        // one line give zero.
        Vector3 face = Vector3::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(face.length(), 0) << "degenerate triangle " << i / 3;
        // The drawn side is the one the normals point to.
        EXPECT_GT(Vector3::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        // Triangles on the inner side of a torus rightly face its centre, so this check holds for
        // convex shapes only.
        if (c.isConvex) {
            Vector3 mid = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GE(Vector3::dot(face, mid - centre), 0) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Render, PrimitiveMeshes, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, NamesReadBack) {
    for (const MeshCase& c : kMeshes) {
        EXPECT_EQ(primitiveMeshName(c.mesh), c.name);
        EXPECT_EQ(parsePrimitiveMesh(c.name), c.mesh);
    }
    EXPECT_EQ(parsePrimitiveMesh("Teapot"), std::nullopt);
}

TEST(PrimitiveMesh, PlaneAndQuadFaceTheirDocumentedSides) {
    EXPECT_EQ(buildPrimitiveMesh(PrimitiveMesh::Plane).vertices.front().normal, Vector3::up());
    EXPECT_EQ(buildPrimitiveMesh(PrimitiveMesh::Quad).vertices.front().normal, Vector3::back());
}
