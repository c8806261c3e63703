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
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

// A solid pair counts as touching from this gap down. Bullet keeps contact
// points slightly before surfaces meet and a resting body hovers around zero
// gap, so a strict zero would flicker between enter and exit. Trigger pairs
// count only on a real overlap (gap 0).
constexpr float kSolidTouchGap = 0.01f;
constexpr float kMaxRayLength = 1e5f;
constexpr float kMinimumMass = 1e-7f;
// Bullet's usual margin, shrunk for thin boxes so they keep their size.
constexpr float kBoxMargin = 0.04f;
// Inertia per kilogram of a body without solid colliders: a solid sphere of 0.5 m.
constexpr float kBareInertiaPerKg = 0.1f;
// Contact points of a box on the ground: extra tests with the box tipped,
// while the pair has fewer points than wanted, so a resting box stands on
// its face instead of rocking on one corner.
constexpr int kPlanePerturbations = 3;
constexpr int kPlaneWantedPoints = 3;

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Engine and Bullet quaternions apply the same formula to vectors, so the
// components carry over unchanged in both directions.
btQuaternion toBt(Quaternion q) {
    q = q.normalized();
    return {q.x, q.y, q.z, q.w};
}
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

btTransform objectTransform(const GameObject& o) {
    return btTransform(toBt(o.transform().rotation()), toBt(o.transform().position()));
}

btTransform offset(Vector3 v) { return btTransform(btQuaternion::getIdentity(), toBt(v)); }

bool inWorld(const btCollisionObject& o) { return o.getBroadphaseHandle() != nullptr; }

Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string vectorText(Vector3 v) {
    return std::string("(").append(number(v.x)) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

// A length read from a field: negative values count by their size; NaN and
// infinities as 0. Sets `isBad` when the value needed fixing.
float length(float v, bool& isBad) {
    if (!std::isfinite(v)) {
        isBad = true;
        return 0;
    }
    if (v < 0) isBad = true;
    return std::fabs(v);
}

}  // namespace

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

    // As built into Bullet; the component's fields are compared against these.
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

    bool isShapeDirty = true;
    bool isPlacementDirty = true;
    bool isJump = true;   // the pending placement teleports (not a movePosition sweep)

    // Velocities of a kinematic body, as game code set them.
    Vector3 storedVelocity;
    Vector3 storedAngularVelocity;
    // Linear velocity after forces, before contacts: what a hit reports.
    Vector3 stepStartVelocity;

    bool hasReportedMass = false;
    bool hasReportedDrag = false;
};

