#include "track/waypoint_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/render/line_renderer.h"

const ComponentType& WaypointRenderer::type() {
    static const ComponentType t = ComponentType::define<WaypointRenderer, Component>("WaypointRenderer")
                                       .field("pointsInAPath", &WaypointRenderer::pointsInAPath)
                                       .method("FindLineRenderer", &WaypointRenderer::FindLineRenderer)
                                       .method("InitalizeLists", &WaypointRenderer::InitalizeLists)
                                       .method("FindChildrenAndWaypointAnchors",
                                               &WaypointRenderer::FindChildrenAndWaypointAnchors)
                                       .method("RemoveUnecessaryChildren", &WaypointRenderer::RemoveUnecessaryChildren)
                                       .method("DrawQuadraticCurve", &WaypointRenderer::DrawQuadraticCurve);
    return t;
}

Vector3 WaypointRenderer::CalculateQuadraticBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

void WaypointRenderer::start() {
    FindLineRenderer();
    InitalizeLists();
    FindChildrenAndWaypointAnchors();
}

void WaypointRenderer::update() { DrawQuadraticCurve(); }

void WaypointRenderer::FindLineRenderer() {
    if (m_lineRenderer) return;
    if (!gameObject()->getComponent<LineRenderer>()) gameObject()->addComponent<LineRenderer>();
    m_lineRenderer = gameObject()->getComponent<LineRenderer>();
}

void WaypointRenderer::InitalizeLists() {
    m_startingPoints.clear();
    m_middlePoints.clear();
    m_endingPoints.clear();
}

void WaypointRenderer::FindChildrenAndWaypointAnchors() {
    for (GameObject* gate : gameObject()->children()) {
        for (GameObject* anchor : gate->children()) {
            const std::string& name = anchor->name();
            if (name == "p0")
                m_startingPoints.emplace_back(anchor);
            else if (name == "pm0")
                m_middlePoints.emplace_back(anchor);
            else if (name == "p1")
                m_endingPoints.emplace_back(anchor);
        }
    }
    if (m_startingPoints.size() < 2) return;
    // Bounded by the end anchors too: a gate without "p1" must not make the
    // join read past the list (the draw then reports the mismatch).
    for (std::size_t i = 1; i < m_startingPoints.size() && i - 1 < m_endingPoints.size(); ++i)
        m_startingPoints[i] = m_endingPoints[i - 1];
    RemoveUnecessaryChildren();
}

void WaypointRenderer::RemoveUnecessaryChildren() {
    const std::vector<GameObject*> gates = gameObject()->children();
    for (std::size_t g = 1; g < gates.size(); ++g)
        for (GameObject* anchor : gates[g]->children())
            if (anchor->name() == "p0") anchor->setActive(false);
}

void WaypointRenderer::DrawQuadraticCurve() {
    m_amountOfFullPaths = static_cast<int>(m_startingPoints.size());
    int n = pointsInAPath;
    if (n < 0) {
        reportOnce(m_isCountReported, "WaypointRenderer: pointsInAPath is " + std::to_string(n) +
                                          "; a segment needs 0 or more points, so no line is drawn");
        n = 0;
    }
    // Segment i pairs entry i of each list; extra control or end anchors (gates
    // after the last start anchor) take no part.
    bool isPaired = m_middlePoints.size() >= m_startingPoints.size() &&
                    m_endingPoints.size() >= m_startingPoints.size();
    for (std::size_t i = 0; isPaired && i < m_startingPoints.size(); ++i)
        isPaired = m_startingPoints[i] && m_middlePoints[i] && m_endingPoints[i];
    if (!isPaired) {
        reportOnce(m_isMismatchReported,
                   "WaypointRenderer: the gates of '" + gameObject()->path() + "' have " +
                       std::to_string(m_startingPoints.size()) + " \"p0\", " + std::to_string(m_middlePoints.size()) +
                       " \"pm0\" and " + std::to_string(m_endingPoints.size()) +
                       " \"p1\" anchors; each segment needs all three, so no guide line is drawn");
        n = 0;
    } else {
        m_isMismatchReported = false;
    }

    const std::size_t perSegment = static_cast<std::size_t>(n);
    m_positions.assign(static_cast<std::size_t>(m_amountOfFullPaths) * perSegment, Vector3{});
    for (std::size_t i = 0; perSegment > 0 && i < m_startingPoints.size(); ++i) {
        const Vector3 p0 = m_startingPoints[i]->transform().position();
        const Vector3 p1 = m_middlePoints[i]->transform().position();
        const Vector3 p2 = m_endingPoints[i]->transform().position();
        for (std::size_t j = 0; j < perSegment; ++j) {
            const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(n);
            m_positions[i * perSegment + j] = CalculateQuadraticBezierPoint(t, p0, p1, p2);
        }
    }
    if (LineRenderer* line = m_lineRenderer.get()) {
        line->setPositionCount(static_cast<int>(m_positions.size()));
        line->setPositions(m_positions);
    }
}

void WaypointRenderer::reportOnce(bool& isReported, const std::string& text) {
    if (isReported) return;
    isReported = true;
    log().warning(text, gameObject());
}
