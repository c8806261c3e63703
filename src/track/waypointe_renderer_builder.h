#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class TrackManager;
class WaypointRenderer;

// Keeps the guide line and the gates in step with edits while the game runs:
// every rendered frame in which the tree under the WaypointRenderer's object
// (its own) has changed (an object or a component added, removed, moved in or
// out or renamed, see GameObject::subtreeVersion) it re-runs the renderer's
// set-up, and every one in which the tree under the TrackManager's object
// (the active object named "TrackManager") has changed it makes the track
// rebuild its gate list. Changes elsewhere (sparks, the ghost, lap labels)
// leave both alone: they are what changes the tree in most frames. Every
// frame it redraws the line where an anchor moved and has the track push its
// light range and sound volume onto every gate (TrackManager::pushGateSettings,
// which writes only when they or the gates changed). So a gate added or moved
// shows in the same frame, and an unchanged track costs no search. Each is
// bound on a frame of its own and the track is looked for again every frame
// until found.
//
// Disabling it switches it straight back on: it runs for as long as its object
// is active.
class WaypointeRendererBuilder : public Component {
public:
    DRONESIM_COMPONENT(WaypointeRendererBuilder)

    void update() override;
    void onDisable() override;

private:
    Ref<WaypointRenderer> m_waypointRenderer;
    Ref<TrackManager> m_trackManager;
    // The subtree versions of the renderer's and the track's objects at which
    // the renderer's lists and the track's gates were built.
    std::uint64_t m_lineSubtreeVersion = 0;
    std::uint64_t m_gatesSubtreeVersion = 0;
    bool m_isLineBuilt = false;
    bool m_isGatesBuilt = false;
    Ref<WaypointRenderer> m_lineFor;
    Ref<TrackManager> m_gatesFor;
};
