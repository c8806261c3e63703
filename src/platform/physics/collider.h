#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vector3.h"
#include "platform/physics/watched_field.h"

class PhysicsWorld;
class Rigidbody;
struct PhysicsColliderEntry;

enum class ColliderShapeKind { Box, Sphere, Capsule, Plane };

// A collider's shape in its object's own axes, before the object's scale.
// Fields a kind does not use stay at their defaults.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 size{1, 1, 1};   // box: full edge lengths
    float radius = 0.5f;     // sphere, capsule
    float height = 2;        // capsule: end to end, caps included
    int direction = 1;       // capsule axis: 0 = x, 1 = y, 2 = z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A shape that takes part in physics: solid (blocks and reports collisions) or
// a trigger volume (blocks nothing, reports entries). It belongs to the nearest
// enabled Rigidbody on its object or an ancestor; all colliders of one body make
// one compound shape. Without such a body it is static.
//
// Only colliders that are enabled on active objects count: switching the object
// off takes the collider out of the world at once (with no exit reported for
// what it touched) and switching it on puts it back. Field changes, and the
// object's lossy scale, are read at the next physics step or ray cast.
//
// A subclass that overrides onEnable or onDisable must call these. A
// subclass keeps its shape's fields in WatchedFields bound to it, so the
// world hears of their writes; one whose shape() reads anything else is
// compared in full before every step and ray cast.
class Collider : public Component {
public:
    DRONESIM_COMPONENT(Collider)
    ~Collider() override;

    // Switchable at run time: a trigger reports entries to onTriggerEnter /
    // Stay / Exit and lets everything through.
    WatchedField<Collider, bool> isTrigger{*this, false};
    // Offset of the shape's centre in the object's own axes (scaled with it).
    WatchedField<Collider, Vector3> center{*this, Vector3{0, 0, 0}};

    // The body this collider is part of; null when static or outside a world.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other);

private:
    friend class PhysicsWorld;
    template <class, class>
    friend class WatchedField;
    void fieldWritten();

    // Runtime link to the world; a copy (a template instance) starts unlinked.
    struct Link {
        PhysicsWorld* world = nullptr;
        PhysicsColliderEntry* entry = nullptr;
        std::uint64_t id = 0;   // stable order of contacts; assigned on first join
        bool hasReportedNoWorld = false;
        Link() = default;
        Link(const Link&) {}
    };
    Link m_link;
};
