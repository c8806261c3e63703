#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

class Collision;
class GameObject;

// Watches the quadcopter's contacts. On every physics step in which one of
// its propeller colliders (a collider carrying a ProppelerCollisionScript)
// touches something, it reports the strike to that propeller and places a
// spark effect at the contact, its forward axis along the contact normal.
// Contacts of the body's other colliders do nothing here. Grinding against
// a wall therefore places one spark per step, each removed after 1 second.
class DroneCollision : public Component {
public:
    DRONESIM_COMPONENT(DroneCollision)

    // The spark effect template; without one strikes still weaken the motor
    // but place nothing (and say so in the log).
    Ref<GameObject> sparks;

    // Places one copy of `sparks` at the collision's first contact point,
    // scaled to twice the drone's local scale (its direct children too), and
    // has it removed after 1 second. Nothing when the other object is gone.
    void SparkCreator(const Collision& collision);
    // Waits 1 second of game time, then removes `spark` (if it still exists).
    // It runs on a helper component added to the spark itself, so a spark
    // is cleaned up even when the drone is switched off or removed first.
    static Routine SparksCleaner(Ref<GameObject> spark);

    void awake() override;
    // Both run the same contact handling: the first step of a contact counts
    // like every later one.
    void onCollisionEnter(const Collision& collision) override;
    void onCollisionStay(const Collision& collision) override;

private:
    void handleContact(const Collision& collision);
};
