/*
 * Builds the registry of component types by passing one empty ComponentRegistry through each
 * subsystem's registration function, the platform's first, and returning it by value. It keeps no
 * state, so a second call builds a separate registry.
 */
#include "app/game_components.h"

#include "cameras/cameras_components.h"
#include "flight/flight_components.h"
#include "game/game_components.h"
#include "platform/scenes/platform_components.h"
#include "recorder/recorder_components.h"
#include "scene/scene_components.h"
#include "telemetry/telemetry_components.h"
#include "track/track_components.h"

ComponentRegistry gameComponentRegistry() {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerFlightComponents(registry);
    registerCamerasComponents(registry);
    registerSceneComponents(registry);
    registerTelemetryComponents(registry);
    registerTrackComponents(registry);
    registerGameComponents(registry);
    registerRecorderComponents(registry);
    return registry;
}
