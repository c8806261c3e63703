/*
 * Copies one source value to every slider and fill in two target lists. onEnable() and update()
 * decide when to copy from isActive and their own flags, and both call updateFill(). A direct or
 * named call to updateFill() checks none of these flags, so it copies even while isActive is off.
 */
#include "hud/update_fill.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

const ComponentType& UpdateFill::type() {
    using T = UpdateFill;
    static const ComponentType t = ComponentType::define<T, Component>("UpdateFill")
                                       .field("isActive", &T::isActive)
                                       .field("onEnable", &T::copyOnEnable)
                                       .field("update", &T::copyEveryFrame)
                                       .field("fromSlider", &T::fromSlider)
                                       .field("fromFill", &T::fromFill)
                                       .field("toSliders", &T::toSliders)
                                       .field("toFills", &T::toFills)
                                       .method("updateFill", &T::updateFill);
    return t;
}

void UpdateFill::updateFill() {
    const Slider* slider = fromSlider.get();
    const UiImage* fill = fromFill.get();
    // The two source checks are separate, not either/or: with the slider at 0.2 and the fill at
    // 0.7, a target gets 0.2 and then 0.7. With neither source set, targets keep their values.
    // Numbers are passed on unscaled, so a slider at 5 hands 5 to a fill.
    for (const Ref<Slider>& ref : toSliders) {
        Slider* target = ref.get();
        if (!target) continue;
        if (slider) target->setValue(slider->value());
        if (fill) target->setValue(fill->fillAmount());
    }
    for (const Ref<UiImage>& ref : toFills) {
        UiImage* target = ref.get();
        if (!target) continue;
        if (slider) target->setFillAmount(slider->value());
        if (fill) target->setFillAmount(fill->fillAmount());
    }
}

void UpdateFill::onEnable() {
    if (gameObject()->activeInHierarchy() && isActive && copyOnEnable) updateFill();
}

void UpdateFill::update() {
    if (isActive && copyEveryFrame) updateFill();
}
