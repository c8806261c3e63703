#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/color.h"

class RectTransform;
struct UiDrawContext;

// Something the canvas draws in its element's rectangle: the base of images,
// raw images and labels. Shown while the component is enabled and its object
// active; a hidden graphic is not hit by pointers either, while the
// element's children still show. Needs a RectTransform on its object (one is
// added when it wakes without one).
class Graphic : public Component {
public:
    DRONESIM_COMPONENT(Graphic)

    Color color = Color::white();
    // Pointers stop at this element (and go to the handlers on it or above it).
    bool raycastTarget = true;

    // Multiplies `color` while drawing; a button or slider sets it to show
    // its state (hovered, pressed, disabled). Not scene data.
    Color tint() const { return m_tint; }
    void setTint(Color tint) { m_tint = tint; }
    Color drawColor() const { return color * m_tint; }

    RectTransform* rectTransform() const;

    void awake() override;

    // Adds this graphic's drawing (the UI system calls it in drawing order).
    virtual void populate(UiDrawContext& context) const = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    // The RectTransform found last: panels ask for it every frame. Never
    // copied, so a template's copy looks up its own.
    struct RectCache {
        Ref<RectTransform> rect;
        RectCache() = default;
        RectCache(const RectCache&) {}
        RectCache& operator=(const RectCache&) {
            rect.reset();
            return *this;
        }
    };

    Color m_tint = Color::white();
    mutable RectCache m_rectCache;
};
