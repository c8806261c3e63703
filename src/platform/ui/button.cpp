/*
 * Sends pointer clicks and direct calls to click() through one interactable check, so neither
 * raises onClick while the button cannot be used.
 */
#include "platform/ui/button.h"

#include "platform/fields/field_codec.h"
#include "platform/ui/ui_event_codec.h"

const ComponentType& Button::type() {
    static const ComponentType t = ComponentType::define<Button, Selectable>("Button")
        .field("onClick", &Button::onClick)
        .method("click", &Button::click);
    return t;
}

void Button::click() {
    if (isInteractable()) onClick.invoke(*this);
}

void Button::onPointerClick(const PointerEvent&) { click(); }
