#pragma once
// The physics world's inside, shared by its own files only (world and step,
// colliders and bodies brought up to date, contacts, ray casts): Bullet's
// types stay out of physics_world.h.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_ground_contact.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/ray_bounds_tree.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

// A solid pair counts as touching from this gap down. Bullet keeps contact
// points slightly before surfaces meet and a resting body hovers around zero
// gap, so a strict zero would flicker between enter and exit. Trigger pairs
// count only on a real overlap (gap 0).
inline constexpr float kSolidTouchGap = 0.01f;
inline constexpr float kMaxRayLength = 1e5f;
inline constexpr float kMinimumMass = 1e-7f;
// Bullet's usual margin, shrunk for thin boxes so they keep their size.
inline constexpr float kBoxMargin = 0.04f;
// Inertia per kilogram of a body without solid colliders: a solid sphere of 0.5 m.
inline constexpr float kBareInertiaPerKg = 0.1f;
// Contact points of a box on the ground: extra tests with the box tipped,
// while the pair has fewer points than wanted, so a resting box stands on
// its face instead of rocking on one corner.
inline constexpr int kPlanePerturbations = 3;
inline constexpr int kPlaneWantedPoints = 3;

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Engine and Bullet quaternions apply the same formula to vectors, so the
// components carry over unchanged in both directions.
inline btQuaternion toBt(Quaternion q) {
    q = q.normalized();
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform objectTransform(const GameObject& o) {
    return btTransform(toBt(o.transform().rotation()), toBt(o.transform().position()));
}

inline btTransform offset(Vector3 v) { return btTransform(btQuaternion::getIdentity(), toBt(v)); }

inline bool inWorld(const btCollisionObject& o) { return o.getBroadphaseHandle() != nullptr; }

inline Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

inline std::string vectorText(Vector3 v) {
    return std::string("(").append(number(v.x)) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

// A length read from a field: negative values count by their size; NaN and
// infinities as 0. Sets `isBad` when the value needed fixing.
inline float length(float v, bool& isBad) {
    if (!std::isfinite(v)) {
        isBad = true;
        return 0;
    }
    if (v < 0) isBad = true;
    return std::fabs(v);
}

// What a Bullet collision object stands for: a body's compound of solid
// colliders (collider null), or one collider of its own (a static collider or
// any trigger).
struct PhysicsObjectTag {
    PhysicsBodyEntry* body = nullptr;
    PhysicsColliderEntry* collider = nullptr;
};

struct PhysicsColliderEntry {
    Collider* component = nullptr;
    GameObject* object = nullptr;
    std::uint64_t id = 0;
    PhysicsBodyEntry* body = nullptr;   // the body it is part of; null = static
    bool isRemoved = false;
    bool needsRebuild = true;
    bool isPoseDirty = false;
    bool isFieldWritten = false;

    // As built into Bullet; the component's fields are compared against these
    // when they were written.
    ColliderShape builtShape;
    Vector3 builtCenter;
    Vector3 builtScale;
    bool isTrigger = false;

    // Scaled dimensions, for containment tests and mass sharing.
    Vector3 halfExtents;
    float radius = 0;
    float halfLength = 0;   // capsule: half the straight part
    int axis = 1;
    float volume = 0;

    std::unique_ptr<btCollisionShape> shape;          // null: takes no part
    std::unique_ptr<btCollisionObject> standalone;    // static collider or trigger
    btTransform localToBody = btTransform::getIdentity();   // in the body object's frame
    PhysicsObjectTag tag;
    bool hasReportedPlaneOnBody = false;
    bool hasReportedBadSize = false;
};

struct PhysicsBodyEntry {
    Rigidbody* component = nullptr;
    GameObject* object = nullptr;
    std::uint64_t id = 0;
    bool isRemoved = false;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    PhysicsObjectTag tag;
    std::vector<PhysicsColliderEntry*> solids;     // the compound's children, in order
    std::vector<PhysicsColliderEntry*> triggers;

    // As applied to Bullet.
    bool isKinematic = false;
    float massField = 1;
    std::optional<Vector3> explicitCenterOfMass;
    Vector3 centerOfMass;       // local, in use; the Bullet body's origin
    btVector3 inertiaPerKg{kBareInertiaPerKg, kBareInertiaPerKg, kBareInertiaPerKg};

    // The radius, about the compound's origin (the centre of mass), of a
    // sphere around all its children: ray casts leave out the body whole
    // when they pass outside it.
    btScalar reachRadius = 0;

    bool isShapeDirty = true;
    bool isPlacementDirty = true;
    bool isFieldWritten = true;   // a watched field of the component, since the last sync
    bool isJump = true;   // the pending placement teleports (not a movePosition sweep)

    // Velocities of a kinematic body, as game code set them.
    Vector3 storedVelocity;
    Vector3 storedAngularVelocity;
    // Linear velocity after forces, before contacts: what a hit reports.
    Vector3 stepStartVelocity;

    bool hasReportedMass = false;
    bool hasReportedDrag = false;
};

struct PhysicsWorld::Impl {
    // Follows transform writes on one object that carries physics components.
    struct Tracker final : TransformListener {
        Impl* impl = nullptr;
        GameObject* object = nullptr;
        PhysicsBodyEntry* body = nullptr;
        std::vector<PhysicsColliderEntry*> colliders;
        void onTransformChanged() override { impl->objectMoved(*this); }
    };

    struct PairKey {
        std::uint64_t a = 0;   // the lower collider id
        std::uint64_t b = 0;
        bool isTrigger = false;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    struct RawContact {
        Vector3 point;
        Vector3 normalTowardsA;
    };
    struct TouchingPair {
        PairKey key;
        PhysicsColliderEntry* a = nullptr;
        PhysicsColliderEntry* b = nullptr;
        // Its points in stepContacts; only the step that gathered it reads them.
        std::uint32_t firstContact = 0;
        std::uint32_t contactCount = 0;
    };
    enum class Phase { Enter, Stay, Exit };

    // Whether the world hears of every write to the fields that make the
    // collider's shape: true for the engine's own kinds, whose fields are
    // WatchedFields; a subclass of another kind may read anything in shape().
    static bool isWatchedKind(const Collider& c) {
        const std::type_info& t = typeid(c);
        return t == typeid(BoxCollider) || t == typeid(SphereCollider) || t == typeid(CapsuleCollider) ||
               t == typeid(PlaneCollider);
    }

    // Decides which Bullet objects are ever tested against each other.
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            const auto* t0 = tagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
            const auto* t1 = tagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
            if (!t0 || !t1) return false;
            const PhysicsBodyEntry* b0 = bodyOf(*t0);
            const PhysicsBodyEntry* b1 = bodyOf(*t1);
            if (!b0 && !b1) return false;
            if (b0 == b1) return false;
            if ((t0->collider && t0->collider->isTrigger) || (t1->collider && t1->collider->isTrigger)) return true;
            return isMovingCompound(*t0) || isMovingCompound(*t1);
        }
    };

    Impl(PhysicsWorld& owner, const PhysicsWorldOptions& options);
    ~Impl();
    static const PhysicsObjectTag* tagOf(const btCollisionObject* object) {
        return object ? static_cast<const PhysicsObjectTag*>(object->getUserPointer()) : nullptr;
    }
    static const PhysicsBodyEntry* bodyOf(const PhysicsObjectTag& t) { return t.collider ? t.collider->body : t.body; }
    static bool isMovingCompound(const PhysicsObjectTag& t) { return !t.collider && t.body && !t.body->isKinematic; }
    static PhysicsColliderEntry* colliderOf(const PhysicsObjectTag& t, int childIndex) {
        if (t.collider) return t.collider;
        if (!t.body || childIndex < 0 || childIndex >= static_cast<int>(t.body->solids.size())) return nullptr;
        return t.body->solids[static_cast<std::size_t>(childIndex)];
    }

    // Joining, following transforms, bringing Bullet up to date: physics_world_sync.cpp.

    Tracker& trackerFor(GameObject& object);
    void releaseTracker(GameObject& object);
    template <class Entry>
    static void insertById(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> entry) {
        auto at = std::upper_bound(list.begin(), list.end(), entry->id,
                                   [](std::uint64_t id, const std::unique_ptr<Entry>& e) { return id < e->id; });
        list.insert(at, std::move(entry));
    }

    template <class Entry>
    static std::unique_ptr<Entry> takeOut(std::vector<std::unique_ptr<Entry>>& list, Entry* entry) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
        std::unique_ptr<Entry> taken = std::move(*it);
        list.erase(it);
        return taken;
    }

    void addBody(Rigidbody& r);
    void removeBody(Rigidbody& r);
    void addCollider(Collider& c);
    void colliderWritten(PhysicsColliderEntry& c);

    void removeCollider(Collider& c);

    void objectMoved(Tracker& t);
    PhysicsBodyEntry* findBody(const GameObject* object) const;

    void sync();
    void refreshCollider(PhysicsColliderEntry& c);
    void dropPresence(PhysicsColliderEntry& c);
    // A static collider's Bullet object entered or left the world, or (both)
    // its bounds changed: the ray casts' tree follows.
    void staticJoined(btCollisionObject& o);
    void staticLeft(const btCollisionObject& o);
    void reportBadSize(PhysicsColliderEntry& c, const std::string& what);
    std::unique_ptr<btCollisionShape> makeShape(PhysicsColliderEntry& c, const ColliderShape& s, Vector3 scale);
    void rebuildCollider(PhysicsColliderEntry& c);
    void updatePose(PhysicsColliderEntry& c);
    static btTransform staticPose(const PhysicsColliderEntry& c);
    static btTransform localPose(const PhysicsColliderEntry& c, const PhysicsBodyEntry& b);
    btTransform shapeWorldPose(const PhysicsColliderEntry& c) const;
    float safeMass(PhysicsBodyEntry& b);
    float safeDrag(PhysicsBodyEntry& b, float drag);
    void syncBody(PhysicsBodyEntry& b);
    void createBody(PhysicsBodyEntry& b);
    void switchKinematic(PhysicsBodyEntry& b, bool isKinematic);
    void applyMassProps(PhysicsBodyEntry& b);
    void rebuildCompound(PhysicsBodyEntry& b);
    void place(PhysicsBodyEntry& b);
    void placeTriggers(PhysicsBodyEntry& b, const btTransform& objectT);
    Vector3 velocity(PhysicsBodyEntry& b, bool isAngular) const;

    // The step: physics_world.cpp.

    void step(Engine& engine, float dt);
    void applyForces(float dt);
    static int depth(const GameObject* o);
    void writeBack();

    // Contacts and their reports: physics_world_contacts.cpp.
    void gatherPairs(std::vector<TouchingPair>& into);
    void report(Engine& engine);
    void dispatch(Engine& engine, Phase phase, const TouchingPair& pair);
    Collision makeCollision(Phase phase, const TouchingPair& pair, bool asA) const;
    void deliver(Engine& engine, Phase phase, const TouchingPair& pair, bool asA);

    // Ray casts: physics_world_rays.cpp.
    struct RayHit {
        PhysicsColliderEntry* collider;
        btScalar fraction;
        btVector3 normal;
    };
    struct RayCollector;
    // A moving object some ray of the batch may cross; a body's compound is
    // tested child by child (`compound` set) when the cheap tests may
    // leave children out.
    struct RayMover {
        btCollisionObject* object;
        const PhysicsBodyEntry* compound;
        int firstChildPose;   // in rayChildPoses; -1 until a ray of the batch needs them
    };
    // One exact test a ray is to make: of a whole object (child -1, at its
    // own pose) or of one child of a body's compound.
    struct RayTestItem {
        btScalar entry;   // no hit of it can lie nearer (fraction of the ray)
        btCollisionObject* object;
        int child;
        int pose;   // in rayChildPoses, for a child
    };
    // The order of hits: nearer first, and of two as near, the older collider.
    static bool isNearer(const RayHit& hit, const RayHit* than);
    bool contains(const PhysicsColliderEntry& c, const btVector3& worldPoint) const;
    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers);
    // The segment a ray tests; not valid for a zero direction or a distance not above 0.
    struct RaySegment {
        Vector3 unit;
        btVector3 from;
        btVector3 to;
        bool isValid = false;
    };
    static RaySegment segmentOf(const Ray& ray);
    // Casts a batch with the world already brought up to date.
    void castSynced(std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits);
    std::optional<RaycastHit> raycastSynced(const Ray& ray, const RaySegment& segment);
    // Finds the candidates, static and moving, of the batch of raySegments.
    void gatherCandidates();
    // The nearest hit of the ray among the batch's candidates, null for none.
    const RayHit* rayTest(const btVector3& from, const btVector3& to, RayCollector& collector);
    void addRayTests(const BroadphaseRay& ray, const btVector3& to, const RayCollector& collector, RayMover& mover);
    // The exact test of a whole object the ray crosses, unless the ray surely misses it.
    void addWholeRayTest(btCollisionObject& object, const btVector3& from, const btVector3& to);
    const RayHit* runRayTests(const btVector3& from, const btVector3& to, RayCollector& collector);
    void rebuildRayTree();

    // State.

    PhysicsWorld* owner;
    bool skipsClearRayTests = true;
    bool usesOwnRayBounds = true;
    std::vector<RayHit> rayHits;
    // The static colliders' Bullet objects, for ray casts; rebuilt from the
    // colliders at the next cast once dirty.
    RayBoundsTree staticRayTree;
    bool isRayTreeDirty = true;
    std::vector<RayBoundsTree::Candidate> rayCandidates;   // of the batch being cast
    std::vector<RaySegment> raySegments;                  // of the batch being cast
    std::vector<RayMover> rayMovers;                      // of the batch being cast
    std::vector<btTransform> rayChildPoses;   // the movers' children's world poses, shared by the batch
    std::vector<RayTestItem> rayTests;        // of the ray being cast
    std::vector<std::pair<int, PhysicsBodyEntry*>> movingBodies;   // writeBack's, kept for its room
    // Bullet's parts, in the order they must be built (and torn down in reverse).
    btDefaultCollisionConfiguration configuration;
    BoxGroundContact::CreateFunc boxGround;   // box first
    BoxGroundContact::CreateFunc groundBox;   // plane first
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Vector3 gravity{0, -9.81f, 0};
    std::uint64_t nextId = 1;
    // Registered entries, by id (creation order of the components).
    std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
    std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;
    // Registered colliders of kinds whose shape() the world cannot watch:
    // their shapes are compared at every sync.
    std::vector<PhysicsColliderEntry*> unwatched;
    // Colliders whose object moved or whose fields were written since the
    // last sync, in no useful order.
    std::vector<PhysicsColliderEntry*> moved;
    std::uint64_t colliderUpdates = 0;
    // Left the world; kept until no report of the current step can name them.
    std::vector<std::unique_ptr<PhysicsBodyEntry>> removedBodies;
    std::vector<std::unique_ptr<PhysicsColliderEntry>> removedColliders;
    // Released collider entries, reset, for the next collider to join: a
    // gate's detector leaves and another joins at every pass.
    std::vector<std::unique_ptr<PhysicsColliderEntry>> spareColliders;
    static constexpr std::size_t kMaxSpareColliders = 16;
    // Looked up by object, never iterated in an order that matters.
    std::unordered_map<const GameObject*, std::unique_ptr<Tracker>> trackers;
    // Released trackers with their map nodes, reused by the next object to
    // join: a gate's detector leaves and another joins at every pass.
    std::vector<decltype(trackers)::node_type> spareTrackers;
    static constexpr std::size_t kMaxSpareTrackers = 16;
    // Pairs touching after the last step, by key.
    std::vector<TouchingPair> touching;
    // The report's working lists, kept for their room: touching things cost
    // no allocation a step.
    std::vector<TouchingPair> gathered;
    std::vector<TouchingPair> previous;
    std::vector<TouchingPair> rawPairs;   // one per contact point, in Bullet's order
    std::vector<std::uint32_t> rawOrder;
    std::vector<RawContact> rawContacts;
    std::vector<RawContact> stepContacts;   // the gathered pairs' points, pair by pair
    bool isTopologyDirty = true;
    bool isDispatching = false;
    PhysicsBodyEntry* writingBody = nullptr;   // its own transform writes are not placements
    Rigidbody* sweepingBody = nullptr;
};
