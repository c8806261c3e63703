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
        renderer->FindLineRenderer();
        renderer->InitalizeLists();
        renderer->FindChildrenAndWaypointAnchors();
        renderer->DrawQuadraticCurve();
    } else {
        m_waypointRenderer = gameObject()->getComponent<WaypointRenderer>();
    }

    if (TrackManager* track = m_trackManager.get()) {
        track->FindWayPoints();
        track->LightRangeUpdate();
        track->WaypointSoundLevel();
    } else if (GameObject* found = scene().find("TrackManager")) {
        m_trackManager = found->getComponent<TrackManager>();
    }
}

void WaypointeRendererBuilder::onDisable() {
    // Only a disable of the component itself: when the object goes inactive
    // (or away) the flag is still set and this changes nothing.
    setEnabled(true);
}
