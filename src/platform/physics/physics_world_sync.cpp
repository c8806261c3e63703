/*
 * Keeps Bullet's objects in step with the game's Rigidbody and Collider components. Joins, leaves
 * and writes only mark entries dirty or queue them; sync() then applies them, colliders first,
 * because a refreshed collider marks its body's shape dirty, and syncBody() after that rebuilds
 * compounds, mass and placement. Trackers listen to transforms and feed the moved queue. A
 * collider with no body above it becomes a static object, a solid under a body becomes a child of
 * that body's compound, and a trigger under a body gets an object of its own. Removed entries
 * outlive the removal until a sync outside dispatch.
 */
#include "platform/physics/physics_world_impl.h"

PhysicsWorld::Impl::Tracker& PhysicsWorld::Impl::trackerFor(GameObject& object) {
    auto found = trackers.find(&object);
    if (found != trackers.end()) return *found->second;
    std::unique_ptr<Tracker>* slot = nullptr;
    if (!spareTrackers.empty()) {
        // The map node itself is reused, tracker included, so an object that rejoins costs no
        // allocation. A node's key can be changed only while it is out of the map.
        auto node = std::move(spareTrackers.back());
        spareTrackers.pop_back();
        node.key() = &object;
        Tracker& spare = *node.mapped();
        spare.body = nullptr;
        spare.colliders.clear();   // released empty; cleared for certainty, its room kept
        slot = &trackers.insert(std::move(node)).position->second;
    } else {
        slot = &trackers[&object];
        *slot = std::make_unique<Tracker>();
    }
    Tracker& tracker = **slot;
    tracker.impl = this;
    tracker.object = &object;
    Transform& t = object.transform();
    if (t.listener() && t.listener() != &tracker)
        object.engine().log().error("Another listener follows this transform: physics will not see it written",
                                    &object);
    else
        t.setListener(&tracker);
    return tracker;
}

// Lets the tracker go once it serves neither a body nor a collider, so callers clear their own
// reference first. The listener is unset only if it is this tracker, since another one may hold
// the transform.
void PhysicsWorld::Impl::releaseTracker(GameObject& object) {
    auto it = trackers.find(&object);
    if (it == trackers.end() || it->second->body || !it->second->colliders.empty()) return;
    if (object.transform().listener() == it->second.get()) object.transform().setListener(nullptr);
    if (spareTrackers.size() < kMaxSpareTrackers) spareTrackers.push_back(trackers.extract(it));
    else trackers.erase(it);
}

