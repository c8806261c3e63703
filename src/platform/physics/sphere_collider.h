#pragma once
#include "platform/physics/collider.h"

// A sphere centred on `center`; the largest axis of the object's lossy scale
// scales the radius, so it stays round.
class SphereCollider : public Collider {
public:
    DRONESIM_COMPONENT(SphereCollider)
    float radius = 0.5f;   // metres

    ColliderShape shape() const override;
};
