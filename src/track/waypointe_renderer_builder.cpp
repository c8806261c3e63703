#include "track/waypointe_renderer_builder.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "track/track_manager.h"
#include "track/waypoint_renderer.h"

const ComponentType& WaypointeRendererBuilder::type() {
    static const ComponentType t =
        ComponentType::define<WaypointeRendererBuilder, Component>("WaypointeRendererBuilder");
    return t;
}

void WaypointeRendererBuilder::update() {
    if (WaypointRenderer* renderer = m_waypointRenderer.get()) {
        const GameObject& lineObject = *renderer->gameObject();
        if (renderer != m_lineFor.get() || !m_isLineBuilt || m_lineSubtreeVersion != lineObject.subtreeVersion()) {
            renderer->FindLineRenderer();
            renderer->rebuildAnchorLists();
            // Read after the set-up, which may itself add the line renderer.
            m_lineSubtreeVersion = lineObject.subtreeVersion();
            m_lineFor = renderer;
            m_isLineBuilt = true;
        }
        renderer->refreshLine();
    } else {
        m_waypointRenderer = gameObject()->getComponent<WaypointRenderer>();
    }

    if (TrackManager* track = m_trackManager.get()) {
        const GameObject& trackObject = *track->gameObject();
        if (track != m_gatesFor.get() || !m_isGatesBuilt || m_gatesSubtreeVersion != trackObject.subtreeVersion()) {
            track->FindWayPoints();
            m_gatesSubtreeVersion = trackObject.subtreeVersion();
            m_gatesFor = track;
            m_isGatesBuilt = true;
        }
        track->pushGateSettings();
    } else if (GameObject* found = scene().find("TrackManager")) {
        m_trackManager = found->getComponent<TrackManager>();
    }
}

void WaypointeRendererBuilder::onDisable() {
    // Only a disable of the component itself: when the object goes inactive
    // (or away) the flag is still set and this changes nothing.
    setEnabled(true);
}
