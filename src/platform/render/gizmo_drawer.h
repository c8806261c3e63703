#pragma once
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

class Scene;

// The debug view's overlay: components draw into it from drawGizmos (only
// components that are enabled on active objects are asked, so switched-off
// objects show nothing). Shapes take the current `color` (alpha is honoured)
// and world coordinates; the renderer draws them over the scene, see-through
// and unlit, in the frame they were asked for.
class GizmoDrawer {
public:
    struct Sphere {
        Vector3 center;
        float radius;
        Color color;
    };
    struct Segment {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    Color color = Color::white();

    // A solid sphere.
    void drawSphere(Vector3 center, float radius);
    // From `from` along `direction` (its length is the ray's length).
    void drawRay(Vector3 from, Vector3 direction);
    void drawLine(Vector3 from, Vector3 to);

    const std::vector<Sphere>& spheres() const { return m_spheres; }
    const std::vector<Segment>& segments() const { return m_segments; }
    void clear();

    // Asks every enabled component on an active object, in scene order, to
    // draw; a throwing component is logged as a handler failure and skipped.
    void collect(Scene& scene);

private:
    std::vector<Sphere> m_spheres;
    std::vector<Segment> m_segments;
};
