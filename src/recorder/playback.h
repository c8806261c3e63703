#pragma once
#include "recorder/flight_recorder_playback.h"

// FlightRecorderPlayback as scenes use it to show a flight: when it starts
// it plays the samples the scene gave it at once, and logs "I am done!" at
// the end.
class Playback : public FlightRecorderPlayback {
public:
    DRONESIM_COMPONENT(Playback)

    void start() override;
};
