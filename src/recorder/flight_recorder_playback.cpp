/*
 * Moves stick values in one of two directions each frame, chosen by a single flag: from the
 * pilot's input axes into four fields, or from those fields into the drone's custom feed. Loading
 * a file fills the sample list and sets the flag; playing hands the samples and this component to
 * the scene's recorder. awake has to find the drone first, because start prepares it and update
 * does nothing without it.
 */
#include "recorder/flight_recorder_playback.h"

#include <filesystem>
#include <utility>

#include "flight/drone_movement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "recorder/flight_recorder.h"

namespace {

// The text after the last path separator; the whole text without one, and
// "" for a path that ends in one.
std::string lastComponentOf(const std::string& path) {
    std::size_t cut = path.find_last_of('/');
    // Where the native separator is a backslash, the last separator of either kind counts, so
    // "a/b\c.txt" gives "c.txt". Elsewhere a backslash is an ordinary character of the name.
    if constexpr (std::filesystem::path::preferred_separator != '/')
        cut = path.find_last_of(std::string("/") + static_cast<char>(std::filesystem::path::preferred_separator));
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

const ComponentType& FlightRecorderPlayback::type() {
    using T = FlightRecorderPlayback;
    // Built on the first call and shared from then on. StartPlayback is overloaded, so the cast
    // picks the form without a callback.
    static const ComponentType t =
        ComponentType::define<T, Component>("FlightRecorderPlayback")
            .field("Playbacking", &T::Playbacking)
            .state("droneMovement", &T::droneMovement)
            .field("LeftHanded", &T::LeftHanded)
            .field("Roll", &T::Roll)
            .field("Pitch", &T::Pitch)
            .field("Yaw", &T::Yaw)
            .field("Throttle", &T::Throttle)
            .field("SaveFileName", &T::SaveFileName)
            .field("dataFromSaveFile", &T::dataFromSaveFile)
            .method("LoadFlight", &T::LoadFlight)
            .method("UnloadFlight", &T::UnloadFlight)
            .method("StartPlayback", static_cast<void (T::*)()>(&T::StartPlayback));
    return t;
}

void FlightRecorderPlayback::awake() { droneMovement = gameObject()->getComponent<DroneMovement>(); }

void FlightRecorderPlayback::start() {
    // Checked once, at start: a LoadFlight that sets the flag later changes what update does but
    // does not come back here.
    if (Playbacking) PrepareDroneForPlaybackFlight(droneMovement.get());
}

void FlightRecorderPlayback::update() {
    DroneMovement* drone = droneMovement.get();
    if (!drone) return;
    // Returns before any axis is read; otherwise the pilot's sticks would overwrite the sample
    // values the recorder puts here.
    if (Playbacking) {
        drone->CustomFeed_throttle = Throttle;
        drone->CustomFeed_yaw = Yaw;
        drone->CustomFeed_pitch = Pitch;
        drone->CustomFeed_roll = Roll;
        return;
    }
    LeftHanded = drone->LeftHanded();
    Input* input = m_input.get(engine());
    if (!input) return;
    // A slot stands for the output, not the physical stick: 0 roll, 1 pitch, 2 yaw, 3 throttle in
    // both layouts. After a change of handedness the same slot is therefore resolved with another
    // axis name.
    auto axis = [&](int slot, const std::string& name) {
        return input->getAxis(m_sticks[slot].resolve(*input, name));
    };
    // The right stick's Y axis is the one negated in both layouts: at -0.8 it gives Throttle 0.8
    // when LeftHanded is set and Pitch 0.8 when it is clear.
    if (LeftHanded) {
        Roll = axis(0, drone->Left_Analog_X());
        Pitch = axis(1, drone->Left_Analog_Y());
        Yaw = axis(2, drone->Right_Analog_X());
        Throttle = -axis(3, drone->Right_Analog_Y());
    } else {
        Roll = axis(0, drone->Right_Analog_X());
        Pitch = -axis(1, drone->Right_Analog_Y());
        Yaw = axis(2, drone->Left_Analog_X());
        Throttle = axis(3, drone->Left_Analog_Y());
    }
}

void FlightRecorderPlayback::PrepareDroneForPlaybackFlight(DroneMovementScript* obj) {
    if (!obj) return;
    // The body the drone itself names comes first, then one on its game object. With neither, the
    // switch to the custom feed below still happens.
    Rigidbody* body = obj->OurDrone() ? obj->OurDrone() : obj->gameObject()->getComponent<Rigidbody>();
    if (body) {
        // Physics must not move the body between the poses that playback sets.
        body->isKinematic = true;
        body->useGravity = false;
    }
    obj->customFeed = true;
    obj->inputEditorSelection = 0;
    obj->FlightRecorderOverride(true);
}

bool FlightRecorderPlayback::LoadFlight(const std::string& flightPath) {
    SaveFileName = lastComponentOf(flightPath);
    const RecordReadOutcome read = DecodeSavedFile(flightPath);
    // Leaves before the mode is touched, so a flight loaded earlier stays playable.
    if (read == RecordReadOutcome::Unreadable) return false;
    // A missing file gets this far too: "x/run.txt" gives the name "run.txt", so the mode is set
    // while the result is false. A path ending in a separator has an empty name, which clears the
    // mode.
    Playbacking = !SaveFileName.empty();
    return read == RecordReadOutcome::Read;
}

void FlightRecorderPlayback::UnloadFlight() {
    SaveFileName.clear();
    dataFromSaveFile = {};
    Playbacking = false;
}

RecordReadOutcome FlightRecorderPlayback::DecodeSavedFile(const std::string& flightPath) {
    FlightRecorder* recorder = FlightRecorder::Instance.get();
    if (!recorder) recorder = scene().findObjectOfType<FlightRecorder>();
    if (!recorder) {
        // Nothing read, as for a missing file: no samples of an earlier
        // record may stay under the new name.
        log().error("•No flight recorder in the scene to load '" + flightPath + "' with.", gameObject());
        dataFromSaveFile = {};
        return RecordReadOutcome::Missing;
    }
    RecordRead read = recorder->ReadRecodedFile(flightPath);
    // Has to come before the move below, which would replace the samples already held.
    if (read.outcome == RecordReadOutcome::Unreadable) return read.outcome;
    dataFromSaveFile = std::move(read.samples);
    return read.outcome;
}

void FlightRecorderPlayback::StartPlayback(std::function<void()> _callback) {
    if (dataFromSaveFile.empty()) {
        log().error("•Playback data not loaded.", gameObject());
        return;
    }
    // Uses the registered instance alone, without the scene search that DecodeSavedFile falls back
    // on.
    FlightRecorder* recorder = FlightRecorder::Instance.get();
    if (!recorder) {
        log().error("•No flight recorder in the scene to play the flight.", gameObject());
        return;
    }
    // The overload without arguments passes an empty function, and calling one throws, so the
    // wrapper tests it first. The recorder always gets something it can call.
    recorder->StartPlayingPlayback(dataFromSaveFile, this, [callback = std::move(_callback)] {
        if (callback) callback();
    });
}

void FlightRecorderPlayback::StartPlayback() { StartPlayback(nullptr); }