// Makes only the entry: the Bullet body comes from createBody() at the next sync. The id stays in
// the component's link, so a body that leaves and rejoins keeps its place in the id order, and the
// link's velocities are stored for createBody() to restore.
void PhysicsWorld::Impl::addBody(Rigidbody& r) {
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

void PhysicsWorld::Impl::removeBody(Rigidbody& r) {
    PhysicsBodyEntry* entry = r.m_link.entry;
    r.m_link.world = nullptr;
    if (!entry) return;
    // Read while the link still has its entry and the Bullet body exists, so the velocities
    // survive in the component and addBody() can pick them up again.
    r.m_link.velocity = velocity(*entry, false);
    r.m_link.angularVelocity = velocity(*entry, true);
    r.m_link.entry = nullptr;
    if (entry->body && entry->body->isInWorld()) world.removeRigidBody(entry->body.get());
    for (auto& c : colliders)
        if (c->body == entry) {
            // Before c->body is cleared: dropPresence() takes a collider without a body for a
            // static one and would look for a body's trigger in the static ray tree.
            dropPresence(*c);
            c->body = nullptr;
            c->needsRebuild = true;
        }
    entry->isRemoved = true;
    trackers[entry->object]->body = nullptr;
    releaseTracker(*entry->object);
    removedBodies.push_back(takeOut(bodies, entry));
    // Makes the next sync look up the owner of each collider again; one that lost this body may
    // now belong to a body farther up, or become static.
    isTopologyDirty = true;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (c.m_link.entry) return;
    if (c.m_link.id == 0) c.m_link.id = nextId++;
    std::unique_ptr<PhysicsColliderEntry> entry;
    if (spareColliders.empty()) {
        entry = std::make_unique<PhysicsColliderEntry>();
    } else {
        entry = std::move(spareColliders.back());
        spareColliders.pop_back();
    }
    entry->component = &c;
    entry->object = c.gameObject();
    entry->id = c.m_link.id;
    entry->tag.collider = entry.get();
    c.m_link.entry = entry.get();
    c.m_link.world = owner;
    trackerFor(*entry->object).colliders.push_back(entry.get());
    // Kinds whose fields are not watched report no writes, so sync() compares their shape itself.
    if (!isWatchedKind(c)) unwatched.push_back(entry.get());
    insertById(colliders, std::move(entry));
    isTopologyDirty = true;
}

// The flag keeps repeated writes from queueing the collider again. It can still be queued a second
// time by objectMoved(), which has its own flag, so sync() removes duplicates.
void PhysicsWorld::Impl::colliderWritten(PhysicsColliderEntry& c) {
    if (c.isFieldWritten) return;
    c.isFieldWritten = true;
    moved.push_back(&c);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    PhysicsColliderEntry* entry = c.m_link.entry;
    c.m_link.world = nullptr;
    if (!entry) return;
    c.m_link.entry = nullptr;
    dropPresence(*entry);
    entry->isRemoved = true;
    // The pairs hold plain pointers to entries, and this entry is freed or reused by a later sync.
    std::erase_if(touching, [&](const TouchingPair& p) { return p.a == entry || p.b == entry; });
    std::erase(unwatched, entry);
    std::erase(moved, entry);
    // The tracker must drop the entry before releaseTracker(), which keeps any tracker that still
    // lists colliders.
    std::erase(trackers[entry->object]->colliders, entry);
    releaseTracker(*entry->object);
    removedColliders.push_back(takeOut(colliders, entry));
}

void PhysicsWorld::Impl::objectMoved(Tracker& t) {
    // Transform writes made on behalf of writingBody are not fed back as moves. A move of
    // sweepingBody's component still dirties the placement but is no jump, so place() keeps the
    // previous pose as the start of the sweep.
    if (t.body && t.body != writingBody) {
        t.body->isPlacementDirty = true;
        if (sweepingBody != t.body->component) t.body->isJump = true;
    }
    // The test for no body is needed on its own: with writingBody null, a static collider's null
    // body would equal it and the move would be lost. The pose flag keeps a collider from being
    // queued once per write.
    for (PhysicsColliderEntry* c : t.colliders)
        if ((!c->body || c->body != writingBody) && !c->isPoseDirty) {
            c->isPoseDirty = true;
            moved.push_back(c);
        }
}

// The nearest body wins, the object's own first, then its ancestors'. Null means the collider is
// static.
PhysicsBodyEntry* PhysicsWorld::Impl::findBody(const GameObject* object) const {
    for (const GameObject* o = object; o; o = o->parent()) {
        auto it = trackers.find(o);
        if (it != trackers.end() && it->second->body) return it->second->body;
    }
    return nullptr;
}

// Applies every change made since the last call: joins and leaves, field
// changes, moved objects. Runs before each step and each ray cast, so it
// touches only what changed: the moved colliders come from the transform
// listeners, the written ones from their watched fields.
// Whatever changed is brought up to date in id order, the order a full
// pass would take, so Bullet sees the same calls as ever.
void PhysicsWorld::Impl::sync() {
    // The full pass needs no sorting, as insertById() keeps the colliders in id order, and it
    // covers whatever is queued in moved.
    if (isTopologyDirty) {
        for (auto& c : colliders) refreshCollider(*c);
        isTopologyDirty = false;
    } else {
        for (PhysicsColliderEntry* c : unwatched)
            if (c->component->shape() != c->builtShape) colliderWritten(*c);
        if (moved.size() > 1) {
            // Ids are unique, so sorting by id puts the two entries of a collider that was both
            // moved and written side by side, where unique() can drop one.
            std::sort(moved.begin(), moved.end(), [](const auto* x, const auto* y) { return x->id < y->id; });
            moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        }
        for (PhysicsColliderEntry* c : moved) refreshCollider(*c);
    }
    moved.clear();
    // After the colliders, whose refresh marks bodies dirty, and before removed colliders are
    // freed below: until its compound is rebuilt, a body still points at their shapes.
    for (auto& b : bodies) syncBody(*b);
    // Reports of this step may still name removed entries.
    if (!isDispatching) {
        removedBodies.clear();
        for (auto& entry : removedColliders) {
            if (spareColliders.size() >= kMaxSpareColliders) break;
            // Reset now, so a spare holds no Bullet shape and reads as new.
            *entry = PhysicsColliderEntry{};
            spareColliders.push_back(std::move(entry));
        }
        // Frees whatever did not fit among the spares; the slots already moved from are null.
        removedColliders.clear();
    }
}

void PhysicsWorld::Impl::refreshCollider(PhysicsColliderEntry& c) {
    // A moved object may also have been re-parented under another body.
    if (isTopologyDirty || c.isPoseDirty) {
        PhysicsBodyEntry* body = findBody(c.object);
        if (body != c.body) {
            // Called with the old body still set, so that its compound gets rebuilt without this
            // shape. rebuildCollider() then marks the new body.
            dropPresence(c);
            c.body = body;
            c.needsRebuild = true;
        }
    }
    // Compares the fields with what the shape was built from. The scale is compared only for a
    // moved object, so a plain move or turn leaves the shape alone and goes to updatePose().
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
    c.isFieldWritten = false;
}

// Takes the collider's Bullet part out of the world (a body's compound is
// rebuilt at its next sync).
void PhysicsWorld::Impl::dropPresence(PhysicsColliderEntry& c) {
    if (c.standalone) {
        // The static ray tree refers to the object by pointer, so it lets go before the object is
        // destroyed. A body's trigger is never in that tree.
        if (!c.body) staticLeft(*c.standalone);
        if (inWorld(*c.standalone)) world.removeCollisionObject(c.standalone.get());
        c.standalone.reset();
    }
    if (c.body) c.body->isShapeDirty = true;
}

// While the tree is dirty nothing needs doing, as rebuildRayTree() collects the static objects
// afresh before the next gathering. A join the tree turns down makes it dirty too.
void PhysicsWorld::Impl::staticJoined(btCollisionObject& o) {
    if (!isRayTreeDirty && !staticRayTree.join(&o)) isRayTreeDirty = true;
}

void PhysicsWorld::Impl::staticLeft(const btCollisionObject& o) {
    if (!isRayTreeDirty && !staticRayTree.leave(&o)) isRayTreeDirty = true;
}

void PhysicsWorld::Impl::reportBadSize(PhysicsColliderEntry& c, const std::string& what) {
    // One flag for sizes and for the capsule's direction, so an entry logs at most one of these
    // errors however often it is rebuilt.
    if (c.hasReportedBadSize) return;
    c.hasReportedBadSize = true;
    c.component->log().error(c.component->componentType().name + " " + what +
                                 " is negative or not a number: using its magnitude (0 if not a number)",
                             c.object);
}

// Besides returning the shape, fills in the entry's sizes and volume, which the ray tests,
// contains() and rebuildCompound() read. The scale must hold no negative parts; rebuildCollider()
// passes absolute values.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(PhysicsColliderEntry& c, const ColliderShape& s,
                                                               Vector3 scale) {
    bool isBad = false;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            Vector3 size{length(s.size.x, isBad), length(s.size.y, isBad), length(s.size.z, isBad)};
            if (isBad) reportBadSize(c, std::string("size ").append(vectorText(s.size)));
            c.halfExtents = Vector3::scale(size, scale) * 0.5f;
            c.volume = 8 * c.halfExtents.x * c.halfExtents.y * c.halfExtents.z;
            auto box = std::make_unique<btBoxShape>(toBt(c.halfExtents));
            // Caps the margin at half the smallest half extent, as Bullet takes it off the inside
            // of the box: half extents of 0.5, 0.5 and 0.01 allow at most 0.005. A larger margin
            // than the half extent would turn the inner box negative.
            float smallest = std::min({c.halfExtents.x, c.halfExtents.y, c.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
            return box;
        }
        case ColliderShapeKind::Sphere: {
            float r = length(s.radius, isBad);
            if (isBad) reportBadSize(c, "radius " + number(s.radius));
            // A sphere stays round under uneven scale by taking the largest: radius 0.5 with scale
            // (1, 2, 3) gives 1.5.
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
            // The height includes both caps. Radius 0.5, height 2, axis 1 and scale (1, 3, 2) give
            // across 2, radius 1 and half length 2 * 3 * 0.5 - 1 = 2, so the whole capsule is 6
            // long. When the height is less than the two caps, the half length stops at 0 and a
            // sphere is left.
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

void PhysicsWorld::Impl::rebuildCollider(PhysicsColliderEntry& c) {
    dropPresence(c);
    const Collider& f = *c.component;
    // These copies are what refreshCollider() compares against, so they must be taken from the
    // same field values the shape is built from.
    c.builtShape = f.shape();
    c.builtCenter = f.center;
    c.isTrigger = f.isTrigger;
    c.builtScale = absolute(f.transform().lossyScale());
    c.needsRebuild = false;
    ++colliderUpdates;
    if (c.builtShape.kind == ColliderShapeKind::Plane && c.body) {
        if (!c.hasReportedPlaneOnBody)
            c.component->log().error("PlaneCollider cannot move with a Rigidbody: it takes no part", c.object);
        c.hasReportedPlaneOnBody = true;
        // Without a shape the collider is left out by rebuildCompound(), which takes neither its
        // volume nor its inertia.
        c.shape.reset();
        return;
    }
    // This frees the old shape. The standalone object that used it is already gone, but a body's
    // compound may point at it until syncBody() rebuilds the compound.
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
        staticJoined(*c.standalone);
        // Sleeping keeps its bounds out of the per-step refresh.
        c.standalone->forceActivationState(ISLAND_SLEEPING);
        return;
    }
    c.localToBody = localPose(c, *c.body);
    // Bullet's no-contact-response flag belongs to a whole object, so a trigger cannot be a child
    // among solids. Its pose is not set here: the dirty shape below leads syncBody() through
    // rebuildCompound() and place() to placeTriggers().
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

void PhysicsWorld::Impl::updatePose(PhysicsColliderEntry& c) {
    ++colliderUpdates;
    if (!c.body) {
        if (!c.standalone) return;
        // The ray tree gives the object up before its pose and broadphase bounds change, and takes
        // it back once both are new.
        staticLeft(*c.standalone);
        c.standalone->setWorldTransform(staticPose(c));
        world.updateSingleAabb(c.standalone.get());
        staticJoined(*c.standalone);
        return;
    }
    btTransform local = localPose(c, *c.body);
    // A collider that merely moved along with its body keeps the same local pose, so the compound
    // is not rebuilt. The exact comparison works because localPose() never uses the body's
    // position or rotation.
    if (local == c.localToBody) return;
    c.localToBody = local;
    c.body->isShapeDirty = true;
}

btTransform PhysicsWorld::Impl::staticPose(const PhysicsColliderEntry& c) {
    const Transform& t = c.object->transform();
    // The pose carries no scale, as makeShape() already put it into the sizes; transformPoint()
    // still scales the centre's offset.
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.builtCenter)));
}

