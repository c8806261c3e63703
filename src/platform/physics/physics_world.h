#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/engine.h"
#include "platform/math/vector3.h"

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;        // unit, out of the hit surface
    float distance = 0;    // from the ray's origin, metres
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;   // the collider's object
};

struct PhysicsWorldOptions {
    // Box-ground pairs skip their contact test while the box is clearly above
    // the ground and touches nothing: the outcome is the same bit for bit, at
    // a fraction of the cost. Off only to compare against the full test.
    bool skipsClearGroundTests = true;
    // Ray casts leave out Bullet's exact test of the colliders the ray passes
    // well clear of, and of those it reaches only beyond a hit already
    // found: the same hits bit for bit, far cheaper for the parts of a
    // compound body, which Bullet tests one by one. Off only to compare
    // against the full test.
    bool skipsClearRayTests = true;
    // Ray casts find the static colliders they may cross through a tree of
    // their bounds kept by the world, and test the bodies one by one, instead
    // of walking Bullet's broadphase: the same objects get Bullet's exact
    // test, so the same hits bit for bit. Off only to compare against
    // Bullet's walk.
    bool usesOwnRayBounds = true;
};

// The rigid-body world (Bullet inside), an engine service: add one with
// engine.addService(std::make_unique<PhysicsWorld>()) before the scene wakes;
// Rigidbody and Collider components find it through the engine.
//
// Each fixed step (after the components' fixed handlers) it integrates once by
// exactly the step length, writes the moved bodies into their transforms, then
// reports that step's trigger and collision enter / stay / exit. Reports go in
// the order of the colliders' creation (never memory order), so a headless run
// repeats bit for bit. Each report reaches the components of the collider's own
// object and, when the collider sits on a child of its body, of the body's
// object too. A collider switched off during the reports gets no further ones
// in that step. Only pairs with a body take part: two static colliders never
// report; solid pairs need one body that is not kinematic.
//
// Main thread only.
class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(PhysicsWorldOptions options = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World gravity, m/s²; default (0, -9.81, 0). g is its length.
    Vector3 gravity() const;
    void setGravity(Vector3 metresPerSecondSquared);

    // The nearest collider along the ray within maxDistance (capped at 100 km),
    // triggers included unless asked otherwise. A collider that contains the
    // origin is not reported. None for a zero direction or a distance not above 0.
    [[nodiscard]] std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    bool hitTriggers = true);
    // raycast for each ray in turn, with the world brought up to date once
    // for them all (nothing moves between them); hits[i] answers rays[i]
    // (asserts equal lengths).
    struct Ray {
        Vector3 origin;
        Vector3 direction;
        float maxDistance = 0;
        bool hitTriggers = true;
    };
    void raycasts(std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits);

    void physicsStep(Engine& engine, float stepSeconds) override;

    // How many times a collider was brought up to date (built, rebuilt or
    // placed anew) since the world began. A collider whose object did not
    // move and whose fields did not change adds nothing, however many steps
    // and ray casts pass. For tests and benchmarks.
    std::uint64_t colliderUpdateCount() const;

private:
    struct Impl;
    friend class Rigidbody;
    friend class Collider;

    // For the components: joining and leaving (their enable and disable handlers).
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    Vector3 velocity(const Rigidbody& body, bool isAngular);
    void setVelocity(Rigidbody& body, Vector3 value, bool isAngular);
    Rigidbody* attachedBody(const Collider& collider) const;
    // A watched field of the component was written.
    void colliderWritten(Collider& collider);
    void bodyWritten(Rigidbody& body);
    // Marks the next placement of `body` as a sweep (movePosition), not a jump.
    void setSweeping(Rigidbody* body);

    std::unique_ptr<Impl> m_impl;
};
