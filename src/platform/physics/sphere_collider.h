#pragma once
#include "platform/physics/collider.h"

// A sphere centred on `center`; the largest axis of the object's lossy scale
// scales the radius, so it stays round.
class SphereCollider : public Collider {
public:
    DRONESIM_COMPONENT(SphereCollider)
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) : Collider(other), radius(*this, other.radius) {}

    WatchedField<Collider, float> radius{*this, 0.5f};   // metres

    ColliderShape shape() const override;
};
