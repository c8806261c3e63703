#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "platform/scenes/component_registry.h"
#include "registry/game_registry.h"
#include "support/headless_world.h"

namespace {

// The shipped race scene, headless: a flight is recorded and saved, so the
// name panel slides in at the top of the 1280 x 720 screen; then the player
// types "H1V" (each key press with its text, as a keyboard gives them) and
// presses Return. H opens the help, 1 picks the Advanced profile, V switches
// the view and Return restarts the scene, unless a text field has the keys.
class NameFieldTyping : public ::testing::Test {
protected:
    nlohmann::json run(bool clicksTheNameField, bool pressesReturn) {
        std::string events = R"(
          {"frame": 5, "call": {"object": "Recorder", "method": "StartRecording"}},
          {"frame": 30, "call": {"object": "Recorder", "method": "StopRecording"}})";
        if (clicksTheNameField)
            events += R"(,
          {"frame": 60, "pointer": {"phase": "down", "x": 649, "y": 705}},
          {"frame": 61, "pointer": {"phase": "up", "x": 649, "y": 705}})";
        int frame = 70;
        for (const char* key : {"H", "1", "V"}) {
            events += ",\n{\"frame\": " + std::to_string(frame) + ", \"key_down\": \"" + key + "\"}";
            events += ",\n{\"frame\": " + std::to_string(frame) + ", \"text\": \"" + key + "\"}";
            events += ",\n{\"frame\": " + std::to_string(frame + 1) + ", \"key_up\": \"" + key + "\"}";
            frame += 2;
        }
        if (pressesReturn)
            events += R"(,
          {"frame": 80, "key_down": "Return"},
          {"frame": 84, "key_up": "Return"})";
        const std::filesystem::path script = m_folder.path() / "typing.json";
        std::ofstream(script) << "{\"events\": [" << events << "]}";

        const ComponentRegistry registry = gameComponentRegistry();
        HeadlessRunOptions o;
        o.scene = "race";
        o.frames = 120;
        o.inputScript = script;
        o.reportPath = (m_folder.path() / "report.json").string();
        o.documentsFolder = documents();
        o.dataFolder = m_folder.path() / "data";
        o.registry = &registry;
        o.logToConsole = false;
        std::ostringstream out, err;
        EXPECT_EQ(runHeadless(o, out, err), kExitSuccess) << err.str();
        std::ifstream in(o.reportPath);
        return nlohmann::json::parse(in);
    }

    std::filesystem::path documents() const { return m_folder.path() / "documents"; }

    static bool isHelpShown(const nlohmann::json& report) {
        for (const auto& [path, text] : report["texts"].items())
            if (path.rfind("HUD/Help/", 0) == 0) return true;
        return false;
    }

private:
    TempFolder m_folder;
};

TEST_F(NameFieldTyping, TheFocusedFieldTakesTheKeysAndReturnSavesTheName) {
    const nlohmann::json report = run(true, true);

    EXPECT_TRUE(std::filesystem::exists(documents() / "FlightRecorder" / "H1V.txt"));
    // A restart would have emptied the field and slid its panel away for good.
    EXPECT_EQ(report["texts"]["HUD/SavePanel/Name/Text"], "H1V");
    EXPECT_EQ(report["scene"], "race");
    EXPECT_FALSE(isHelpShown(report));
    EXPECT_EQ(report["texts"]["HUD/StatusPanel/Profile"], "Intermediate");
    bool isRenamed = false;
    for (const auto& line : report["log"]) isRenamed |= line["text"] == "•Saved flight renamed to: 'H1V'";
    EXPECT_TRUE(isRenamed);
}

TEST_F(NameFieldTyping, WithoutTheFocusTheSameKeysReachTheGame) {
    const nlohmann::json report = run(false, false);

    EXPECT_TRUE(isHelpShown(report));
    EXPECT_EQ(report["texts"]["HUD/StatusPanel/Profile"], "Advanced");
    EXPECT_EQ(report["texts"]["HUD/SavePanel/Name/Text"], "");
}

}  // namespace
