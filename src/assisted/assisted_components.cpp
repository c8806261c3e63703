#include "assisted/assisted_components.h"

#include "assisted/drone_main_script.h"
#include "hud/flash_img.h"
#include "platform/scenes/component_registry.h"

void registerAssistedComponents(ComponentRegistry& registry) {
    registry.add<FlashImg>();
    registry.add<DroneMainScript>();
}
