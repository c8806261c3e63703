#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class FlightRecorderPlayback;

// The menu's attract mode: a flight the demo pilot flew through the race's
// first gates, shipped as a flight record, played on the menu's drone over
// and over. A replay rather than a live pilot, so the menu's drone never
// passes a gate: no lap is timed, no best lap stored, no advert shown.
//
// On start it loads `record` into the playback; each time a playback ends
// the next starts after `pauseSeconds`. A record that cannot be read leaves
// the drone where it stands, with one warning. Main thread only.
class AttractFlight : public Component {
public:
    DRONESIM_COMPONENT(AttractFlight)

    // ---- scene fields, in declared order

    // The record, relative to the game's asset folder (or absolute).
    std::string record;
    // The playback that flies it; the one on this object when unset.
    Ref<FlightRecorderPlayback> playback;
    // Seconds on the ground between two flights.
    float pauseSeconds = 1.5f;

    // ---- published state

    // Flights started since the scene loaded.
    int flightsStarted = 0;

    void start() override;
    void update() override;

private:
    bool m_isFlying = false;
    float m_groundedSeconds = 0;
};
