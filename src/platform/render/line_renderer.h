#pragma once
#include <span>
#include <utility>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/renderable.h"

// A polyline drawn as a flat ribbon that turns to face the camera. Width and
// colour blend from the start values at the first point to the end values at
// the last, by length along the line. Its material's shader is Line unless
// the scene gives another (see Material for what Line reads).
class LineRenderer : public Renderable {
public:
    DRONESIM_COMPONENT(LineRenderer)

    // scene-settable fields
    float startWidth = 0.1f;   // metres
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Points in world space; false = in the object's own space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    // (also "positions", the points, through replacePositions)

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // Keeps the first points; new ones are at the origin. Negative counts as 0.
    void setPositionCount(int count);
    // Sets the points from the first on: at most positionCount() of them;
    // points past the end of `points` keep their values.
    void setPositions(std::span<const Vector3> points);
    // Out-of-range indices are ignored (set) or read as zero (get).
    void setPosition(int index, Vector3 point);
    Vector3 getPosition(int index) const;
    const std::vector<Vector3>& positions() const { return m_positions; }
    // The count and the points at once (the scene field "positions").
    void replacePositions(std::vector<Vector3> points) { m_positions = std::move(points); }
    // The points in world space (as drawn).
    std::vector<Vector3> worldPositions() const;

    // Both ends alike.
    void setWidth(float width) { startWidth = endWidth = width; }
    void setColor(Color color) { startColor = endColor = color; }

protected:
    ShaderKind defaultShader() const override { return ShaderKind::Line; }

private:
    std::vector<Vector3> m_positions;
};
