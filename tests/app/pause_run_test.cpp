#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless_runner.h"
#include "platform/fields/scene_json.h"
#include "support/headless_world.h"

// Escape in a flight holds everything still, and Escape again goes on as if
// the pause had never been: a run with a pause in it ends where the same run
// without one does, its recorded flight the same line for line.

namespace {

const std::filesystem::path kAssets = std::filesystem::path(DRONESIM_TESTS_DIR).parent_path() / "assets";

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Event {
    int frame;
    std::string json;   // the event without its frame
};

struct PauseCase {
    const char* name;
    const char* scene;
    bool demoPilot;
    std::vector<Event> flying;   // what the player does (none with the demo pilot)
};

class PausedRun : public ::testing::TestWithParam<PauseCase> {
protected:
    static constexpr int kFrames = 900;
    static constexpr int kPauseAt = 540;
    static constexpr int kPausedFor = 150;

    // Runs the case's scene for `frames`; `extra` adds events. Returns the report.
    SceneJson run(const std::string& label, int frames, std::vector<Event> extra, int shift = 0) {
        const std::filesystem::path dir = m_folder.path() / label;
        std::filesystem::create_directories(dir / "documents");
        // The player's own input after the pause comes `shift` frames later.
        std::vector<Event> events;
        for (const Event& e : GetParam().flying) events.push_back({e.frame > kPauseAt ? e.frame + shift : e.frame, e.json});
        // A recording over most of the flight, stopped as late in game time in every run.
        events.push_back({60, R"("call": {"object": "Recorder", "method": "StartRecording"})"});
        events.push_back({kFrames - 20 + shift, R"("call": {"object": "Recorder", "method": "StopRecording"})"});
        events.insert(events.end(), extra.begin(), extra.end());
        std::string script = R"({"events": [)";
        for (std::size_t i = 0; i < events.size(); ++i)
            script += (i ? ", " : "") + ("{\"frame\": " + std::to_string(events[i].frame) + ", " + events[i].json + "}");
        script += "]}";
        std::ofstream(dir / "input.json") << script;

        HeadlessRunOptions o;
        o.scene = GetParam().scene;
        o.frames = frames;
        o.demoPilot = GetParam().demoPilot;
        o.assetsFolder = kAssets;
        o.inputScript = dir / "input.json";
        o.documentsFolder = dir / "documents";
        o.dataFolder = dir / "data";
        o.reportPath = (dir / "report.json").string();
        o.logToConsole = false;
        std::ostringstream out, err;
        EXPECT_EQ(runHeadless(o, out, err), kExitSuccess) << err.str();
        return SceneJson::parse(read(dir / "report.json"));
    }

    std::string recordOf(const std::string& label) {
        const auto folder = m_folder.path() / label / "documents" / "FlightRecorder";
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u) << label;
        return files.empty() ? "" : read(files.front());
    }

    static Event key(int frame, bool isDown) {
        return {frame, std::string(isDown ? R"("key_down")" : R"("key_up")") + R"(: "Escape")"};
    }
    // Escape pressed at kPauseAt and again kPausedFor frames later.
    static std::vector<Event> pauseAndResume() {
        return {key(kPauseAt, true), key(kPauseAt + 1, false), key(kPauseAt + kPausedFor, true),
                key(kPauseAt + kPausedFor + 1, false)};
    }

    static const SceneJson& drone(const SceneJson& report) { return report.at("objects").at("Quadcopter"); }

private:
    TempFolder m_folder;
};

TEST_P(PausedRun, HoldsTheDroneAndTheLapClockStillWhilePaused) {
    // The pause asked in frame kPauseAt holds from the next frame: the drone
    // stays where the frame after the ask would have found it.
    const SceneJson before = run("before", kPauseAt + 1, {});
    const SceneJson paused = run("paused", kPauseAt + kPausedFor, {key(kPauseAt, true), key(kPauseAt + 1, false)});
    EXPECT_FALSE(before.contains("paused"));
    ASSERT_TRUE(paused.contains("paused"));
    EXPECT_EQ(paused.at("paused"), true);
    EXPECT_EQ(paused.at("time"), before.at("time"));
    EXPECT_EQ(drone(paused).at("position"), drone(before).at("position"));
    EXPECT_EQ(drone(paused).at("velocity"), drone(before).at("velocity"));
    EXPECT_EQ(drone(paused).at("angular_velocity"), drone(before).at("angular_velocity"));
    EXPECT_EQ(paused.at("texts").at("HUD/Pause/Box/Title"), "PAUSED");
    if (before.at("texts").contains("HUD/LapPanel/Lap")) {
        EXPECT_EQ(paused.at("texts").at("HUD/LapPanel/Lap"), before.at("texts").at("HUD/LapPanel/Lap"));
    }
}

TEST_P(PausedRun, ResumingContinuesExactlyAsWithoutThePause) {
    const SceneJson straight = run("straight", kFrames, {});
    const SceneJson withPause = run("with-pause", kFrames + kPausedFor, pauseAndResume(), kPausedFor);

    EXPECT_FALSE(withPause.contains("paused"));
    EXPECT_EQ(withPause.at("time"), straight.at("time"));
    EXPECT_EQ(drone(withPause), drone(straight));
    EXPECT_EQ(withPause.at("texts"), straight.at("texts"));
    EXPECT_EQ(withPause.at("settings"), straight.at("settings"));
    EXPECT_EQ(recordOf("with-pause"), recordOf("straight"));
    EXPECT_FALSE(recordOf("straight").empty());
}

const PauseCase kCases[] = {
    // The demo pilot is through the first gates by the pause: the lap clock runs.
    {"RaceWithTheDemoPilot", "race", true, {}},
    {"FreeFlightClimbingAndTurning", "freeflight", false,
     {{0, R"("key_down": "I")"}, {200, R"("key_down": "L")"}, {400, R"("key_up": "I")"}, {700, R"("key_up": "L")"}}},
};
INSTANTIATE_TEST_SUITE_P(Scenes, PausedRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