namespace {

// Whether the segment from `a` to `b` (in the box's frame) stays outside the
// box of half size `half` grown by `slack` on every side.
bool segmentMissesBox(const btVector3& a, const btVector3& b, const btVector3& half, btScalar slack) {
    btScalar enter = 0;
    btScalar leave = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar e = half[i] + slack;
        const btScalar d = b[i] - a[i];
        if (std::fabs(d) < btScalar(1e-12)) {
            if (std::fabs(a[i]) > e) return true;
            continue;
        }
        btScalar t0 = (-e - a[i]) / d;
        btScalar t1 = (e - a[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return true;
    }
    return false;
}

// A cheap test before Bullet's exact ray test of a lone collider: true only
// when the ray passes the shape so widely that the exact test cannot find a
// hit (its own tolerance is a millimetre), so skipping it changes no result.
// The shapes grow by a slack well above that tolerance and the float error of
// taking the ray into the shape's frame; anything closer goes to Bullet.
bool surelyMisses(const PhysicsColliderEntry& c, const btTransform& pose, const btVector3& from, const btVector3& to) {
    if (!c.shape) return false;
    const btVector3 a = pose.invXform(from);
    const btVector3 b = pose.invXform(to);
    const btScalar slack = btScalar(0.02) + btScalar(1e-4) * (a.length() + b.length());
    switch (c.builtShape.kind) {
        case ColliderShapeKind::Box: return segmentMissesBox(a, b, toBt(c.halfExtents), slack);
        case ColliderShapeKind::Sphere: return segmentMissesBox(a, b, btVector3(c.radius, c.radius, c.radius), slack);
        case ColliderShapeKind::Capsule: {
            btVector3 half(c.radius, c.radius, c.radius);
            half[c.axis] += c.halfLength;
            return segmentMissesBox(a, b, half, slack);
        }
        case ColliderShapeKind::Plane: return a.y() > slack && b.y() > slack;
    }
    return false;
}

}  // namespace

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
        std::vector<RawContact> contacts;
    };
    enum class Phase { Enter, Stay, Exit };

    // A collider's fields as last built, kept apart from its entry so the
    // check before every ray cast walks one compact list.
    // The engine's own collider kinds are read without the virtual call;
    // any other subclass through shape().
    enum class Kind { Box, Sphere, Capsule, Plane, Other };
    struct FieldWatch {
        const Collider* component = nullptr;
        PhysicsColliderEntry* entry = nullptr;
        std::uint64_t id = 0;
        Kind kind = Kind::Other;
        ColliderShape shape;
        Vector3 center;
        bool isTrigger = false;

        static Kind kindOf(const Collider& c) {
            const std::type_info& t = typeid(c);
            if (t == typeid(BoxCollider)) return Kind::Box;
            if (t == typeid(SphereCollider)) return Kind::Sphere;
            if (t == typeid(CapsuleCollider)) return Kind::Capsule;
            if (t == typeid(PlaneCollider)) return Kind::Plane;
            return Kind::Other;
        }
        bool hasChanged() const {
            if (component->center != center || component->isTrigger != isTrigger) return true;
            switch (kind) {
                case Kind::Box: return static_cast<const BoxCollider*>(component)->size != shape.size;
                case Kind::Sphere: return !(static_cast<const SphereCollider*>(component)->radius == shape.radius);
                case Kind::Capsule: {
                    const auto* capsule = static_cast<const CapsuleCollider*>(component);
                    return !(capsule->radius == shape.radius && capsule->height == shape.height &&
                             capsule->direction == shape.direction);
                }
                case Kind::Plane: return false;
                case Kind::Other: break;
            }
            return component->shape() != shape;
        }
        void take(const Collider& f, const ColliderShape& built) {
            shape = built;
            center = f.center;
            isTrigger = f.isTrigger;
        }
    };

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

    Impl(PhysicsWorld& owner, const PhysicsWorldOptions& options)
        : owner(&owner), skipsClearRayTests(options.skipsClearRayTests) {
        configuration.setPlaneConvexMultipointIterations(kPlanePerturbations, kPlaneWantedPoints);
        groundBox.m_swapped = true;
        for (BoxGroundContact::CreateFunc* f : {&boxGround, &groundBox}) {
            f->perturbations = kPlanePerturbations;
            f->wantedPoints = kPlaneWantedPoints;
        }
        if (options.skipsClearGroundTests) {
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &boxGround);
            dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &groundBox);
        }
        world.setGravity(btVector3(0, 0, 0));   // gravity is ours, per body
        // Static colliders never move on their own: their bounds are refreshed
        // when they are placed, not every step.
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Every overlap is undone by the position-only pass: pushing it out
        // through the velocity would make a drone that grazes a wall bounce off.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& b : bodies) {
            if (b->body && b->body->isInWorld()) world.removeRigidBody(b->body.get());
            b->component->m_link.world = nullptr;
            b->component->m_link.entry = nullptr;
        }
        for (auto& c : colliders) {
            if (c->standalone && inWorld(*c->standalone)) world.removeCollisionObject(c->standalone.get());
            c->component->m_link.world = nullptr;
            c->component->m_link.entry = nullptr;
        }
        for (auto& [object, tracker] : trackers)
            if (object->transform().listener() == tracker.get()) tracker->object->transform().setListener(nullptr);
    }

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

    // ------------------------------------------------------------ joining

    Tracker& trackerFor(GameObject& object) {
        auto& slot = trackers[&object];
        if (!slot) {
            slot = std::make_unique<Tracker>();
            slot->impl = this;
            slot->object = &object;
            Transform& t = object.transform();
            if (t.listener() && t.listener() != slot.get())
                object.engine().log().error("Another listener follows this transform: physics will not see it written",
                                            &object);
            else
                t.setListener(slot.get());
        }
        return *slot;
    }

    void releaseTracker(GameObject& object) {
        auto it = trackers.find(&object);
        if (it == trackers.end() || it->second->body || !it->second->colliders.empty()) return;
        if (object.transform().listener() == it->second.get()) object.transform().setListener(nullptr);
        trackers.erase(it);
    }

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

    void addBody(Rigidbody& r) {
        if (r.m_link.entry) return;
        if (r.m_link.id == 0) r.m_link.id = nextId++;
        auto entry = std::make_unique<PhysicsBodyEntry>();
        entry->component = &r;
        entry->object = r.gameObject();
        entry->id = r.m_link.id;
        entry->tag.body = entry.get();
        entry->storedVelocity = r.m_link.velocity;
        entry->storedAngularVelocity = r.m_link.angularVelocity;
        r.m_link.entry = entry.get();
        r.m_link.world = owner;
        r.m_link.pending = {};
        trackerFor(*entry->object).body = entry.get();
        insertById(bodies, std::move(entry));
        isTopologyDirty = true;
    }

    void removeBody(Rigidbody& r) {
        PhysicsBodyEntry* entry = r.m_link.entry;
        r.m_link.world = nullptr;
        if (!entry) return;
        r.m_link.velocity = velocity(*entry, false);
        r.m_link.angularVelocity = velocity(*entry, true);
        r.m_link.entry = nullptr;
        if (entry->body && entry->body->isInWorld()) world.removeRigidBody(entry->body.get());
        for (auto& c : colliders)
            if (c->body == entry) {
                dropPresence(*c);
                c->body = nullptr;
                c->needsRebuild = true;
            }
        entry->isRemoved = true;
        trackers[entry->object]->body = nullptr;
        releaseTracker(*entry->object);
        removedBodies.push_back(takeOut(bodies, entry));
        isTopologyDirty = true;
    }

    void addCollider(Collider& c) {
        if (c.m_link.entry) return;
        if (c.m_link.id == 0) c.m_link.id = nextId++;
        auto entry = std::make_unique<PhysicsColliderEntry>();
        entry->component = &c;
        entry->object = c.gameObject();
        entry->id = c.m_link.id;
        entry->tag.collider = entry.get();
        c.m_link.entry = entry.get();
        c.m_link.world = owner;
        trackerFor(*entry->object).colliders.push_back(entry.get());
        FieldWatch watch;
        watch.component = &c;
        watch.entry = entry.get();
        watch.id = entry->id;
        watch.kind = FieldWatch::kindOf(c);
        watch.take(c, c.shape());
        watches.insert(watchAt(entry->id), watch);
        insertById(colliders, std::move(entry));
        isTopologyDirty = true;
    }

    std::vector<FieldWatch>::iterator watchAt(std::uint64_t id) {
        return std::lower_bound(watches.begin(), watches.end(), id,
                                [](const FieldWatch& w, std::uint64_t key) { return w.id < key; });
    }
    FieldWatch& watchOf(const PhysicsColliderEntry& c) { return *watchAt(c.id); }

    void removeCollider(Collider& c) {
        PhysicsColliderEntry* entry = c.m_link.entry;
        c.m_link.world = nullptr;
        if (!entry) return;
        c.m_link.entry = nullptr;
        dropPresence(*entry);
        entry->isRemoved = true;
        std::erase_if(touching, [&](const TouchingPair& p) { return p.a == entry || p.b == entry; });
        watches.erase(watchAt(entry->id));
        std::erase(moved, entry);
        std::erase(trackers[entry->object]->colliders, entry);
        releaseTracker(*entry->object);
        removedColliders.push_back(takeOut(colliders, entry));
    }

    // ------------------------------------------------------------ following transforms

    void objectMoved(Tracker& t) {
        if (t.body && t.body != writingBody) {
            t.body->isPlacementDirty = true;
            if (sweepingBody != t.body->component) t.body->isJump = true;
        }
        for (PhysicsColliderEntry* c : t.colliders)
            if ((!c->body || c->body != writingBody) && !c->isPoseDirty) {
                c->isPoseDirty = true;
                moved.push_back(c);
            }
    }

    PhysicsBodyEntry* findBody(const GameObject* object) const {
        for (const GameObject* o = object; o; o = o->parent()) {
            auto it = trackers.find(o);
            if (it != trackers.end() && it->second->body) return it->second->body;
        }
        return nullptr;
    }

    // ------------------------------------------------------------ bringing Bullet up to date

    // Applies every change made since the last call: joins and leaves, field
    // changes, moved objects. Runs before each step and each ray cast, so it
    // touches only what changed: the moved colliders come from the transform
    // listeners; public fields cannot announce a write, so each collider's
    // fields are compared with what was built, from a compact copy.
    // Whatever changed is brought up to date in id order, the order a full
    // pass would take, so Bullet sees the same calls as ever.
    void sync() {
        if (isTopologyDirty) {
            for (auto& c : colliders) refreshCollider(*c);
            isTopologyDirty = false;
        } else {
            for (const FieldWatch& w : watches)
                if (w.hasChanged()) {
                    w.entry->needsRebuild = true;
                    moved.push_back(w.entry);
                }
            std::sort(moved.begin(), moved.end(), [](const auto* x, const auto* y) { return x->id < y->id; });
            moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
            for (PhysicsColliderEntry* c : moved) refreshCollider(*c);
        }
        moved.clear();
        for (auto& b : bodies) syncBody(*b);
        // Reports of this step may still name removed entries.
        if (!isDispatching) {
            removedBodies.clear();
            removedColliders.clear();
        }
    }

    void refreshCollider(PhysicsColliderEntry& c) {
        // A moved object may also have been re-parented under another body.
        if (isTopologyDirty || c.isPoseDirty) {
            PhysicsBodyEntry* body = findBody(c.object);
            if (body != c.body) {
                dropPresence(c);
                c.body = body;
                c.needsRebuild = true;
            }
        }
        if (!c.needsRebuild) {
            const Collider& f = *c.component;
            if (f.shape() != c.builtShape || f.center != c.builtCenter || f.isTrigger != c.isTrigger ||
                (c.isPoseDirty && absolute(f.transform().lossyScale()) != c.builtScale))
                c.needsRebuild = true;
        }
        if (c.needsRebuild)
            rebuildCollider(c);
        else if (c.isPoseDirty)
            updatePose(c);
        c.isPoseDirty = false;
    }

    // Takes the collider's Bullet part out of the world (a body's compound is
    // rebuilt at its next sync).
    void dropPresence(PhysicsColliderEntry& c) {
        if (c.standalone) {
            if (inWorld(*c.standalone)) world.removeCollisionObject(c.standalone.get());
            c.standalone.reset();
        }
        if (c.body) c.body->isShapeDirty = true;
    }

    void reportBadSize(PhysicsColliderEntry& c, const std::string& what) {
        if (c.hasReportedBadSize) return;
        c.hasReportedBadSize = true;
        c.component->log().error(c.component->componentType().name + " " + what +
                                     " is negative or not a number: using its magnitude (0 if not a number)",
                                 c.object);
    }

    std::unique_ptr<btCollisionShape> makeShape(PhysicsColliderEntry& c, const ColliderShape& s, Vector3 scale) {
        bool isBad = false;
        switch (s.kind) {
            case ColliderShapeKind::Box: {
                Vector3 size{length(s.size.x, isBad), length(s.size.y, isBad), length(s.size.z, isBad)};
                if (isBad) reportBadSize(c, std::string("size ").append(vectorText(s.size)));
                c.halfExtents = Vector3::scale(size, scale) * 0.5f;
                c.volume = 8 * c.halfExtents.x * c.halfExtents.y * c.halfExtents.z;
                auto box = std::make_unique<btBoxShape>(toBt(c.halfExtents));
                float smallest = std::min({c.halfExtents.x, c.halfExtents.y, c.halfExtents.z});
                box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
                return box;
            }
            case ColliderShapeKind::Sphere: {
                float r = length(s.radius, isBad);
                if (isBad) reportBadSize(c, "radius " + number(s.radius));
                c.radius = r * std::max({scale.x, scale.y, scale.z});
                c.volume = 4.0f / 3.0f * Mathf::kPi * c.radius * c.radius * c.radius;
                return std::make_unique<btSphereShape>(c.radius);
            }
            case ColliderShapeKind::Capsule: {
                float r = length(s.radius, isBad);
                float h = length(s.height, isBad);
                if (isBad) reportBadSize(c, "radius " + number(s.radius) + " or height " + number(s.height));
                c.axis = s.direction;
                if (c.axis < 0 || c.axis > 2) {
                    if (!c.hasReportedBadSize)
                        c.component->log().error("CapsuleCollider direction " + std::to_string(s.direction) +
                                                     " is not 0, 1 or 2: using 1 (y)",
                                                 c.object);
                    c.hasReportedBadSize = true;
                    c.axis = 1;
                }
                float across = std::max(scale[(c.axis + 1) % 3], scale[(c.axis + 2) % 3]);
                c.radius = r * across;
                c.halfLength = std::max(0.0f, h * scale[c.axis] * 0.5f - c.radius);
                c.volume = Mathf::kPi * c.radius * c.radius * (2 * c.halfLength + 4.0f / 3.0f * c.radius);
                float straight = 2 * c.halfLength;
                if (c.axis == 0) return std::make_unique<btCapsuleShapeX>(c.radius, straight);
                if (c.axis == 2) return std::make_unique<btCapsuleShapeZ>(c.radius, straight);
                return std::make_unique<btCapsuleShape>(c.radius, straight);
            }
            case ColliderShapeKind::Plane:
                c.volume = 0;
                return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        }
        return nullptr;
    }

    void rebuildCollider(PhysicsColliderEntry& c) {
        dropPresence(c);
        const Collider& f = *c.component;
        c.builtShape = f.shape();
        c.builtCenter = f.center;
        c.isTrigger = f.isTrigger;
        c.builtScale = absolute(f.transform().lossyScale());
        c.needsRebuild = false;
        watchOf(c).take(f, c.builtShape);
        ++colliderUpdates;
        if (c.builtShape.kind == ColliderShapeKind::Plane && c.body) {
            if (!c.hasReportedPlaneOnBody)
                c.component->log().error("PlaneCollider cannot move with a Rigidbody: it takes no part", c.object);
            c.hasReportedPlaneOnBody = true;
            c.shape.reset();
            return;
        }
        c.shape = makeShape(c, c.builtShape, c.builtScale);
        if (!c.body) {
            c.standalone = std::make_unique<btCollisionObject>();
            c.standalone->setCollisionShape(c.shape.get());
            c.standalone->setUserPointer(&c.tag);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.standalone->setCollisionFlags(flags);
            c.standalone->setWorldTransform(staticPose(c));
            world.addCollisionObject(c.standalone.get());
            // Sleeping keeps its bounds out of the per-step refresh.
            c.standalone->forceActivationState(ISLAND_SLEEPING);
            return;
        }
        c.localToBody = localPose(c, *c.body);
        if (c.isTrigger) {
            c.standalone = std::make_unique<btCollisionObject>();
            c.standalone->setCollisionShape(c.shape.get());
            c.standalone->setUserPointer(&c.tag);
            c.standalone->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c.standalone->forceActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(c.standalone.get());
        }
        c.body->isShapeDirty = true;
    }

    void updatePose(PhysicsColliderEntry& c) {
        ++colliderUpdates;
        if (!c.body) {
            if (!c.standalone) return;
            c.standalone->setWorldTransform(staticPose(c));
            world.updateSingleAabb(c.standalone.get());
            return;
        }
        btTransform local = localPose(c, *c.body);
        if (local == c.localToBody) return;
        c.localToBody = local;
        c.body->isShapeDirty = true;
    }

    static btTransform staticPose(const PhysicsColliderEntry& c) {
        const Transform& t = c.object->transform();
        return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.builtCenter)));
    }

    // The shape's pose in the body object's frame, composed from the local
    // poses in between: it does not depend on where the body is, so it only
    // changes when the hierarchy below the body does.
    static btTransform localPose(const PhysicsColliderEntry& c, const PhysicsBodyEntry& b) {
        Vector3 point = c.builtCenter;
        Quaternion rotation = Quaternion::identity();
        for (const GameObject* o = c.object; o && o != b.object; o = o->parent()) {
            const Transform& t = o->transform();
            point = t.localRotation() * Vector3::scale(t.localScale(), point) + t.localPosition();
            rotation = t.localRotation() * rotation;
        }
        point = Vector3::scale(b.object->transform().lossyScale(), point);
        return btTransform(toBt(rotation), toBt(point));
    }

    btTransform shapeWorldPose(const PhysicsColliderEntry& c) const {
        if (c.standalone) return c.standalone->getWorldTransform();
        const PhysicsBodyEntry& b = *c.body;
        return b.body->getWorldTransform() * offset(-b.centerOfMass) * c.localToBody;
    }

    float safeMass(PhysicsBodyEntry& b) {
        float mass = b.component->mass;
        if (mass > 0 && std::isfinite(mass)) return mass;
        if (!b.hasReportedMass)
            b.component->log().error("Rigidbody mass " + number(mass) + " is not above 0: using 1e-7 kg", b.object);
        b.hasReportedMass = true;
        return kMinimumMass;
    }

    float safeDrag(PhysicsBodyEntry& b, float drag) {
        if (drag >= 0 && std::isfinite(drag)) return drag;
        if (!b.hasReportedDrag)
            b.component->log().error("Rigidbody drag " + number(drag) + " is negative or not a number: using 0",
                                     b.object);
        b.hasReportedDrag = true;
        return 0;
    }

    void syncBody(PhysicsBodyEntry& b) {
        if (b.isRemoved) return;
        Rigidbody& r = *b.component;
        if (!b.body) createBody(b);
        if (r.isKinematic != b.isKinematic) switchKinematic(b, r.isKinematic);
        if (r.centerOfMass != b.explicitCenterOfMass) b.isShapeDirty = true;
        if (b.isShapeDirty)
            rebuildCompound(b);
        else if (!(r.mass == b.massField))
            applyMassProps(b);
        if (b.isPlacementDirty) place(b);
    }

    void createBody(PhysicsBodyEntry& b) {
        b.compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
        info.m_linearDamping = 0;   // drag is ours, with the engine's formula
        info.m_angularDamping = 0;
        b.body = std::make_unique<btRigidBody>(info);
        // No gyroscopic term: the flight models set rates directly and expect
        // them to hold.
        b.body->setFlags(0);
        b.body->setUserPointer(&b.tag);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.isKinematic = b.component->isKinematic;
        applyMassProps(b);
        if (!b.isKinematic) {
            b.body->setLinearVelocity(toBt(b.storedVelocity));
            b.body->setAngularVelocity(toBt(b.storedAngularVelocity));
        }
        world.addRigidBody(b.body.get());
        b.isShapeDirty = true;
        b.isPlacementDirty = true;
        b.isJump = true;
    }

    void switchKinematic(PhysicsBodyEntry& b, bool isKinematic) {
        // Out and back in, so the pair filter judges its pairs anew.
        bool wasInWorld = b.body->isInWorld();
        if (wasInWorld) world.removeRigidBody(b.body.get());
        if (isKinematic) {
            b.storedVelocity = fromBt(b.body->getLinearVelocity());
            b.storedAngularVelocity = fromBt(b.body->getAngularVelocity());
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        b.isKinematic = isKinematic;
        applyMassProps(b);
        if (!isKinematic) {
            b.body->setLinearVelocity(toBt(b.storedVelocity));
            b.body->setAngularVelocity(toBt(b.storedAngularVelocity));
        }
        if (wasInWorld) world.addRigidBody(b.body.get());
        b.isPlacementDirty = true;
        b.isJump = true;
    }

    void applyMassProps(PhysicsBodyEntry& b) {
        b.massField = b.component->mass;
        float mass = safeMass(b);
        if (b.isKinematic) {
            b.body->setMassProps(0, btVector3(0, 0, 0));
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
            b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            b.body->setMassProps(mass, b.inertiaPerKg * mass);
            b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        b.body->updateInertiaTensor();
    }

    void rebuildCompound(PhysicsBodyEntry& b) {
        b.solids.clear();
        b.triggers.clear();
        for (auto& c : colliders)
            if (!c->isRemoved && c->body == &b && c->shape) (c->isTrigger ? b.triggers : b.solids).push_back(c.get());

        float totalVolume = 0;
        for (auto* s : b.solids) totalVolume += s->volume;
        auto share = [&](const PhysicsColliderEntry& s) {
            return totalVolume > 0 ? s.volume / totalVolume : 1.0f / static_cast<float>(b.solids.size());
        };
        Vector3 automatic;
        for (auto* s : b.solids) automatic += fromBt(s->localToBody.getOrigin()) * share(*s);
        b.explicitCenterOfMass = b.component->centerOfMass;
        b.centerOfMass = b.explicitCenterOfMass.value_or(automatic);

        // In place, from the back: Bullet then renews its cached pair tests on
        // its own, and no child is reordered on the way.
        for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) b.compound->removeChildShapeByIndex(i);
        const btTransform shift = offset(-b.centerOfMass);
        for (auto* s : b.solids) b.compound->addChildShape(shift * s->localToBody, s->shape.get());
        b.compound->recalculateLocalAabb();

        // Inertia about the centre of mass, mass shared by volume; the
        // principal axes are taken along the object's axes.
        if (b.solids.empty()) {
            b.inertiaPerKg = btVector3(kBareInertiaPerKg, kBareInertiaPerKg, kBareInertiaPerKg);
        } else {
            btMatrix3x3 total(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (auto* s : b.solids) {
                float m = share(*s);
                btVector3 own;
                s->shape->calculateLocalInertia(m, own);
                btMatrix3x3 turn(s->localToBody.getRotation());
                btMatrix3x3 diagonal(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
                btMatrix3x3 turned = turn * diagonal * turn.transpose();
                btVector3 d = s->localToBody.getOrigin() - toBt(b.centerOfMass);
                btScalar dd = d.dot(d);
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        total[i][j] += turned[i][j] + m * ((i == j ? dd : 0) - d[i] * d[j]);
            }
            b.inertiaPerKg = btVector3(total[0][0], total[1][1], total[2][2]);
        }
        applyMassProps(b);
        b.isShapeDirty = false;
        b.isPlacementDirty = true;
    }

    void place(PhysicsBodyEntry& b) {
        btTransform objectT = objectTransform(*b.object);
        btTransform t = objectT * offset(b.centerOfMass);
        if (b.isKinematic) {
            // A sweep keeps the last step's pose as the start, so Bullet gives
            // the body the velocity that carries it to the new one.
            b.body->setWorldTransform(t);
            if (b.isJump) b.body->setInterpolationWorldTransform(t);
        } else {
            b.body->setCenterOfMassTransform(t);
        }
        if (b.body->isInWorld()) world.updateSingleAabb(b.body.get());
        placeTriggers(b, objectT);
        b.isPlacementDirty = false;
        b.isJump = false;
    }

    void placeTriggers(PhysicsBodyEntry& b, const btTransform& objectT) {
        for (auto* trigger : b.triggers) {
            if (!trigger->standalone) continue;
            trigger->standalone->setWorldTransform(objectT * trigger->localToBody);
            world.updateSingleAabb(trigger->standalone.get());
        }
    }

    Vector3 velocity(PhysicsBodyEntry& b, bool isAngular) const {
        if (!b.body || b.isKinematic) return isAngular ? b.storedAngularVelocity : b.storedVelocity;
        return fromBt(isAngular ? b.body->getAngularVelocity() : b.body->getLinearVelocity());
    }

    // ------------------------------------------------------------ the step

    void step(Engine& engine, float dt) {
        if (!(dt > 0)) return;
        sync();
        applyForces(dt);
        world.stepSimulation(dt, 0, dt);
        writeBack();
        report(engine);
    }

    void applyForces(float dt) {
        for (auto& entry : bodies) {
            PhysicsBodyEntry& b = *entry;
            Rigidbody::Pending& pending = b.component->m_link.pending;
            if (b.isKinematic) {
                b.stepStartVelocity = b.storedVelocity;
                pending = {};
                continue;
            }
            Rigidbody& r = *b.component;
            Vector3 force[4];
            Vector3 torque[4];
            for (int i = 0; i < 4; ++i) {
                force[i] = pending.force[i];
                torque[i] = pending.torque[i];
            }
            const Vector3 centre = fromBt(b.body->getCenterOfMassPosition());
            for (const auto& f : pending.atPoints) {
                int i = static_cast<int>(f.mode);
                force[i] += f.force;
                torque[i] += Vector3::cross(f.point - centre, f.force);
            }
            pending.atPoints.clear();
            for (int i = 0; i < 4; ++i) pending.force[i] = pending.torque[i] = Vector3{};

            const float inverseMass = b.body->getInvMass();
            const btMatrix3x3& inverseInertia = b.body->getInvInertiaTensorWorld();
            Vector3 dv = (force[0] * inverseMass + force[1]) * dt + force[2] * inverseMass + force[3];
            if (r.useGravity) dv += gravity * dt;
            Vector3 dw = fromBt(inverseInertia * toBt(torque[0] * dt + torque[2])) + torque[1] * dt + torque[3];

            Vector3 v = (fromBt(b.body->getLinearVelocity()) + dv) / (1 + safeDrag(b, r.drag) * dt);
            Vector3 w = (fromBt(b.body->getAngularVelocity()) + dw) / (1 + safeDrag(b, r.angularDrag) * dt);
            b.body->setLinearVelocity(toBt(v));
            b.body->setAngularVelocity(toBt(w));
            b.stepStartVelocity = v;
        }
    }

    static int depth(const GameObject* o) {
        int d = 0;
        for (; o->parent(); o = o->parent()) ++d;
        return d;
    }

    void writeBack() {
        std::vector<std::pair<int, PhysicsBodyEntry*>>& moving = movingBodies;
        moving.clear();
        for (auto& b : bodies)
            if (!b->isKinematic) moving.emplace_back(depth(b->object), b.get());
        // Parents first, so a child body's write is not undone by its parent's.
        // An insertion sort: stable like std::stable_sort, without its buffer
        // on the heap every step, and there are only a few bodies.
        for (std::size_t i = 1; i < moving.size(); ++i)
            for (std::size_t j = i; j > 0 && moving[j].first < moving[j - 1].first; --j) std::swap(moving[j], moving[j - 1]);
        for (auto& [d, b] : moving) {
            btTransform objectT = b->body->getWorldTransform() * offset(-b->centerOfMass);
            writingBody = b;
            b->object->transform().setPositionAndRotation(fromBt(objectT.getOrigin()), fromBt(objectT.getRotation()));
            writingBody = nullptr;
            world.updateSingleAabb(b->body.get());
            placeTriggers(*b, objectT);
        }
    }

    std::vector<TouchingPair> gatherPairs() {
        std::vector<TouchingPair> found;
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const PhysicsObjectTag* t0 = tagOf(manifold->getBody0());
            const PhysicsObjectTag* t1 = tagOf(manifold->getBody1());
            if (!t0 || !t1) continue;
            for (int k = 0; k < manifold->getNumContacts(); ++k) {
                const btManifoldPoint& point = manifold->getContactPoint(k);
                PhysicsColliderEntry* c0 = colliderOf(*t0, point.m_index0);
                PhysicsColliderEntry* c1 = colliderOf(*t1, point.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const bool isTrigger = c0->isTrigger || c1->isTrigger;
                if (point.getDistance() > (isTrigger ? 0.0f : kSolidTouchGap)) continue;
                const bool zeroIsA = c0->id < c1->id;
                TouchingPair pair;
                pair.a = zeroIsA ? c0 : c1;
                pair.b = zeroIsA ? c1 : c0;
                pair.key = {pair.a->id, pair.b->id, isTrigger};
                if (!isTrigger) {
                    // Bullet's normal points from body 1 towards body 0.
                    Vector3 n = fromBt(point.m_normalWorldOnB);
                    Vector3 at = fromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
                    pair.contacts.push_back({at, zeroIsA ? n : -n});
                }
                found.push_back(std::move(pair));
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
        std::vector<TouchingPair> merged;
        for (auto& pair : found) {
            if (!merged.empty() && merged.back().key == pair.key)
                merged.back().contacts.insert(merged.back().contacts.end(), pair.contacts.begin(), pair.contacts.end());
            else
                merged.push_back(std::move(pair));
        }
        return merged;
    }

    void report(Engine& engine) {
        std::vector<TouchingPair> now = gatherPairs();
        std::vector<TouchingPair> before = std::move(touching);
        touching.clear();
        isDispatching = true;
        std::size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
                dispatch(engine, Phase::Exit, before[i++]);
            } else if (i == before.size() || now[j].key < before[i].key) {
                dispatch(engine, Phase::Enter, now[j++]);
            } else {
                dispatch(engine, Phase::Stay, now[j++]);
                ++i;
            }
        }
        isDispatching = false;
        std::erase_if(now, [](const TouchingPair& p) { return p.a->isRemoved || p.b->isRemoved; });
        touching = std::move(now);
    }

    void dispatch(Engine& engine, Phase phase, const TouchingPair& pair) {
        deliver(engine, phase, pair, true);
        deliver(engine, phase, pair, false);
    }

    Collision makeCollision(Phase phase, const TouchingPair& pair, bool asA) const {
        const PhysicsColliderEntry& self = asA ? *pair.a : *pair.b;
        const PhysicsColliderEntry& other = asA ? *pair.b : *pair.a;
        auto speed = [](const PhysicsColliderEntry& c) { return c.body ? c.body->stepStartVelocity : Vector3{}; };
        Collision c;
        c.relativeVelocity = speed(other) - speed(self);
        c.collider = other.component;
        c.gameObject = other.object;
        c.rigidbody = other.body ? other.body->component : nullptr;
        if (phase != Phase::Exit)
            for (const RawContact& raw : pair.contacts)
                c.contacts.push_back({raw.point, asA ? raw.normalTowardsA : -raw.normalTowardsA, self.component,
                                      other.component});
        return c;
    }

    // To the components of the collider's own object, then of its body's
    // object when that is another one. Stops as soon as either collider has
    // left the world (a handler switched it off).
    void deliver(Engine& engine, Phase phase, const TouchingPair& pair, bool asA) {
        PhysicsColliderEntry& self = asA ? *pair.a : *pair.b;
        PhysicsColliderEntry& other = asA ? *pair.b : *pair.a;
        std::optional<Collision> collision;
        static constexpr ComponentHandler kTriggerHandlers[] = {
            ComponentHandler::TriggerEnter, ComponentHandler::TriggerStay, ComponentHandler::TriggerExit};
        static constexpr ComponentHandler kCollisionHandlers[] = {
            ComponentHandler::CollisionEnter, ComponentHandler::CollisionStay, ComponentHandler::CollisionExit};
        const ComponentHandler handler = (pair.key.isTrigger ? kTriggerHandlers : kCollisionHandlers)[static_cast<int>(phase)];
        for (int target = 0; target < 2; ++target) {
            GameObject* object = self.object;
            if (target == 1) {
                if (!self.body || self.body->object == self.object) return;
                object = self.body->object;
            }
            for (std::size_t k = 0; k < object->components().size(); ++k) {
                if (pair.a->isRemoved || pair.b->isRemoved) return;
                Component& c = *object->components()[k];
                if (!c.isActiveAndEnabled() || !c.overrides(handler)) continue;
                if (pair.key.isTrigger) {
                    Collider& o = *other.component;
                    switch (phase) {
                        case Phase::Enter: engine.guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(o); }); break;
                        case Phase::Stay: engine.guarded(c, "onTriggerStay", [&] { c.onTriggerStay(o); }); break;
                        case Phase::Exit: engine.guarded(c, "onTriggerExit", [&] { c.onTriggerExit(o); }); break;
                    }
                } else {
                    if (!collision) collision = makeCollision(phase, pair, asA);
                    const Collision& hit = *collision;
                    switch (phase) {
                        case Phase::Enter:
                            engine.guarded(c, "onCollisionEnter", [&] { c.onCollisionEnter(hit); });
                            break;
                        case Phase::Stay: engine.guarded(c, "onCollisionStay", [&] { c.onCollisionStay(hit); }); break;
                        case Phase::Exit: engine.guarded(c, "onCollisionExit", [&] { c.onCollisionExit(hit); }); break;
                    }
                }
            }
        }
    }

    // ------------------------------------------------------------ ray casts

    struct RayCollector final : btCollisionWorld::RayResultCallback {
        struct Hit {
            PhysicsColliderEntry* collider;
            btScalar fraction;
            btVector3 normal;
        };
        bool hitsTriggers = true;
        bool skipsClear = true;
        btVector3 from;
        btVector3 to;
        std::vector<Hit>& hits;   // the world's, so casts reuse its room

        RayCollector(std::vector<Hit>& into, const btVector3& rayFrom, const btVector3& rayTo)
            : from(rayFrom), to(rayTo), hits(into) {
            hits.clear();
        }

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const PhysicsObjectTag* t = tagOf(object);
            if (!t) return false;
            if (!hitsTriggers && t->collider && t->collider->isTrigger) return false;
            if (!skipsClear) return true;
            if (t->collider) return !surelyMisses(*t->collider, object->getWorldTransform(), from, to);
            return !t->body || !missesAllSolids(*t->body, object->getWorldTransform());
        }

        // Bullet tries every child of a body's compound with its exact test,
        // with no bounds check of its own: the moving bodies' bounds reach
        // ahead by a step of motion, so rays cast from just in front of a body
        // pass through them all the time.
        bool missesAllSolids(const PhysicsBodyEntry& b, const btTransform& pose) const {
            const btCompoundShape& compound = *b.compound;
            if (compound.getNumChildShapes() != static_cast<int>(b.solids.size())) return false;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (!surelyMisses(*b.solids[static_cast<std::size_t>(i)], pose * compound.getChildTransform(i), from, to))
                    return false;
            return true;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const PhysicsObjectTag* t = tagOf(r.m_collisionObject);
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            PhysicsColliderEntry* c = t ? colliderOf(*t, child) : nullptr;
            if (c) {
                const btMatrix3x3& basis = r.m_collisionObject->getWorldTransform().getBasis();
                btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
                hits.push_back({c, r.m_hitFraction, n});
                m_collisionObject = r.m_collisionObject;
            }
            // Every hit is wanted (the nearest may start inside), so the ray never shortens.
            return m_closestHitFraction;
        }
    };

    bool contains(const PhysicsColliderEntry& c, const btVector3& worldPoint) const {
        btVector3 p = shapeWorldPose(c).invXform(worldPoint);
        switch (c.builtShape.kind) {
            case ColliderShapeKind::Box:
                return std::fabs(p.x()) <= c.halfExtents.x && std::fabs(p.y()) <= c.halfExtents.y &&
                       std::fabs(p.z()) <= c.halfExtents.z;
            case ColliderShapeKind::Sphere: return p.length2() <= c.radius * c.radius;
            case ColliderShapeKind::Capsule: {
                btVector3 along(0, 0, 0);
                along[c.axis] = std::clamp(p[c.axis], -c.halfLength, c.halfLength);
                return (p - along).length2() <= c.radius * c.radius;
            }
            case ColliderShapeKind::Plane: return p.y() <= 0;
        }
        return false;
    }

    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers) {
        Vector3 unit = direction.normalized();
        if (!(maxDistance > 0) || unit == Vector3::zero()) return std::nullopt;
        sync();
        return raycastSynced(origin, direction, maxDistance, hitTriggers);
    }

    std::optional<RaycastHit> raycastSynced(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers) {
        Vector3 unit = direction.normalized();
        if (!(maxDistance > 0) || unit == Vector3::zero()) return std::nullopt;
        const float reach = std::min(maxDistance, kMaxRayLength);
        const btVector3 from = toBt(origin);
        const btVector3 to = toBt(origin + unit * reach);
        RayCollector collector(rayHits, from, to);
        collector.hitsTriggers = hitTriggers;
        collector.skipsClear = skipsClearRayTests;
        // The exact ray against convex shapes; the default one is approximate.
        collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world.rayTest(from, to, collector);
        const RayCollector::Hit* best = nullptr;
        for (const auto& hit : collector.hits) {
            if (best && (hit.fraction > best->fraction ||
                         (hit.fraction == best->fraction && hit.collider->id >= best->collider->id)))
                continue;
            if (contains(*hit.collider, from)) continue;
            best = &hit;
        }
        if (!best) return std::nullopt;
        RaycastHit result;
        result.distance = best->fraction * reach;
        result.point = origin + unit * result.distance;
        result.normal = fromBt(best->normal).normalized();
        result.collider = best->collider->component;
        result.gameObject = best->collider->object;
        return result;
    }

    // ------------------------------------------------------------ state

    PhysicsWorld* owner;
    bool skipsClearRayTests = true;
    std::vector<RayCollector::Hit> rayHits;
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
    std::vector<FieldWatch> watches;   // one per registered collider, by id
    // Colliders whose object moved since the last sync, in no useful order.
    std::vector<PhysicsColliderEntry*> moved;
    std::uint64_t colliderUpdates = 0;
    // Left the world; kept until no report of the current step can name them.
    std::vector<std::unique_ptr<PhysicsBodyEntry>> removedBodies;
    std::vector<std::unique_ptr<PhysicsColliderEntry>> removedColliders;
    // Looked up by object, never iterated in an order that matters.
    std::unordered_map<const GameObject*, std::unique_ptr<Tracker>> trackers;
    // Pairs touching after the last step, by key.
    std::vector<TouchingPair> touching;
    bool isTopologyDirty = true;
    bool isDispatching = false;
    PhysicsBodyEntry* writingBody = nullptr;   // its own transform writes are not placements
    Rigidbody* sweepingBody = nullptr;
};

