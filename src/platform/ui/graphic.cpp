#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"

const ComponentType& Graphic::type() {
    static const ComponentType t = ComponentType::define<Graphic, Component>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    return t;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->getComponent<RectTransform>() : nullptr;
}

void Graphic::awake() { RectTransform::require(*gameObject()); }
