/*
 * Applies palette colours to one text label. onEnable and toogleColor both end in setColor, which
 * writes the label and indexColor together, so a skipped call leaves both as they were. awake has
 * to find the label before it can save its colour into entry 0.
 */
#include "hud/color_txt.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/text.h"

const ComponentType& ColorTxt::type() {
    using T = ColorTxt;
    static const ComponentType t = ComponentType::define<T, Component>("ColorTxt")
                                       .field("isActive", &T::isActive)
                                       .field("txt", &T::txt)
                                       .field("updateOnEnable", &T::updateOnEnable)
                                       .field("updateIndexZero", &T::updateIndexZero)
                                       .field("indexColor", &T::indexColor)
                                       .field("colors", &T::colors)
                                       .method("setColor", &T::setColor)
                                       .method("toogleColor", &T::toogleColor);
    return t;
}

void ColorTxt::awake() {
    if (!txt) txt = gameObject()->getComponent<Text>();
    if (updateIndexZero && !colors.empty())
        if (Text* label = txt.get()) colors[0] = label->color;
}

void ColorTxt::onEnable() {
    if (updateOnEnable && gameObject()->activeInHierarchy() && gameObject()->activeSelf()) setColor(indexColor);
}

void ColorTxt::setColor(int index) {
    Text* label = txt.get();
    if (!isActive || !label) return;
    // With two colours, 0 and 1 pass, while -1 and 2 leave the label alone.
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return;
    label->color = colors[static_cast<std::size_t>(index)];
    indexColor = index;
}

void ColorTxt::toogleColor() {
    if (colors.size() < 2) return;
    // Any entry but 0 goes back to 0, so toggling never reaches entries from 2 up.
    setColor(indexColor != 0 ? 0 : 1);
}
