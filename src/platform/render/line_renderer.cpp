/*
 * Keeps a line's points and registers its scene fields. The point count is set first, by
 * setPositionCount or replacePositions; the other setters change points within that count and
 * never add any. worldPositions then gives the points in world space, whichever space they are
 * stored in.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"

const ComponentType& LineRenderer::type() {
    static const ComponentType t = [] {
        ComponentType type = ComponentType::define<LineRenderer, Renderable>("LineRenderer")
                                 .field("startWidth", &LineRenderer::startWidth)
                                 .field("endWidth", &LineRenderer::endWidth)
                                 .field("startColor", &LineRenderer::startColor)
                                 .field("endColor", &LineRenderer::endColor)
                                 .field("useWorldSpace", &LineRenderer::useWorldSpace)
                                 .field("loop", &LineRenderer::loop)
                                 .state("positionCount", &LineRenderer::positionCount);
        // Added apart from the chain because it goes through a getter and a setter rather than a
        // data member. A scene's list replaces the points and so sets the count too.
        type.fields.push_back(
            accessorField("positions", &LineRenderer::positions, &LineRenderer::replacePositions));
        return type;
    }();
    return t;
}

void LineRenderer::setPositionCount(int count) { m_positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

// With a count of 3, five given points store the first three; with a count of 0, nothing is
// stored.
void LineRenderer::setPositions(std::span<const Vector3> points) {
    std::size_t n = std::min(points.size(), m_positions.size());
    std::copy_n(points.begin(), n, m_positions.begin());
}

void LineRenderer::setPosition(int index, Vector3 point) {
    if (index >= 0 && index < positionCount()) m_positions[static_cast<std::size_t>(index)] = point;
}

Vector3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return m_positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::worldPositions() const {
    // Without a game object there is no transform to apply, so the points are returned as stored.
    if (useWorldSpace || !gameObject()) return m_positions;
    std::vector<Vector3> out;
    out.reserve(m_positions.size());
    const Matrix4 toWorld = transform().localToWorldMatrix();
    for (Vector3 p : m_positions) out.push_back(toWorld.multiplyPoint3x4(p));
    return out;
}
