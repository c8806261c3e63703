#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flight/flight_world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "recorder/flight_recorder.h"
#include "recorder/flight_recorder_playback.h"
#include "recorder/record_clock.h"

// The quadcopter world with the recorder as a scene gives it: a drone with
// its capture component and a recorder object holding the save-name panel
// (panel at (0, 100), a name field, a button and a notice label).
//
// Frames are one record period long (1/60 s), where recording takes one
// sample per frame and playback moves one sample per frame; useFrameSeconds
// picks another length before the scene is built.
class RecorderWorld : public FlightWorld {
protected:
    void SetUp() override {
        FlightWorld::SetUp();
        useFrameSeconds(kRecordSampleSeconds);
    }

    // A new engine with frames of `seconds` and the quadcopter world's services.
    void useFrameSeconds(double seconds) {
        rebuildEngine(seconds);
        physics = engine().addService(std::make_unique<PhysicsWorld>());
        input = engine().addService(std::make_unique<Input>(engine().log()));
        script = input->addDevice(std::make_unique<ScriptedInput>());
    }

    template <class Tune>
    FlightRecorderPlayback* makeCapturedDrone(Tune&& tune, Vector3 position = {0, 10, 0}) {
        makeDrone(std::forward<Tune>(tune), position);
        capture = drone->gameObject()->addComponent<FlightRecorderPlayback>();
        return capture;
    }
    FlightRecorderPlayback* makeCapturedDrone() {
        return makeCapturedDrone([](DroneMovement&) {});
    }

    FlightRecorder* makeRecorder(const std::string& name = "Recorder") {
        recorderObject = create(name);
        GameObject* panelObject = create("SavePanel", recorderObject);
        panel = panelObject->addComponent<RectTransform>(
            [](RectTransform& r) { r.setAnchoredPosition({0, 100}); });
        nameField = create("Name", panelObject)->addComponent<TextField>();
        saveButton = create("Save", panelObject)->addComponent<Button>();
        notice = create("Notice", panelObject)->addComponent<Text>();
        recorder = recorderObject->addComponent<FlightRecorder>([&](FlightRecorder& r) {
            r.PlaybackScript = capture;
            r._loadFlightStructure._saveFileContent = panel;
            r._loadFlightStructure._fileNameInput = nameField;
            r._loadFlightStructure._saveFileNameButton = saveButton;
            r._loadFlightStructure._saveFileNotice = notice;
        });
        return recorder;
    }

    std::filesystem::path recordsFolder() const { return documentsDir() / "FlightRecorder"; }

    // File names in the records folder, sorted.
    std::vector<std::string> recordFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(recordsFolder(), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The first logged text of that level that begins with `start`, or "".
    std::string loggedStartingWith(LogLevel level, const std::string& start) {
        for (const std::string& text : logged().texts(level))
            if (text.rfind(start, 0) == 0) return text;
        return "";
    }

    // Records `frames` frames: start, step, stop.
    void record(int frames) {
        recorder->StartRecording();
        stepFrames(frames);
        recorder->StopRecording();
    }

    void rename(const std::string& name) {
        nameField->setText(name);
        saveButton->click();
    }

    FlightRecorderPlayback* capture = nullptr;
    GameObject* recorderObject = nullptr;
    FlightRecorder* recorder = nullptr;
    RectTransform* panel = nullptr;
    TextField* nameField = nullptr;
    Button* saveButton = nullptr;
    Text* notice = nullptr;
};
