#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

// A push button: a press and release on it (the pointer still over it) is a
// click, which raises onClick (scene-bound calls, then run-time listeners)
// while the button is interactable.
class Button : public Selectable {
public:
    DRONESIM_COMPONENT(Button)

    UiEvent<> onClick;

    // Raises onClick as a click would (when interactable).
    void click();

    void onPointerClick(const PointerEvent& event) override;
};
