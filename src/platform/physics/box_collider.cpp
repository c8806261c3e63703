/*
 * Registers size as a component field and reports the box as a ColliderShape, with radius, height
 * and direction left at their defaults.
 */
#include "platform/physics/box_collider.h"

#include "platform/fields/field_codec.h"
#include "platform/physics/watched_field_codec.h"

const ComponentType& BoxCollider::type() {
    static const ComponentType t = ComponentType::define<BoxCollider, Collider>("BoxCollider")
                                       .field("size", &BoxCollider::size);
    return t;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.size = size;
    return s;
}
