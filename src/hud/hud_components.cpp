/*
 * Registers the head-up display component with the given registry.
 */
#include "hud/hud_components.h"

#include "hud/drone_hud.h"
#include "platform/scenes/component_registry.h"

void registerHudComponents(ComponentRegistry& registry) { registry.add<DroneHUD>(); }
