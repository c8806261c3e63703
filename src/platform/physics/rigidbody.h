#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/watched_field.h"

class PhysicsWorld;
struct PhysicsBodyEntry;

// How a force or torque given to a Rigidbody turns into motion at the next step.
enum class ForceMode {
    Force,           // N (N·m): times the step length, divided by mass (inertia)
    Acceleration,    // m/s² (rad/s²): times the step length, mass ignored
    Impulse,         // N·s (N·m·s): divided by mass (inertia), not by the step
    VelocityChange,  // m/s (rad/s): added as it is
};

// A simulated body. Its shape is the union of the colliders on its object and
// its descendants (down to the next Rigidbody). The body's axes are its
// object's; its inertia is computed from the solid colliders (mass shared by
// volume, principal axes taken along the object's axes). Bodies never sleep.
//
// Each fixed step, in this order: the forces added since the last step act;
// gravity acts (if useGravity); then drag damps the velocities,
//     v ← v / (1 + drag × step),   ω ← ω / (1 + angularDrag × step);
// then a spin faster than maxAngularVelocity is cut to it (same axis);
// then contacts are resolved and the pose moves by the resulting velocities
// (semi-implicit Euler). The engine writes the new pose into the object's
// transform; game code writing that transform (or an ancestor's) places the
// body there and keeps its velocities.
//
// The public fields may be changed at any time; they are read at the next step
// or the next call on this body. Those that change the Bullet body are
// WatchedFields, so the world hears of their writes; drag and gravity are read
// afresh at every step. Velocities are world vectors of the centre of
// mass (m/s, rad/s); a positive rate about the right axis lowers the nose.
class Rigidbody : public Component {
public:
    DRONESIM_COMPONENT(Rigidbody)
    ~Rigidbody() override;

    Rigidbody() = default;
    // A copy (a template instance) takes every field below, its watched
    // ones bound to itself: a field added to the class is added there too.
    Rigidbody(const Rigidbody& other);

    // kg; values not above 0 are reported once and read as 1e-7
    WatchedField<Rigidbody, float> mass{*this, 1.0f};
    float drag = 0;            // per second, in the formula above; negative reads as 0
    float angularDrag = 0.05f; // likewise
    // rad/s; 0 = no limit. A sharp kick (an impulse torque on a light, flat
    // body) would otherwise spin it thousands of times a second, and a body
    // spinning so fast that touches the ground is flung off it.
    float maxAngularVelocity = 0;
    bool useGravity = true;
    // Moved only by placement (transform writes, setPosition, movePosition);
    // forces and gravity are ignored and velocities are only stored.
    WatchedField<Rigidbody, bool> isKinematic{*this, false};
    // Centre of mass in the object's own axes; empty = from the solid
    // colliders (their volume-weighted centre).
    WatchedField<Rigidbody, std::optional<Vector3>> centerOfMass{*this, std::nullopt};

    Vector3 velocity() const;
    void setVelocity(Vector3 metresPerSecond);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 radiansPerSecond);

    // The object's pose (direct placement through its transform).
    Vector3 position() const;
    void setPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void setRotation(Quaternion worldRotation);
    // Kinematic: moves the body to `worldPosition` over the next step, pushing
    // what it meets (the object's transform moves at once). Dynamic: as setPosition.
    void movePosition(Vector3 worldPosition);

    // Forces and torques add up until the next step, which uses and clears them.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // A force through a world point; off the centre of mass it also turns the body.
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    template <class, class>
    friend class WatchedField;
    void fieldWritten();

    struct PointForce {
        Vector3 force;
        Vector3 point;
        ForceMode mode;
    };
    // What the next step will apply, by mode (index = ForceMode).
    struct Pending {
        Vector3 force[4];
        Vector3 torque[4];
        std::vector<PointForce> atPoints;
    };
    // Runtime state; a copy (a template instance) starts unlinked and at rest.
    struct Link {
        PhysicsWorld* world = nullptr;
        PhysicsBodyEntry* entry = nullptr;
        std::uint64_t id = 0;   // stable order; assigned on first join
        bool hasReportedNoWorld = false;
        // Velocities while out of a world; a body that leaves and comes back keeps them.
        Vector3 velocity;
        Vector3 angularVelocity;
        Pending pending;
        Link() = default;
        Link(const Link&) {}
    };
    Link m_link;
};
