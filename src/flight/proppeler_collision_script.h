#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class DroneMovement;

// Sits on a propeller's collider and links it, once at start, to its drone
// and to the motor of the nearest propeller. A strike (reported by the
// drone's DroneCollision while this collider touches something) cuts that
// motor to 0.4 through DroneMovementScript::SlowdownThisProppelerSpeed; the
// flight model's motor worker brings it back. The link is never refreshed.
class ProppelerCollisionScript : public Component {
public:
    DRONESIM_COMPONENT(ProppelerCollisionScript)

    // ---- state, in declared order

    // The first of at most 20 ancestors (from the parent up) that carries a
    // DroneMovement; empty when there is none.
    Ref<DroneMovement> drone;
    // Motor index (0..3) of the nearest of the drone's proppelers; −1 while
    // none is known.
    int shortestDistance_index = -1;

    // ---- operations

    // Finds `drone`, then runs FindMyProppeler. Leaves `drone` empty when no
    // ancestor within reach has one.
    void FindingMyDroneComponent();
    // Picks the propeller nearest to this object's world position, in index
    // order (a tie keeps the lower index); one 999.99 or more away is never
    // taken.
    void FindMyProppeler();
    // Weakens the linked motor; does nothing without a drone and a motor.
    void ProppelerHitObject();

    void start() override;
};
