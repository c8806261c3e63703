#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_device.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Joystick;

// Keyboard, mouse, game controllers and touch through SDL2. The window's event
// pump forwards every event to handleEvent; poll turns what arrived since the
// previous frame into that frame's state. A key or button pressed and released
// between two frames is held for one frame, so a quick tap is never lost.
// Typing (SDL's text events, and every key press with its repeats) is
// handed on in the order it arrived.
//
// Keys are read by position (scancodes), so WASD stays under the left hand on
// any layout. Controllers are opened on SDL_CONTROLLERDEVICEADDED (SDL sends
// it for controllers already plugged in at start too) and take the first free
// slot; a removed controller leaves its slot empty ("") until the next one
// arrives. Controller buttons, in the Xbox layout of the classic engines:
//   0 A, 1 B, 2 X, 3 Y, 4 left shoulder, 5 right shoulder, 6 back, 7 start,
//   8 left stick, 9 right stick, 10 guide, 11 misc (share),
//   12 d-pad up, 13 d-pad down, 14 d-pad left, 15 d-pad right, 16..19 paddles.
// Axes as AxisSettings::axis numbers them (SDL's own order): sticks −1..1 with
// y down positive as SDL reports it, triggers 0..1.
//
// Every joystick SDL sees is also opened as a plain joystick (on
// SDL_JOYDEVICEADDED, which SDL sends for game controllers too, and for those
// plugged in at start): a radio transmitter that SDL does not know as a game
// controller still shows its name and its raw axes, in its own numbering, in
// InputFrame::joysticks. It leaves the list when it is unplugged.
//
// Mouse and touch positions are turned into pixels with the origin at the
// bottom-left corner; that needs the window's size (setWindow or
// setWindowSize; size-change events keep it current). Mouse events that SDL
// makes up from touches are ignored, so a finger counts once, as a touch.
class SdlInput : public InputDevice {
public:
    // SDL must be initialised by the caller (events, and game controllers for
    // controller support).
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handleEvent(const SDL_Event& event);

    // The window whose size, cursor grab and relative mouse mode this device
    // manages; null = none (headless tests).
    void setWindow(SDL_Window* window);
    void setWindowSize(int widthPixels, int heightPixels);

    // Whether SDL sees a touch screen (a touch device drawn on directly, not
    // a trackpad): the game then counts as running on a handheld device.
    static bool hasTouchScreen();

    void poll(Engine& engine, InputFrame& frame) override;
    // Locked = SDL relative mouse mode; Confined = window grab; the cursor is
    // shown only when visible and not locked.
    void setCursor(CursorLockMode mode, bool isVisible) override;

private:
    struct Controller {
        _SDL_GameController* handle = nullptr;
        std::int32_t instanceId = -1;
        std::string name;
        std::bitset<kJoystickButtonCount> held;
        std::bitset<kJoystickButtonCount> pressedSincePoll;
        std::array<float, kControllerAxisCount> axes{};
    };
    struct Joystick {
        _SDL_Joystick* handle = nullptr;
        std::int32_t instanceId = -1;
        std::string name;
        std::string guid;
        std::vector<float> axes;
    };
    void addJoystick(int deviceIndex);
    void removeJoystick(std::int32_t instanceId);
    void press(KeyCode key);
    void release(KeyCode key);
    Controller* controllerById(std::int32_t instanceId);
    void addController(int deviceIndex);
    void removeController(std::int32_t instanceId);
    Vector2 toPixels(float x, float yDown) const;
    int fingerSlot(std::int64_t sdlFingerId, bool isNew);

    SDL_Window* m_window = nullptr;
    CursorLockMode m_cursorMode = CursorLockMode::None;
    bool m_isCursorVisible = true;
    int m_width = 0;
    int m_height = 0;

    std::bitset<kKeyCodeCount> m_held;
    std::bitset<kKeyCodeCount> m_pressedSincePoll;
    std::vector<TypedInput> m_typing;
    std::optional<Vector2> m_mousePosition;
    Vector2 m_mouseDelta;
    Vector2 m_scroll;
    std::vector<Controller> m_controllers;   // by slot; handle null = empty slot
    std::vector<Joystick> m_joysticks;       // in the order plugged in
    TouchTracker m_touches;
    // SDL finger ids → the small ids that Touch::fingerId reports (0, 1, ...).
    std::map<std::int64_t, int> m_fingerIds;
};
