/*
 * Applies palette colours to a UI image, a raw image or both. awake finds missing references and
 * can take the present colour into entry 0. setColor is where a palette entry reaches the
 * elements; onEnable and toogleColor go through it, so isActive and the index check hold for them
 * too.
 */
#include "hud/color_img.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/ui_image.h"

const ComponentType& ColorImg::type() {
    using T = ColorImg;
    static const ComponentType t = ComponentType::define<T, Component>("ColorImg")
                                       .field("isActive", &T::isActive)
                                       .field("image", &T::image)
                                       .field("rawImage", &T::rawImage)
                                       .field("updateOnEnable", &T::updateOnEnable)
                                       .field("updateIndexZero", &T::updateIndexZero)
                                       .field("indexColor", &T::indexColor)
                                       .field("colors", &T::colors)
                                       .method("setColor", &T::setColor)
                                       .method("toogleColor", &T::toogleColor);
    return t;
}

void ColorImg::awake() {
    if (!image) image = gameObject()->getComponent<UiImage>();
    if (!image && !rawImage) rawImage = gameObject()->getComponent<RawImage>();
    if (!updateIndexZero || colors.empty()) return;
    // With both elements present the image's colour wins, and the raw image's own colour is not
    // kept.
    if (UiImage* i = image.get())
        colors[0] = i->color;
    else if (RawImage* r = rawImage.get())
        colors[0] = r->color;
}

void ColorImg::onEnable() {
    if (updateOnEnable && gameObject()->activeInHierarchy() && gameObject()->activeSelf()) setColor(indexColor);
}

void ColorImg::setColor(int index) {
    if (!isActive) return;
    // A negative index would read before the palette.
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return;
    const Color c = colors[static_cast<std::size_t>(index)];
    // indexColor moves only along with an element: with neither present it keeps its value, so
    // toogleColor does not alternate.
    if (UiImage* i = image.get()) {
        i->color = c;
        indexColor = index;
    }
    if (RawImage* r = rawImage.get()) {
        r->color = c;
        indexColor = index;
    }
}

void ColorImg::toogleColor() {
    if (colors.size() < 2) return;
    // From entry 3 the first call gives 0 and the next gives 1.
    setColor(indexColor != 0 ? 0 : 1);
}