// The shape's pose in the body object's frame, composed from the local
// poses in between: it does not depend on where the body is, so it only
// changes when the hierarchy below the body does.
btTransform PhysicsWorld::Impl::localPose(const PhysicsColliderEntry& c, const PhysicsBodyEntry& b) {
    Vector3 point = c.builtCenter;
    Quaternion rotation = Quaternion::identity();
    for (const GameObject* o = c.object; o && o != b.object; o = o->parent()) {
        const Transform& t = o->transform();
        point = t.localRotation() * Vector3::scale(t.localScale(), point) + t.localPosition();
        rotation = t.localRotation() * rotation;
    }
    // The body's own scale comes last, and its rotation is left to the body's pose. Centre (1, 0,
    // 0) on a child with scale 2 and position (0, 1, 0), unrotated, becomes (2, 1, 0), and a body
    // scale of 3 makes it (6, 3, 0).
    point = Vector3::scale(b.object->transform().lossyScale(), point);
    return btTransform(toBt(rotation), toBt(point));
}

btTransform PhysicsWorld::Impl::shapeWorldPose(const PhysicsColliderEntry& c) const {
    if (c.standalone) return c.standalone->getWorldTransform();
    const PhysicsBodyEntry& b = *c.body;
    // Bullet's body frame sits at the centre of mass while localToBody is in the object's frame,
    // hence the shift back. With the centre at (0, 1, 0) and an unrotated body at (0, 6, 0), the
    // object's origin is (0, 5, 0). Needs the Bullet body to exist.
    return b.body->getWorldTransform() * offset(-b.centerOfMass) * c.localToBody;
}

