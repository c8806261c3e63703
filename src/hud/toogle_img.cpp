/*
 * Changes which sprite an image shows and turns the image, its mask and the mask's graphic on or
 * off. The stepping calls first move indexSprite and then hand it to setSprite(int), which checks
 * the range and writes the entry to the image. Setting a sprite by name bypasses the list, so the
 * next step continues from the old index. The image and mask switches leave the sprite and
 * indexSprite alone.
 */
#include "hud/toogle_img.h"

#include "platform/fields/field_codec.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_image.h"

const ComponentType& ToogleImg::type() {
    using T = ToogleImg;
    // The casts pick one overload each, since a plain &T::setSprite would be ambiguous. setMask()
    // and setMaskGraph() are not registered; named calls reach them through the enable and disable
    // operations.
    static const ComponentType t =
        ComponentType::define<T, Component>("ToogleImg")
            .field("isActive", &T::isActive)
            .field("image", &T::image)
            .field("indexSprite", &T::indexSprite)
            .field("sprites", &T::sprites)
            .field("mask", &T::mask)
            // A number picks an entry, a text names a sprite, nothing re-applies the entry.
            .method("setSprite", static_cast<void (T::*)(int)>(&T::setSprite))
            .method("setSprite", static_cast<void (T::*)(const std::string&)>(&T::setSprite))
            .method("setSprite", static_cast<void (T::*)()>(&T::setSprite))
            .method("setSpriteNext", &T::setSpriteNext)
            .method("setSpriteBack", &T::setSpriteBack)
            .method("toogleImg", &T::toogleImg)
            .method("enableImg", &T::enableImg)
            .method("disableImg", &T::disableImg)
            .method("setImg", &T::setImg)
            .method("toogleMask", &T::toogleMask)
            .method("enableMask", &T::enableMask)
            .method("disableMask", &T::disableMask)
            .method("toogleMaskGraph", &T::toogleMaskGraph)
            .method("enableMaskGraph", &T::enableMaskGraph)
            .method("disableMaskGraph", &T::disableMaskGraph);
    return t;
}

void ToogleImg::setSprite(int index) {
    UiImage* target = image.get();
    if (!isActive || !target) return;
    // Reached only with isActive on and an image present, so a call that is turned away does not
    // change the stored index either.
    if (index != -1) indexSprite = index;
    // A stored negative index (from the scene, or setSprite(-2)) is as far
    // outside the list as one past its end.
    if (indexSprite < 0 || static_cast<std::size_t>(indexSprite) >= sprites.size()) return;
    const std::string& entry = sprites[static_cast<std::size_t>(indexSprite)];
    if (!entry.empty()) target->sprite = entry;
}

void ToogleImg::setSprite(const std::string& sprite) {
    UiImage* target = image.get();
    if (!isActive || !target || sprite.empty()) return;
    target->sprite = sprite;
}

void ToogleImg::setSpriteNext() {
    if (!isActive || !image || sprites.empty()) return;
    // Wide and floored, so neither INT_MAX + 1 nor a negative stored index
    // leaves the list.
    const auto count = static_cast<long long>(sprites.size());
    // In C++ the remainder takes the sign of the left operand: with three sprites and a stored
    // index of -5, -4 % 3 is -1, and adding the count gives 2. A stored 2 gives 3 % 3, which is 0.
    long long next = (static_cast<long long>(indexSprite) + 1) % count;
    if (next < 0) next += count;
    indexSprite = static_cast<int>(next);
    setSprite(indexSprite);
}

void ToogleImg::setSpriteBack() {
    if (!isActive || !image || sprites.empty()) return;
    // Index 0 and negative ones go to the last entry, so with three sprites 0 becomes 2. Stepping
    // onto an empty entry still moves the index, but the image keeps its sprite.
    indexSprite = indexSprite <= 0 ? static_cast<int>(sprites.size()) - 1 : indexSprite - 1;
    setSprite(indexSprite);
}

void ToogleImg::toogleImg() {
    if (UiImage* target = image.get(); isActive && target) target->setEnabled(!target->enabled());
}

void ToogleImg::setImg(bool setTo) {
    if (UiImage* target = image.get(); isActive && target) target->setEnabled(setTo);
}

void ToogleImg::toogleMask() {
    if (Mask* m = mask.get(); isActive && m) m->setEnabled(!m->enabled());
}

void ToogleImg::setMask(bool setTo) {
    if (Mask* m = mask.get(); isActive && m) m->setEnabled(setTo);
}

// Changes only whether the mask's graphic is drawn; the mask's enabled state is separate and stays
// as it is.
void ToogleImg::toogleMaskGraph() {
    if (Mask* m = mask.get(); isActive && m) m->showMaskGraphic = !m->showMaskGraphic;
}

void ToogleImg::setMaskGraph(bool setTo) {
    if (Mask* m = mask.get(); isActive && m) m->showMaskGraphic = setTo;
}
