/*
 * Adds the controller settings page to the given registry of component types.
 */
#include "controls/controls_components.h"

#include "controls/controller_settings_page.h"
#include "platform/scenes/component_registry.h"

void registerControlsComponents(ComponentRegistry& registry) { registry.add<ControllerSettingsPage>(); }
