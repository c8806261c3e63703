/*
 * Replays one recorded flight in a loop with a pause between rounds. start finds the playback and
 * loads the record, or disables the component if either fails. update then counts time on the
 * ground and launches the next flight, whose completion callback clears m_isFlying so that
 * counting can resume.
 */
#include "game/attract_flight.h"

#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/fields/field_codec.h"
#include "platform/scenes/asset_folder.h"
#include "recorder/flight_recorder_playback.h"

const ComponentType& AttractFlight::type() {
    using T = AttractFlight;
    static const ComponentType t = ComponentType::define<T, Component>("AttractFlight")
                                       .field("record", &T::record)
                                       .field("playback", &T::playback)
                                       .field("pauseSeconds", &T::pauseSeconds)
                                       .field("flightsStarted", &T::flightsStarted);
    return t;
}

void AttractFlight::start() {
    if (!playback) playback = gameObject()->getComponent<FlightRecorderPlayback>();
    FlightRecorderPlayback* target = playback.get();
    if (!target) {
        log().warning("AttractFlight has no FlightRecorderPlayback to fly; the drone stays put", gameObject());
        setEnabled(false);
        return;
    }
    const std::filesystem::path path = joinPath(findAssetsFolder(""), record);
    // Looked for first: the playback reports a missing file as an error, and
    // a menu without its show is not one.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) target->LoadFlight(path.string());
    // Covers both a missing file and one that was loaded without yielding any samples.
    if (target->dataFromSaveFile.empty()) {
        log().warning("The attract flight '" + path.string() + "' could not be loaded; the drone stays put",
                      gameObject());
        setEnabled(false);
        return;
    }
    // The first flight starts at once.
    m_groundedSeconds = pauseSeconds;
}

void AttractFlight::update() {
    // Time in the air is not counted, so the pause runs from the end of a flight, not from its
    // start.
    if (m_isFlying) return;
    m_groundedSeconds += time().deltaTime();
    if (m_groundedSeconds < pauseSeconds) return;
    FlightRecorderPlayback* target = playback.get();
    // The elapsed time is kept on this exit, so a flight can start on the first update that finds
    // data again.
    if (!target || target->dataFromSaveFile.empty()) return;
    // Set before StartPlayback, so a callback that ran during that call would still have the last
    // word.
    m_isFlying = true;
    m_groundedSeconds = 0;
    ++flightsStarted;
    // The playback routine belongs to the scene's recorder and may outlive us.
    Ref<AttractFlight> self(this);
    // The callback holds a Ref instead of this, and does nothing if the component has gone by the
    // time the flight ends.
    target->StartPlayback([self] {
        if (AttractFlight* attract = self.get()) attract->m_isFlying = false;
    });
}
