/*
 * Builds the vertices and triangles of the built-in shapes and maps shapes to and from their
 * names. Round shapes are strips of profile points that revolve() turns about y; flat ones place
 * their corners directly. Both put vertices in with addVertex() first and then call addTriangle(),
 * which reads the stored positions and normals to choose the winding. The quadcopter is assembled
 * from finished boxes and cylinders by append(), which copies indices without that winding step.
 * buildPrimitiveMesh() picks the generator and returns a new mesh by value.
 */
#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/math/mathf.h"
#include "platform/math/matrix4.h"

namespace {

constexpr int kSegments = 32;   // around the y axis of round shapes

// Adds a triangle, turned so that it faces along its vertices' normals: the
// generators below then only need to get positions and normals right, and
// degenerate triangles (at poles and tips) are dropped.
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    // The cross product is twice the triangle's area long and points to the side the current order
    // faces.
    Vector3 face = Vector3::cross(vb.position - va.position, vc.position - va.position);
    // The small threshold, rather than zero, also catches poles where rounding leaves a radius
    // near 1e-8 instead of 0.
    if (face.sqrLength() < 1e-14f) return;
    // b and c are copies, so swapping them turns this triangle only. The sum of three normals is
    // enough, as just its sign against the face counts.
    if (Vector3::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Returns an index, not a reference, because a later push_back may move the vertices. The white
// tint leaves the material colour as it is when the two are multiplied.
std::uint32_t addVertex(MeshData& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
    mesh.vertices.push_back({position, normal.normalized(), uv, Color::white()});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A point of a profile turned about the y axis: radius r at height y, with
// the profile's normal (nr outward, ny up) and texture row v.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

// Turns each strip of profile points once about y; strips are separate so
// edges between them stay sharp (a cylinder's rim).
void revolve(MeshData& mesh, const std::vector<ProfilePoint>& strip) {
    // Counted before adding, so that several strips can go into one mesh, each indexing its own
    // vertices.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const auto& p : strip)
        for (int s = 0; s <= kSegments; ++s) {
            // s runs to kSegments inclusive: the last column repeats the first one's place with u
            // = 1 instead of 0. Sharing one column would squeeze the whole texture backwards into
            // the last segment.
            float u = static_cast<float>(s) / kSegments;
            float angle = u * 2 * Mathf::kPi;
            float c = std::cos(angle), sn = std::sin(angle);
            addVertex(mesh, {p.r * c, p.y, p.r * sn}, {p.nr * c, p.ny, p.nr * sn}, {u, p.v});
        }
    const std::uint32_t row = kSegments + 1;
    // Written as i + 1 < size so that an empty strip does not wrap below zero.
    for (std::uint32_t i = 0; i + 1 < strip.size(); ++i)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            // The four corners of one cell: a and b on this row, c and d on the next. With base 0,
            // the first cell has a = 0, b = 1, c = 33, d = 34.
            std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            addTriangle(mesh, a, c, d);
            addTriangle(mesh, a, d, b);
        }
}

// A quarter or half circle of profile points (angles in radians from the equator).
void arc(std::vector<ProfilePoint>& strip, float radius, float centreY, float from, float to, int steps,
         float vFrom, float vTo) {
    // Adds steps + 1 points, both ends included; steps must be 1 or more because t divides by it.
    // The normal is the direction from the arc's centre, already of unit length.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float a = from + (to - from) * t;
        strip.push_back({radius * std::cos(a), centreY + radius * std::sin(a), std::cos(a), std::sin(a),
                         vFrom + (vTo - vFrom) * t});
    }
}

// The centre is a row of 33 vertices at radius 0, so one triangle of each cell has no area and is
// dropped, leaving 32. ny is 1 to face up and -1 to face down; addTriangle() turns the winding to
// match.
void disc(MeshData& mesh, float radius, float y, float ny) {
    revolve(mesh, {{0, y, 0, ny, 0}, {radius, y, 0, ny, 1}});
}

// Corners are not shared between faces, since each face needs its own normal: 24 vertices and 12
// triangles.
MeshData box() {
    MeshData mesh;
    // Each face: its normal and two in-plane axes.
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0}},
        {Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0}},
        {Vector3{0, 1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}},
        {Vector3{0, -1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}},
        {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{0, 1, 0}},
        {Vector3{0, 0, -1}, Vector3{1, 0, 0}, Vector3{0, 1, 0}},
    }};
    for (const auto& [n, u, v] : faces) {
        std::uint32_t first = 0;
        for (int k = 0; k < 4; ++k) {
            // k walks round the face: (-,-), (+,-), (+,+), (-,+). The two triangles below share
            // the diagonal from corner 0 to corner 2, which holds only in this order.
            float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
            float sv = (k >= 2) ? 0.5f : -0.5f;
            std::uint32_t i = addVertex(mesh, n * 0.5f + u * su + v * sv, n, {su + 0.5f, sv + 0.5f});
            if (k == 0) first = i;
        }
        addTriangle(mesh, first, first + 1, first + 2);
        addTriangle(mesh, first, first + 2, first + 3);
    }
    return mesh;
}

