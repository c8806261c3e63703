#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class TrackManager;
class WaypointRenderer;

// Keeps the guide line and the gates in step with edits while the game runs:
// every rendered frame it re-runs the WaypointRenderer's whole set-up and draw
// (on its own object), and makes the TrackManager (on the active object named
// "TrackManager") rebuild its gate list and push its light range and sound
// volume onto every gate. Each is bound on a frame of its own and the track is
// looked for again every frame until found.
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
};
