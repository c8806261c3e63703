/*
 * Adds each UI component type to the given registry, one templated call per type, and keeps no
 * state of its own. Including a component's header is not enough: a new type also needs its own
 * add call here.
 */
#include "platform/ui/ui_components.h"

#include "platform/scenes/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/mask.h"
#include "platform/ui/outline.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_image.h"

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>();
    registry.add<RectTransform>();
    registry.add<UiImage>();
    registry.add<RawImage>();
    registry.add<Text>();
    registry.add<Outline>();
    registry.add<Mask>();
    registry.add<Button>();
    registry.add<Slider>();
    registry.add<TextField>();
}
