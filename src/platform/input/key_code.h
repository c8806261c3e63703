#pragma once
#include <optional>
#include <string>
#include <string_view>

// A keyboard key, a mouse button or a controller button: everything a
// component can ask "held? went down? went up?" about. Scene files and input
// settings name them by text (parseKeyCode); the numeric values are not
// stored anywhere and may change.
//
// Controller buttons come in two families: JoystickButtonN is button N of any
// controller, JoystickKButtonN (K = 1..4) is button N of the controller in
// slot K only. Button numbers follow the Xbox layout of SdlInput.
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // digits of the main keyboard row
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Return, Space, Tab, Backspace, Delete, Escape,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    PageUp, PageDown, Home, End, Insert,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    // mouse buttons: 0 left, 1 right, 2 middle, 3.. extra buttons
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    JoystickButton0,
    JoystickButton19 = JoystickButton0 + 19,
    Joystick1Button0,
    Joystick1Button19 = Joystick1Button0 + 19,
    Joystick2Button0,
    Joystick2Button19 = Joystick2Button0 + 19,
    Joystick3Button0,
    Joystick3Button19 = Joystick3Button0 + 19,
    Joystick4Button0,
    Joystick4Button19 = Joystick4Button0 + 19,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kJoystickButtonCount = 20;
// Controller slots with their own button names (Joystick1.. Joystick4).
inline constexpr int kJoystickSlotCount = 4;
inline constexpr int kMouseButtonCount = 7;

// Accepts both naming styles in any letter case: the enum style ("A",
// "Alpha1", "Return", "PageUp", "JoystickButton0", "Joystick1Button2",
// "Mouse0", "None") and the input-manager style ("a", "1", "return",
// "enter", "space", "page up", "f1", "up", "left shift", "[0]" for keypad
// digits, "joystick button 0", "joystick 1 button 2", "mouse 0", "none",
// and "" for none). Empty when the text names no key.
std::optional<KeyCode> parseKeyCode(std::string_view text);

// The enum-style name ("Alpha1", "Joystick1Button2"); parseKeyCode reads it back.
std::string_view keyCodeName(KeyCode key);

// Button N of any controller / of the controller in `slot` (1..4); None when
// out of range.
KeyCode joystickButton(int button);
KeyCode joystickButton(int slot, int button);
// How a player knows controller button N (the Xbox layout of SdlInput):
// "A", "B", "Start", "D-pad up", ...; "button N" past the named ones.
std::string controllerButtonLabel(int button);
// Mouse button 0..6 (0 left, 1 right, 2 middle); None when out of range.
KeyCode mouseButton(int button);
