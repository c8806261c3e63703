#pragma once
#include <bitset>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/axis_id.h"
#include "platform/input/input_device.h"
#include "platform/input/input_settings.h"
#include "platform/input/joystick_binding.h"
#include "platform/input/key_code.h"
#include "platform/math/vector2.h"

// Where the UI's pointer is: the mouse (id −1, button 0) or a finger (its id).
struct PointerState {
    int id = -1;
    Vector2 position;   // pixels, origin bottom-left, y up
    bool isDown = false;
    bool wentDown = false;   // this frame
    bool wentUp = false;     // this frame
};

// The engine's input service: keys, buttons, named axes, mouse, touches and
// controllers as components read them. Every reading is the state taken in
// loop step 1 of the current frame, so fixed steps of that frame read the same
// values as its frame handlers. Main thread only.
//
// Screen positions (mouse, touches, pointers) are in pixels with the origin
// at the bottom-left corner of the window and y up.
class Input : public EngineService {
public:
    explicit Input(Log& log, InputSettings settings = defaultInputSettings());
    ~Input() override;

    // Devices are polled in the order added; Input owns them.
    template <class D>
    D* addDevice(std::unique_ptr<D> device) {
        D* raw = device.get();
        addDeviceImpl(std::move(device));
        return raw;
    }

    // Replaces the axis bindings; smoothed values restart from 0.
    void setSettings(InputSettings settings);
    const InputSettings& settings() const { return m_settings; }

    // Held now / went down this frame / went up this frame. Names as
    // parseKeyCode reads them; an unknown name reads false and is logged once.
    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const;
    bool getKeyUp(KeyCode key) const;
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;

    // This frame's typing, in the order typed. It reads the same while the
    // keyboard is captured: it is how the capturing text field gets its keys.
    const std::vector<TypedInput>& typing() const { return m_frame.typing; }

    // While the keyboard is captured (a text field has the focus) keyboard
    // keys read as not held, in key queries and in the axes they drive; a
    // key that went down while captured stays unheard until it is released,
    // so the Return that ends the editing never reaches the game. Mouse and
    // controller buttons read as always. Takes effect from the next poll.
    void setKeyboardCaptured(bool isCaptured) { m_isKeyboardCaptured = isCaptured; }
    bool isKeyboardCaptured() const { return m_isKeyboardCaptured; }

    // The named axis smoothed by its settings (−1..1 for keys and sticks;
    // mouse axes are movement × sensitivity, unbounded). An unknown name
    // reads 0 and is logged once.
    float getAxis(std::string_view name) const;
    // Without smoothing: keys −1, 0 or 1; sticks after the dead zone.
    float getAxisRaw(std::string_view name) const;
    // The id of a named axis, known to the settings or not (an unknown one
    // reads 0, and is logged once when first read).
    AxisId axisId(std::string_view name);
    // The same readings by id; an empty id reads 0. A defined axis is read
    // here at once: a scene's drones read their sticks by id every frame.
    float getAxis(AxisId id) const {
        const AxisValue* axis = knownAxis(id);
        if (axis && axis->isForced) return axis->forced;
        return axis && axis->isDefined ? axis->filtered : undefinedAxis(id);
    }
    float getAxisRaw(AxisId id) const {
        const AxisValue* axis = knownAxis(id);
        if (axis && axis->isForced) return axis->forced;
        return axis && axis->isDefined ? axis->raw : undefinedAxis(id);
    }

