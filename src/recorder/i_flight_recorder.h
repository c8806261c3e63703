#pragma once

// Something that can turn a drone of type Drone into a passive puppet for a
// recorded flight (FlightRecorderPlayback for the quadcopter).
template <class Drone>
class IFlightRecorder {
public:
    virtual ~IFlightRecorder() = default;
    // Afterwards the drone moves only where playback places it and takes its
    // stick values from the custom feed. Nothing undoes it. A null drone is
    // skipped.
    virtual void PrepareDroneForPlaybackFlight(Drone* obj) = 0;

protected:
    IFlightRecorder() = default;
    IFlightRecorder(const IFlightRecorder&) = default;
    IFlightRecorder& operator=(const IFlightRecorder&) = default;
};