MeshData sphere() {
    MeshData mesh;
    std::vector<ProfilePoint> strip;
    // Runs from the bottom pole to the top one, so v is 0 below and 1 above.
    arc(strip, 0.5f, 0, -Mathf::kPi / 2, Mathf::kPi / 2, 16, 0, 1);
    revolve(mesh, strip);
    return mesh;
}

MeshData cylinder() {
    MeshData mesh;
    // Side and caps are separate strips: each rim position is stored once with an outward normal
    // and once with a vertical one.
    revolve(mesh, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}});
    disc(mesh, 0.5f, 1, 1);
    disc(mesh, 0.5f, -1, -1);
    return mesh;
}

MeshData capsule() {
    MeshData mesh;
    std::vector<ProfilePoint> strip;
    // The two arcs go into one strip, so revolve() also joins the lower one's end (y = -0.5, v =
    // 0.25) to the upper one's start (y = 0.5, v = 0.75). That join is the straight side, and both
    // its ends have the same outward normal, so no edge shows.
    arc(strip, 0.5f, -0.5f, -Mathf::kPi / 2, 0, 8, 0, 0.25f);
    arc(strip, 0.5f, 0.5f, 0, Mathf::kPi / 2, 8, 0.75f, 1);
    revolve(mesh, strip);
    return mesh;
}

MeshData cone() {
    MeshData mesh;
    // Side normal of a cone of height 1 and radius 0.5: (1, 0.5) normalised.
    const float nr = 1 / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
    // The tip is a full row of vertices at one point, each with the side normal of its own
    // direction; a single shared tip vertex could not hold them.
    revolve(mesh, {{0.5f, -0.5f, nr, ny, 0}, {0, 0.5f, nr, ny, 1}});
    disc(mesh, 0.5f, -0.5f, -1);
    return mesh;
}

MeshData torus() {
    MeshData mesh;
    std::vector<ProfilePoint> strip;
    const float tube = 0.125f;
    const int steps = 16;
    // The last profile point falls on the first but has v = 1 instead of 0, the same seam as
    // revolve() makes in u.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float a = t * 2 * Mathf::kPi;
        strip.push_back({0.5f + tube * std::cos(a), tube * std::sin(a), std::cos(a), std::sin(a), t});
    }
    revolve(mesh, strip);
    return mesh;
}

// cells must be 1 or more, as u and v divide by it. A plane of 10 cells has 11 x 11 = 121 vertices
// and 200 triangles.
MeshData plane(float size, int cells) {
    MeshData mesh;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            addVertex(mesh, {(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vector3::up(), {u, v});
        }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            // Vertices were added row by row along x, so the one at (x, z) has index z * row + x.
            std::uint32_t a = z * row + x;
            addTriangle(mesh, a, a + row, a + row + 1);
            addTriangle(mesh, a, a + row + 1, a + 1);
        }
    return mesh;
}

MeshData quad() {
    MeshData mesh;
    const Vector3 n = Vector3::back();
    addVertex(mesh, {-0.5f, -0.5f, 0}, n, {0, 0});
    addVertex(mesh, {-0.5f, 0.5f, 0}, n, {0, 1});
    addVertex(mesh, {0.5f, 0.5f, 0}, n, {1, 1});
    addVertex(mesh, {0.5f, -0.5f, 0}, n, {1, 0});
    addTriangle(mesh, 0, 1, 2);
    addTriangle(mesh, 0, 2, 3);
    return mesh;
}

