/*
 * Merges device readings into one frame's input state and turns finger events into touch phases.
 * Between two polls a device calls begin, move, end and cancel, which only change the tracker's
 * finger list. One emit per frame then copies that list into the frame, drops finished fingers and
 * prepares the phases for the next frame. A frame must be cleared before the devices write to it,
 * because keys and axes only accumulate.
 */
#include "platform/input/input_device.h"

#include <algorithm>
#include <cmath>

void InputFrame::clear() {
    heldKeys.reset();
    controllerAxes = {};
    mousePosition.reset();
    mouseDelta = {};
    scrollDelta = {};
    touches.clear();
    joystickNames.clear();
    joysticks.clear();
    typing.clear();
    for (auto& [name, value] : axisOverrides) value.reset();
}

void InputFrame::press(KeyCode key) {
    // None and Count are ignored, so neither becomes a bit index.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    heldKeys.set(static_cast<std::size_t>(key));
    int k = static_cast<int>(key);
    int first = static_cast<int>(KeyCode::Joystick1Button0);
    int last = static_cast<int>(KeyCode::Joystick4Button19);
    if (k >= first && k <= last) press(joystickButton((k - first) % kJoystickButtonCount));
}

void InputFrame::pressControllerButton(int slot, int button) {
    press(joystickButton(button));
    press(joystickButton(slot + 1, button));
}

void InputFrame::setControllerAxis(int slot, int axis, float value) {
    if (slot < 0 || slot >= kJoystickSlotCount || axis < 0 || axis >= kControllerAxisCount) return;
    float& current = controllerAxes[slot][axis];
    // The larger magnitude wins and a tie keeps the earlier value: 0.3 then −0.8 leaves −0.8, and
    // a later 0.8 changes nothing. NaN compares false and is dropped.
    if (std::fabs(value) > std::fabs(current)) current = value;
}

// The pointer is into m_fingers, so it holds only until a finger is added or erased.
TouchTracker::Finger* TouchTracker::find(int fingerId) {
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == fingerId; });
    return it == m_fingers.end() ? nullptr : &*it;
}

void TouchTracker::begin(int fingerId, Vector2 position) {
    if (Finger* f = find(fingerId)) {
        // The same id down again before its end was reported: keep one finger.
        f->position = position;
        f->nextPhase.reset();
        if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
        return;
    }
    m_fingers.push_back({fingerId, position, TouchPhase::Began, std::nullopt});
}

void TouchTracker::move(int fingerId, Vector2 position) {
    Finger* f = find(fingerId);
    if (!f) return begin(fingerId, position);
    // Once a finger has ended, or has an end waiting, its position stays where it was lifted.
    if (f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled || f->nextPhase) return;
    f->position = position;
    // Began is kept, so a move before the first emit doesn't hide the start of the touch.
    if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
}

void TouchTracker::finish(int fingerId, TouchPhase phase, std::optional<Vector2> position) {
    Finger* f = find(fingerId);
    if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled || f->nextPhase) return;
    if (position) f->position = *position;
    // An end in the frame of the start must wait: overwriting Began here would lose the tap's
    // start.
    if (f->phase == TouchPhase::Began)
        f->nextPhase = phase;
    else
        f->phase = phase;
}

void TouchTracker::end(int fingerId, std::optional<Vector2> position) {
    finish(fingerId, TouchPhase::Ended, position);
}

void TouchTracker::cancel(int fingerId) { finish(fingerId, TouchPhase::Cancelled, std::nullopt); }

void TouchTracker::emit(InputFrame& frame) {
    for (const Finger& f : m_fingers) frame.touches.push_back({f.id, f.phase, f.position, {}});
    // Erasing comes after the copy, so an end is reported once, and before the promotion below, so
    // a waiting end survives until the next emit.
    std::erase_if(m_fingers, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
    });
    for (Finger& f : m_fingers) {
        f.phase = f.nextPhase.value_or(TouchPhase::Stationary);
        f.nextPhase.reset();
    }
}
