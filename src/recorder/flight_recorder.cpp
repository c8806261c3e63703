#include "recorder/flight_recorder.h"

#include <algorithm>
#include <climits>
#include <system_error>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/physics/rigidbody.h"
#include "platform/scenes/field_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "recorder/flight_record_format.h"
#include "recorder/flight_recorder_playback.h"
#include "recorder/record_file_name.h"

namespace {

constexpr const char* kRecordsFolderName = "FlightRecorder";
constexpr float kPanelTravel = 45;
constexpr float kSlideRatePerSecond = 10;
constexpr float kPlaybackBlendRatePerSecond = 15;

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

Routine FlightRecorder::sampleFrames() {
    inputData = {};
    m_isSourceMissingReported = false;
    while (_recording) {
        co_await Wait::nextFrame();
        sampleOnce();
    }
    OnRecordingStop.raise();
}

void FlightRecorder::sampleOnce() {
    FlightRecorderPlayback* source = PlaybackScript.get();
    Rigidbody* body = source ? source->gameObject()->getComponent<Rigidbody>() : nullptr;
    if (!body) {
        if (!m_isSourceMissingReported)
            log().warning(source ? "•Nothing recorded: PlaybackScript's object has no Rigidbody"
                                 : "•Nothing recorded: PlaybackScript is not set",
                          gameObject());
        m_isSourceMissingReported = true;
        return;
    }
    const DataReadingStructure sample(source->Roll, source->Pitch, source->Yaw, source->Throttle, body->position(),
                                      body->rotation().eulerAngles(), body->velocity(), body->angularVelocity(),
                                      body->drag, body->angularDrag, formatBool(source->LeftHanded));
    inputData.push_back(formatRecordLine(sample));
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
    std::optional<std::filesystem::path> path = CreateTextFile();
    if (!path) return keep("no free file name.");
    if (Status written = writeAllLines(*path, lines); !written) return keep(written.error() + ".");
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
        std::optional<std::filesystem::path> target = joinPath(folder, typed.name + ".txt");
        if (existsAtAll(*target)) target = freeRecordPath(folder, withoutTxt(GenerateFileName(typed.name)));
        Status moved = target ? moveFile(savedPath, *target) : Status::failure("no free file name");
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
    if (!fileExists(saveFilePath)) {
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
// fraction of the way towards the next sample, so it trails the recorded
// path smoothly. n samples make n - 1 blending steps: the last sample is
// never applied, and a record of one sample ends in the frame it starts.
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

    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        co_await Wait::nextFrame();
        p = target.get();
        if (!p) {
            log().warning("•Playback ended early: its drone is gone", gameObject());
            co_return;
        }
        const DataReadingStructure& s = samples[i];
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
