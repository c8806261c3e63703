#include "app/game_components.h"

#include "cameras/cameras_components.h"
#include "flight/flight_components.h"
#include "platform/scenes/platform_components.h"

ComponentRegistry gameComponentRegistry() {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerFlightComponents(registry);
    registerCamerasComponents(registry);
    return registry;
}
