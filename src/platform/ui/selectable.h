#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/color.h"
#include "platform/ui/pointer_handler.h"

class Graphic;
class RecordType;

// The tints of a control's graphic in each state (multiplied with its colour).
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    // While a FocusGroup has it focused (keyboard or controller), unless pressed.
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;

    static const RecordType& fieldTable();
};

// The base of controls the player works with a pointer (buttons, sliders,
// text fields): whether it reacts at all, and the tint its target graphic
// shows for normal, hovered (mouse over it), pressed and non-interactable.
// A control that does not react still takes the pointers that land on it.
class Selectable : public Component, public PointerHandler {
public:
    DRONESIM_COMPONENT(Selectable)

    bool interactable = true;
    // The graphic that shows the state; the one on the own object when unset.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool isPressed() const { return m_pressCount > 0; }
    bool isHovered() const { return m_isHovered; }
    // Focused by a FocusGroup (see there); shows selectedColor.
    bool isFocused() const { return m_isFocused; }
    void setFocused(bool isFocused);
    // Whether it reacts now: interactable, enabled and on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }

    void awake() override;
    void onDisable() override;
    // The tint follows `interactable` changes made by code within the frame.
    void lateUpdate() override;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerEnter(const PointerEvent& event) override;
    void onPointerExit(const PointerEvent& event) override;
    // The player works the controls of a pause screen.
    bool runsWhilePaused() const override { return true; }

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void applyTint();

private:
    int m_pressCount = 0;
    bool m_isHovered = false;
    bool m_isFocused = false;
};
