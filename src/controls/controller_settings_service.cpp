/*
 * Keeps one copy of the controller settings in memory and carries each change from there to the
 * settings store, the input and the scene. A capture is a small state machine: a start method
 * notes the device and its first readings, pollInput feeds it each frame, and a movement or
 * finishCalibration ends it through setMapping. pollInput also makes the delayed saves and gives
 * the layout to a newly loaded scene.
 */
#include "controls/controller_settings_service.h"

#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/input/input.h"
#include "telemetry/joystick_movement_display_manager.h"

// The base settings are copied before applyToInput can replace them, as every layout is worked out
// from them. The scene is left to the first pollInput.
ControllerSettingsService::ControllerSettingsService(Engine& engine, Input& input)
    : m_engine(engine), m_input(input), m_baseSettings(input.settings()) {
    m_settings = readControllerSettings(engine.settings(), engine.log());
    applyToInput();
}

// The second half of the condition below covers the way back to the Scene layout: the input still
// holds the rearranged settings then, differs from the base and is reset to it.
void ControllerSettingsService::applyToInput() {
    m_input.setJoystickBindings(joystickBindings(m_settings.mappings));
    // Only a chosen layout touches the settings: setSettings restarts the
    // smoothed axes, which a run without stored settings must not see.
    if (m_settings.layout != StickLayout::Scene || m_input.settings() != m_baseSettings)
        m_input.setSettings(withStickLayout(m_baseSettings, m_settings.layout));
}

void ControllerSettingsService::applyToScene() {
    // Set even when the scene has no such panel, so pollInput searches once per scene and not
    // every frame.
    m_isSceneApplied = true;
    const int layout = static_cast<int>(m_settings.layout);
    for (JoystickMovementDisplayManager* panel :
         m_engine.scene().findObjectsOfType<JoystickMovementDisplayManager>(true))
        panel->stickLayout = layout;
}

void ControllerSettingsService::setLayout(StickLayout layout) {
    if (layout == m_settings.layout) return;
    m_settings.layout = layout;
    writeStickLayout(m_engine.settings(), layout);
    save();
    applyToInput();
    applyToScene();
}

// Updates the copy in memory and the store's entries together, without saving; setMapping decides
// when that happens.
void ControllerSettingsService::store(const std::string& device, const ControllerMapping& mapping) {
    bool isKnown = false;
    for (NamedMapping& named : m_settings.mappings)
        if (named.device == device) {
            named.mapping = mapping;
            isKnown = true;
        }
    if (!isKnown) m_settings.mappings.push_back({device, mapping});
    writeControllerMapping(m_engine.settings(), device, mapping);
}

void ControllerSettingsService::save() {
    // Any save writes the pending changes too, so a delayed one is no longer due.
    m_saveCountdown = 0;
    // A failure is logged by the store, which keeps the values and tries again at the next save.
    (void)m_engine.settings().save();
}

void ControllerSettingsService::setMapping(const std::string& device, const ControllerMapping& mapping,
                                           bool isSavedSoon) {
    // Each delayed change sets the countdown back to its full length, so a drag is saved once, 20
    // polls after its last change. The input gets the new mapping at once either way.
    store(device, mapping);
    if (isSavedSoon)
        m_saveCountdown = kSaveDelayFrames;
    else
        save();
    applyToInput();
}

// Of several joysticks with the same name the first is used. The pointer goes into the input's
// list, so callers look it up anew each time.
const RawJoystick* ControllerSettingsService::connected(const std::string& device) const {
    for (const RawJoystick& joystick : m_input.joysticks())
        if (joystick.name == device) return &joystick;
    return nullptr;
}

void ControllerSettingsService::startAssign(const std::string& device, FlightAxis axis) {
    const RawJoystick* joystick = connected(device);
    if (!joystick) {
        m_status = "\"" + device + "\" is not connected";
        return;
    }
    m_capture = CaptureKind::Assign;
    m_captureDevice = device;
    m_captureAxis = axis;
    // The positions at this moment count as resting, so a throttle left at one end is no movement
    // in itself. A capture already running is replaced.
    m_assign.emplace(joystick->axes);
    // Up and right are the positive directions: pollInput inverts an axis whose reading falls when
    // the stick moves as asked.
    const bool isVertical = axis == FlightAxis::throttle || axis == FlightAxis::pitch;
    m_status = std::string("Move the ") + std::string(flightAxisName(axis)) + " stick " +
               (isVertical ? "up" : "right");
}

