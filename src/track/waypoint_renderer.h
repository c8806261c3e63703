#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"
#include "track/anchor_watch.h"

class LineRenderer;

// The guide line through the gates, on the track's root object (whose direct
// children are the gates, as for TrackManager). Each gate gives one quadratic
// Bézier segment from its anchors "p0" (start; only the first gate's counts),
// "pm0" (control) and "p1" (end, where the next segment starts), sampled at the
// middles of pointsInAPath equal steps of t, so the line never touches an
// anchor and has no segment back to the first gate.
//
// The anchor lists are gathered at start (and again by
// WaypointeRendererBuilder whenever the tree under this object changes, kept
// as they are when they come out the same). A refresh first checks, through
// versions read in a time that does not grow with the track (the anchors'
// transforms are followed by an AnchorWatch), whether anything the line
// depends on may have changed since the last one (an anchor or an ancestor
// written, the tree under this object, or the whole scene's while a listed
// anchor lies elsewhere, the lists, pointsInAPath, the line renderer); only
// then are the world positions
// of the anchors whose transforms were written read again, and the line's
// points are sampled and handed over again only when those positions, the
// lists or pointsInAPath differ from the last drawing. When a segment lacks
// its "pm0" or "p1" (a gate without them while others have them) no line is
// drawn, and that is reported once until the anchors pair up again.
class WaypointRenderer : public Component {
public:
    DRONESIM_COMPONENT(WaypointRenderer)

    // Sample points per segment (0 or more).
    int pointsInAPath = 5;

    // Binds the line renderer on this object, adding one when there is none.
    void FindLineRenderer();
    // Empties the three anchor lists.
    void InitalizeLists();
    // Gathers the anchors of every gate in child order (switched-off ones
    // included) and joins each segment after the first to the previous gate's
    // "p1"; with two or more segments, switches the now unused "p0" anchors off.
    void FindChildrenAndWaypointAnchors();
    // Switches off the "p0" anchors of every gate but the first.
    void RemoveUnecessaryChildren();
    // InitalizeLists then FindChildrenAndWaypointAnchors, with the lists kept
    // as they are when they come out the same: most changes of the scene tree
    // (sparks, the ghost, lap labels) leave the track alone, and kept lists
    // keep the anchor positions already read.
    void rebuildAnchorLists();
    // Samples every segment and hands the points to the line renderer.
    void DrawQuadraticCurve();
    // DrawQuadraticCurve, skipped when the line would come out as last drawn.
    void refreshLine();
    static Vector3 CalculateQuadraticBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2);

    void start() override;
    void update() override;

private:
    // Reads what the line depends on into m_anchors and m_samples.
    void gatherCurve();
    // Samples m_anchors into the line and remembers them as drawn.
    void drawGathered();
    void reportOnce(bool& isReported, const std::string& text);
    // The anchors of every gate in child order, and the "p0" anchors of every
    // gate but the first (those RemoveUnecessaryChildren switches off).
    void findAnchors();
    // Switches off the "p0" anchors findAnchors found after the first gate.
    void switchOffSpareStarts();
    // Sets m_areAnchorsOwn for the current lists and tree.
    void noteWhereAnchorsLie();
    // What a refresh depends on, read in a time that does not grow with the
    // track; a refresh with an equal key would find the line as it is.
    struct RefreshKey {
        // A removed anchor or line renderer changes it: this object's subtree
        // version while every listed anchor lies below it, else the scene's
        // tree version.
        std::uint64_t treeVersion = 0;
        std::uint64_t listsVersion = 0;
        std::uint64_t anchorWrites = 0;
        int pointsInAPath = 0;
        const LineRenderer* line = nullptr;
        bool operator==(const RefreshKey&) const = default;
    };
    RefreshKey readRefreshKey() const;

    int m_amountOfFullPaths = 1;
    std::vector<Ref<GameObject>> m_startingPoints;
    std::vector<Ref<GameObject>> m_middlePoints;
    std::vector<Ref<GameObject>> m_endingPoints;
    Ref<LineRenderer> m_lineRenderer;
    std::vector<Vector3> m_positions;
    // Per segment its start, control and end position; empty when no point is drawn.
    std::vector<Vector3> m_anchors;
    // Per entry of m_anchors, the change count of the transform it was read
    // from: an equal count means an unchanged world position, so only the
    // anchors that moved are composed again. Valid while m_isRead, which
    // the watch's restart for new lists clears.
    std::vector<std::uint64_t> m_anchorCounts;
    std::uint64_t m_readWrites = 0;
    bool m_isRead = false;
    // Whether m_drawnAnchors still equals m_anchors, so an unchanged gather
    // needs no comparison of every point.
    bool m_isDrawnCurrent = false;
    // Scratch of findAnchors, kept for its room.
    std::vector<GameObject*> m_foundStarts;
    std::vector<GameObject*> m_foundMiddles;
    std::vector<GameObject*> m_foundEnds;
    std::vector<GameObject*> m_spareStarts;
    int m_samples = 0;
    std::vector<Vector3> m_drawnAnchors;
    int m_drawnSamples = 0;
    int m_drawnSegments = 0;
    Ref<LineRenderer> m_drawnLine;
    bool m_isDrawn = false;
    // Grows whenever the anchor lists are rebuilt or emptied.
    std::uint64_t m_listsVersion = 0;
    RefreshKey m_refreshedAt;
    bool m_isRefreshed = false;
    // Follows the anchors of the lists of m_listsVersion (its set's name):
    // a followed set other than m_listsVersion is how the gather tells that
    // the lists changed.
    AnchorWatch m_watch;
    // Whether every listed anchor lies below this object, as of the lists
    // followed and this object's subtree version m_placeNotedBelow.
    bool m_areAnchorsOwn = true;
    bool m_isPlaceNoted = false;
    std::uint64_t m_placeNotedBelow = 0;
    bool m_isMismatchReported = false;
    bool m_isCountReported = false;
};