float PhysicsWorld::Impl::safeMass(PhysicsBodyEntry& b) {
    float mass = b.component->mass;
    // NaN fails the first comparison and infinity the second, so both end at the minimum mass, as
    // zero and negative values do.
    if (mass > 0 && std::isfinite(mass)) return mass;
    if (!b.hasReportedMass)
        b.component->log().error("Rigidbody mass " + number(mass) + " is not above 0: using 1e-7 kg", b.object);
    b.hasReportedMass = true;
    return kMinimumMass;
}

float PhysicsWorld::Impl::safeDrag(PhysicsBodyEntry& b, float drag) {
    if (drag >= 0 && std::isfinite(drag)) return drag;
    if (!b.hasReportedDrag)
        b.component->log().error("Rigidbody drag " + number(drag) + " is negative or not a number: using 0",
                                 b.object);
    b.hasReportedDrag = true;
    return 0;
}

void PhysicsWorld::Impl::syncBody(PhysicsBodyEntry& b) {
    if (b.isRemoved) return;
    if (b.body && !b.isFieldWritten && !b.isShapeDirty && !b.isPlacementDirty) return;
    b.isFieldWritten = false;
    Rigidbody& r = *b.component;
    if (!b.body) createBody(b);
    // createBody() has already taken over the flag, so this runs only for a later change.
    if (r.isKinematic != b.isKinematic) switchKinematic(b, r.isKinematic);
    if (r.centerOfMass.get() != b.explicitCenterOfMass) b.isShapeDirty = true;
    // rebuildCompound() applies the mass itself, so a changed mass needs its own call only when
    // the shape stays.
    if (b.isShapeDirty)
        rebuildCompound(b);
    else if (!(r.mass == b.massField))
        applyMassProps(b);
    // Last, as a rebuilt compound may have moved the centre of mass and then asks for a new
    // placement.
    if (b.isPlacementDirty) place(b);
}

