/*
 * Polls keys and mouse buttons each frame and runs a record of actions on the first match.
 * update() only decides whether to fire; run() does the work and is also registered as a method,
 * so it can be called by name, in which case isActive and the debug key are not consulted.
 */
#include "scene/key_listener.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"

const ComponentType& KeyListener::type() {
    using T = KeyListener;
    using M = MouseButton;
    static const ComponentType t = ComponentType::define<T, Component>("KeyListener")
                                       .field("isActive", &T::isActive)
                                       .field("onlyDebugMode", &T::onlyDebugMode)
                                       .field("keyPressed", &T::keyPressed)
                                       .enumField("mousePressed", &T::mousePressed,
                                                  {{"None", M::None},
                                                   {"LeftMouse", M::LeftMouse},
                                                   {"MiddleMouse", M::MiddleMouse},
                                                   {"RightMouse", M::RightMouse}})
                                       .field("anyMouseButton", &T::anyMouseButton)
                                       .field("actions", &T::actions)
                                       .field("disableOnComplete", &T::disableOnComplete)
                                       .field("dontDisableThis", &T::dontDisableThis)
                                       .method("run", &T::run);
    return t;
}

void KeyListener::run() {
    ActionRunGuard guard(m_isRunning, m_hasReportedLoop, log(), gameObject());
    if (!guard.entered()) return;
    GameObject* self = gameObject();
    // This writes the field both ways: when the own object is listed and dontDisableThis is set, a
    // disableOnComplete that was true becomes false, and stays so for later runs.
    runActions(actions, self, [this] { disableOnComplete = !dontDisableThis; });
    // Comes last so that the whole record runs first, and still under the guard, so a disable
    // handler that calls back into run() is dropped.
    if (disableOnComplete) self->setActive(false);
}

void KeyListener::update() {
    const Input* input = engine().service<Input>();
    if (!input || !isActive) return;
    if (onlyDebugMode && !input->getKey(KeyCode::Delete)) return;

    for (KeyCode key : keyPressed)
        if (input->getKeyDown(key)) {
            run();
            // Two listed keys pressed in the same frame give one run, and the mouse is not looked
            // at.
            return;
        }

    if (mousePressed == MouseButton::None) return;
    // Here mousePressed only has to differ from None; which button it names no longer matters.
    if (anyMouseButton &&
        (input->getMouseButtonDown(0) || input->getMouseButtonDown(1) || input->getMouseButtonDown(2))) {
        run();
        return;
    }
    // The engine numbers the buttons 0 left, 1 right, 2 middle.
    if ((input->getMouseButtonDown(0) && mousePressed == MouseButton::LeftMouse) ||
        (input->getMouseButtonDown(1) && mousePressed == MouseButton::RightMouse) ||
        (input->getMouseButtonDown(2) && mousePressed == MouseButton::MiddleMouse))
        run();
}
