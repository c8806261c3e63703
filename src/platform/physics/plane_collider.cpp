/*
 * Registers the component type once, on first call, and describes the shape by kind alone.
 */
#include "platform/physics/plane_collider.h"

const ComponentType& PlaneCollider::type() {
    static const ComponentType t = ComponentType::define<PlaneCollider, Collider>("PlaneCollider");
    return t;
}

ColliderShape PlaneCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Plane;
    return s;
}
