/*
 * Builds Outline's field table on the first type() call and returns the same static object from
 * then on.
 */
#include "platform/ui/outline.h"

#include "platform/fields/field_codec.h"

const ComponentType& Outline::type() {
    static const ComponentType t = ComponentType::define<Outline, Component>("Outline")
        .field("effectColor", &Outline::effectColor)
        .field("effectDistance", &Outline::effectDistance)
        .field("useGraphicAlpha", &Outline::useGraphicAlpha);
    return t;
}
