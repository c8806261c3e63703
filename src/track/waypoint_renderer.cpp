#include "track/waypoint_renderer.h"

#include <limits>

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

namespace {

enum class AnchorKind { None, Start, Middle, End };

// Anchor names are two or three characters and the other gate parts' are
// longer, so almost every child is passed over on its length alone.
inline AnchorKind anchorKind(const std::string& name) {
    if (name.size() > 3 || name[0] != 'p') return AnchorKind::None;
    if (name.size() == 2)
        return name[1] == '0' ? AnchorKind::Start : name[1] == '1' ? AnchorKind::End : AnchorKind::None;
    return name.size() == 3 && name[1] == 'm' && name[2] == '0' ? AnchorKind::Middle : AnchorKind::None;
}

}  // namespace

void WaypointRenderer::findAnchors() {
    // Runs over every child of every gate at each change of the scene tree.
    m_foundStarts.clear();
    m_foundMiddles.clear();
    m_foundEnds.clear();
    m_spareStarts.clear();
    const GameObject& track = *gameObject();
    const std::size_t gates = track.childCount();
    for (std::size_t g = 0; g < gates; ++g) {
        const GameObject& gate = *track.child(g);
        const std::size_t parts = gate.childCount();
        for (std::size_t a = 0; a < parts; ++a) {
            GameObject* anchor = gate.child(a);
            switch (anchorKind(anchor->name())) {
                case AnchorKind::Start:
                    m_foundStarts.push_back(anchor);
                    if (g > 0) m_spareStarts.push_back(anchor);
                    break;
                case AnchorKind::Middle: m_foundMiddles.push_back(anchor); break;
                case AnchorKind::End: m_foundEnds.push_back(anchor); break;
                case AnchorKind::None: break;
            }
        }
    }
}

void WaypointRenderer::switchOffSpareStarts() {
    // The same objects, in the same order, as RemoveUnecessaryChildren's walk.
    for (GameObject* anchor : m_spareStarts) anchor->setActive(false);
}

void WaypointRenderer::FindChildrenAndWaypointAnchors() {
    ++m_listsVersion;
    findAnchors();
    m_startingPoints.insert(m_startingPoints.end(), m_foundStarts.begin(), m_foundStarts.end());
    m_middlePoints.insert(m_middlePoints.end(), m_foundMiddles.begin(), m_foundMiddles.end());
    m_endingPoints.insert(m_endingPoints.end(), m_foundEnds.begin(), m_foundEnds.end());
    if (m_startingPoints.size() < 2) return;
    // Bounded by the end anchors too: a gate without "p1" must not make the
    // join read past the list (the draw then reports the mismatch).
    for (std::size_t i = 1; i < m_startingPoints.size() && i - 1 < m_endingPoints.size(); ++i)
        m_startingPoints[i] = m_endingPoints[i - 1];
    switchOffSpareStarts();
}

void WaypointRenderer::rebuildAnchorLists() {
    findAnchors();
    // The lists InitalizeLists and FindChildrenAndWaypointAnchors would make:
    // the found ones, each start after the first joined to the previous end.
    for (std::size_t i = 1; i < m_foundStarts.size() && i - 1 < m_foundEnds.size(); ++i)
        m_foundStarts[i] = m_foundEnds[i - 1];
    // A live Ref naming the same object is that object: its lifeline keeps
    // a newer object from being taken for it.
    auto isSame = [](const std::vector<Ref<GameObject>>& list, const std::vector<GameObject*>& found) {
        if (list.size() != found.size()) return false;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (list[i].get() != found[i]) return false;
        return true;
    };
    if (!isSame(m_startingPoints, m_foundStarts) || !isSame(m_middlePoints, m_foundMiddles) ||
        !isSame(m_endingPoints, m_foundEnds)) {
        ++m_listsVersion;
        m_startingPoints.assign(m_foundStarts.begin(), m_foundStarts.end());
        m_middlePoints.assign(m_foundMiddles.begin(), m_foundMiddles.end());
        m_endingPoints.assign(m_foundEnds.begin(), m_foundEnds.end());
    }
    if (m_startingPoints.size() >= 2) switchOffSpareStarts();
}

void WaypointRenderer::RemoveUnecessaryChildren() {
    const GameObject& track = *gameObject();
    for (std::size_t g = 1; g < track.childCount(); ++g) {
        const GameObject& gate = *track.child(g);
        for (std::size_t a = 0; a < gate.childCount(); ++a)
            if (GameObject* anchor = gate.child(a); anchorKind(anchor->name()) == AnchorKind::Start)
                anchor->setActive(false);
    }
}

