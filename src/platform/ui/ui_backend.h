#pragma once
#include <optional>

#include "platform/math/vector2.h"

class UiSystem;
struct UiDrawList;

// Turns the frame's draw list into pixels. The null back end (none given)
// draws nothing; the list stays readable on the UiSystem.
class UiBackend {
public:
    virtual ~UiBackend() = default;
    // Once, when the system takes the back end (before any other call).
    virtual void attach(UiSystem& ui) { (void)ui; }
    // The drawable size in pixels; empty when the back end has no screen.
    virtual std::optional<Vector2> screenSize() const { return std::nullopt; }
    // An overlay window of the back end (the inspector) has the pointer, so
    // new presses do not reach the canvas.
    virtual bool isPointerCaptured() const { return false; }
    // Loop step 6, after the 3-D view: draws `list` (and the inspector when
    // the system shows it).
    virtual void render(UiSystem& ui, const UiDrawList& list) {
        (void)ui;
        (void)list;
    }
    // Before the scene's objects go away.
    virtual void sceneUnloading() {}
};
