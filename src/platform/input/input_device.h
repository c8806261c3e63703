#pragma once
#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_settings.h"
#include "platform/input/key_code.h"
#include "platform/math/vector2.h"

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. Positions in pixels, origin at the bottom-left
// corner, y up (the same frame as Input::mousePosition).
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
};

// None = free and visible to the system; Locked = held at the window centre,
// only movement is reported; Confined = kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

// One piece of typing: a text (UTF-8, as the keyboard layout and any input
// method produce it) or, when `text` is empty, one press of `key` (key
// repeats included, so a held Backspace keeps deleting).
struct TypedInput {
    std::string text;
    KeyCode key = KeyCode::None;
};

// A joystick as the operating system lists it: a radio transmitter, a flight
// stick, or a game controller seen once more as a plain joystick. Its axes
// are −1..1 in the device's own numbering, before any dead zone, inversion or
// calibration, so a settings page can show and capture them as they are.
struct RawJoystick {
    std::string name;
    // The model's identifier as SDL writes it (32 hex digits); may be empty.
    std::string guid;
    // The game-controller slot that the same device fills, −1 for a joystick
    // that is not a game controller.
    int controllerSlot = -1;
    std::vector<float> axes;
};

// The raw state that the devices write for one frame. Input starts every
// frame from an empty one and hands it to each device in the order added, so
// devices merge: a key is held when any device holds it, a controller axis
// keeps the value of largest magnitude, movement adds up, and the last device
// that knows the mouse position sets it.
struct InputFrame {
    std::bitset<kKeyCodeCount> heldKeys;
    // Controller axes by slot (slot 0 = "joystick 1"), in the order of
    // AxisSettings::axis; sticks −1..1, triggers 0..1.
    std::array<std::array<float, kControllerAxisCount>, kJoystickSlotCount> controllerAxes{};
    // Pixels, origin bottom-left, y up; empty = no device knows it this frame.
    std::optional<Vector2> mousePosition;
    // Pixels moved this frame (y up), also while the cursor is locked.
    Vector2 mouseDelta;
    // Wheel notches this frame: y away from the user +, x to the right +.
    Vector2 scrollDelta;
    // Phase and position as seen by the device; Input fills deltaPosition.
    std::vector<Touch> touches;
    // By slot; an empty name is an empty slot.
    std::vector<std::string> joystickNames;
    // Every connected joystick, game controllers included, in the order the
    // devices list them; a device appends its own.
    std::vector<RawJoystick> joysticks;
    // Axis name → value replacing both its filtered and raw value. Input
    // keeps one frame for the whole run and empties only the values, so
    // names given every frame are stored once: a name without a value gives
    // nothing this frame.
    std::map<std::string, std::optional<float>, std::less<>> axisOverrides;
    // What was typed since the previous frame, in order.
    std::vector<TypedInput> typing;

    // Holds `key`; a button of one controller ("joystick 2 button 1") also
    // holds the same button of any controller ("joystick button 1").
    void press(KeyCode key);
    // Button of the controller in `slot` (0-based); slots past 4 still count
    // as "any controller".
    void pressControllerButton(int slot, int button);
    void setControllerAxis(int slot, int axis, float value);
    bool isHeld(KeyCode key) const { return heldKeys.test(static_cast<std::size_t>(key)); }
    // Back to the state of an empty frame, keeping the room of its lists.
    void clear();
};

// A back end that reads one kind of device (SDL, a script, a test).
class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Loop step 1, once per frame: write this frame's state into `frame`.
    virtual void poll(Engine& engine, InputFrame& frame) = 0;
    // The game changed the cursor; called at once and when the device is added.
    virtual void setCursor(CursorLockMode /*mode*/, bool /*isVisible*/) {}
};

// Turns finger events into per-frame touch phases for a device. A finger
// that goes down and up between two polls is reported as Began in one frame
// and Ended in the next, so a quick tap is never lost.
class TouchTracker {
public:
    void begin(int fingerId, Vector2 position);
    // A finger not yet down begins here.
    void move(int fingerId, Vector2 position);
    void end(int fingerId, std::optional<Vector2> position = std::nullopt);
    void cancel(int fingerId);
    // Appends this frame's touches (in the order the fingers went down) and
    // moves on to the next frame.
    void emit(InputFrame& frame);
    bool empty() const { return m_fingers.empty(); }

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        TouchPhase phase = TouchPhase::Began;
        std::optional<TouchPhase> nextPhase;
    };
    Finger* find(int fingerId);
    void finish(int fingerId, TouchPhase phase, std::optional<Vector2> position);

    std::vector<Finger> m_fingers;
};
