/*
 * Advances the rigid-body world by one fixed step and passes the public calls on to Impl. A step
 * has a strict order: component and transform changes are brought into Bullet, pending forces
 * become velocities, Bullet integrates once, the new poses go back to the transforms, and contacts
 * are reported last, when handlers can see the moved objects. Components reach their Bullet side
 * through the entry pointer in m_link, and a null entry means that the component is not in a
 * world.
 */
#include "platform/physics/physics_world_impl.h"

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, const PhysicsWorldOptions& options)
    : owner(&owner), skipsClearRayTests(options.skipsClearRayTests), usesOwnRayBounds(options.usesOwnRayBounds) {
    spareColliders.reserve(kMaxSpareColliders);
    configuration.setPlaneConvexMultipointIterations(kPlanePerturbations, kPlaneWantedPoints);
    // Bullet picks a contact algorithm by the ordered pair of shape types, so box-plane and
    // plane-box each need a creator; the flag tells this one that the plane comes first.
    groundBox.m_swapped = true;
    for (BoxGroundContact::CreateFunc* f : {&boxGround, &groundBox}) {
        f->perturbations = kPlanePerturbations;
        f->wantedPoints = kPlaneWantedPoints;
    }
    // With the option off, Bullet's own convex-plane algorithm stays in charge. It was given the
    // same perturbation settings above, so the two can be compared.
    if (options.skipsClearGroundTests) {
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &boxGround);
        dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &groundBox);
    }
    world.setGravity(btVector3(0, 0, 0));   // gravity is ours, per body
    // Static colliders never move on their own: their bounds are refreshed
    // when they are placed, not every step.
    world.setForceUpdateAllAabbs(false);
    // Makes Bullet handle overlapping pairs in sorted order rather than hash table order; a run
    // that repeats exactly depends on it.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Every overlap is undone by the position-only pass: pushing it out
    // through the velocity would make a drone that grazes a wall bounce off.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

// The entries are declared after the Bullet world and are therefore destroyed before it. Their
// objects must leave the world here, or its own teardown would touch freed memory. Clearing the
// links lets components outlive the world.
PhysicsWorld::Impl::~Impl() {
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
    // The tracker is about to be destroyed, so a transform must not keep pointing at it; a
    // listener that is not ours is left alone.
    for (auto& [object, tracker] : trackers)
        if (object->transform().listener() == tracker.get()) tracker->object->transform().setListener(nullptr);
}

void PhysicsWorld::Impl::step(Engine& engine, float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    sync();
    applyForces(dt);
    // Zero substeps selects Bullet's variable step: one integration of exactly dt, with no
    // leftover time carried over and no interpolated poses.
    world.stepSimulation(dt, 0, dt);
    writeBack();
    report(engine);
}

// Sums what was requested since the last step into four slots by force mode, then changes the
// velocities directly. For 2 kg and dt 0.02, a value of 10 adds 0.1 m/s in slot 0 (force), 0.2 in
// slot 1 (acceleration), 5 in slot 2 (impulse) and 10 in slot 3 (velocity change).
void PhysicsWorld::Impl::applyForces(float dt) {
    for (auto& entry : bodies) {
        PhysicsBodyEntry& b = *entry;
        Rigidbody::Pending& pending = b.component->m_link.pending;
        // Forces do not move a kinematic body: they are dropped, not saved for when it turns
        // dynamic. Its stored velocity still counts in the impact speed of hits.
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
        // Emptied before the contact reports run, so a force that a handler adds there waits for
        // the next step.
        pending.atPoints.clear();
        for (int i = 0; i < 4; ++i) pending.force[i] = pending.torque[i] = Vector3{};

        const float inverseMass = b.body->getInvMass();
        const btMatrix3x3& inverseInertia = b.body->getInvInertiaTensorWorld();
        Vector3 dv = (force[0] * inverseMass + force[1]) * dt + force[2] * inverseMass + force[3];
        if (r.useGravity) dv += gravity * dt;
        Vector3 dw = fromBt(inverseInertia * toBt(torque[0] * dt + torque[2])) + torque[1] * dt + torque[3];

        // Dividing, for a drag not below 0, slows the body without ever reversing it. With drag
        // 100 and dt 0.02, 10 m/s becomes 10 / 3 = 3.33, where subtracting drag * dt * v would
        // give -10.
        Vector3 v = (fromBt(b.body->getLinearVelocity()) + dv) / (1 + safeDrag(b, r.drag) * dt);
        Vector3 w = (fromBt(b.body->getAngularVelocity()) + dw) / (1 + safeDrag(b, r.angularDrag) * dt);
        // Not a number, or not above 0: no limit.
        if (const float spin = w.length(); r.maxAngularVelocity > 0 && spin > r.maxAngularVelocity)
            w = w * (r.maxAngularVelocity / spin);
        b.body->setLinearVelocity(toBt(v));
        b.body->setAngularVelocity(toBt(w));
        b.stepStartVelocity = v;
    }
}

