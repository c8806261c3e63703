#pragma once

class ComponentRegistry;

// Makes the flight recorder's components nameable in scene files:
// FlightRecorder, FlightRecorderPlayback and Playback.
void registerRecorderComponents(ComponentRegistry& registry);
