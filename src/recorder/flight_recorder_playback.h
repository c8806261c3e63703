#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/cached_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/input/axis_id.h"
#include "recorder/data_reading_structure.h"
#include "recorder/flight_recorder.h"
#include "recorder/i_flight_recorder.h"

class DroneMovement;
class DroneMovementScript;
class Input;

// Sits on the recorded drone, next to its DroneMovement and rigid body.
//
// Capture mode (Playbacking clear): every frame it reads the pilot's four
// sticks from the input axes the drone names, mapped by the drone's
// handedness, into Roll, Pitch, Yaw and Throttle; the recorder samples them.
// Playback mode (set): a playback routine on the recorder puts each sample's
// sticks here and places the drone's body; every frame this copies the sticks
// into the drone's custom feed, so the drone's input pipeline sees them one
// frame later.
class FlightRecorderPlayback : public Component, public IFlightRecorder<DroneMovementScript> {
public:
    DRONESIM_COMPONENT(FlightRecorderPlayback)

    // ---- fields, in the declared order

    bool Playbacking = false;
    // Captured from the drone, or taken from the first sample during playback.
    bool LeftHanded = false;
    float Roll = 0;
    float Pitch = 0;
    float Yaw = 0;
    float Throttle = 0;
    // The loaded record's file name (the last component of its path).
    std::string SaveFileName;
    std::vector<DataReadingStructure> dataFromSaveFile;

    // ---- operations

    // Names the file, reads it and enters playback mode. A missing file, or
    // no recorder in the scene to read it with, leaves no samples but still
    // enters playback mode; a malformed one keeps the previous samples and
    // mode (only SaveFileName changes). Each failure is logged. True only
    // when the file was read (its samples are then dataFromSaveFile, none
    // for an empty file), so a caller can tell the player what happened.
    // Does not prepare the drone: only starting in playback mode does.
    bool LoadFlight(const std::string& flightPath);
    // Drops the samples and leaves playback mode; a running playback goes on
    // with the samples it started with.
    void UnloadFlight();
    // Reads the file through the scene's recorder into dataFromSaveFile.
    // Missing (no samples left) when there is no file or no recorder;
    // Unreadable (nothing changed) when the file does not read whole.
    RecordReadOutcome DecodeSavedFile(const std::string& flightPath);
    // Plays dataFromSaveFile through the recorder; `_callback` runs when the
    // playback finishes. Logs "•Playback data not loaded." when there are no
    // samples. Several playbacks may run at once.
    void StartPlayback(std::function<void()> _callback);
    // The same without a callback (what UI controls call).
    void StartPlayback();

    void PrepareDroneForPlaybackFlight(DroneMovementScript* obj) override;

    // ---- engine handlers

    void awake() override;
    void start() override;
    void update() override;

private:
    Ref<DroneMovement> droneMovement;
    // The pilot's stick axes (names from the drone, which may change).
    NamedAxis m_sticks[4];
    CachedService<Input> m_input;
};
