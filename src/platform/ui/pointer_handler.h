#pragma once
#include "platform/math/vector2.h"

// One pointer's event as UI elements receive it. Positions are screen pixels
// (origin bottom-left, y up), the same as world positions on a screen-space
// canvas.
struct PointerEvent {
    // -1 for the mouse, a touch's finger id otherwise.
    int pointerId = -1;
    Vector2 position;
    // Movement since the pointer's previous event.
    Vector2 delta;
    // Where this press began.
    Vector2 pressPosition;
};

inline constexpr int kMousePointerId = -1;

// Implemented by components that react to pointers. A press goes to the
// topmost raycast-target element under the pointer, or rather to the nearest
// object at or above it that has an enabled handler (every enabled handler on
// that object receives it). That object then gets the pointer's drags (each
// time it moves while held, wherever it is) and its release; a click follows
// the release when the pointer is still over it. Each pointer is followed on
// its own, so several elements can be held at once.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& /*event*/) {}
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
    // The mouse came over the object, or left it.
    virtual void onPointerEnter(const PointerEvent& /*event*/) {}
    virtual void onPointerExit(const PointerEvent& /*event*/) {}
};
