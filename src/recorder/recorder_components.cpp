/*
 * Registers this subsystem's component types with the caller's registry; a new recorder component
 * needs its own add line here.
 */
#include "recorder/recorder_components.h"

#include "platform/scenes/component_registry.h"
#include "recorder/flight_recorder.h"
#include "recorder/flight_recorder_playback.h"
#include "recorder/playback.h"

void registerRecorderComponents(ComponentRegistry& registry) {
    registry.add<FlightRecorder>();
    registry.add<FlightRecorderPlayback>();
    registry.add<Playback>();
}
