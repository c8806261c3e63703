/*
 * Lets scene data set a sphere's radius and hands the shape to the physics code, with the radius
 * as stored, before any scaling by the object.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/fields/field_codec.h"
#include "platform/physics/watched_field_codec.h"

const ComponentType& SphereCollider::type() {
    static const ComponentType t = ComponentType::define<SphereCollider, Collider>("SphereCollider")
                                       .field("radius", &SphereCollider::radius);
    return t;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.radius = radius;
    return s;
}
