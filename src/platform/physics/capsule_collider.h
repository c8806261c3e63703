#pragma once
#include "platform/physics/collider.h"

// A capsule centred on `center` along one of the object's own axes. The scale
// along that axis stretches the height; the larger of the other two scales the
// radius. A height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    DRONESIM_COMPONENT(CapsuleCollider)
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& other)
        : Collider(other), radius(*this, other.radius), height(*this, other.height), direction(*this, other.direction) {}

    WatchedField<Collider, float> radius{*this, 0.5f};   // metres
    WatchedField<Collider, float> height{*this, 2.0f};   // end to end, caps included, metres
    WatchedField<Collider, int> direction{*this, 1};     // 0 = x, 1 = y, 2 = z; others are reported and read as y

    ColliderShape shape() const override;
};
