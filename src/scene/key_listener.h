#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/input/key_code.h"
#include "scene/actions.h"

// Runs its actions when one of its keys or its mouse button goes down (at
// most once per frame; holding a key runs nothing more).
class KeyListener : public Component {
public:
    DRONESIM_COMPONENT(KeyListener)

    enum class MouseButton { None, LeftMouse, MiddleMouse, RightMouse };

    // scene-settable fields, in declared order
    bool isActive = true;
    // Listen only while the Delete key is held.
    bool onlyDebugMode = false;
    std::vector<KeyCode> keyPressed;
    // None switches the mouse off, anyMouseButton included.
    MouseButton mousePressed = MouseButton::None;
    bool anyMouseButton = false;
    Actions actions;
    // As ActionEvents: deactivate the own object after a run; set by a run
    // that finds the own object in disableObjs unless dontDisableThis.
    bool disableOnComplete = false;
    bool dontDisableThis = false;

    void run();

    void update() override;

private:
    bool m_isRunning = false;
    bool m_hasReportedLoop = false;
};
