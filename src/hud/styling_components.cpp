/*
 * Adds the display's styling components to the registry the caller passes in, one call per class;
 * each class needs its header above, because add() takes it as a template argument.
 */
#include "hud/styling_components.h"

#include "hud/color_img.h"
#include "hud/color_txt.h"
#include "hud/scale_transform.h"
#include "hud/synch_status.h"
#include "hud/toogle_img.h"
#include "hud/update_fill.h"
#include "hud/update_string.h"
#include "platform/scenes/component_registry.h"

void registerStylingComponents(ComponentRegistry& registry) {
    registry.add<ColorImg>();
    registry.add<ColorTxt>();
    registry.add<ToogleImg>();
    registry.add<ScaleTransform>();
    registry.add<UpdateFill>();
    registry.add<UpdateString>();
    registry.add<SynchStatus>();
}
