#include "platform/physics/physics_world_impl.h"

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

// A cheap test before Bullet's exact ray test of one collider: true only when
// the ray passes the shape so widely that the exact test cannot find a hit,
// so skipping it changes no result. The shape grows by a slack far above the
// exact test's tolerance (its convex cast stops within a millimetre) and the
// float error of taking the ray into the shape's frame; a capsule or sphere
// is tested as the box around it. Anything closer goes to Bullet.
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

struct PhysicsWorld::Impl::RayCollector final : btCollisionWorld::RayResultCallback {
    bool hitsTriggers = true;
    bool skipsClear = true;
    bool isChildByChild = false;
    btVector3 from;
    btVector3 to;
    std::vector<RayHit>& hits;   // the world's, so casts reuse its room

    RayCollector(std::vector<RayHit>& into, const btVector3& rayFrom, const btVector3& rayTo)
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
        // The world's own ray test leaves out the missed children one by one.
        return !t->body || isChildByChild || !missesAllSolids(*t->body, object->getWorldTransform());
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

namespace {

// Passes one child's hits of a body's compound on to the world's collector,
// named by the child's index, as Bullet's own compound ray test does.
struct ChildHits final : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& collector;
    int child = 0;

    explicit ChildHits(btCollisionWorld::RayResultCallback& into) : collector(into) {
        m_closestHitFraction = into.m_closestHitFraction;
        m_flags = into.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = -1;
        shapeInfo.m_triangleIndex = child;
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &shapeInfo;
        const btScalar result = collector.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = collector.m_closestHitFraction;
        return result;
    }
};

}  // namespace

bool PhysicsWorld::Impl::contains(const PhysicsColliderEntry& c, const btVector3& worldPoint) const {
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

bool PhysicsWorld::Impl::segmentOf(const Ray& ray, btVector3& from, btVector3& to) {
    const Vector3 unit = ray.direction.normalized();
    if (!(ray.maxDistance > 0) || unit == Vector3::zero()) return false;
    from = toBt(ray.origin);
    to = toBt(ray.origin + unit * std::min(ray.maxDistance, kMaxRayLength));
    return true;
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                      bool hitTriggers) {
    const Ray ray{origin, direction, maxDistance, hitTriggers};
    btVector3 from;
    btVector3 to;
    if (!segmentOf(ray, from, to)) return std::nullopt;
    sync();
    gatherStatics({&ray, 1});
    return raycastSynced(origin, direction, maxDistance, hitTriggers);
}

// One walk of the static tree for a batch: the rays of one caller start
// close together, so most of the boxes one of them meets, the others meet
// too.
void PhysicsWorld::Impl::gatherStatics(std::span<const Ray> rays) {
    if (!usesOwnRayBounds) return;
    if (isRayTreeDirty) rebuildRayTree();
    btVector3 reach[2];
    bool isEmpty = true;
    for (const Ray& ray : rays) {
        btVector3 from;
        btVector3 to;
        if (!segmentOf(ray, from, to)) continue;
        btVector3 own[2];
        BroadphaseRay::reachOf(from, to, own);
        if (isEmpty) {
            reach[0] = own[0];
            reach[1] = own[1];
            isEmpty = false;
        } else {
            reach[0].setMin(own[0]);
            reach[1].setMax(own[1]);
        }
    }
    if (isEmpty)
        rayCandidates.clear();
    else
        staticRayTree.gather(reach, rayCandidates);
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycastSynced(Vector3 origin, Vector3 direction, float maxDistance,
                                                            bool hitTriggers) {
    btVector3 from;
    btVector3 to;
    if (!segmentOf({origin, direction, maxDistance, hitTriggers}, from, to)) return std::nullopt;
    const Vector3 unit = direction.normalized();
    const float reach = std::min(maxDistance, kMaxRayLength);
    RayCollector collector(rayHits, from, to);
    collector.hitsTriggers = hitTriggers;
    collector.skipsClear = skipsClearRayTests;
    collector.isChildByChild = usesOwnRayBounds;
    // The exact ray against convex shapes; the default one is approximate.
    collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    if (usesOwnRayBounds)
        rayTest(from, to, collector);
    else
        world.rayTest(from, to, collector);
    const RayHit* best = nullptr;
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

// What Bullet's world ray test does, object for object: each object whose
// broadphase bounds the ray crosses (Bullet's own slab test on them), if the
// collector wants it, gets Bullet's exact test with the same transforms.
// Only the search differs: the static objects come from the world's tree
// and the bodies' objects from the entries. The hits come in another order,
// which the nearest-hit choice does not depend on. The static candidates
// are those gathered for the ray's batch.
void PhysicsWorld::Impl::rayTest(const btVector3& from, const btVector3& to, RayCollector& collector) {
    const BroadphaseRay ray(from, to);
    btTransform fromPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    btTransform toPose;
    toPose.setIdentity();
    toPose.setOrigin(to);
    ChildHits childHits(collector);
    auto test = [&](btCollisionObject& object) {
        if (!ray.crosses(object) || !collector.needsCollision(object.getBroadphaseHandle())) return;
        const PhysicsObjectTag* tag = tagOf(&object);
        const PhysicsBodyEntry* body = tag && !tag->collider ? tag->body : nullptr;
        if (!body || !skipsClearRayTests ||
            body->compound->getNumChildShapes() != static_cast<int>(body->solids.size())) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), collector);
            return;
        }
        // A body's compound child by child, as Bullet's compound test goes,
        // the same pose product included, leaving out the children the ray
        // surely misses: Bullet has no bounds check of its own there, and a
        // ray through a pack of drones would try every part of each.
        const btCompoundShape& compound = *body->compound;
        const btTransform& pose = object.getWorldTransform();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btTransform childPose = pose * compound.getChildTransform(i);
            if (surelyMisses(*body->solids[static_cast<std::size_t>(i)], childPose, from, to)) continue;
            childHits.child = i;
            btCollisionWorld::rayTestSingle(fromPose, toPose, &object, compound.getChildShape(i), childPose, childHits);
        }
    };
    for (const auto& b : bodies) {
        if (b->body && b->body->isInWorld()) test(*b->body);
        for (PhysicsColliderEntry* trigger : b->triggers)
            if (trigger->standalone && inWorld(*trigger->standalone)) test(*trigger->standalone);
    }
    for (const RayBoundsTree::Candidate& candidate : rayCandidates)
        if (candidate.mayBeCrossedBy(ray)) test(*candidate.object);
}

void PhysicsWorld::Impl::rebuildRayTree() {
    staticRayTree.clear();
    for (const auto& c : colliders)
        if (!c->body && c->standalone && inWorld(*c->standalone)) staticRayTree.add(c->standalone.get());
    staticRayTree.build();
    isRayTreeDirty = false;
}
