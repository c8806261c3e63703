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
    // Components join an object at the end of its list, so the first live
    // RectTransform stays the first until it is destroyed.
    if (RectTransform* cached = m_rectCache.rect.get(); cached && !cached->isDestroyRequested()) return cached;
    RectTransform* found = gameObject() ? gameObject()->getComponent<RectTransform>() : nullptr;
    m_rectCache.rect = found;
    return found;
}

void Graphic::awake() { RectTransform::require(*gameObject()); }
