/*
 * Turns SDL events into the per-frame input that the engine reads. handleEvent takes events one at
 * a time and stores their effect in members: held keys and buttons, presses, typed input, mouse
 * movement, scroll, touches and the open devices. poll then copies that state into an InputFrame
 * and clears the parts that cover only the time since the last poll. Events must therefore be
 * handled before the poll that should show them. Positions are flipped with the stored window
 * height, so the window or its size has to be set before mouse and touch events arrive.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>
#include <iterator>

#include <SDL.h>

namespace {

// Scancodes name physical key positions, so the result does not change with the keyboard layout.
// The range checks rely on both SDL and KeyCode numbering each run consecutively: SDL_SCANCODE_C
// is two past A and gives the KeyCode two past KeyCode::A. Keys without a counterpart give
// nullopt, and handleEvent drops them.
std::optional<KeyCode> keyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // SDL orders the main row 1..9 then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (code - SDL_SCANCODE_KP_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

// SDL button 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
KeyCode mouseKey(Uint8 sdlButton) {
    // The right and middle buttons swap places: SDL's 3 becomes 1, while 2 stays 2. The side
    // buttons shift down by one, so SDL's 4 becomes 3. handleEvent ignores a result of
    // KeyCode::None.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return mouseButton(0);
        case SDL_BUTTON_RIGHT: return mouseButton(1);
        case SDL_BUTTON_MIDDLE: return mouseButton(2);
        default: return mouseButton(sdlButton - 1);
    }
}

// Fixes the button numbers that poll reports, with the d-pad as four ordinary buttons, 12 to 15. A
// button not listed gives -1, which handleEvent must test before using the number as an index. The
// largest number, 19, has to fit in the controller's held and pressedSincePoll sets.
int buttonNumber(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
        case SDL_CONTROLLER_BUTTON_MISC1: return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 14;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 15;
        case SDL_CONTROLLER_BUTTON_PADDLE1: return 16;
        case SDL_CONTROLLER_BUTTON_PADDLE2: return 17;
        case SDL_CONTROLLER_BUTTON_PADDLE3: return 18;
        case SDL_CONTROLLER_BUTTON_PADDLE4: return 19;
        default: return -1;
    }
}

float normalisedAxis(Uint8 axis, Sint16 value) {
    // Sint16 reaches one step further on the negative side: -32768 / 32767 is just below -1, so
    // the clamp is what keeps the range at -1..1. Triggers are further limited to 0..1.
    float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    bool isTrigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    return isTrigger ? std::max(v, 0.0f) : v;
}

}  // namespace

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    // An emptied slot has a null handle and is skipped. A game controller is usually open in both
    // lists; SDL counts the opens of a joystick, so each list closes its own.
    for (Controller& c : m_controllers)
        if (c.handle) SDL_GameControllerClose(c.handle);
    for (Joystick& j : m_joysticks) SDL_JoystickClose(j.handle);
}

void SdlInput::setWindow(SDL_Window* window) {
    m_window = window;
    // A null window only detaches: the last size and cursor settings are kept, and the cursor
    // settings are applied when the next window is set.
    if (!window) return;
    SDL_GetWindowSize(window, &m_width, &m_height);
    setCursor(m_cursorMode, m_isCursorVisible);
}

bool SdlInput::hasTouchScreen() {
    // Only direct devices count, where the finger touches the picture itself; a trackpad is an
    // indirect one.
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

void SdlInput::setWindowSize(int widthPixels, int heightPixels) {
    m_width = widthPixels;
    m_height = heightPixels;
}

// SDL measures y down from the top, the engine up from the bottom. In a window 720 high, yDown 700
// becomes y 20.
Vector2 SdlInput::toPixels(float x, float yDown) const {
    return {x, static_cast<float>(m_height) - yDown};
}

// Two records are kept because release clears only m_held. A key pressed and released between two
// polls is still in m_pressedSincePoll, so poll reports it for one frame.
void SdlInput::press(KeyCode key) {
    m_held.set(static_cast<std::size_t>(key));
    m_pressedSincePoll.set(static_cast<std::size_t>(key));
}

void SdlInput::release(KeyCode key) { m_held.reset(static_cast<std::size_t>(key)); }

SdlInput::Controller* SdlInput::controllerById(std::int32_t instanceId) {
    for (Controller& c : m_controllers)
        if (c.handle && c.instanceId == instanceId) return &c;
    return nullptr;
}

// SDL's added event carries a device index, which can change as devices come and go, while later
// events carry the instance id. The index is used here only to open the device, and the instance
// id is stored for lookups.
void SdlInput::addController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (controllerById(id)) return;   // already open (an added event at start-up)
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    Controller c;
    c.handle = handle;
    c.instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    const char* name = SDL_GameControllerName(handle);
    c.name = name && *name ? name : "Controller";
    // Reuses the first emptied slot before growing the list. With pads in slots 0 and 1,
    // unplugging 0 leaves the other in slot 1, and the next pad to connect takes slot 0.
    auto slot = std::find_if(m_controllers.begin(), m_controllers.end(), [](const Controller& s) { return !s.handle; });
    if (slot != m_controllers.end())
        *slot = std::move(c);
    else
        m_controllers.push_back(std::move(c));
}

void SdlInput::removeController(std::int32_t instanceId) {
    Controller* c = controllerById(instanceId);
    if (!c) return;
    // The slot is blanked rather than erased, because erasing would renumber the controllers after
    // it while they are in use.
    SDL_GameControllerClose(c->handle);
    *c = Controller{};
}

// Opens any joystick, including one that addController also opens as a game controller. poll
// matches the two entries by instance id.
void SdlInput::addJoystick(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Joystick& j : m_joysticks)
        if (j.instanceId == id) return;   // already open (an added event at start-up)
    SDL_Joystick* handle = SDL_JoystickOpen(deviceIndex);
    if (!handle) return;
    Joystick j;
    j.handle = handle;
    j.instanceId = SDL_JoystickInstanceID(handle);
    const char* name = SDL_JoystickName(handle);
    j.name = name && *name ? name : "Joystick";
    // SDL writes a GUID as 32 hexadecimal digits, plus the terminating zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handle), guid, sizeof guid);
    j.guid = guid;
    // SDL_JoystickNumAxes returns a negative number on failure, which becomes an empty axis list
    // here. The current positions are then read at once, because motion events report only
    // changes, and a throttle left at half would otherwise read 0 until moved.
    j.axes.assign(static_cast<std::size_t>(std::max(SDL_JoystickNumAxes(handle), 0)), 0.0f);
    for (std::size_t a = 0; a < j.axes.size(); ++a)
        j.axes[a] = std::clamp(static_cast<float>(SDL_JoystickGetAxis(handle, static_cast<int>(a))) / 32767.0f, -1.0f, 1.0f);
    m_joysticks.push_back(std::move(j));
}

void SdlInput::removeJoystick(std::int32_t instanceId) {
    auto it = std::find_if(m_joysticks.begin(), m_joysticks.end(),
                           [&](const Joystick& j) { return j.instanceId == instanceId; });
    if (it == m_joysticks.end()) return;
    SDL_JoystickClose(it->handle);
    m_joysticks.erase(it);
}

// Maps SDL's arbitrary finger ids to small stable numbers. With fingers 0, 1 and 2 down, lifting 1
// frees that number and the next finger gets it. A motion or lift of a finger whose start was not
// seen gives -1, and handleEvent ignores it.
int SdlInput::fingerSlot(std::int64_t sdlFingerId, bool isNew) {
    auto it = m_fingerIds.find(sdlFingerId);
    if (it != m_fingerIds.end()) return it->second;
    if (!isNew) return -1;
    // The lowest id no finger uses, as touch screens number fingers.
    int id = 0;
    auto isTaken = [&](int candidate) {
        return std::any_of(m_fingerIds.begin(), m_fingerIds.end(), [&](const auto& f) { return f.second == candidate; });
    };
    while (isTaken(id)) ++id;
    m_fingerIds[sdlFingerId] = id;
    return id;
}

void SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (auto key = keyFromScancode(event.key.keysym.scancode)) {
                // Auto-repeats are added as typed input, so holding Backspace keeps deleting in a
                // text field, but they do not count as new presses.
                m_typing.push_back({"", *key});
                if (!event.key.repeat) press(*key);
            }
            break;
        case SDL_TEXTINPUT:
            m_typing.push_back({event.text.text, KeyCode::None});
            break;
        case SDL_KEYUP:
            if (auto key = keyFromScancode(event.key.keysym.scancode)) release(*key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also sends made-up mouse events for touches. They are skipped here and in the
            // motion and wheel cases, so that a finger is reported as a touch only.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            KeyCode key = mouseKey(event.button.button);
            if (key == KeyCode::None) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) press(key);
            else release(key);
            m_mousePosition = toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            m_mousePosition = toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // Movement adds up over all motion events until the next poll. Only the sign of y
            // changes, without the window height, because this is a distance: xrel 3, yrel 5 adds
            // (3, -5).
            m_mouseDelta += Vector2{static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With a flipped wheel direction (natural scrolling) SDL reports the opposite sign, so
            // multiplying by -1 restores the usual one.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            m_scroll += Vector2{event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            addController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(event.cdevice.which);
            break;
        case SDL_JOYDEVICEADDED:
            addJoystick(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            removeJoystick(event.jdevice.which);
            break;
        case SDL_JOYAXISMOTION:
            // Matches on the instance id and checks the axis against the count read when the
            // joystick was opened, so an event for an unknown joystick or axis changes nothing.
            for (Joystick& j : m_joysticks)
                if (j.instanceId == event.jaxis.which && event.jaxis.axis < j.axes.size())
                    j.axes[event.jaxis.axis] = std::clamp(static_cast<float>(event.jaxis.value) / 32767.0f, -1.0f, 1.0f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Controller* c = controllerById(event.cbutton.which);
            int button = buttonNumber(event.cbutton.button);
            if (!c || button < 0) break;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                c->held.set(static_cast<std::size_t>(button));
                c->pressedSincePoll.set(static_cast<std::size_t>(button));
            } else {
                c->held.reset(static_cast<std::size_t>(button));
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Controller* c = controllerById(event.caxis.which);
            if (!c || event.caxis.axis >= kControllerAxisCount) break;
            c->axes[event.caxis.axis] = normalisedAxis(event.caxis.axis, event.caxis.value);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse of the touch mouse check: touches that SDL makes up from the mouse are
            // skipped.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger positions arrive as fractions of the window, so they are scaled before the
            // flip. In a 1280 by 720 window, (0.25, 0.25) becomes (320, 180) from the top and then
            // (320, 540).
            Vector2 at = toPixels(event.tfinger.x * static_cast<float>(m_width),
                                  event.tfinger.y * static_cast<float>(m_height));
            int id = fingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (event.type == SDL_FINGERDOWN) {
                m_touches.begin(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                m_touches.move(id, at);
            } else {
                m_touches.end(id, at);
                // Frees the finger's number for the next touch; until then it counts as taken in
                // fingerSlot.
                m_fingerIds.erase(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setWindowSize(event.window.data1, event.window.data2);
            break;
        default:
            break;
    }
}

void SdlInput::poll(Engine&, InputFrame& frame) {
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (m_held.test(static_cast<std::size_t>(k)) || m_pressedSincePoll.test(static_cast<std::size_t>(k)))
            frame.press(static_cast<KeyCode>(k));
    // Cleared only after the loop has read it. From the next poll on, a key counts only if it is
    // still held or pressed again.
    m_pressedSincePoll.reset();
    frame.typing.insert(frame.typing.end(), std::make_move_iterator(m_typing.begin()),
                        std::make_move_iterator(m_typing.end()));
    // The entries were moved from but are still in the list, so they must be removed or the next
    // poll would add them again.
    m_typing.clear();

    // The position stays stored between polls, so a mouse at rest keeps reporting it. Before the
    // first mouse event the frame's own value is left alone.
    if (m_mousePosition) frame.mousePosition = m_mousePosition;
    frame.mouseDelta += m_mouseDelta;
    frame.scrollDelta += m_scroll;
    m_mouseDelta = {};
    m_scroll = {};

    m_touches.emit(frame);

    for (std::size_t slot = 0; slot < m_controllers.size(); ++slot) {
        Controller& c = m_controllers[slot];
        // The name is added even for an emptied slot, so that an index into joystickNames equals
        // the slot number used for buttons and axes below.
        frame.joystickNames.push_back(c.name);
        if (!c.handle) continue;
        int s = static_cast<int>(slot);
        for (int b = 0; b < kJoystickButtonCount; ++b)
            if (c.held.test(static_cast<std::size_t>(b)) || c.pressedSincePoll.test(static_cast<std::size_t>(b)))
                frame.pressControllerButton(s, b);
        c.pressedSincePoll.reset();
        for (int a = 0; a < kControllerAxisCount; ++a) frame.setControllerAxis(s, a, c.axes[static_cast<std::size_t>(a)]);
    }
    for (const Joystick& j : m_joysticks) {
        // Stays -1 for a joystick that is not open as a game controller. The handle test keeps an
        // emptied slot from matching by its id.
        int slot = -1;
        for (std::size_t s = 0; s < m_controllers.size(); ++s)
            if (m_controllers[s].handle && m_controllers[s].instanceId == j.instanceId) slot = static_cast<int>(s);
        frame.joysticks.push_back({j.name, j.guid, slot, j.axes});
    }
}

void SdlInput::setCursor(CursorLockMode mode, bool isVisible) {
    m_cursorMode = mode;
    m_isCursorVisible = isVisible;
    // Without a window SDL has no mouse focus to lock; setWindow applies it.
    if (!m_window) return;
    // Relative mode keeps reporting movement when the cursor could go no further, which mouse look
    // needs. Confined instead grabs the window, leaving the cursor free inside it. A locked cursor
    // is hidden even when isVisible is true.
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(m_window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(isVisible && mode != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}
