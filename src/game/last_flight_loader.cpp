/*
 * Finds the most recently written flight record and hands its path to a playback component.
 * LoadLastFlight() settles the target first, then searches the records folder, then loads; each
 * step that fails ends the call with false. A missing target is only logged, while a missing
 * record and the result of a load are also shown to the player.
 */
#include "game/last_flight_loader.h"

#include <system_error>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "scene/display_msg.h"
#include "recorder/flight_recorder_playback.h"

const ComponentType& LastFlightLoader::type() {
    using T = LastFlightLoader;
    static const ComponentType t = ComponentType::define<T, Component>("LastFlightLoader")
                                       .field("playback", &T::playback)
                                       .method("LoadLastFlight", &T::LoadLastFlight);
    return t;
}

std::filesystem::path LastFlightLoader::recordsFolder() const {
    return joinPath(engine().folders().documents, kRecordsFolderName);
}

std::optional<std::filesystem::path> LastFlightLoader::newestRecord(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // With an error code the constructor reports a missing or unreadable folder here instead of
    // throwing.
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::optional<fs::path> newest;
    fs::file_time_type newestTime{};
    for (const fs::directory_entry& entry : it) {
        // The extension is compared exactly, so "a.TXT" is passed over. An entry whose type cannot
        // be read counts as not regular.
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".txt") continue;
        const fs::file_time_type when = entry.last_write_time(ec);
        if (ec) continue;
        // Time decides first, then path: of "a.txt" and "b.txt" with equal times, "b.txt" wins.
        // Directory order is unspecified, so without the path the choice could vary between runs.
        if (!newest || std::tie(when, entry.path()) > std::tie(newestTime, *newest)) {
            newest = entry.path();
            newestTime = when;
        }
    }
    return newest;
}

bool LastFlightLoader::LoadLastFlight() {
    // The playback found here stays in the field, so later calls use it without another lookup.
    if (!playback) playback = gameObject()->getComponent<FlightRecorderPlayback>();
    FlightRecorderPlayback* target = playback.get();
    if (!target) {
        log().warning("LastFlightLoader has no FlightRecorderPlayback to load into", gameObject());
        return false;
    }
    const std::filesystem::path folder = recordsFolder();
    const std::optional<std::filesystem::path> newest = newestRecord(folder);
    if (!newest) {
        log().warning("No flight record in '" + folder.string() + "' to load; record a flight first", gameObject());
        DisplayMsg::showAll(scene(), kNoRecordMessage, kMessageSeconds);
        return false;
    }
    log().info("•Loading the last flight: '" + newest->string() + "'", gameObject());
    // The message follows what the load did: the reason is in the log.
    const bool isLoaded = target->LoadFlight(newest->string()) && !target->dataFromSaveFile.empty();
    // A load that succeeds but leaves no samples counts as not loaded, since there would be
    // nothing to play.
    DisplayMsg::showAll(scene(), isLoaded ? kLoadedMessage : kNotLoadedMessage, kMessageSeconds);
    return isLoaded;
}