void WaypointRenderer::DrawQuadraticCurve() {
    gatherCurve();
    drawGathered();
}

// Inline: read twice a frame, it is most of what an unchanged track costs.
inline WaypointRenderer::RefreshKey WaypointRenderer::readRefreshKey() const {
    RefreshKey key;
    key.treeVersion = m_areAnchorsOwn ? gameObject()->subtreeVersion() : scene().treeVersion();
    key.listsVersion = m_listsVersion;
    key.anchorWrites = m_watch.version();
    key.pointsInAPath = pointsInAPath;
    key.line = m_lineRenderer.get();
    return key;
}

void WaypointRenderer::refreshLine() {
    // Runs every frame (twice with the builder) while the gates mostly stand
    // still: reading the anchors at all is what this spares.
    if (m_isRefreshed && readRefreshKey() == m_refreshedAt) return;
    gatherCurve();
    // Equal inputs give equal points (the sampling is exact arithmetic on
    // them), so the line already shows them.
    const bool isSame = m_isDrawn && m_drawnLine.get() == m_lineRenderer.get() && m_drawnSamples == m_samples &&
                        m_drawnSegments == m_amountOfFullPaths && (m_isDrawnCurrent || m_drawnAnchors == m_anchors);
    if (isSame)
        m_isDrawnCurrent = true;
    else
        drawGathered();
    // Read after the gather, which may have followed new anchors.
    m_refreshedAt = readRefreshKey();
    m_isRefreshed = true;
}

void WaypointRenderer::gatherCurve() {
    if (m_watch.followedSet() != m_listsVersion) {
        m_watch.restart(m_listsVersion);
        for (const auto* list : {&m_startingPoints, &m_middlePoints, &m_endingPoints})
            for (const Ref<GameObject>& anchor : *list)
                if (GameObject* object = anchor.get()) m_watch.follow(*object);
        // New lists: writes before the watch began are seen by no version, so
        // every anchor is read, and where the anchors lie is looked at again.
        m_isRead = false;
        m_isPlaceNoted = false;
    }
    noteWhereAnchorsLie();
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
    if (n == 0) {
        if (!m_anchors.empty()) m_isDrawnCurrent = false;
        m_anchors.clear();
        m_isRead = false;
        return;
    }
    const std::size_t count = 3 * m_startingPoints.size();
    const std::uint64_t writes = m_watch.version();
    const bool isKept = m_isRead && m_anchors.size() == count;
    // With the lists kept and no followed anchor written, every position read stands.
    if (!isKept || writes != m_readWrites) {
        if (!isKept) {
            // A count no transform has, so every anchor is read.
            m_anchors.assign(count, Vector3{});
            m_anchorCounts.assign(count, std::numeric_limits<std::uint64_t>::max());
        }
        // Only anchors whose transforms were written (or an ancestor's) are
        // composed again; an equal count means an equal world position.
        for (std::size_t i = 0; i < m_startingPoints.size(); ++i) {
            const GameObject* segment[3] = {m_startingPoints[i].get(), m_middlePoints[i].get(),
                                            m_endingPoints[i].get()};
            for (std::size_t k = 0; k < 3; ++k) {
                const Transform& t = segment[k]->transform();
                if (t.changeCount() == m_anchorCounts[3 * i + k]) continue;
                m_anchors[3 * i + k] = t.position();
                m_anchorCounts[3 * i + k] = t.changeCount();
                m_isDrawnCurrent = false;
            }
        }
    }
    m_readWrites = writes;
    m_isRead = true;
}

void WaypointRenderer::noteWhereAnchorsLie() {
    // Looked at again only when the lists (gatherCurve clears m_isPlaceNoted
    // then) or the tree below changed: an anchor leaving changes the latter,
    // and the line may then follow it.
    const std::uint64_t below = gameObject()->subtreeVersion();
    if (m_isPlaceNoted && m_placeNotedBelow == below) return;
    m_areAnchorsOwn = true;
    for (const auto* list : {&m_startingPoints, &m_middlePoints, &m_endingPoints})
        for (const Ref<GameObject>& anchor : *list)
            if (const GameObject* object = anchor.get(); object && !gameObject()->isAncestorOf(*object))
                m_areAnchorsOwn = false;
    m_placeNotedBelow = below;
    m_isPlaceNoted = true;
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
    m_isDrawnCurrent = true;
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