    // Mouse buttons 0 left, 1 right, 2 middle (up to 6).
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return m_mousePosition; }
    // Wheel notches this frame (y away from the user +); zero when idle.
    Vector2 mouseScrollDelta() const { return m_scrollDelta; }

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const std::vector<Touch>& touches() const { return m_touches; }
    // Asserts 0 <= index < touchCount().
    const Touch& getTouch(int index) const;

    // The UI's single pointer: the first touch while there is one, else the mouse.
    PointerState pointer() const;
    // Every pointer: the mouse first, then each touch in touch order.
    std::vector<PointerState> pointers() const;
    // The same into `out` (cleared first), for a caller that keeps the storage.
    void pointers(std::vector<PointerState>& out) const;

    // Controller names by slot; "" = an empty slot. Empty until the first poll.
    const std::vector<std::string>& joystickNames() const { return m_joystickNames; }
    // Whether a frame has been polled yet. Before it every reading is empty:
    // a scene loaded at start-up wakes before the first poll, and what it
    // decides from connected controllers must wait for it.
    bool hasPolled() const { return m_hasPolled; }
    // Every joystick connected this frame (game controllers too), with its
    // raw axes as the device reports them.
    const std::vector<RawJoystick>& joysticks() const { return m_joysticks; }

    // Replaces the joystick bindings (none at first: the input settings
    // alone feed the axes). Takes effect from the next poll. A binding of a
    // name the settings do not define feeds nothing.
    void setJoystickBindings(std::vector<JoystickAxisBinding> bindings);
    const std::vector<JoystickAxisBinding>& joystickBindings() const { return m_bindings; }

    CursorLockMode lockState() const { return m_lockState; }
    void setLockState(CursorLockMode mode);
    bool cursorVisible() const { return m_isCursorVisible; }
    void setCursorVisible(bool isVisible);

    // Whether the game runs on a handheld touch device (false on desktops).
    bool isHandheld() const { return m_isHandheld; }
    void setHandheld(bool isHandheld) { m_isHandheld = isHandheld; }

    void pollInput(Engine& engine) override;

private:
    struct AxisValue {
        float filtered = 0;
        float raw = 0;
        // A device's value for this frame, replacing both.
        float forced = 0;
        bool isForced = false;
        bool isDefined = false;   // by the settings
        // A read by id found the axis undefined and the name is reported:
        // reads go on without looking the name up among the reported ones.
        mutable bool isReportedUndefined = false;
    };
    // What the last full axis update read.
    struct AxisInputs {
        std::bitset<kKeyCodeCount> held;
        decltype(InputFrame::controllerAxes) controllerAxes{};
        Vector2 mouseDelta;
        Vector2 scrollDelta;
        float frameSeconds = 0;
        bool matches(const std::bitset<kKeyCodeCount>& held, const InputFrame& frame, float dt) const;
    };
    void addDeviceImpl(std::unique_ptr<InputDevice> device);
    void updateAxes(float dt);
    void muteBoundControllers();
    void applyJoystickBindings();
    float entryRaw(const AxisSettings& axis) const;
    float smoothKeys(const AxisSettings& axis, float target, float value, float dt) const;
    const AxisValue* findAxis(std::string_view name) const;
    const AxisValue* knownAxis(AxisId id) const {
        return id && static_cast<std::size_t>(id.index) < m_axes.size() ? &m_axes[static_cast<std::size_t>(id.index)]
                                                                         : nullptr;
    }
    // An id that reads neither a device's value nor the settings': 0, with
    // the one report of its name.
    float undefinedAxis(AxisId id) const;
    int idFor(std::string_view name);
    bool checkKeyName(std::string_view name, KeyCode& key) const;
    void notifyCursor();

    Log& m_log;
    InputSettings m_settings;
    std::vector<std::unique_ptr<InputDevice>> m_devices;

    std::bitset<kKeyCodeCount> m_held;
    std::bitset<kKeyCodeCount> m_previousHeld;
    // Keyboard keys held down since a poll that found the keyboard captured.
    std::bitset<kKeyCodeCount> m_unheard;
    bool m_isKeyboardCaptured = false;
    InputFrame m_frame;
    Vector2 m_mousePosition;
    Vector2 m_scrollDelta;
    std::vector<Touch> m_touches;
    std::vector<std::string> m_joystickNames;
    std::vector<RawJoystick> m_joysticks;
    std::vector<JoystickAxisBinding> m_bindings;
    // The axis id of each binding, in binding order.
    std::vector<int> m_bindingAxis;

    // Smoothed value of each settings entry, in settings order.
    std::vector<float> m_entryValues;
    AxisInputs m_axisInputs;
    // The last full update left every smoothed value as it found it.
    bool m_isAxesSettled = false;
    // Every axis name that was defined or asked for an id, to its id; the
    // values and names by id; the id of each settings entry.
    std::map<std::string, int, std::less<>> m_axisIds;
    std::vector<AxisValue> m_axes;
    std::vector<std::string> m_axisNames;
    std::vector<int> m_entryAxis;

    CursorLockMode m_lockState = CursorLockMode::None;
    bool m_isCursorVisible = true;
    bool m_hasPolled = false;
    bool m_isHandheld = false;

    // Names already reported as unknown: one log line each.
    mutable std::set<std::string, std::less<>> m_reportedNames;
};

// "None", "Locked", "Confined".
std::string_view cursorLockModeName(CursorLockMode mode);
