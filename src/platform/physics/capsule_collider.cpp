/*
 * Registers the capsule's own three fields with its component type and reports them to physics as
 * a ColliderShape, with size left at its default.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/fields/field_codec.h"
#include "platform/physics/watched_field_codec.h"

const ComponentType& CapsuleCollider::type() {
    static const ComponentType t = ComponentType::define<CapsuleCollider, Collider>("CapsuleCollider")
                                       .field("radius", &CapsuleCollider::radius)
                                       .field("height", &CapsuleCollider::height)
                                       .field("direction", &CapsuleCollider::direction);
    return t;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    // Copied unchecked: a value outside 0..2 is passed on as it is.
    s.direction = direction;
    return s;
}