void PhysicsWorld::Impl::createBody(PhysicsBodyEntry& b) {
    b.compound = std::make_unique<btCompoundShape>(false);
    // The mass and inertia of 1 are replaced by applyMassProps() below, and the empty compound is
    // filled by rebuildCompound() within the same syncBody().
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
    // Before addRigidBody(), because Bullet reads the static and kinematic flags on adding to
    // choose the default collision group and whether to give the body gravity.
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

void PhysicsWorld::Impl::switchKinematic(PhysicsBodyEntry& b, bool isKinematic) {
    // Out and back in, so the pair filter judges its pairs anew.
    bool wasInWorld = b.body->isInWorld();
    if (wasInWorld) world.removeRigidBody(b.body.get());
    if (isKinematic) {
        // Saved before they are zeroed: velocity() reports the stored values while the body is
        // kinematic, and switching back restores them.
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

void PhysicsWorld::Impl::applyMassProps(PhysicsBodyEntry& b) {
    // Keeps the field as written, not the corrected mass, so that syncBody() compares like with
    // like.
    b.massField = b.component->mass;
    float mass = safeMass(b);
    if (b.isKinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        // Setting mass 0 makes Bullet mark the body static, and that mark has to go for it to
        // count as kinematic only.
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Inertia grows in proportion to mass, so a new mass needs no new compound: 0.4 per kg at
        // 10 kg gives 4.
        b.body->setMassProps(mass, b.inertiaPerKg * mass);
        b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // setMassProps() changes only the local inverse inertia; this brings the world-space tensor in
    // line.
    b.body->updateInertiaTensor();
}

void PhysicsWorld::Impl::rebuildCompound(PhysicsBodyEntry& b) {
    // The solids are listed in the order they become compound children, and the ray tests rely on
    // it: child i is solids[i]. The lists are in collider id order.
    b.solids.clear();
    b.triggers.clear();
    for (auto& c : colliders)
        if (!c->isRemoved && c->body == &b && c->shape) (c->isTrigger ? b.triggers : b.solids).push_back(c.get());

    float totalVolume = 0;
    for (auto* s : b.solids) totalVolume += s->volume;
    // Volumes 1 and 3 share the mass as 0.25 and 0.75. When all volumes are 0 the solids share
    // equally; the division by their count is reached only from loops over them, so the count is
    // not 0.
    auto share = [&](const PhysicsColliderEntry& s) {
        return totalVolume > 0 ? s.volume / totalVolume : 1.0f / static_cast<float>(b.solids.size());
    };
    Vector3 automatic;
    for (auto* s : b.solids) automatic += fromBt(s->localToBody.getOrigin()) * share(*s);
    b.explicitCenterOfMass = b.component->centerOfMass;
    // An explicit centre wins over the volume-weighted mean of the shape origins. Volumes 1 at x =
    // 0 and 3 at x = 2 give x = 1.5; without solids the mean stays zero.
    b.centerOfMass = b.explicitCenterOfMass.value_or(automatic);

    // In place, from the back: Bullet then renews its cached pair tests on
    // its own, and no child is reordered on the way.
    for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) b.compound->removeChildShapeByIndex(i);
    // Bullet takes the body's origin as its centre of mass, so the children are shifted to be
    // relative to it.
    const btTransform shift = offset(-b.centerOfMass);
    for (auto* s : b.solids) b.compound->addChildShape(shift * s->localToBody, s->shape.get());
    b.compound->recalculateLocalAabb();
    // Radius of a sphere about the centre of mass that holds all the solids, used to rule out rays
    // early. A sphere of radius 0.5 whose centre lies 2 away needs 2.5; a box counts with its half
    // diagonal, 3 for half extents (1, 2, 2).
    b.reachRadius = 0;
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        const PhysicsColliderEntry& s = *b.solids[static_cast<std::size_t>(i)];
        btScalar outer = s.radius;
        if (s.builtShape.kind == ColliderShapeKind::Box) outer = toBt(s.halfExtents).length();
        if (s.builtShape.kind == ColliderShapeKind::Capsule) outer = s.halfLength + s.radius;
        b.reachRadius = std::max(b.reachRadius, b.compound->getChildTransform(i).getOrigin().length() + outer);
    }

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
            // Turns the shape's own inertia into the object's axes; the parallel axis term then
            // moves it to the common centre. A share of 0.5 at d = (2, 0, 0) adds nothing about x
            // and 0.5 * 4 = 2 about y and z. The shares sum to 1, so the result is per kilogram.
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
    // The body's pose is that of its centre of mass, which may just have moved, and new triggers
    // still wait for their pose.
    b.isPlacementDirty = true;
}

void PhysicsWorld::Impl::place(PhysicsBodyEntry& b) {
    btTransform objectT = objectTransform(*b.object);
    btTransform t = objectT * offset(b.centerOfMass);
    if (b.isKinematic) {
        // A sweep keeps the last step's pose as the start, so Bullet gives
        // the body the velocity that carries it to the new one.
        b.body->setWorldTransform(t);
        if (b.isJump) b.body->setInterpolationWorldTransform(t);
    } else {
        // For a dynamic body this also sets the interpolation pose, so the move itself adds no
        // velocity and the body keeps the one it had.
        b.body->setCenterOfMassTransform(t);
    }
    if (b.body->isInWorld()) world.updateSingleAabb(b.body.get());
    // Triggers take the object's pose, not the body's, because localToBody is measured from the
    // object's origin.
    placeTriggers(b, objectT);
    b.isPlacementDirty = false;
    b.isJump = false;
}

void PhysicsWorld::Impl::placeTriggers(PhysicsBodyEntry& b, const btTransform& objectT) {
    for (auto* trigger : b.triggers) {
        if (!trigger->standalone) continue;
        trigger->standalone->setWorldTransform(objectT * trigger->localToBody);
        world.updateSingleAabb(trigger->standalone.get());
    }
}

Vector3 PhysicsWorld::Impl::velocity(PhysicsBodyEntry& b, bool isAngular) const {
    // Before the Bullet body exists, or while it is kinematic, the stored values count: Bullet's
    // own velocity of a kinematic body comes from its sweeps.
    if (!b.body || b.isKinematic) return isAngular ? b.storedAngularVelocity : b.storedVelocity;
    return fromBt(isAngular ? b.body->getAngularVelocity() : b.body->getLinearVelocity());
}
