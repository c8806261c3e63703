#pragma once
#include <optional>
#include <string>

#include "controls/controller_settings_file.h"
#include "controls/stick_capture.h"
#include "platform/core/engine.h"
#include "platform/input/input_settings.h"

class Input;
struct RawJoystick;

// Keeps the player's controller settings applied: the stored mappings as the
// input's joystick bindings, the stick layout as the game-controller entries
// of the input settings and as the stick panel's layout in every scene that
// loads. Built once per run after the input service (it reads the input
// settings given at start as the base that layouts rearrange) and reached by
// the settings page through Engine::service. With nothing stored it changes
// nothing, so the input reads exactly as without it.
//
// The page changes settings through it; each change is stored (and the store
// saved) and applied at once. Captures run in loop step 1 on the axes the
// input read that frame. Main thread only.
class ControllerSettingsService : public EngineService {
public:
    ControllerSettingsService(Engine& engine, Input& input);

    const ControllerSettings& settings() const { return m_settings; }
    StickLayout layout() const { return m_settings.layout; }
    void setLayout(StickLayout layout);
    ControllerMapping mapping(const std::string& device) const { return m_settings.mappingOf(device); }
    // Applied at once. Saved at once, or with `isSavedSoon` a few frames
    // after the last such change: a dragged slider changes it every frame,
    // and the file need not be rewritten that often.
    void setMapping(const std::string& device, const ControllerMapping& mapping, bool isSavedSoon = false);
    static constexpr int kSaveDelayFrames = 20;

    enum class CaptureKind { None, Assign, Calibrate };
    CaptureKind capture() const { return m_capture; }
    const std::string& captureDevice() const { return m_captureDevice; }
    FlightAxis captureAxis() const { return m_captureAxis; }
    // Waits for a stick of `device` to move and assigns it to `axis`, inverted
    // when it moved down or left. A device not connected does nothing.
    void startAssign(const std::string& device, FlightAxis axis);
    // Collects the travel of every raw axis of `device` until finishCalibration.
    void startCalibration(const std::string& device);
    // Stores the calibration of each assigned axis that travelled far enough;
    // false when none did (nothing changes then).
    bool finishCalibration();
    void cancelCapture();
    // What the last capture did, for the page ("" at first).
    const std::string& status() const { return m_status; }

    void pollInput(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    void applyToInput();
    void applyToScene();
    const RawJoystick* connected(const std::string& device) const;
    void store(const std::string& device, const ControllerMapping& mapping);
    void save();

    Engine& m_engine;
    Input& m_input;
    InputSettings m_baseSettings;
    ControllerSettings m_settings;
    bool m_isSceneApplied = false;
    // Frames left before a delayed save; 0 = none due.
    int m_saveCountdown = 0;

    CaptureKind m_capture = CaptureKind::None;
    std::string m_captureDevice;
    FlightAxis m_captureAxis = FlightAxis::throttle;
    std::optional<AxisCapture> m_assign;
    CalibrationCapture m_calibration;
    std::string m_status;
};
