#pragma once
#include "platform/physics/collider.h"

// An infinite static half-space: the plane through `center` whose normal is the
// object's up axis; everything below it is inside. Meant for ground. It cannot
// move with a body: under a Rigidbody it is reported once and takes no part.
// Rays that start below it do not hit it.
class PlaneCollider : public Collider {
public:
    DRONESIM_COMPONENT(PlaneCollider)

    ColliderShape shape() const override;
};
