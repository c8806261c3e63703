#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector2.h"

class GameObject;
class Input;
class Selectable;

// Keyboard and controller use of the controls below its object, for a
// player without a pointer: the arrow keys, the controller's D-pad or the
// sticks of the two named axes move the focus to the nearest interactable
// control on that side (on screen), Tab and Shift+Tab through them in tree
// order, and Return or controller A presses the focused button. On a
// focused slider left and right change its value (a twentieth of its range,
// or 1 with whole numbers) instead. The focused control shows its
// selectedColor.
//
// Contract:
// - Switching the group on focuses `firstSelected` (else the first control)
//   at its next frame handler, so the focus shows before the first key;
//   switching it off, or the focused control going away, clears it.
// - A group switched on during a frame takes keys from the next frame on:
//   the Return that closed one panel never presses a button of the panel
//   that comes back.
// - One press moves once: a direction held, by key or stick, moves again
//   only after it is let go.
// - It reads the Input service in its frame handler, also while the engine
//   is paused; a text field with the keys (Input::isKeyboardCaptured) keeps
//   them. Only one group should be switched on at a time: each acts alone.
class FocusGroup : public Component {
public:
    DRONESIM_COMPONENT(FocusGroup)

    // scene-settable fields
    Ref<Selectable> firstSelected;
    // Other panels whose controls it also reaches (those of the screen that
    // show beside its own object); they count while active.
    std::vector<Ref<GameObject>> alsoControlsBelow;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // How far a stick must lean (0..1) to count as a press.
    float stickThreshold = 0.5f;

    Selectable* focused() const { return m_focused.get(); }
    // Focuses `control` (null clears the focus).
    void focus(Selectable* control);
    // Moves the focus towards a screen direction (y up); false when no control lies that way.
    bool move(Vector2 direction);
    // Tree order, +1 forwards and -1 backwards, wrapping around.
    void step(int by);
    // Presses the focused control: a button is clicked, a text field takes the keys.
    void submit();

    void onEnable() override;
    void onDisable() override;
    void update() override;
    bool runsWhilePaused() const override { return true; }

private:
    Vector2 heldDirection(const Input& input) const;
    void focusFirst();
    std::vector<Selectable*> controls() const;

    Ref<Selectable> m_focused;
    Vector2 m_lastDirection;
    std::int64_t m_enabledFrame = -1;
    bool m_isFirstFocusPending = false;
};