// Appends `part` moved by `pose` and tinted.
void append(MeshData& into, const MeshData& part, const Matrix4& pose, Color tint) {
    // Normals need the inverse transpose, or uneven scaling would tilt them: stretching x by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0). The pose must therefore have no zero scale.
    // It must not mirror either, since the indices are copied in their old order and would face
    // inwards.
    const Matrix4 normals = pose.inverse().transposed();
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    for (MeshVertex v : part.vertices) {
        v.position = pose.multiplyPoint3x4(v.position);
        v.normal = normals.multiplyVector(v.normal).normalized();
        v.tint = tint;
        into.vertices.push_back(v);
    }
    // Indices of the part count from 0, so they are shifted past the vertices already there: the
    // second box's corner 0 becomes 24.
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

MeshData quadcopter() {
    MeshData mesh;
    const MeshData cube = box();
    const MeshData round = cylinder();
    const Color frame{0.16f, 0.16f, 0.18f, 1};
    const Color motor{0.08f, 0.08f, 0.08f, 1};
    const Color frontProp{1.0f, 0.3f, 0.25f, 1};
    const Color rearProp{0.55f, 0.56f, 0.6f, 1};
    const float arm = 0.32f;    // motor distance from the centre along x and z
    const float prop = 0.28f;   // propeller diameter

    // Body with a canopy and a camera at the nose.
    append(mesh, cube, Matrix4::trs({0, 0.035f, 0}, Quaternion::identity(), {0.26f, 0.06f, 0.4f}), Color::white());
    append(mesh, cube, Matrix4::trs({0, 0.07f, -0.02f}, Quaternion::identity(), {0.18f, 0.03f, 0.26f}), Color::white());
    append(mesh, cube, Matrix4::trs({0, 0.045f, 0.215f}, Quaternion::identity(), {0.09f, 0.05f, 0.04f}), motor);
    // The diagonal between opposite motors: 2 * 0.32 * 1.414 = about 0.905. Two bars of this
    // length, turned 45 degrees either way, end at the four motor centres.
    const float armLength = 2 * arm * std::sqrt(2.0f);
    for (float yaw : {45.0f, -45.0f})
        append(mesh, cube, Matrix4::trs({0, 0.025f, 0}, Quaternion::euler(0, yaw, 0), {0.04f, 0.025f, armLength}), frame);
    for (float x : {-arm, arm})
        for (float z : {-arm, arm}) {
            // The cylinder is 2 high, so a y scale of 0.025 gives a motor from 0.02 to 0.07; the
            // propeller, 0.006 thick about 0.073, starts right on top of it.
            append(mesh, round, Matrix4::trs({x, 0.045f, z}, Quaternion::identity(), {0.07f, 0.025f, 0.07f}), motor);
            append(mesh, round, Matrix4::trs({x, 0.073f, z}, Quaternion::identity(), {prop, 0.003f, prop}),
                   z > 0 ? frontProp : rearProp);
        }
    return mesh;
}

// A new shape needs a row here, a case in buildPrimitiveMesh() and an entry in the list in
// MeshRenderer::type().
constexpr std::array<std::pair<PrimitiveMesh, std::string_view>, 9> kMeshNames{{
    {PrimitiveMesh::Box, "Box"},
    {PrimitiveMesh::Sphere, "Sphere"},
    {PrimitiveMesh::Cylinder, "Cylinder"},
    {PrimitiveMesh::Capsule, "Capsule"},
    {PrimitiveMesh::Cone, "Cone"},
    {PrimitiveMesh::Torus, "Torus"},
    {PrimitiveMesh::Plane, "Plane"},
    {PrimitiveMesh::Quad, "Quad"},
    {PrimitiveMesh::Quadcopter, "Quadcopter"},
}};

}  // namespace

// The match is exact, case included: "box" gives nullopt.
std::optional<PrimitiveMesh> parsePrimitiveMesh(std::string_view name) {
    for (const auto& [mesh, text] : kMeshNames)
        if (text == name) return mesh;
    return std::nullopt;
}

std::string_view primitiveMeshName(PrimitiveMesh mesh) {
    for (const auto& [m, text] : kMeshNames)
        if (m == mesh) return text;
    // Reached only for a value without a row; it agrees with the box that buildPrimitiveMesh()
    // falls back to.
    return "Box";
}

MeshData buildPrimitiveMesh(PrimitiveMesh mesh) {
    // Without a default case, compilers can warn when a new enumerator is not handled.
    switch (mesh) {
        case PrimitiveMesh::Box: return box();
        case PrimitiveMesh::Sphere: return sphere();
        case PrimitiveMesh::Cylinder: return cylinder();
        case PrimitiveMesh::Capsule: return capsule();
        case PrimitiveMesh::Cone: return cone();
        case PrimitiveMesh::Torus: return torus();
        case PrimitiveMesh::Plane: return plane(10, 10);
        case PrimitiveMesh::Quad: return quad();
        case PrimitiveMesh::Quadcopter: return quadcopter();
    }
    return box();
}
