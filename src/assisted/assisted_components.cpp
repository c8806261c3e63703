#include "assisted/assisted_components.h"

#include "hud/flash_img.h"
#include "platform/scenes/component_registry.h"

void registerAssistedComponents(ComponentRegistry& registry) { registry.add<FlashImg>(); }
