/*
 * Runs shipped scenes headless with a chosen settings.json and reads the JSON report to see which
 * values took effect. A run gets its settings and optional input script through a fresh data
 * folder, and the tests compare the report's settings with the camera, drone, texts and log it
 * describes. This covers stored values, a value changed while the flight is paused, and an entry
 * outside its range.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "support/headless_world.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// `dronesim run --headless` of a shipped scene on a data folder of its own:
// the same settings.json the window would read.
class SettingsRun : public ::testing::Test {
protected:
    // With an empty settingsJson no settings file is written, and with an empty script no input is
    // set.
    Json run(const std::string& scene, const std::string& settingsJson, const std::string& script = "",
             int frames = 30) {
        // The counter gives each run its own folder, so a test can run twice without the second
        // run finding the settings of the first.
        const fs::path data = m_folder.path() / ("data-" + std::to_string(m_runs++));
        fs::create_directories(data);
        if (!settingsJson.empty()) std::ofstream(data / "settings.json") << settingsJson;
        HeadlessRunOptions o;
        o.scene = scene;
        o.frames = frames;
        if (!script.empty()) {
            o.inputScript = data / "input.json";
            std::ofstream(o.inputScript) << script;
        }
        o.dataFolder = data;
        o.documentsFolder = m_folder.path() / "documents";
        o.logToConsole = false;
        std::ostringstream out, err;
        EXPECT_EQ(runHeadless(o, out, err), kExitSuccess) << err.str();
        // No report path is set, so the report is read from out, which must hold nothing but JSON
        // or the parse throws.
        return Json::parse(out.str());
    }

private:
    TempFolder m_folder;
    int m_runs = 0;
};

TEST_F(SettingsRun, TheReportShowsTheStoredViewAndRates) {
    const Json plain = run("race", "");
    const Json set = run("race", R"({"camera.fov": 105, "camera.uptilt": 32, "rates.intermediate.factor": 2,
                                     "TRAVOLK": 40})");
    EXPECT_EQ(plain["camera"]["field_of_view"], 70.0);
    EXPECT_EQ(plain["camera"]["uptilt"], 10.0);
    EXPECT_EQ(set["camera"]["field_of_view"], 105.0);
    EXPECT_EQ(set["camera"]["uptilt"], 32.0);
    EXPECT_EQ(set["settings"]["camera.fov"], 105);
    EXPECT_EQ(set["settings"]["TRAVOLK"], 40);

    const Json& plainDrone = plain["objects"]["Quadcopter"]["components"]["DroneMovement"];
    const Json& setDrone = set["objects"]["Quadcopter"]["components"]["DroneMovement"];
    // The stored factor belongs to the intermediate profile, so the comparison below means
    // something only while that profile is active; hence an assertion that stops the test.
    ASSERT_EQ(plainDrone["_profileIndex"], 1) << "the race starts on the intermediate profile";
    EXPECT_FLOAT_EQ(setDrone["maxRollForce"].get<float>(), 2 * plainDrone["maxRollForce"].get<float>());
    // The factor of 2 doubles the roll force but must leave the throttle as it was.
    EXPECT_EQ(setDrone["maxThrottleForce"], plainDrone["maxThrottleForce"]);
}

// The flight is paused, so the page's controls must run in paused frames:
// dragging the field-of-view slider shows the new value and applies it.
TEST_F(SettingsRun, APageOpenedFromThePausePanelShowsAndAppliesWhatIsSet) {
    // The pointer goes down on the slider at x 780, moves to 790 and is released there. The
    // remaining frames up to 60 let the change reach the camera and the label.
    const Json report = run("race", "", R"({"events": [
      {"frame": 10, "key_down": "Escape"}, {"frame": 11, "key_up": "Escape"},
      {"frame": 20, "call": {"object": "HUD/Settings", "method": "Open"}},
      {"frame": 30, "pointer": {"phase": "down", "x": 780, "y": 512}},
      {"frame": 31, "pointer": {"phase": "move", "x": 790, "y": 512}},
      {"frame": 32, "pointer": {"phase": "up", "x": 790, "y": 512}}]})", 60);
    ASSERT_EQ(report["paused"], true);
    const float fov = report["settings"]["camera.fov"].get<float>();
    // The view starts at 70 without a stored value, so anything above 110 can only come from the
    // drag.
    EXPECT_GT(fov, 110.0f);
    EXPECT_FLOAT_EQ(report["camera"]["field_of_view"].get<float>(), fov);
    // The label shows whole degrees, rounded rather than cut off: 112.6 would read "113°".
    EXPECT_EQ(report["texts"]["HUD/Settings/Screen/Page 0/FieldOfView/Value"],
              std::to_string(static_cast<int>(std::lround(fov))) + "°");
}

TEST_F(SettingsRun, AnOutOfRangeEntryIsReportedAndTheRestApplies) {
    const Json report = run("freeflight", R"({"camera.fov": 20, "camera.uptilt": 45})");
    // 20 lies below the minimum of 60, so the default of 70 stays instead of the nearest limit,
    // while the valid uptilt in the same file still applies.
    EXPECT_EQ(report["camera"]["field_of_view"], 70.0);
    EXPECT_EQ(report["camera"]["uptilt"], 45.0);
    // Other lines may be in the log too, so one warning with this text anywhere is enough.
    bool isWarned = false;
    for (const Json& line : report["log"])
        isWarned |= line["level"] == "warning" &&
                    line["text"].get<std::string>().find("'camera.fov' is 20, outside 60 to 130") != std::string::npos;
    EXPECT_TRUE(isWarned) << report["log"].dump();
}

}  // namespace