void ControllerSettingsService::startCalibration(const std::string& device) {
    const RawJoystick* joystick = connected(device);
    if (!joystick) {
        m_status = "\"" + device + "\" is not connected";
        return;
    }
    m_capture = CaptureKind::Calibrate;
    m_captureDevice = device;
    m_calibration = {};
    // Fed once right away, so there are readings even if Done comes before the next poll.
    m_calibration.feed(joystick->axes);
    m_status = "Move every stick to its ends, let go, then press Done";
}

bool ControllerSettingsService::finishCalibration() {
    if (m_capture != CaptureKind::Calibrate) return false;
    m_capture = CaptureKind::None;
    // A copy of the mapping as it is now, including changes made during the calibration; it is
    // dropped if no axis qualifies.
    ControllerMapping mapping = m_settings.mappingOf(m_captureDevice);
    int calibrated = 0;
    for (FlightAxis axis : kFlightAxes) {
        AxisMapping& m = mapping[axis];
        // No result for an unassigned axis or one that hardly moved, which then keeps its earlier
        // calibration.
        if (auto result = m_calibration.result(m.rawAxis)) {
            m.calibration = *result;
            ++calibrated;
        }
    }
    if (calibrated == 0) {
        m_status = "Not calibrated: no assigned stick moved far enough";
        return false;
    }
    setMapping(m_captureDevice, mapping);
    m_status = "Calibrated " + std::to_string(calibrated) + (calibrated == 1 ? " axis" : " axes");
    return true;
}

// Nothing is stored before a capture ends, so dropping the state is enough.
void ControllerSettingsService::cancelCapture() {
    if (m_capture == CaptureKind::None) return;
    m_capture = CaptureKind::None;
    m_status = "Cancelled";
}

void ControllerSettingsService::pollInput(Engine&) {
    // This and the countdown come before the capture check, as they must run without a capture
    // too.
    if (!m_isSceneApplied) applyToScene();
    if (m_saveCountdown > 0 && --m_saveCountdown == 0) save();
    if (m_capture == CaptureKind::None) return;
    const RawJoystick* joystick = connected(m_captureDevice);
    // Ends the capture with the mapping untouched.
    if (!joystick) {
        m_capture = CaptureKind::None;
        m_status = "\"" + m_captureDevice + "\" was unplugged";
        return;
    }
    if (m_capture == CaptureKind::Calibrate) {
        m_calibration.feed(joystick->axes);
        return;
    }
    const auto found = m_assign->feed(joystick->axes);
    if (!found) return;
    m_capture = CaptureKind::None;
    ControllerMapping mapping = m_settings.mappingOf(m_captureDevice);
    // One stick drives one flight axis: whichever had it before lets it go.
    for (AxisMapping& other : mapping.axes)
        if (other.rawAxis == found->rawAxis) {
            // The dead zone stays with the flight axis, while inversion and calibration go with
            // the stick. If roll takes raw axis 2 from throttle, throttle is left unassigned with
            // its own dead zone. This has to come before the new assignment, which it would
            // otherwise clear.
            const float deadZone = other.deadZone;
            other = AxisMapping{};
            other.deadZone = deadZone;
        }
    AxisMapping& m = mapping[m_captureAxis];
    // A calibration belongs to the raw axis it was taken of.
    if (m.rawAxis != found->rawAxis) m.calibration = {};
    m.rawAxis = found->rawAxis;
    m.invert = found->isNegative;
    setMapping(m_captureDevice, mapping);
    m_status = std::string(flightAxisName(m_captureAxis)) + ": axis " + std::to_string(found->rawAxis) +
               (found->isNegative ? ", inverted" : "");
}

// Makes the next pollInput give the layout to the panels of the scene that follows.
void ControllerSettingsService::sceneUnloading(Engine&) { m_isSceneApplied = false; }