PhysicsWorld::PhysicsWorld(PhysicsWorldOptions options) : m_impl(std::make_unique<Impl>(*this, options)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return m_impl->gravity; }
void PhysicsWorld::setGravity(Vector3 g) { m_impl->gravity = g; }

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                               bool hitTriggers) {
    return m_impl->raycast(origin, direction, maxDistance, hitTriggers);
}

void PhysicsWorld::raycasts(std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits) {
    assert(rays.size() == hits.size());
    m_impl->sync();
    for (std::size_t i = 0; i < rays.size() && i < hits.size(); ++i)
        hits[i] = m_impl->raycastSynced(rays[i].origin, rays[i].direction, rays[i].maxDistance, rays[i].hitTriggers);
}

void PhysicsWorld::physicsStep(Engine& engine, float stepSeconds) { m_impl->step(engine, stepSeconds); }

std::uint64_t PhysicsWorld::colliderUpdateCount() const { return m_impl->colliderUpdates; }

void PhysicsWorld::addBody(Rigidbody& body) { m_impl->addBody(body); }
void PhysicsWorld::removeBody(Rigidbody& body) { m_impl->removeBody(body); }
void PhysicsWorld::addCollider(Collider& collider) { m_impl->addCollider(collider); }
void PhysicsWorld::removeCollider(Collider& collider) { m_impl->removeCollider(collider); }

Vector3 PhysicsWorld::velocity(const Rigidbody& body, bool isAngular) {
    PhysicsBodyEntry* entry = body.m_link.entry;
    if (!entry) return isAngular ? body.m_link.angularVelocity : body.m_link.velocity;
    m_impl->syncBody(*entry);
    return m_impl->velocity(*entry, isAngular);
}

void PhysicsWorld::setVelocity(Rigidbody& body, Vector3 value, bool isAngular) {
    PhysicsBodyEntry* entry = body.m_link.entry;
    if (!entry) return;
    m_impl->syncBody(*entry);
    if (entry->isKinematic) {
        (isAngular ? entry->storedAngularVelocity : entry->storedVelocity) = value;
    } else if (isAngular) {
        entry->body->setAngularVelocity(toBt(value));
    } else {
        entry->body->setLinearVelocity(toBt(value));
    }
}

Rigidbody* PhysicsWorld::attachedBody(const Collider& collider) const {
    PhysicsColliderEntry* entry = collider.m_link.entry;
    PhysicsBodyEntry* body = entry ? m_impl->findBody(entry->object) : nullptr;
    return body ? body->component : nullptr;
}

void PhysicsWorld::setSweeping(Rigidbody* body) { m_impl->sweepingBody = body; }
