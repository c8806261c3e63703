/*
 * Writes a body's speed to a label, skipping the formatting while neither the speed nor the label
 * has changed.
 */
#include "telemetry/speed_manager.h"

#include "platform/fields/field_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

const ComponentType& SpeedManager::type() {
    using T = SpeedManager;
    static const ComponentType t = ComponentType::define<T, Component>("SpeedManager")
                                       .field("trackingObject", &T::trackingObject)
                                       .field("droneVelocity", &T::droneVelocity);
    return t;
}

void SpeedManager::lateUpdate() {
    const Rigidbody* body = trackingObject.get();
    Text* label = droneVelocity.get();
    if (!body || !label) return;
    // Metres per second times 3.6 is km/h. Direction is dropped: a velocity of (3, 0, 4) has
    // length 5 and reads 18.00.
    const float kmh = body->velocity().length() * 3.6f;
    if (m_shown.changes(label, kmh)) showFixed(label->text, kmh, 2);
}
