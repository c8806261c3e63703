#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/kept_component.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "recorder/data_reading_structure.h"
#include "recorder/flight_recorder_events.h"

class Button;
class DroneMovementScript;
class FlightRecorderPlayback;
class RecordType;
class RectTransform;
class Text;
class TextField;

// The save-name panel that slides in after each save.
struct LoadFlightStructure {
    // The panel; slides by its anchored position, 45 units down to show.
    Ref<RectTransform> _saveFileContent;
    // The one-line name field.
    Ref<TextField> _fileNameInput;
    // Confirms the name.
    Ref<Button> _saveFileNameButton;
    // Optional: a label on the panel that tells the player why a name was not
    // used or the rename failed; emptied at each save.
    Ref<Text> _saveFileNotice;

    static const RecordType& fieldTable();
};

// What ReadRecodedFile found.
enum class RecordReadOutcome {
    Read,        // `samples` holds the file's samples in file order (none for an empty file)
    Missing,     // no file at the path
    Unreadable,  // the file exists but could not be read or has a bad line
};

struct RecordRead {
    RecordReadOutcome outcome = RecordReadOutcome::Missing;
    std::vector<DataReadingStructure> samples;

    explicit operator bool() const { return outcome == RecordReadOutcome::Read; }
};

// Records the player's quadcopter into flight record files and hosts the
// playback routines. One per scene, reachable through Instance.
//
// While recording, a routine takes one sample per kRecordSampleSeconds of
// game time (record_clock.h; blended between the frames around it) and
// keeps the lines in memory; stopping writes them all to a new time-stamped
// file under the documents folder's "FlightRecorder". A save never replaces
// an existing record and goes through a temporary file, so a crash leaves
// no file or a whole one. When a save fails the lines are kept for
// retrySave. After each save the name panel slides in; its button (or Return
// in its name field) renames the file to the typed name (checked by
// checkRecordName).
//
// Main thread only.
class FlightRecorder : public Component {
public:
    DRONESIM_COMPONENT(FlightRecorder)

    FlightRecorder() = default;
    // A copy (an object template's instance) takes the scene values only: it
    // has no recording, routines, listeners or subscribers of its own yet.
    FlightRecorder(const FlightRecorder& other);

    // ---- fields, in the declared order

    // The scene's recorder: the first that woke. Empty once it is destroyed.
    static inline Ref<FlightRecorder> Instance;
    // Whole frames per second of the last frame; published only.
    int FPS = 0;
    LoadFlightStructure _loadFlightStructure;
    // The capture component on the recorded drone; its object's rigid body
    // is sampled too.
    Ref<FlightRecorderPlayback> PlaybackScript;
    // Raised when a recording starts, and when the sampling routine ends
    // after a stop (not when a restart or a switched-off object halted it).
    FlightRecorderEvents OnRecordingStart;
    FlightRecorderEvents OnRecordingStop;
    // The current recording's lines, in frame order.
    std::vector<std::string> inputData;
    // Playback routines started here; nothing reads them.
    std::vector<RoutineHandle> C_Playback;
    RoutineHandle c_Recording;
    // The name panel is slid into view.
    bool inputToggled = false;

    // ---- properties

    bool Recording() const { return _recording; }
    // The records folder; empty before the first save.
    const std::string& FolderPath() const { return _folderPath; }
    void FolderPath(std::string path) { _folderPath = std::move(path); }

    // ---- operations

    // UI: starts a recording unless one runs. Hides the name panel and
    // detaches the rename of the previous save from its button.
    void StartRecording();
    // UI, and when disabled: ends the recording and saves it.
    void StopRecording();
    // UI: saves again the lines of the last save that failed (a full disk,
    // no permission), under a new stamp. Does nothing when no save failed.
    void retrySave();
    bool hasUnsavedRecording() const { return m_unsavedLines.has_value(); }

    // Reads a flight record file whole. A missing file logs the error
    // "•The file you're trying to load does not exstis."; an unreadable one
    // logs the reason, with the first bad line's 1-based number. Both with
    // this recorder's object as context.
    RecordRead ReadRecodedFile(const std::string& saveFilePath);

    // Starts a routine here that moves `target`'s drone through `samples`,
    // one per kRecordSampleSeconds of game time, then runs `callback`; its handle also goes to
    // C_Playback. Empty samples or a missing target start nothing.
    RoutineHandle StartPlayingPlayback(std::vector<DataReadingStructure> samples, FlightRecorderPlayback* target,
                                       std::function<void()> callback);

    // Saving steps. CreateDirectoryForRecords sets FolderPath and creates
    // the folder when missing. CreateTextFile picks the path of the new file
    // (the stamped name, with " (2)" and up when taken) and creates nothing:
    // WriteDataToTextFile writes the whole file under it at once. Each
    // failure is logged as an error and returned.
    bool CreateDirectoryForRecords();
    std::optional<std::filesystem::path> CreateTextFile();
    bool WriteDataToTextFile(const std::vector<std::string>& lines);
    // "FlightRecord " + stamp + ".txt", or customName + " " + that; the
    // stamp is the local time now.
    std::string GenerateFileName(const std::string& customName) const;

    // ---- engine handlers

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    Routine sampleFrames();
    Routine slideSaveFileContent(bool isShown);
    Routine playPlayback(std::vector<DataReadingStructure> samples, Ref<FlightRecorderPlayback> target,
                         std::function<void()> callback);
    void startSlide(bool isShown);
    void renameSavedFile(const std::filesystem::path& savedPath);
    void detachRenameListeners();
    void showNotice(const std::string& text);
    // The drone's state now as a sample; none without a source (logged
    // once per recording when `isMissingReported`).
    std::optional<DataReadingStructure> captureSample(bool isMissingReported);

    bool _recording = false;
    std::string _folderPath;
    // Lines of the last save that failed, kept for retrySave.
    std::optional<std::vector<std::string>> m_unsavedLines;
    // The rename listeners this recorder added, and the button and name
    // field they are on.
    Ref<Button> m_listenedButton;
    std::vector<int> m_renameListeners;
    Ref<TextField> m_listenedField;
    int m_fieldListener = -1;
    bool m_isSourceMissingReported = false;
    // The flight model on the recorded body's object.
    KeptComponent<DroneMovementScript> m_sourceFlight;
};
