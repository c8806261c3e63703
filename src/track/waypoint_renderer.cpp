#include "track/waypoint_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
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

void WaypointRenderer::update() { refreshLine(); }

void WaypointRenderer::FindLineRenderer() {
    if (m_lineRenderer) return;
    if (!gameObject()->getComponent<LineRenderer>()) gameObject()->addComponent<LineRenderer>();
    m_lineRenderer = gameObject()->getComponent<LineRenderer>();
}

void WaypointRenderer::InitalizeLists() {
    ++m_listsVersion;
    m_startingPoints.clear();
    m_middlePoints.clear();
    m_endingPoints.clear();
}

void WaypointRenderer::FindChildrenAndWaypointAnchors() {
    ++m_listsVersion;
    const GameObject& track = *gameObject();
    for (std::size_t g = 0; g < track.childCount(); ++g) {
        const GameObject& gate = *track.child(g);
        for (std::size_t a = 0; a < gate.childCount(); ++a) {
            GameObject* anchor = gate.child(a);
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
    const GameObject& track = *gameObject();
    for (std::size_t g = 1; g < track.childCount(); ++g) {
        const GameObject& gate = *track.child(g);
        for (std::size_t a = 0; a < gate.childCount(); ++a)
            if (GameObject* anchor = gate.child(a); anchor->name() == "p0") anchor->setActive(false);
    }
}

void WaypointRenderer::DrawQuadraticCurve() {
    gatherCurve();
    drawGathered();
}

void WaypointRenderer::refreshLine() {
    // Runs every frame (twice with the builder) while the gates mostly stand
    // still: composing the anchors' world poses is what this spares.
    RefreshKey key;
    const bool isKeyed = readRefreshKey(key);
    if (isKeyed && m_isRefreshed && key == m_refreshedAt) return;
    gatherCurve();
    // Equal inputs give equal points (the sampling is exact arithmetic on
    // them), so the line already shows them.
    const bool isSame = m_isDrawn && m_drawnLine.get() == m_lineRenderer.get() && m_drawnSamples == m_samples &&
                        m_drawnSegments == m_amountOfFullPaths && m_drawnAnchors == m_anchors;
    if (!isSame) drawGathered();
    m_refreshedAt = key;
    m_isRefreshed = isKeyed;
}

bool WaypointRenderer::readRefreshKey(RefreshKey& key) const {
    key.treeVersion = scene().treeVersion();
    key.listsVersion = m_listsVersion;
    key.pointsInAPath = pointsInAPath;
    key.line = m_lineRenderer.get();
    for (const auto* list : {&m_startingPoints, &m_middlePoints, &m_endingPoints})
        for (const Ref<GameObject>& anchor : *list) {
            const GameObject* object = anchor.get();
            if (!object) return false;
            key.anchorChanges += object->transform().changeCount();
        }
    return true;
}

void WaypointRenderer::gatherCurve() {
    m_amountOfFullPaths = static_cast<int>(m_startingPoints.size());
    int n = pointsInAPath;
    if (n < 0) {
        if (!m_isCountReported)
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
        if (!m_isMismatchReported)
            reportOnce(m_isMismatchReported,
                       "WaypointRenderer: the gates of '" + gameObject()->path() + "' have " +
                           std::to_string(m_startingPoints.size()) + " \"p0\", " +
                           std::to_string(m_middlePoints.size()) + " \"pm0\" and " +
                           std::to_string(m_endingPoints.size()) +
                           " \"p1\" anchors; each segment needs all three, so no guide line is drawn");
        n = 0;
    } else {
        m_isMismatchReported = false;
    }
    m_samples = n;
    m_anchors.clear();
    for (std::size_t i = 0; n > 0 && i < m_startingPoints.size(); ++i) {
        m_anchors.push_back(m_startingPoints[i]->transform().position());
        m_anchors.push_back(m_middlePoints[i]->transform().position());
        m_anchors.push_back(m_endingPoints[i]->transform().position());
    }
}

void WaypointRenderer::drawGathered() {
    const std::size_t perSegment = static_cast<std::size_t>(m_samples);
    m_positions.assign(static_cast<std::size_t>(m_amountOfFullPaths) * perSegment, Vector3{});
    for (std::size_t i = 0; perSegment > 0 && i < m_startingPoints.size(); ++i) {
        const Vector3 p0 = m_anchors[3 * i];
        const Vector3 p1 = m_anchors[3 * i + 1];
        const Vector3 p2 = m_anchors[3 * i + 2];
        for (std::size_t j = 0; j < perSegment; ++j) {
            const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(m_samples);
            m_positions[i * perSegment + j] = CalculateQuadraticBezierPoint(t, p0, p1, p2);
        }
    }
    LineRenderer* line = m_lineRenderer.get();
    if (line) {
        line->setPositionCount(static_cast<int>(m_positions.size()));
        line->setPositions(m_positions);
    }
    m_drawnAnchors.assign(m_anchors.begin(), m_anchors.end());
    m_drawnSamples = m_samples;
    m_drawnSegments = m_amountOfFullPaths;
    m_drawnLine = line;
    m_isDrawn = true;
}

void WaypointRenderer::reportOnce(bool& isReported, const std::string& text) {
    if (isReported) return;
    isReported = true;
    log().warning(text, gameObject());
}
