#pragma once

class ComponentRegistry;

// Makes the race track's components nameable in scene files: TrackManager,
// WaypointDetector, WaypointRenderer, WaypointeRendererBuilder and
// LineRendererShader.
void registerTrackComponents(ComponentRegistry& registry);
