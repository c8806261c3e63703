/*
 * Keeps a control's graphic tinted to match its state. Pointer events, focus changes and disabling
 * update the press count and the hover and focus flags, then call applyTint, which works out the
 * colour afresh from all of them. Since `interactable` and `colors` are plain fields with no
 * setter, lateUpdate repeats the call to pick up direct writes.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/graphic.h"

const RecordType& ColorBlock::fieldTable() {
    static const RecordType t = RecordType::define<ColorBlock>("ColorBlock")
        .field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
    return t;
}

const ComponentType& Selectable::type() {
    static const ComponentType t = ComponentType::define<Selectable, Component>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &Selectable::colors);
    return t;
}

// Press count, hover and focus are left at their defaults, so a copy made of a held button starts
// unpressed.
Selectable::Selectable(const Selectable& other)
    : Component(other), PointerHandler(), interactable(other.interactable), targetGraphic(other.targetGraphic),
      colors(other.colors) {}

void Selectable::awake() { applyTint(); }

void Selectable::onDisable() {
    // A release arriving after this finds zero and is ignored by onPointerUp.
    m_pressCount = 0;
    m_isHovered = false;
    m_isFocused = false;
    applyTint();
}

void Selectable::lateUpdate() { applyTint(); }

void Selectable::applyTint() {
    // A graphic added to the object after this control still shows its state.
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    Color tint = colors.normalColor;
    // First match wins: a control both focused and hovered shows selectedColor, and pressing it
    // shows pressedColor.
    if (!interactable)
        tint = colors.disabledColor;
    else if (isPressed())
        tint = colors.pressedColor;
    else if (m_isFocused)
        tint = colors.selectedColor;
    else if (m_isHovered)
        tint = colors.highlightedColor;
    graphic->setTint(tint * colors.colorMultiplier);
}

void Selectable::setFocused(bool isFocused) {
    if (m_isFocused == isFocused) return;
    m_isFocused = isFocused;
    applyTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
    // Counted, not flagged: with two pointers down, one release leaves 1 and the control stays
    // pressed.
    ++m_pressCount;
    applyTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
    // Below zero, the next press would only bring the count back to 0 and not show.
    if (m_pressCount > 0) --m_pressCount;
    applyTint();
}

void Selectable::onPointerEnter(const PointerEvent&) {
    m_isHovered = true;
    applyTint();
}

void Selectable::onPointerExit(const PointerEvent&) {
    m_isHovered = false;
    applyTint();
}
