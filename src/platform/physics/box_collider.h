#pragma once
#include "platform/physics/collider.h"

// A box centred on `center`, along the object's own axes; the object's lossy
// scale stretches it per axis.
class BoxCollider : public Collider {
public:
    DRONESIM_COMPONENT(BoxCollider)
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) : Collider(other), size(*this, other.size) {}

    WatchedField<Collider, Vector3> size{*this, Vector3{1, 1, 1}};   // full edge lengths, metres

    ColliderShape shape() const override;
};
