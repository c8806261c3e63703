/*
 * Turns what the input devices report each frame into the key, axis, touch and pointer state that
 * other code queries. A poll gathers the devices into one shared frame, derives held keys and
 * touch movement by comparing it with the poll before, then fills the axis slots in a fixed order:
 * settings entries first, bound raw joysticks over them, values forced by a device last. Queries
 * read the result between polls. Axis names map to ids that index one growing list of slots, which
 * settings, bindings and holders of ids share, so a slot is reset but not removed.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <cmath>

namespace {

// Lands exactly on the target once it is within one step, so a value cannot swing around it: from
// 0.9 towards 1 with a step of 0.3 gives 1, not 1.2.
float moveTowards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

// The stronger of two values; on a tie the first.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

bool isReleased(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

// Every keyboard key: the codes before the mouse buttons.
const std::bitset<kKeyCodeCount>& keyboardKeys() {
    static const std::bitset<kKeyCodeCount> keys = [] {
        std::bitset<kKeyCodeCount> b;
        // Starts one past None, so the code for "no key" is not counted as a key.
        for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Mouse0); ++k)
            b.set(static_cast<std::size_t>(k));
        return b;
    }();
    return keys;
}

}  // namespace

Input::Input(Log& log, InputSettings settings) : m_log(log) { setSettings(std::move(settings)); }

Input::~Input() = default;

void Input::addDeviceImpl(std::unique_ptr<InputDevice> device) {
    // Later cursor calls reach devices only when something changes, so a new device gets the
    // current state here.
    device->setCursor(m_lockState, m_isCursorVisible);
    m_devices.push_back(std::move(device));
}

// Slots are cleared in place and keep their index, which is what keeps an AxisId valid across new
// settings. A name missing from the new settings keeps its slot with isDefined false.
void Input::setSettings(InputSettings settings) {
    m_settings = std::move(settings);
    // The values are wiped below, so the next update must compute them even if the inputs are the
    // same as before.
    m_isAxesSettled = false;
    m_entryValues.assign(m_settings.axes.size(), 0.0f);
    for (AxisValue& value : m_axes) value = {};
    m_entryAxis.clear();
    for (const AxisSettings& axis : m_settings.axes) {
        // Several entries may carry one name, such as keys and a stick for the same axis; they all
        // get the same id and are merged in updateAxes.
        const int id = idFor(axis.name);
        m_axes[static_cast<std::size_t>(id)].isDefined = true;
        m_entryAxis.push_back(id);
    }
}

// The id is the index in both m_axes and m_axisNames, so the two must grow together. A new slot
// starts undefined; only setSettings marks it defined.
int Input::idFor(std::string_view name) {
    auto it = m_axisIds.find(name);
    if (it != m_axisIds.end()) return it->second;
    const int id = static_cast<int>(m_axes.size());
    m_axisIds.emplace(std::string(name), id);
    m_axes.emplace_back();
    m_axisNames.emplace_back(name);
    return id;
}

AxisId Input::axisId(std::string_view name) {
    const int id = idFor(name);
    // Asked for during a frame: this frame's device value counts at once.
    AxisValue& value = m_axes[static_cast<std::size_t>(id)];
    if (auto forced = m_frame.axisOverrides.find(name); forced != m_frame.axisOverrides.end() && forced->second) {
        value.forced = *forced->second;
        value.isForced = true;
    }
    return AxisId{id};
}

AxisId NamedAxis::lookUp(Input& input, const std::string& name) {
    m_input = &input;
    m_name = name;
    m_id = input.axisId(name);
    return m_id;
}

// ------------------------------------------------------------------ polling

void Input::pollInput(Engine& engine) {
    m_frame.clear();
    for (auto& device : m_devices) device->poll(engine, m_frame);
    m_hasPolled = true;

    // Must be saved before m_held is replaced: getKeyDown and getKeyUp compare these two sets.
    m_previousHeld = m_held;
    // A key held during capture stays unheard until it is let go, even if capture ends first. With
    // W pressed while captured and still down afterwards, W reads as not held; its release drops
    // it from m_unheard on the next line, and the next press counts. Mouse buttons are outside the
    // mask and still come through.
    if (m_isKeyboardCaptured) m_unheard |= m_frame.heldKeys & keyboardKeys();
    m_unheard &= m_frame.heldKeys;
    m_held = m_frame.heldKeys & ~m_unheard;
    // Without a position in this frame the last known one stays.
    if (m_frame.mousePosition) m_mousePosition = *m_frame.mousePosition;
    m_scrollDelta = m_frame.scrollDelta;
    m_joystickNames = m_frame.joystickNames;

    // Swapped, not moved, so both lists keep their room from frame to frame.
    std::vector<Touch>& touches = m_frame.touches;
    // Needs m_touches as the last poll left it, so it runs before the swap. A finger moving from x
    // 10 to x 14 gets a delta of 4; a touch with no earlier match keeps 0. Released touches are
    // skipped, since their finger id may be used again.
    for (Touch& touch : touches) {
        touch.deltaPosition = {};
        if (touch.phase == TouchPhase::Began) continue;
        for (const Touch& before : m_touches)
            if (before.fingerId == touch.fingerId && !isReleased(before.phase))
                touch.deltaPosition = touch.position - before.position;
    }
    m_touches.swap(touches);

    m_joysticks.swap(m_frame.joysticks);
    // Before updateAxes, which reads the controller slots; the bindings themselves go after it,
    // because it resets the axis values they write to.
    if (!m_bindings.empty()) muteBoundControllers();
    updateAxes(engine.time().deltaTime());
    if (!m_bindings.empty()) applyJoystickBindings();
    for (const auto& [name, value] : m_frame.axisOverrides) {
        // A name may be listed without a value, which counts as not given.
        if (!value) continue;
        auto id = m_axisIds.find(name);
        if (id != m_axisIds.end()) {
            AxisValue& axis = m_axes[static_cast<std::size_t>(id->second)];
            axis.forced = *value;
            axis.isForced = true;
            // An undefined axis with a slot still takes the forced value, but goes on to the
            // report below.
            if (axis.isDefined) continue;
        }
        if (m_reportedNames.insert(name).second)
            m_log.error("Input: an axis value is given for \"" + name + "\", which the input settings do not define");
    }
}

float Input::entryRaw(const AxisSettings& axis) const {
    float value = 0;
    switch (axis.type) {
        case AxisType::KeyOrMouseButton: {
            bool isPositive = m_held.test(static_cast<std::size_t>(axis.positiveButton)) ||
                              m_held.test(static_cast<std::size_t>(axis.altPositiveButton));
            bool isNegative = m_held.test(static_cast<std::size_t>(axis.negativeButton)) ||
                              m_held.test(static_cast<std::size_t>(axis.altNegativeButton));
            // Both directions at once cancel out: 1 - 1 = 0.
            value = static_cast<float>(isPositive) - static_cast<float>(isNegative);
            break;
        }
        case AxisType::MouseMovement: {
            float delta = axis.axis == 0 ? m_frame.mouseDelta.x
                        : axis.axis == 1 ? m_frame.mouseDelta.y
                                         : m_frame.scrollDelta.y;
            // Sensitivity is part of the raw value here and the dead zone is measured after it: a
            // delta of 3 at 0.1 gives 0.3. Nothing clamps the result, so a fast movement can
            // exceed 1.
            value = delta * axis.sensitivity;
            if (std::fabs(value) < axis.deadZone) value = 0;
            break;
        }
        case AxisType::JoystickAxis: {
            float position = 0;
            // 0 takes the strongest position among all slots; other numbers count from 1, so 1
            // reads slot 0.
            if (axis.joystickNum == 0) {
                for (const auto& slot : m_frame.controllerAxes) position = stronger(position, slot[axis.axis]);
            } else {
                position = m_frame.controllerAxes[axis.joystickNum - 1][axis.axis];
            }
            // With a dead zone of 0.2, a position of -0.6 becomes -(0.6 - 0.2) / 0.8 = -0.5, and
            // full deflection still reaches 1.
            float size = std::fabs(position);
            // Rescaled past the dead zone, so the value grows from 0 without a step.
            value = size < axis.deadZone ? 0 : std::copysign((size - axis.deadZone) / (1 - axis.deadZone), position);
            value = std::clamp(value, -1.0f, 1.0f);
            break;
        }
    }
    return axis.invert ? -value : value;
}

// Moves the stored value one frame's step towards the raw key value: at sensitivity 3 and dt 0.1 a
// held key gives 0.3, 0.6, 0.9, 1. Once the keys are let go, gravity sets the speed back to 0.
float Input::smoothKeys(const AxisSettings& axis, float target, float value, float dt) const {
    if (target == 0) return moveTowards(value, 0, axis.gravity * dt);
    // Snap drops the old direction at once: from -0.6 with target 1 and a step of 0.3 the result
    // is 0.3, without snap -0.3.
    if (axis.snap && value * target < 0) value = 0;
    return moveTowards(value, target, axis.sensitivity * dt);
}

namespace {

template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The frame time counts because key steps scale with it. At dt 0 a pressed key moves nothing and
// the axes look settled; the next frame with a real dt must not match.
bool Input::AxisInputs::matches(const std::bitset<kKeyCodeCount>& held, const InputFrame& frame, float dt) const {
    // Bytes, not values: -0 and 0, or a NaN, may turn into different axis values.
    return sameBytes(frameSeconds, dt) && this->held == held && sameBytes(controllerAxes, frame.controllerAxes) &&
           sameBytes(mouseDelta, frame.mouseDelta) && sameBytes(scrollDelta, frame.scrollDelta);
}

void Input::updateAxes(float dt) {
    // The axes are a function of these inputs and of the smoothed entry
    // values: when the inputs are those of the last update and it moved no
    // smoothed value, every axis keeps its values and only last frame's
    // forced values go (a stick held still, keys left alone, a headless run).
    // Bound raw joystick axes are written over the axes afterwards and are no
    // input of this check, so with bindings every update starts afresh.
    if (m_isAxesSettled && m_bindings.empty() && m_axisInputs.matches(m_held, m_frame, dt)) {
        // pollInput writes this frame's forced values after this returns, so the old ones have to
        // go even on the short path.
        for (AxisValue& value : m_axes) {
            value.forced = 0;
            value.isForced = false;
        }
        return;
    }
    m_axisInputs = {m_held, m_frame.controllerAxes, m_frame.mouseDelta, m_frame.scrollDelta, dt};
    bool isSettled = true;
    // Entries are merged into these by strength, so each starts from 0.
    for (AxisValue& value : m_axes) {
        value.filtered = value.raw = value.forced = 0;
        value.isForced = false;
    }
    for (std::size_t i = 0; i < m_settings.axes.size(); ++i) {
        const AxisSettings& axis = m_settings.axes[i];
        // Raw skips smoothing and, for a joystick, sensitivity: a stick at 0.5 with sensitivity 3
        // has raw 0.5 and filtered 1, clamped from 1.5. Mouse movement has the same value in both.
        float raw = entryRaw(axis);
        float filtered = raw;
        if (axis.type == AxisType::KeyOrMouseButton)
            filtered = smoothKeys(axis, raw, m_entryValues[i], dt);
        else if (axis.type == AxisType::JoystickAxis)
            filtered = std::clamp(raw * axis.sensitivity, -1.0f, 1.0f);
        // Compared before the stored value is overwritten. A key axis climbing from 0.3 to 0.6 is
        // not settled, even though its inputs stay the same; one resting at 1 is.
        isSettled = isSettled && sameBytes(m_entryValues[i], filtered);
        m_entryValues[i] = filtered;
        AxisValue& named = m_axes[static_cast<std::size_t>(m_entryAxis[i])];
        // Entries sharing a name do not add up: 1 from a key and -0.4 from a stick give 1.
        named.raw = stronger(named.raw, raw);
        named.filtered = stronger(named.filtered, filtered);
    }
    m_isAxesSettled = isSettled;
}

void Input::setJoystickBindings(std::vector<JoystickAxisBinding> bindings) {
    m_bindings = std::move(bindings);
    // The axes last written with the old bindings are not this frame's.
    m_isAxesSettled = false;
    m_bindingAxis.clear();
    // A binding may name an axis the settings lack. Its slot stays undefined and is passed over
    // until setSettings defines it, and the id remains right then.
    for (const JoystickAxisBinding& binding : m_bindings) m_bindingAxis.push_back(idFor(binding.axisName));
}

// Clears the whole slot of a controller whose device has a binding, including axes no binding
// uses, so its movement reaches the axes through the bindings alone. Joysticks without a valid
// slot have nothing to clear.
void Input::muteBoundControllers() {
    for (const RawJoystick& joystick : m_joysticks) {
        if (joystick.controllerSlot < 0 || joystick.controllerSlot >= kJoystickSlotCount) continue;
        const bool isBound = std::any_of(m_bindings.begin(), m_bindings.end(),
                                         [&](const JoystickAxisBinding& b) { return b.device == joystick.name; });
        if (isBound) m_frame.controllerAxes[static_cast<std::size_t>(joystick.controllerSlot)] = {};
    }
}

// Competes with the values updateAxes has just computed, so a held key can still win over a
// resting stick. Devices are matched by name: two joysticks with the same name both feed the axis
// and the stronger counts.
void Input::applyJoystickBindings() {
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const JoystickAxisBinding& binding = m_bindings[i];
        AxisValue& named = m_axes[static_cast<std::size_t>(m_bindingAxis[i])];
        if (!named.isDefined || binding.rawAxis < 0) continue;
        for (const RawJoystick& joystick : m_joysticks) {
            if (joystick.name != binding.device || static_cast<std::size_t>(binding.rawAxis) >= joystick.axes.size())
                continue;
            const float value = boundAxisValue(binding, joystick.axes[static_cast<std::size_t>(binding.rawAxis)]);
            // Raw and filtered get the same value: the smoothing and sensitivity of the settings
            // entries do not apply to bound axes.
            named.raw = stronger(named.raw, value);
            named.filtered = stronger(named.filtered, value);
        }
    }
}

// ------------------------------------------------------------------ queries

bool Input::getKey(KeyCode key) const { return m_held.test(static_cast<std::size_t>(key)); }

// Compares two polls, so it stays true for every call until the next poll.
bool Input::getKeyDown(KeyCode key) const {
    auto k = static_cast<std::size_t>(key);
    return m_held.test(k) && !m_previousHeld.test(k);
}

bool Input::getKeyUp(KeyCode key) const {
    auto k = static_cast<std::size_t>(key);
    return !m_held.test(k) && m_previousHeld.test(k);
}

// On failure `key` is left alone, and the callers' && keeps it from being tested. An unknown name
// is logged once, not on every frame that asks.
bool Input::checkKeyName(std::string_view name, KeyCode& key) const {
    if (auto parsed = parseKeyCode(name)) {
        key = *parsed;
        return true;
    }
    if (m_reportedNames.insert(std::string(name)).second)
        m_log.error("Input: \"" + std::string(name) + "\" names no key or button");
    return false;
}

bool Input::getKey(std::string_view name) const {
    KeyCode key{};
    return checkKeyName(name, key) && getKey(key);
}

bool Input::getKeyDown(std::string_view name) const {
    KeyCode key{};
    return checkKeyName(name, key) && getKeyDown(key);
}

bool Input::getKeyUp(std::string_view name) const {
    KeyCode key{};
    return checkKeyName(name, key) && getKeyUp(key);
}

// Having an id is not enough: axisId and bindings also create slots for names the settings do not
// define.
const Input::AxisValue* Input::findAxis(std::string_view name) const {
    auto it = m_axisIds.find(name);
    if (it != m_axisIds.end() && m_axes[static_cast<std::size_t>(it->second)].isDefined)
        return &m_axes[static_cast<std::size_t>(it->second)];
    if (m_reportedNames.insert(std::string(name)).second)
        m_log.error("Input: axis \"" + std::string(name) + "\" is not defined in the input settings");
    return nullptr;
}

float Input::getAxis(std::string_view name) const {
    // A forced value wins before the name is looked up, so it is returned for an undefined axis
    // too.
    auto forced = m_frame.axisOverrides.find(name);
    if (forced != m_frame.axisOverrides.end() && forced->second) return *forced->second;
    const AxisValue* axis = findAxis(name);
    return axis ? axis->filtered : 0;
}

float Input::getAxisRaw(std::string_view name) const {
    auto forced = m_frame.axisOverrides.find(name);
    if (forced != m_frame.axisOverrides.end() && forced->second) return *forced->second;
    const AxisValue* axis = findAxis(name);
    return axis ? axis->raw : 0;
}

// The flag on the slot spares later reads the search by name. setSettings clears it, but
// m_reportedNames still holds the name, so the log line does not repeat.
float Input::undefinedAxis(AxisId id) const {
    const AxisValue* axis = knownAxis(id);
    if (!axis) return 0;
    // The same report, once per name, as a read by name gives.
    if (axis->isReportedUndefined) return 0;
    const std::string& name = m_axisNames[static_cast<std::size_t>(id.index)];
    // Called only for its log line; the slot is already at hand.
    if (!m_reportedNames.contains(name)) (void)findAxis(name);
    axis->isReportedUndefined = true;
    return 0;
}

bool Input::getMouseButton(int button) const { return getKey(mouseButton(button)); }
bool Input::getMouseButtonDown(int button) const { return getKeyDown(mouseButton(button)); }
bool Input::getMouseButtonUp(int button) const { return getKeyUp(mouseButton(button)); }

const Touch& Input::getTouch(int index) const {
    // The index must come from the current poll, as the list is replaced on each one.
    assert(index >= 0 && index < touchCount());
    return m_touches[static_cast<std::size_t>(index)];
}

namespace {

// A touch that ended or was cancelled is still listed for that frame, as not held but released, so
// the release can be seen.
PointerState pointerOf(const Touch& t) {
    return {t.fingerId, t.position, !isReleased(t.phase), t.phase == TouchPhase::Began, isReleased(t.phase)};
}

}  // namespace

PointerState Input::pointer() const {
    // The first touch replaces the mouse entirely; finger id -1 marks the mouse.
    if (!m_touches.empty()) return pointerOf(m_touches.front());
    return {-1, m_mousePosition, getMouseButton(0), getMouseButtonDown(0), getMouseButtonUp(0)};
}

std::vector<PointerState> Input::pointers() const {
    std::vector<PointerState> out;
    pointers(out);
    return out;
}

// Unlike pointer(), the mouse is listed even while there are touches, and comes first. The
// caller's list is cleared and refilled, so one kept between frames can reuse its room.
void Input::pointers(std::vector<PointerState>& out) const {
    out.clear();
    out.push_back({-1, m_mousePosition, getMouseButton(0), getMouseButtonDown(0), getMouseButtonUp(0)});
    for (const Touch& t : m_touches) out.push_back(pointerOf(t));
}

// ------------------------------------------------------------------- cursor

void Input::setLockState(CursorLockMode mode) {
    // Setting the same mode again does not reach the devices.
    if (mode == m_lockState) return;
    m_lockState = mode;
    notifyCursor();
}

void Input::setCursorVisible(bool isVisible) {
    if (isVisible == m_isCursorVisible) return;
    m_isCursorVisible = isVisible;
    notifyCursor();
}

void Input::notifyCursor() {
    for (auto& device : m_devices) device->setCursor(m_lockState, m_isCursorVisible);
}

std::string_view cursorLockModeName(CursorLockMode mode) {
    switch (mode) {
        case CursorLockMode::None: return "None";
        case CursorLockMode::Locked: return "Locked";
        case CursorLockMode::Confined: return "Confined";
    }
    // A value that matches no case reads as "None".
    return "None";
}
