#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/controller_settings_service.h"
#include "platform/core/settings_store.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/headless_world.h"

namespace {

// The input with the shipped settings, a scripted transmitter and the service.
class ControllerService : public HeadlessWorld {
protected:
    void start(const std::string& events) {
        input = engine().addService(std::make_unique<Input>(engine().log(), defaultInputSettings()));
        auto script = ScriptedInput::fromJson(
            R"({"joysticks": [{"name": "Radio", "axes": 4}], "events": [)" + events + "]}", "script.json");
        ASSERT_TRUE(script) << script.error();
        input->addDevice(std::move(script).value());
        service = engine().addService(std::make_unique<ControllerSettingsService>(engine(), *input));
    }
    Input* input = nullptr;
    ControllerSettingsService* service = nullptr;
};

std::string move(int frame, int axis, float value) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "joystick_axis": {"joystick": "Radio", "axis": )" +
           std::to_string(axis) + R"(, "value": )" + std::to_string(value) + "}}";
}

}  // namespace

// Assign waits for a stick to move, takes it (inverted when it went down),
// stores it and applies it at once; the stick that had the axis lets go.
TEST_F(ControllerService, AssignTakesTheMovedStickStoresAndAppliesIt) {
    start(move(0, 1, -0.2f) + "," + move(3, 1, -0.9f) + "," + move(6, 2, 0.8f));
    stepFrames(1);
    service->startAssign("Radio", FlightAxis::throttle);
    stepFrames(2);
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::Assign);   // 0.2 of movement is no choice
    stepFrames(1);
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::None);
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::throttle].rawAxis, 1);
    EXPECT_TRUE(service->mapping("Radio")[FlightAxis::throttle].invert);
    EXPECT_EQ(engine().settings().getInt("controller.Radio.throttle.axis", -9), 1);
    EXPECT_EQ(engine().settings().getInt("controller.Radio.throttle.invert", -9), 1);
    stepFrames(1);
    // −0.9 inverted, past the dead zone 0.05, carried against the throttle's sign.
    EXPECT_NEAR(input->getAxis("Horizontal_UpDown"), -(0.85f / 0.95f), 1e-5f);
    EXPECT_TRUE(std::filesystem::exists(engine().settings().file()));

    service->startAssign("Radio", FlightAxis::pitch);
    stepFrames(1);
    service->startAssign("Radio", FlightAxis::yaw);   // a new capture replaces the waiting one
    stepFrames(2);
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::yaw].rawAxis, 2);
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::pitch].rawAxis, -1);

    service->startAssign("Radio", FlightAxis::roll);
    stepFrames(1);
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::Assign);
    service->startAssign("Missing", FlightAxis::roll);
    EXPECT_EQ(service->status(), "\"Missing\" is not connected");
}

TEST_F(ControllerService, OneStickDrivesOneFlightAxis) {
    start(move(2, 3, 0.9f) + "," + move(4, 3, 0.0f) + "," + move(6, 3, 0.9f));
    stepFrames(1);
    service->startAssign("Radio", FlightAxis::roll);
    stepFrames(2);
    ASSERT_EQ(service->mapping("Radio")[FlightAxis::roll].rawAxis, 3);
    stepFrames(2);
    service->startAssign("Radio", FlightAxis::yaw);
    stepFrames(2);
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::yaw].rawAxis, 3);
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::roll].rawAxis, -1);
    EXPECT_FALSE(engine().settings().hasKey("controller.Radio.roll.axis"));
}

TEST_F(ControllerService, CalibrationStoresTheTravelOfTheAssignedAxes) {
    start(move(1, 0, -0.6f) + "," + move(2, 0, 0.7f) + "," + move(3, 0, 0.1f));
    ControllerMapping mapping;
    mapping[FlightAxis::roll].rawAxis = 0;
    mapping[FlightAxis::pitch].rawAxis = 2;   // never moves: keeps its calibration
    service->setMapping("Radio", mapping);
    stepFrames(1);
    service->startCalibration("Radio");
    stepFrames(3);
    EXPECT_TRUE(service->finishCalibration());
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::roll].calibration, (AxisCalibration{-0.6f, 0.1f, 0.7f}));
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::pitch].calibration, AxisCalibration{});
    EXPECT_FLOAT_EQ(engine().settings().getFloat("controller.Radio.roll.centre", -9), 0.1f);
    EXPECT_EQ(service->status(), "Calibrated 1 axis");

    service->startCalibration("Radio");
    stepFrames(1);
    EXPECT_FALSE(service->finishCalibration());
    EXPECT_EQ(service->mapping("Radio")[FlightAxis::roll].calibration, (AxisCalibration{-0.6f, 0.1f, 0.7f}));
}

TEST_F(ControllerService, AnUnpluggedDeviceEndsItsCapture) {
    start(R"({"frame": 2, "joystick_disconnect": "Radio"})");
    stepFrames(1);
    service->startAssign("Radio", FlightAxis::throttle);
    stepFrames(2);
    EXPECT_EQ(service->capture(), ControllerSettingsService::CaptureKind::None);
    EXPECT_EQ(service->status(), "\"Radio\" was unplugged");
}

// Without stored settings the service leaves the input exactly as it was;
// a layout chosen and dropped again gives the shipped settings back.
TEST_F(ControllerService, TheSceneLayoutLeavesTheShippedSettings) {
    start("");
    EXPECT_EQ(input->settings(), defaultInputSettings());
    EXPECT_TRUE(input->joystickBindings().empty());
    service->setLayout(StickLayout::Mode2);
    EXPECT_NE(input->settings(), defaultInputSettings());
    EXPECT_EQ(engine().settings().getString("controllerLayout"), "Mode 2");
    service->setLayout(StickLayout::Scene);
    EXPECT_EQ(input->settings(), defaultInputSettings());
    EXPECT_FALSE(engine().settings().hasKey("controllerLayout"));
}

// A dragged dead-zone slider changes the mapping every frame: it applies at
// once but reaches the file only once the dragging has stopped for a while.
TEST_F(ControllerService, SlidingChangesAreSavedOnceTheyStop) {
    start("");
    const auto stored = [&] {
        SettingsStore onDisk(engine().settings().file(), engine().log());
        return onDisk.getFloat("controller.Radio.roll.deadZone", -1);
    };
    ControllerMapping mapping;
    for (int frame = 0; frame < 30; ++frame) {
        mapping[FlightAxis::roll].deadZone = 0.01f * static_cast<float>(frame);
        service->setMapping("Radio", mapping, true);
        stepFrames(1);
    }
    EXPECT_FLOAT_EQ(stored(), -1);
    stepFrames(ControllerSettingsService::kSaveDelayFrames - 1);
    EXPECT_FLOAT_EQ(stored(), 0.29f);
}
