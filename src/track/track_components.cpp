/*
 * Adds the race track's component types to the registry passed in; a type left out here could not
 * be named in scene files.
 */
#include "track/track_components.h"

#include "platform/scenes/component_registry.h"
#include "track/line_renderer_shader.h"
#include "track/track_manager.h"
#include "track/waypoint_detector.h"
#include "track/waypoint_renderer.h"
#include "track/waypointe_renderer_builder.h"

void registerTrackComponents(ComponentRegistry& registry) {
    registry.add<TrackManager>();
    registry.add<WaypointDetector>();
    registry.add<WaypointRenderer>();
    registry.add<WaypointeRendererBuilder>();
    registry.add<LineRendererShader>();
}
