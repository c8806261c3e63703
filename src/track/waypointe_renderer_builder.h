#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class TrackManager;
class WaypointRenderer;

// Keeps the guide line and the gates in step with edits while the game runs:
// every rendered frame in which the scene tree has changed (an object or a
// component added, removed, moved in the tree or renamed) it re-runs the
// WaypointRenderer's set-up (on its own object) and makes the TrackManager
// (on the active object named "TrackManager") rebuild its gate list; every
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
    // The tree versions the renderer's lists and the track's gates were built at.
    std::uint64_t m_lineTreeVersion = 0;
    std::uint64_t m_gatesTreeVersion = 0;
    bool m_isLineBuilt = false;
    bool m_isGatesBuilt = false;
    Ref<WaypointRenderer> m_lineFor;
    Ref<TrackManager> m_gatesFor;
};
