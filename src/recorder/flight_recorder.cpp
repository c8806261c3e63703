#include "recorder/flight_recorder.h"

#include <algorithm>
#include <climits>
#include <system_error>
#include <utility>

#include "flight/drone_movement_script.h"
#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "recorder/flight_record_format.h"
#include "recorder/flight_recorder_playback.h"
#include "recorder/record_clock.h"
#include "recorder/record_file_name.h"

namespace {

constexpr const char* kRecordsFolderName = "FlightRecorder";
constexpr float kPanelTravel = 45;
constexpr float kSlideRatePerSecond = 10;
constexpr float kPlaybackBlendRatePerSecond = 15;
// Names taken by others between the choice and the write before a save gives up.
constexpr int kNameAttempts = 100;

bool existsAtAll(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string withoutTxt(const std::string& fileName) {
    return fileName.ends_with(".txt") ? fileName.substr(0, fileName.size() - 4) : fileName;
}

}  // namespace

const RecordType& LoadFlightStructure::fieldTable() {
    using L = LoadFlightStructure;
    static const RecordType t = RecordType::define<L>("LoadFlightStructure")
                                    .field("_saveFileContent", &L::_saveFileContent)
                                    .field("_fileNameInput", &L::_fileNameInput)
                                    .field("_saveFileNameButton", &L::_saveFileNameButton)
                                    .field("_saveFileNotice", &L::_saveFileNotice);
    return t;
}

const ComponentType& FlightRecorder::type() {
    using T = FlightRecorder;
    static const ComponentType t = ComponentType::define<T, Component>("FlightRecorder")
                                       .state("FPS", &T::FPS)
                                       .state("_recording", &T::_recording)
                                       .state("_folderPath", &T::_folderPath)
                                       .field("_loadFlightStructure", &T::_loadFlightStructure)
                                       .field("PlaybackScript", &T::PlaybackScript)
                                       .state("inputToggled", &T::inputToggled)
                                       .method("StartRecording", &T::StartRecording)
                                       .method("StopRecording", &T::StopRecording)
                                       .method("retrySave", &T::retrySave);
    return t;
}

FlightRecorder::FlightRecorder(const FlightRecorder& other)
    : Component(other), _loadFlightStructure(other._loadFlightStructure), PlaybackScript(other.PlaybackScript) {}

// ------------------------------------------------------------------ handlers

void FlightRecorder::awake() {
    if (!Instance) Instance = this;
}

void FlightRecorder::update() {
    const float seconds = time().deltaTime();
    FPS = seconds > 1.0f / static_cast<float>(INT_MAX) ? static_cast<int>(1.0f / seconds) : 0;
}

void FlightRecorder::onDisable() { StopRecording(); }

// ----------------------------------------------------------------- recording

void FlightRecorder::StartRecording() {
    if (_recording) return;
    log().info("•Started recording", gameObject());
    OnRecordingStart.raise();
    _recording = true;
    if (c_Recording) stopRoutine(c_Recording);
    c_Recording = startRoutine("sampleFrames", sampleFrames());
    detachRenameListeners();
    if (inputToggled && gameObject()->activeInHierarchy()) startSlide(false);
}

void FlightRecorder::StopRecording() {
    if (!_recording) return;
    log().info("•Stopped recording", gameObject());
    _recording = false;
    (void)WriteDataToTextFile(std::vector<std::string>(inputData));
}

// Samples fall due on the record clock, one per kRecordSampleSeconds of game
// time; the drone is looked at once per frame, after the frame handlers (so
// PlaybackScript has captured that frame's sticks), and a sample due between
// two looks is blended from them. A frame of exactly one period takes one
// sample, the state at its end.
Routine FlightRecorder::sampleFrames() {
    inputData = {};
    m_isSourceMissingReported = false;
    // The state where the recording starts: the first period blends from it.
    std::optional<DataReadingStructure> previous = captureSample(false);
    double previousPeriods = 0;
    RecordClock clock;
    double taken = 0;   // whole periods sampled
    while (_recording) {
        co_await Wait::nextFrame();
        clock.advance(time().deltaTime());
        const double now = clock.periods();
        const std::optional<DataReadingStructure> current = captureSample(true);
        for (; taken + 1 <= now; ++taken) {
            if (!current) continue;   // nothing to record these periods
            float t = 1;
            if (previous && now > previousPeriods)
                t = static_cast<float>(std::min(1.0, (taken + 1 - previousPeriods) / (now - previousPeriods)));
            inputData.push_back(formatRecordLine(previous ? interpolateSamples(*previous, *current, t) : *current));
        }
        previous = current;
        previousPeriods = now;
    }
    OnRecordingStop.raise();
}

std::optional<DataReadingStructure> FlightRecorder::captureSample(bool isMissingReported) {
    FlightRecorderPlayback* source = PlaybackScript.get();
    Rigidbody* body = source ? source->gameObject()->getComponent<Rigidbody>() : nullptr;
    if (!body) {
        if (isMissingReported && !m_isSourceMissingReported)
            log().warning(source ? "•Nothing recorded: PlaybackScript's object has no Rigidbody"
                                 : "•Nothing recorded: PlaybackScript is not set",
                          gameObject());
        m_isSourceMissingReported = m_isSourceMissingReported || isMissingReported;
        return std::nullopt;
    }
    // The recorded drone's own reading: this rotation is read again by the
    // read-outs and the ghost in the same frame.
    const DroneMovementScript* flight = m_sourceFlight.on(*body->gameObject());
    const Vector3 rotation = flight ? flight->eulerAngles() : body->rotation().eulerAngles();
    return DataReadingStructure(source->Roll, source->Pitch, source->Yaw, source->Throttle, body->position(),
                                rotation, body->velocity(), body->angularVelocity(),
                                body->drag, body->angularDrag, formatBool(source->LeftHanded));
}

// -------------------------------------------------------------------- saving

void FlightRecorder::retrySave() {
    if (_recording || !m_unsavedLines) return;
    (void)WriteDataToTextFile(std::vector<std::string>(*m_unsavedLines));
}

bool FlightRecorder::WriteDataToTextFile(const std::vector<std::string>& lines) {
    auto keep = [&](const std::string& reason) {
        m_unsavedLines = lines;
        log().error("•The flight was not saved: " + reason + " Its " + std::to_string(lines.size()) +
                        " samples are kept for another try (retrySave).",
                    gameObject());
        return false;
    };
    if (!CreateDirectoryForRecords()) return keep("no records folder.");
    std::string contents;
    for (const std::string& line : lines) (contents += line) += '\n';
    // The free name is only a guess: another game or run saving into the
    // same folder in the same second may take it first. The file is created
    // only where nothing is, so the loser takes the next free name.
    std::optional<std::filesystem::path> path;
    for (int attempt = 0;; ++attempt) {
        path = CreateTextFile();
        if (!path) return keep("no free file name.");
        NewFileStatus written = writeNewTextFile(*path, contents);
        if (written.status) break;
        if (!written.isTaken || attempt >= kNameAttempts) return keep(written.status.error() + ".");
    }
    m_unsavedLines.reset();

    showNotice("");
    if (gameObject()->activeInHierarchy()) startSlide(true);
    // Only the newest save is renamed by the panel.
    detachRenameListeners();
    if (Button* button = _loadFlightStructure._saveFileNameButton.get()) {
        Ref<FlightRecorder> self(this);
        const std::filesystem::path saved = *path;
        m_listenedButton = button;
        m_renameListeners.push_back(button->onClick.addListener([self, saved] {
            if (FlightRecorder* recorder = self.get()) recorder->renameSavedFile(saved);
        }));
    }
    // Return in the name field confirms the name as the button does.
    if (TextField* field = _loadFlightStructure._fileNameInput.get()) {
        Ref<FlightRecorder> self(this);
        const std::filesystem::path saved = *path;
        m_listenedField = field;
        m_fieldListener = field->onSubmit.addListener([self, saved](const std::string&) {
            if (FlightRecorder* recorder = self.get()) recorder->renameSavedFile(saved);
        });
    }
    log().info("•Flight saved to: '" + path->string() + "'", gameObject());
    return true;
}

bool FlightRecorder::CreateDirectoryForRecords() {
    const std::filesystem::path root = engine().folders().documents;
    _folderPath = joinPath(root, kRecordsFolderName).string();
    if (folderExists(_folderPath)) {
        log().info(std::string("•Folder '") + kRecordsFolderName + "' <color=red>already exists</color> on location: '" +
                       root.string() + "'",
                   gameObject());
        return true;
    }
    if (Status made = createFolders(_folderPath); !made) {
        log().error("•" + made.error(), gameObject());
        return false;
    }
    log().info(std::string("•'") + kRecordsFolderName + "' folder created <color=green>successfully</color> on location: '" +
                   root.string() + "'",
               gameObject());
    return true;
}

std::optional<std::filesystem::path> FlightRecorder::CreateTextFile() {
    std::optional<std::filesystem::path> path = freeRecordPath(_folderPath, withoutTxt(GenerateFileName("")));
    if (!path) log().error("•No free file name for the flight in '" + _folderPath + "'", gameObject());
    return path;
}

std::string FlightRecorder::GenerateFileName(const std::string& customName) const {
    const std::string stamped = "FlightRecord " + recordFileStamp(engine().localNow()) + ".txt";
    return customName.empty() ? stamped : customName + " " + stamped;
}

// --------------------------------------------------------------- name panel

void FlightRecorder::renameSavedFile(const std::filesystem::path& savedPath) {
    const TextField* field = _loadFlightStructure._fileNameInput.get();
    const RecordName typed = checkRecordName(field ? field->text() : std::string());
    if (typed.verdict == RecordNameVerdict::Refused) {
        // The panel stays so the player can correct the name and press again.
        log().warning("•The saved flight keeps its name: " + typed.problem, gameObject());
        showNotice(typed.problem);
        return;
    }
    if (typed.verdict == RecordNameVerdict::Usable) {
        const std::filesystem::path folder(_folderPath);
        Status moved = Status::failure("no free file name");
        // As for the save: a name found free may be taken before the move,
        // which never replaces it; the next free name is then tried.
        for (int attempt = 0; attempt <= kNameAttempts; ++attempt) {
            std::optional<std::filesystem::path> target = joinPath(folder, typed.name + ".txt");
            if (existsAtAll(*target)) target = freeRecordPath(folder, withoutTxt(GenerateFileName(typed.name)));
            if (!target) break;
            moved = moveFile(savedPath, *target);
            if (moved || !existsAtAll(savedPath) || !existsAtAll(*target)) break;
        }
        if (!moved) {
            log().error("•The saved flight was not renamed: " + moved.error(), gameObject());
            showNotice("The flight could not be renamed.");
            return;
        }
        log().info("•Saved flight renamed to: '" + typed.name + "'", gameObject());
    }
    if (inputToggled && gameObject()->activeInHierarchy()) startSlide(false);
}

void FlightRecorder::detachRenameListeners() {
    if (Button* button = m_listenedButton.get())
        for (int id : m_renameListeners) button->onClick.removeListener(id);
    m_renameListeners.clear();
    m_listenedButton.reset();
    if (TextField* field = m_listenedField.get()) field->onSubmit.removeListener(m_fieldListener);
    m_listenedField.reset();
}

void FlightRecorder::showNotice(const std::string& text) {
    if (Text* notice = _loadFlightStructure._saveFileNotice.get()) notice->text = text;
}

void FlightRecorder::startSlide(bool isShown) { startRoutine("slideSaveFileContent", slideSaveFileContent(isShown)); }

// Each slide moves from wherever the panel is when it starts and lands
// exactly on its target after about a tenth of a second.
Routine FlightRecorder::slideSaveFileContent(bool isShown) {
    inputToggled = isShown;
    RectTransform* panel = _loadFlightStructure._saveFileContent.get();
    if (!panel) co_return;
    const Vector2 start = panel->anchoredPosition();
    const Vector2 target = start + Vector2{0, isShown ? -kPanelTravel : kPanelTravel};
    float t = 0;
    while (!(t > 1)) {
        t += time().deltaTime() * kSlideRatePerSecond;
        panel = _loadFlightStructure._saveFileContent.get();
        if (!panel) co_return;
        panel->setAnchoredPosition(Vector2::lerp(start, target, std::min(t, 1.0f)));
        co_await Wait::nextFrame();
    }
}

// ------------------------------------------------------------------ playback

RecordRead FlightRecorder::ReadRecodedFile(const std::string& saveFilePath) {
    RecordRead out;
    // A device, pipe or folder at the path is there but is no record: the
    // read refuses it with its reason below.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::status(saveFilePath, ec))) {
        log().error("•The file you're trying to load does not exstis.", gameObject());
        out.outcome = RecordReadOutcome::Missing;
        return out;
    }
    auto read = readFlightRecordFile(saveFilePath);
    if (!read) {
        log().error("•The flight record '" + saveFilePath + "' was not loaded: " + read.error(), gameObject());
        out.outcome = RecordReadOutcome::Unreadable;
        return out;
    }
    out.outcome = RecordReadOutcome::Read;
    out.samples = std::move(read).value();
    return out;
}

