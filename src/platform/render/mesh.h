#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// The built-in shapes a MeshRenderer can show, in the object's own units:
//   Box         1 x 1 x 1, centred.
//   Sphere      diameter 1, centred.
//   Cylinder    diameter 1, height 2 along y, centred.
//   Capsule     diameter 1, height 2 along y (hemispherical ends), centred.
//   Cone        base diameter 1 at y = -0.5, tip at y = +0.5.
//   Torus       ring of radius 0.5 about the y axis, tube radius 0.125.
//   Plane       10 x 10 in x and z at y = 0, seen from above only.
//   Quad        1 x 1 in x and y at z = 0, seen from -z (from a camera
//               looking along +z at it).
//   Quadcopter  an X-frame drone about 1 across, nose along +z, resting on
//               y = 0 .. 0.08: the body takes the material colour, arms and
//               motors are dark, the front propellers red and the rear ones
//               grey (tints multiply the material colour).
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Cone, Torus, Plane, Quad, Quadcopter };

// Scene-file names: the enum names ("Box", "Sphere", ..., "Quadcopter").
std::optional<PrimitiveMesh> parsePrimitiveMesh(std::string_view name);
std::string_view primitiveMeshName(PrimitiveMesh mesh);

struct MeshVertex {
    Vector3 position;
    Vector3 normal;   // unit length, pointing out of the surface
    Vector2 uv;
    Color tint;       // multiplied with the material colour
};

// Triangles over shared vertices. Every triangle (a, b, c) turns so that
// cross(b - a, c - a) points along the outward normal: clockwise when seen
// from outside in the left-handed world, which is the side drawn.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData buildPrimitiveMesh(PrimitiveMesh mesh);