int PhysicsWorld::Impl::depth(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

void PhysicsWorld::Impl::writeBack() {
    std::vector<std::pair<int, PhysicsBodyEntry*>>& moving = movingBodies;
    moving.clear();
    // Kinematic bodies are left out because their transform leads and Bullet follows.
    for (auto& b : bodies)
        if (!b->isKinematic) moving.emplace_back(depth(b->object), b.get());
    // Parents first, so a child body's write is not undone by its parent's.
    // An insertion sort: stable like std::stable_sort, without its buffer
    // on the heap every step, and there are only a few bodies.
    for (std::size_t i = 1; i < moving.size(); ++i)
        for (std::size_t j = i; j > 0 && moving[j].first < moving[j - 1].first; --j) std::swap(moving[j], moving[j - 1]);
    for (auto& [d, b] : moving) {
        // Bullet's body origin is the centre of mass, so the object's origin lies back by that
        // local offset. With a centre of (0, 1, 0) and an unrotated body at (0, 5, 0), the object
        // goes to (0, 4, 0).
        btTransform objectT = b->body->getWorldTransform() * offset(-b->centerOfMass);
        writingBody = b;
        b->object->transform().setPositionAndRotation(fromBt(objectT.getOrigin()), fromBt(objectT.getRotation()));
        writingBody = nullptr;
        // Bullet computed these bounds before it integrated, so they are refreshed to match the
        // new pose for queries made between steps.
        world.updateSingleAabb(b->body.get());
        // Triggers are Bullet objects of their own outside the compound, so the body does not
        // carry them along by itself.
        placeTriggers(*b, objectT);
    }
}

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
    m_impl->castSynced(rays, hits);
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
    // A field written since the last sync may still change the body, for example to kinematic, so
    // it is applied before deciding where the velocity is read from.
    m_impl->syncBody(*entry);
    return m_impl->velocity(*entry, isAngular);
}

void PhysicsWorld::setVelocity(Rigidbody& body, Vector3 value, bool isAngular) {
    PhysicsBodyEntry* entry = body.m_link.entry;
    if (!entry) return;
    m_impl->syncBody(*entry);
    // A kinematic body's velocity is only stored in the entry; the Bullet body is not given it
    // here.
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

void PhysicsWorld::colliderWritten(Collider& collider) {
    if (PhysicsColliderEntry* entry = collider.m_link.entry) m_impl->colliderWritten(*entry);
}

void PhysicsWorld::bodyWritten(Rigidbody& body) {
    // Only marks the entry; the new field values reach Bullet when the body is next synced.
    if (PhysicsBodyEntry* entry = body.m_link.entry) entry->isFieldWritten = true;
}

void PhysicsWorld::setSweeping(Rigidbody* body) { m_impl->sweepingBody = body; }
