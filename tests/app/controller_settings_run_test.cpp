#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/headless_runner.h"
#include "platform/fields/scene_json.h"
#include "support/headless_world.h"

namespace {

// The sticks of the shipped game-controller entries: past their dead zone of
// 0.19 the rest is rescaled to 0..1.
float padStick(float raw) {
    const float size = std::fabs(raw);
    return size < 0.19f ? 0.0f : std::copysign((size - 0.19f) / 0.81f, raw);
}

struct Feed {
    float throttle, yaw, pitch, roll;
};

struct RunCase {
    const char* name;
    // settings.json ("" = none)
    const char* settings;
    // The script's joysticks and its events at frame 0.
    const char* joysticks;
    const char* events;
    Feed expected;
    // The stick legend that must be shown.
    const char* legend;
};

// A game controller's four stick axes off centre, each by another amount, so
// that every flight axis tells which stick it came from.
constexpr const char* kPad = R"([{"name": "Pad", "axes": 6, "controller": true}])";
constexpr const char* kPadSticks = R"(
    {"frame": 0, "joystick_axis": {"joystick": "Pad", "axis": 0, "value": 0.3}},
    {"frame": 0, "joystick_axis": {"joystick": "Pad", "axis": 1, "value": -0.6}},
    {"frame": 0, "joystick_axis": {"joystick": "Pad", "axis": 2, "value": 0.9}},
    {"frame": 0, "joystick_axis": {"joystick": "Pad", "axis": 3, "value": 0.45}})";
constexpr const char* kRadio = R"([{"name": "Radio TX", "axes": 4}])";

const RunCase kRunCases[] = {
    // Today's layout: pitch and roll left, throttle and yaw right (stick y
    // pushed away is negative).
    {"SceneLayout", "", kPad, kPadSticks, {-padStick(0.45f), padStick(0.9f), padStick(0.6f), padStick(0.3f)},
     "HUD/SticksPanel/Joystick_Axis_Info_left"},
    {"Mode1", R"({"controllerLayout": "Mode 1"})", kPad, kPadSticks,
     {-padStick(0.45f), padStick(0.3f), padStick(0.6f), padStick(0.9f)}, "HUD/SticksPanel/Joystick_Axis_Info_mode1"},
    {"Mode2", R"({"controllerLayout": "Mode 2"})", kPad, kPadSticks,
     {padStick(0.6f), padStick(0.3f), -padStick(0.45f), padStick(0.9f)}, "HUD/SticksPanel/Joystick_Axis_Info_right"},
    // A transmitter's throttle with a lopsided calibration: 0.4 is half way
    // from the centre 0 to the maximum 0.8, and a dead zone of 0.1 leaves
    // (0.5 − 0.1) / 0.9 of it.
    {"CalibrationAndDeadZone",
     R"({"controller.Radio TX.throttle.axis": 2, "controller.Radio TX.throttle.deadZone": 0.1,
         "controller.Radio TX.throttle.min": -0.6, "controller.Radio TX.throttle.centre": 0,
         "controller.Radio TX.throttle.max": 0.8})",
     kRadio, R"({"frame": 0, "joystick_axis": {"joystick": "Radio TX", "axis": 2, "value": 0.4}})",
     {0.4f / 0.9f, 0, 0, 0}, "HUD/SticksPanel/Joystick_Axis_Info_left"},
    // Inverted: a stick pushed up pitches back; the default dead zone 0.05.
    {"InvertedAxis", R"({"controller.Radio TX.pitch.axis": 0, "controller.Radio TX.pitch.invert": 1})", kRadio,
     R"({"frame": 0, "joystick_axis": {"joystick": "Radio TX", "axis": 0, "value": 0.5}})",
     {0, 0, -(0.45f / 0.95f), 0}, "HUD/SticksPanel/Joystick_Axis_Info_left"},
    // The damaged pitch entry is dropped; the yaw beside it still flies.
    {"DamagedEntryKeepsTheOthers",
     R"({"controller.Radio TX.pitch.axis": "one", "controller.Radio TX.yaw.axis": 1,
         "controller.Radio TX.yaw.deadZone": 0, "controllerLayout": "Mode 9"})",
     kRadio,
     R"({"frame": 0, "joystick_axis": {"joystick": "Radio TX", "axis": 1, "value": -0.25}},
        {"frame": 0, "joystick_axis": {"joystick": "Radio TX", "axis": 0, "value": 0.7}})",
     {0, -0.25f, 0, 0}, "HUD/SticksPanel/Joystick_Axis_Info_left"},
};

class ControllerSettingsRun : public ::testing::TestWithParam<RunCase> {
protected:
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    TempFolder folder;
};

}  // namespace

// The stored controller settings reach the flight model in a headless run,
// as the player's sticks would: the drone's stick values (mirrored into its
// custom-feed fields in controller mode), what the recorder captures of the
// sticks (it reads the named axes by the drone's leftHanded, so a layout must
// not change that flag) and the stick legend show them.
TEST_P(ControllerSettingsRun, StoredSettingsShapeTheDronesStickValues) {
    const RunCase& c = GetParam();
    if (*c.settings) write(folder.path() / "data" / "settings.json", c.settings);
    write(folder.path() / "script.json", std::string(R"({"joysticks": )") + c.joysticks + R"(, "events": [)" +
                                             c.events + "]}");
    HeadlessRunOptions o;
    o.scene = "race";
    o.frames = 5;
    o.logToConsole = false;
    o.dataFolder = folder.path() / "data";
    o.inputScript = folder.path() / "script.json";
    std::ostringstream out, err;
    ASSERT_EQ(runHeadless(o, out, err), kExitSuccess) << err.str();
    SceneJson report = SceneJson::parse(out.str());
    const SceneJson& drone = report["objects"]["Quadcopter"]["components"]["DroneMovement"];
    EXPECT_NEAR(drone["CustomFeed_throttle"].get<float>(), c.expected.throttle, 1e-4f);
    EXPECT_NEAR(drone["CustomFeed_yaw"].get<float>(), c.expected.yaw, 1e-4f);
    EXPECT_NEAR(drone["CustomFeed_pitch"].get<float>(), c.expected.pitch, 1e-4f);
    EXPECT_NEAR(drone["CustomFeed_roll"].get<float>(), c.expected.roll, 1e-4f);
    const SceneJson& captured = report["objects"]["Quadcopter"]["components"]["FlightRecorderPlayback"];
    EXPECT_NEAR(captured["Throttle"].get<float>(), c.expected.throttle, 1e-4f);
    EXPECT_NEAR(captured["Yaw"].get<float>(), c.expected.yaw, 1e-4f);
    EXPECT_NEAR(captured["Pitch"].get<float>(), c.expected.pitch, 1e-4f);
    EXPECT_NEAR(captured["Roll"].get<float>(), c.expected.roll, 1e-4f);
    int legends = 0;
    for (const char* legend : {"HUD/SticksPanel/Joystick_Axis_Info_left", "HUD/SticksPanel/Joystick_Axis_Info_right",
                               "HUD/SticksPanel/Joystick_Axis_Info_mode1"})
        if (report["texts"].contains(legend)) {
            ++legends;
            EXPECT_EQ(std::string(legend), c.legend);
        }
    EXPECT_EQ(legends, 1) << report["texts"].dump();
    if (std::string(c.name) == "DamagedEntryKeepsTheOthers") {
        const std::string log = report["log"].dump();
        EXPECT_NE(log.find("controller.Radio TX.pitch.axis"), std::string::npos) << log;
        EXPECT_NE(log.find("controllerLayout"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerSettingsRun, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });
