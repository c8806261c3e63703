#include "platform/physics/physics_world_impl.h"

namespace {

// How far (metres) a ray may pass from a shape and still get a hit from
// Bullet's exact test, for a ray from `from` to `to` whose ends lie at
// distances `a` and `b` from the shape. That test's convex cast reports a
// hit only where its GJK distance, never below the true one but for float
// error, is within a millimetre of the shape (margin included); the slack
// is five times that, plus the float error of taking the ray into the
// shape's frame and of Bullet's own steps along it, which grow with the
// distances and with how far from the world's origin the ray lies.
btScalar rayTestSlack(btScalar a, btScalar b, const btVector3& from, const btVector3& to) {
    auto largest = [](const btVector3& v) { return std::max({std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())}); };
    return btScalar(0.005) + btScalar(1e-4) * (a + b) + btScalar(1e-6) * (largest(from) + largest(to));
}

// Where the segment from `a` to `b` (in the box's frame) first comes into
// the box of half size `half` grown by `slack` on every side, as a fraction
// of the segment; -1 when it stays outside.
btScalar segmentEntersBox(const btVector3& a, const btVector3& b, const btVector3& half, btScalar slack) {
    btScalar enter = 0;
    btScalar leave = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar e = half[i] + slack;
        const btScalar d = b[i] - a[i];
        if (std::fabs(d) < btScalar(1e-12)) {
            if (std::fabs(a[i]) > e) return -1;
            continue;
        }
        btScalar t0 = (-e - a[i]) / d;
        btScalar t1 = (e - a[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1;
    }
    return enter;
}

// A cheap test before Bullet's exact ray test of one collider: -1 when the
// ray passes the shape so widely that the exact test cannot find a hit, so
// skipping it changes no result; else a fraction of the ray before which
// the exact test cannot find one either (the ray's entry into the shape
// grown by the slack), so a hit found nearer makes the test needless. A
// capsule or sphere is tested as the box around it, a plane from the
// ray's start. Anything closer goes to Bullet.
btScalar clearEntry(const PhysicsColliderEntry& c, const btTransform& pose, const btVector3& from,
                    const btVector3& to) {
    if (!c.shape) return 0;
    const btVector3 a = pose.invXform(from);
    const btVector3 b = pose.invXform(to);
    const btScalar slack = rayTestSlack(a.length(), b.length(), from, to);
    switch (c.builtShape.kind) {
        case ColliderShapeKind::Box: return segmentEntersBox(a, b, toBt(c.halfExtents), slack);
        case ColliderShapeKind::Sphere: return segmentEntersBox(a, b, btVector3(c.radius, c.radius, c.radius), slack);
        case ColliderShapeKind::Capsule: {
            btVector3 half(c.radius, c.radius, c.radius);
            half[c.axis] += c.halfLength;
            return segmentEntersBox(a, b, half, slack);
        }
        case ColliderShapeKind::Plane: return a.y() > slack && b.y() > slack ? -1 : 0;
    }
    return 0;
}

bool surelyMisses(const PhysicsColliderEntry& c, const btTransform& pose, const btVector3& from, const btVector3& to) {
    return clearEntry(c, pose, from, to) < 0;
}

// Whether the segment passes farther than `radius` (and the slack) from
// `centre`: then it misses whatever lies inside that sphere. The slack
// takes the distances by their sums of sides, never below their lengths,
// to spare the square roots.
bool segmentMissesSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius) {
    const btVector3 along = to - from;
    const btVector3 toCentre = centre - from;
    const btScalar length2 = along.length2();
    btScalar t = length2 > 0 ? toCentre.dot(along) / length2 : btScalar(0);
    t = std::clamp(t, btScalar(0), btScalar(1));
    auto sides = [](const btVector3& v) { return std::fabs(v.x()) + std::fabs(v.y()) + std::fabs(v.z()); };
    const btScalar reach = radius + rayTestSlack(sides(toCentre), sides(centre - to), from, to);
    return (toCentre - along * t).length2() > reach * reach;
}

}  // namespace

struct PhysicsWorld::Impl::RayCollector final : btCollisionWorld::RayResultCallback {
    bool hitsTriggers = true;
    bool skipsClear = true;
    btVector3 from;
    btVector3 to;
    std::vector<RayHit>& hits;   // the world's, so casts reuse its room

    RayCollector(std::vector<RayHit>& into, const btVector3& rayFrom, const btVector3& rayTo)
        : from(rayFrom), to(rayTo), hits(into) {
        hits.clear();
    }

    // Whether the object takes part in this cast at all.
    bool wants(const btCollisionObject& object) const {
        const PhysicsObjectTag* t = tagOf(&object);
        return t && (hitsTriggers || !t->collider || !t->collider->isTrigger);
    }

    // Bullet's world ray test asks before its exact test of each object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!wants(*object)) return false;
        if (!skipsClear) return true;
        const PhysicsObjectTag* t = tagOf(object);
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

bool PhysicsWorld::Impl::isNearer(const RayHit& hit, const RayHit* than) {
    return !than || hit.fraction < than->fraction ||
           (hit.fraction == than->fraction && hit.collider->id < than->collider->id);
}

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

PhysicsWorld::Impl::RaySegment PhysicsWorld::Impl::segmentOf(const Ray& ray) {
    RaySegment s;
    s.unit = ray.direction.normalized();
    if (!(ray.maxDistance > 0) || s.unit == Vector3::zero()) return s;
    s.from = toBt(ray.origin);
    s.to = toBt(ray.origin + s.unit * std::min(ray.maxDistance, kMaxRayLength));
    s.isValid = true;
    return s;
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                      bool hitTriggers) {
    const Ray ray{origin, direction, maxDistance, hitTriggers};
    if (!segmentOf(ray).isValid) return std::nullopt;
    sync();
    std::optional<RaycastHit> hit;
    castSynced({&ray, 1}, {&hit, 1});
    return hit;
}

void PhysicsWorld::Impl::castSynced(std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits) {
    raySegments.clear();
    for (const Ray& ray : rays) raySegments.push_back(segmentOf(ray));
    gatherCandidates();
    for (std::size_t i = 0; i < rays.size() && i < hits.size(); ++i)
        hits[i] = raySegments[i].isValid ? raycastSynced(rays[i], raySegments[i]) : std::nullopt;
}

// One walk of the static tree and of the bodies for a batch: the rays of
// one caller start close together, so most of the boxes one of them meets,
// the others meet too, and a body far from them all costs them nothing.
void PhysicsWorld::Impl::gatherCandidates() {
    rayCandidates.clear();
    rayMovers.clear();
    rayChildPoses.clear();
    if (!usesOwnRayBounds) return;
    if (isRayTreeDirty) rebuildRayTree();
    btVector3 reach[2];
    bool isEmpty = true;
    for (const RaySegment& segment : raySegments) {
        if (!segment.isValid) continue;
        btVector3 own[2];
        BroadphaseRay::reachOf(segment.from, segment.to, own);
        if (isEmpty) {
            reach[0] = own[0];
            reach[1] = own[1];
            isEmpty = false;
        } else {
            reach[0].setMin(own[0]);
            reach[1].setMax(own[1]);
        }
    }
    if (isEmpty) return;
    staticRayTree.gather(reach, rayCandidates);
    // A ray that crosses an object's broadphase bounds meets the box around
    // its batch, so the bodies whose bounds do not are no one's candidates.
    auto meets = [&](const btCollisionObject& object) {
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        return BroadphaseRay::meet(reach, bounds);
    };
    std::size_t children = 0;
    for (const auto& b : bodies) {
        if (b->body && b->body->isInWorld() && meets(*b->body)) {
            // Bullet tries every child of a body's compound with its exact
            // test, with no bounds check of its own: the moving bodies'
            // bounds reach ahead by a step of motion, so rays cast from just
            // in front of a body pass through them all the time.
            const int count = b->compound->getNumChildShapes();
            const bool isChildByChild = skipsClearRayTests && count == static_cast<int>(b->solids.size());
            rayMovers.push_back({b->body.get(), isChildByChild ? b.get() : nullptr, -1});
            if (isChildByChild) children += static_cast<std::size_t>(count);
        }
        for (PhysicsColliderEntry* trigger : b->triggers)
            if (trigger->standalone && inWorld(*trigger->standalone) && meets(*trigger->standalone))
                rayMovers.push_back({trigger->standalone.get(), nullptr, -1});
    }
    // Room for every child pose up front: the tests refer to them by index.
    rayChildPoses.reserve(children);
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycastSynced(const Ray& ray, const RaySegment& segment) {
    const btVector3& from = segment.from;
    const btVector3& to = segment.to;
    const float reach = std::min(ray.maxDistance, kMaxRayLength);
    RayCollector collector(rayHits, from, to);
    collector.hitsTriggers = ray.hitTriggers;
    collector.skipsClear = skipsClearRayTests;
    // The exact ray against convex shapes; the default one is approximate.
    collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const RayHit* best = nullptr;
    if (usesOwnRayBounds) {
        best = rayTest(from, to, collector);
    } else {
        world.rayTest(from, to, collector);
        for (const auto& hit : collector.hits)
            if (isNearer(hit, best) && !contains(*hit.collider, from)) best = &hit;
    }
    if (!best) return std::nullopt;
    RaycastHit result;
    result.distance = best->fraction * reach;
    result.point = ray.origin + segment.unit * result.distance;
    result.normal = fromBt(best->normal).normalized();
    result.collider = best->collider->component;
    result.gameObject = best->collider->object;
    return result;
}

// What Bullet's world ray test does, object for object: each object whose
// broadphase bounds the ray crosses (Bullet's own slab test on them), if the
// collector wants it, gets Bullet's exact test with the same transforms,
// and the nearest of their hits is the answer. The search differs: the
// static objects come from the world's tree and the bodies' objects from
// the entries, each gathered once for the batch. And the tests left out
// differ: those of shapes the ray surely misses, and those that cannot
// find a hit nearer than one already found, so the tests go nearest first.
// The hits come in another order, which the nearest-hit choice does not
// depend on.
const PhysicsWorld::Impl::RayHit* PhysicsWorld::Impl::rayTest(const btVector3& from, const btVector3& to,
                                                             RayCollector& collector) {
    const BroadphaseRay ray(from, to);
    rayTests.clear();
    for (RayMover& mover : rayMovers) addRayTests(ray, to, collector, mover);
    for (const RayBoundsTree::Candidate& candidate : rayCandidates) {
        btCollisionObject& object = *candidate.object;
        if (candidate.mayBeCrossedBy(ray) && ray.crosses(object) && collector.wants(object))
            addWholeRayTest(object, from, to);
    }
    return runRayTests(from, to, collector);
}

void PhysicsWorld::Impl::addRayTests(const BroadphaseRay& ray, const btVector3& to, const RayCollector& collector,
                                     RayMover& mover) {
    const btVector3& from = ray.from;
    btCollisionObject& object = *mover.object;
    const PhysicsBodyEntry* body = mover.compound;
    if (body && segmentMissesSphere(from, to, object.getWorldTransform().getOrigin(), body->reachRadius)) return;
    if (!ray.crosses(object) || !collector.wants(object)) return;
    if (!body) {
        addWholeRayTest(object, from, to);
        return;
    }
    // A body's compound child by child, as Bullet's compound test goes,
    // the same pose product included (made once for the batch).
    const btCompoundShape& compound = *body->compound;
    const int count = compound.getNumChildShapes();
    if (mover.firstChildPose < 0) {
        mover.firstChildPose = static_cast<int>(rayChildPoses.size());
        const btTransform& pose = object.getWorldTransform();
        for (int i = 0; i < count; ++i) rayChildPoses.push_back(pose * compound.getChildTransform(i));
    }
    for (int i = 0; i < count; ++i) {
        const int pose = mover.firstChildPose + i;
        const btScalar entry = clearEntry(*body->solids[static_cast<std::size_t>(i)],
                                          rayChildPoses[static_cast<std::size_t>(pose)], from, to);
        if (entry >= 0) rayTests.push_back({entry, &object, i, pose});
    }
}

void PhysicsWorld::Impl::addWholeRayTest(btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const PhysicsObjectTag* tag = tagOf(&object);
    const btScalar entry = skipsClearRayTests && tag->collider
                               ? clearEntry(*tag->collider, object.getWorldTransform(), from, to)
                               : btScalar(0);
    if (entry >= 0) rayTests.push_back({entry, &object, -1, -1});
}

// The exact tests, nearest entry first, until the next cannot beat the
// nearest hit found.
const PhysicsWorld::Impl::RayHit* PhysicsWorld::Impl::runRayTests(const btVector3& from, const btVector3& to,
                                                                 RayCollector& collector) {
    // An insertion sort: a ray has a few tests at most.
    for (std::size_t i = 1; i < rayTests.size(); ++i)
        for (std::size_t j = i; j > 0 && rayTests[j].entry < rayTests[j - 1].entry; --j)
            std::swap(rayTests[j], rayTests[j - 1]);
    btTransform fromPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    btTransform toPose;
    toPose.setIdentity();
    toPose.setOrigin(to);
    ChildHits childHits(collector);
    std::vector<RayHit>& hits = collector.hits;
    constexpr std::size_t kNone = SIZE_MAX;
    std::size_t best = kNone;
    for (const RayTestItem& test : rayTests) {
        if (best != kNone && test.entry > hits[best].fraction) break;
        const std::size_t first = hits.size();
        btCollisionObject* object = test.object;
        if (test.child < 0) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), collector);
        } else {
            const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            childHits.child = test.child;
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, compound->getChildShape(test.child),
                                            rayChildPoses[static_cast<std::size_t>(test.pose)], childHits);
        }
        for (std::size_t i = first; i < hits.size(); ++i)
            if (isNearer(hits[i], best != kNone ? &hits[best] : nullptr) && !contains(*hits[i].collider, from))
                best = i;
    }
    return best != kNone ? &hits[best] : nullptr;
}

void PhysicsWorld::Impl::rebuildRayTree() {
    staticRayTree.clear();
    for (const auto& c : colliders)
        if (!c->body && c->standalone && inWorld(*c->standalone)) staticRayTree.add(c->standalone.get());
    staticRayTree.build();
    isRayTreeDirty = false;
}
