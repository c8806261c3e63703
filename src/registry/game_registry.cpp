#include "registry/game_registry.h"

#include "assisted/assisted_components.h"
#include "cameras/cameras_components.h"
#include "controls/controls_components.h"
#include "flight/flight_components.h"
#include "game/game_components.h"
#include "hud/gauge_components.h"
#include "hud/hud_components.h"
#include "hud/styling_components.h"
#include "platform/platform_components.h"
#include "recorder/recorder_components.h"
#include "scene/scene_components.h"
#include "settings/settings_components.h"
#include "telemetry/telemetry_components.h"
#include "track/track_components.h"

// The one list. Registering a new component type is one line: a
// `registry.add<Type>()` in its subsystem's register function
// (src/<subsystem>/<subsystem>_components.cpp; the engine's in
// src/platform/platform_components.cpp), beside the header it includes. A
// new subsystem library adds its register function and one line here.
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
    registerGaugeComponents(registry);
    registerStylingComponents(registry);
    registerHudComponents(registry);
    registerAssistedComponents(registry);
    registerSettingsComponents(registry);
    registerControlsComponents(registry);
    return registry;
}
