#pragma once
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"

class Collider;
class GameObject;
class Rigidbody;

// One point of a solid contact, seen from the side that receives it.
struct ContactPoint {
    // World position, midway between the two touching surfaces.
    Vector3 point;
    // Unit world direction from the other collider towards this one (out of
    // the other's surface), so an effect aligned with it points away from what
    // was hit.
    Vector3 normal;
    // This side's collider: on a compound body, the part that touches.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A solid contact between two colliders as one side's onCollisionEnter / Stay /
// Exit receives it. There is one per touching collider pair and step. The
// pointers are valid during the handler call only; hold `gameObject` (a Ref) to
// keep track of the other object afterwards.
class Collision {
public:
    // The other body's velocity minus this body's (world, m/s; a static side
    // counts as still), as they were when the step began: a hit reports its
    // impact speed, not the speed left after the contact was resolved.
    Vector3 relativeVelocity;
    // The touching points of this pair; empty on exit.
    std::vector<ContactPoint> contacts;
    // The other side: its collider, its object, its body (null when static).
    Collider* collider = nullptr;
    Ref<GameObject> gameObject;
    Rigidbody* rigidbody = nullptr;
};