RoutineHandle FlightRecorder::StartPlayingPlayback(std::vector<DataReadingStructure> samples,
                                                   FlightRecorderPlayback* target, std::function<void()> callback) {
    if (samples.empty() || !target) {
        log().error(samples.empty() ? "•Playback not started: there are no samples"
                                    : "•Playback not started: there is no drone to play on",
                    gameObject());
        return {};
    }
    RoutineHandle handle =
        startRoutine("playPlayback", playPlayback(std::move(samples), target, std::move(callback)));
    C_Playback.push_back(handle);
    return handle;
}

namespace {

void applySticks(FlightRecorderPlayback& p, const DataReadingStructure& s) {
    p.Pitch = s.Pitch;
    p.Roll = s.Roll;
    p.Yaw = s.Yaw;
    p.Throttle = s.Throttle;
}

void applyMotion(Rigidbody& body, const DataReadingStructure& s) {
    body.setVelocity(s.Velocity);
    body.setAngularVelocity(s.AngularVelocity);
    body.drag = s.Drag;
    body.angularDrag = s.AngularDrag;
}

}  // namespace

// The first sample is placed at once; each later frame blends the body a
// fraction of the way towards the recording's state at that frame's moment
// of the record clock, so it trails the recorded path smoothly at the speed
// it was flown. The target runs one period behind the clock: the first
// frame of one period blends towards the first sample again, and the last
// sample is never reached, so at a frame of exactly one period n samples
// make n - 1 blending steps, each towards the next whole sample. Frames of
// other lengths blend towards the state between the two samples around
// their moment; the last step is the one that reaches the last but one
// sample. A record of one sample ends in the frame it starts.
Routine FlightRecorder::playPlayback(std::vector<DataReadingStructure> samples, Ref<FlightRecorderPlayback> target,
                                     std::function<void()> callback) {
    log().info("•Started playing playback", gameObject());
    FlightRecorderPlayback* p = target.get();
    if (!p) co_return;
    const DataReadingStructure& first = samples.front();
    applySticks(*p, first);
    if (Rigidbody* body = p->gameObject()->getComponent<Rigidbody>()) {
        body->setPosition(first.Position);
        body->setRotation(Quaternion::euler(first.Rotation));
        applyMotion(*body, first);
    }
    const std::optional<bool> isLeftHanded = parseBool(first.LeftHanded);
    if (!isLeftHanded) {
        log().error("•Playback stopped: the stick layout \"" + first.LeftHanded + "\" is neither True nor False",
                    gameObject());
        co_return;
    }
    p->LeftHanded = *isLeftHanded;

    const double lastTarget = static_cast<double>(samples.size()) - 2;
    RecordClock clock;
    for (bool isLastStep = samples.size() < 2; !isLastStep;) {
        co_await Wait::nextFrame();
        p = target.get();
        if (!p) {
            log().warning("•Playback ended early: its drone is gone", gameObject());
            co_return;
        }
        clock.advance(time().deltaTime());
        const double at = std::clamp(clock.periods() - 1, 0.0, lastTarget);
        isLastStep = at >= lastTarget;
        const auto i = static_cast<std::size_t>(at);
        const float between = static_cast<float>(at - static_cast<double>(i));
        const DataReadingStructure s =
            between > 0 ? interpolateSamples(samples[i], samples[i + 1], between) : samples[i];
        const float k = Mathf::clamp01(time().deltaTime() * kPlaybackBlendRatePerSecond);
        applySticks(*p, s);
        if (Rigidbody* body = p->gameObject()->getComponent<Rigidbody>()) {
            body->setPosition(Vector3::lerp(body->position(), s.Position, k));
            body->setRotation(Quaternion::lerp(body->rotation(), Quaternion::euler(s.Rotation), k));
            applyMotion(*body, s);
        }
    }
    log().info("•Finished playing playback", gameObject());
    if (callback) callback();
}
