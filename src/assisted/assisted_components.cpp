/*
 * Adds the assisted-flight component types to the caller's registry, so that scenes read with it
 * can name them.
 */
#include "assisted/assisted_components.h"

#include "assisted/drone_input_mobile.h"
#include "assisted/drone_main_script.h"
#include "assisted/spinning.h"
#include "hud/flash_img.h"
#include "platform/scenes/component_registry.h"

void registerAssistedComponents(ComponentRegistry& registry) {
    registry.add<FlashImg>();
    registry.add<DroneInputMobile>();
    registry.add<Spinning>();
    registry.add<DroneMainScript>();
}
