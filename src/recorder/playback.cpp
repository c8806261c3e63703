/*
 * Plays its samples as soon as it starts, after the base start has had its chance to prepare the
 * drone.
 */
#include "recorder/playback.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

const ComponentType& Playback::type() {
    static const ComponentType t = ComponentType::define<Playback, FlightRecorderPlayback>("Playback");
    return t;
}

void Playback::start() {
    FlightRecorderPlayback::start();
    // The callback holds the engine rather than this component, so logging at the end does not
    // touch the component.
    Engine* owner = &engine();
    StartPlayback([owner] { owner->log().info("I am done!"); });
}
