/*
 * Registers showMaskGraphic in Mask's field table, built once on first use.
 */
#include "platform/ui/mask.h"

#include "platform/fields/field_codec.h"

const ComponentType& Mask::type() {
    static const ComponentType t = ComponentType::define<Mask, Component>("Mask")
        .field("showMaskGraphic", &Mask::showMaskGraphic);
    return t;
}
