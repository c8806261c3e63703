#pragma once
#include <filesystem>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class FlightRecorderPlayback;

// The recorder panel's "Load last": loads the newest flight record of the
// records folder (the documents folder's "FlightRecorder", where
// FlightRecorder saves) into a FlightRecorderPlayback, as LoadFlight does
// with a path. The newest is the one written last (a renamed record keeps
// its time); records written in the same second go by name. With no record
// there it says so in the log and loads nothing. What came of it is shown
// on the scene's message panels (one of the k...Message texts). Main thread
// only.
class LastFlightLoader : public Component {
public:
    DRONESIM_COMPONENT(LastFlightLoader)

    static constexpr const char* kRecordsFolderName = "FlightRecorder";
    static constexpr const char* kLoadedMessage = "Last flight loaded: press Play";
    static constexpr const char* kNoRecordMessage = "No flight recorded yet: press Record";
    // The record is unreadable or holds no samples; the log says which.
    static constexpr const char* kNotLoadedMessage = "The last flight could not be loaded";
    static constexpr float kMessageSeconds = 5;

    // The playback the record goes to; the one on this object when unset.
    Ref<FlightRecorderPlayback> playback;

    // UI: loads the newest record; true when its samples are now the
    // playback's, ready to play.
    bool LoadLastFlight();

    std::filesystem::path recordsFolder() const;
    // The newest "*.txt" regular file in `folder`; none when there is none
    // or the folder cannot be read.
    static std::optional<std::filesystem::path> newestRecord(const std::filesystem::path& folder);
};
