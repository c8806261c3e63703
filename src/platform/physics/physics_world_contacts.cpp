/*
 * Turns the contact points Bullet holds after a step into one record per touching collider pair,
 * and tells the components on both sides what began, lasts or ended. Records are sorted by key
 * (lower collider id, higher id, trigger flag), so one parallel walk over the last step's list and
 * this step's finds every change. Handlers may take colliders out of the world during that walk,
 * so removal is checked before each call and once more before the list is kept for the next step.
 */
#include "platform/physics/physics_world_impl.h"

void PhysicsWorld::Impl::gatherPairs(std::vector<TouchingPair>& into) {
    rawPairs.clear();
    rawContacts.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const PhysicsObjectTag* t0 = tagOf(manifold->getBody0());
        const PhysicsObjectTag* t1 = tagOf(manifold->getBody1());
        if (!t0 || !t1) continue;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            // The point's index names the compound child that touches; an object with a single
            // collider ignores it. An index without a matching child gives null, and the point is
            // skipped.
            PhysicsColliderEntry* c0 = colliderOf(*t0, point.m_index0);
            PhysicsColliderEntry* c1 = colliderOf(*t1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool isTrigger = c0->isTrigger || c1->isTrigger;
            // A solid pair 0.005 apart still counts and one 0.02 apart does not; a trigger pair
            // 0.005 apart does not count either.
            if (point.getDistance() > (isTrigger ? 0.0f : kSolidTouchGap)) continue;
            // Bullet may list the two bodies in either order. Putting the lower id first gives the
            // pair the same key at every step, which the comparison in report() needs.
            const bool zeroIsA = c0->id < c1->id;
            TouchingPair pair;
            pair.a = zeroIsA ? c0 : c1;
            pair.b = zeroIsA ? c1 : c0;
            // The trigger flag is part of the key, so a pair that turns from solid to trigger
            // while touching ends as a collision and begins as a trigger.
            pair.key = {pair.a->id, pair.b->id, isTrigger};
            pair.firstContact = static_cast<std::uint32_t>(rawContacts.size());
            if (!isTrigger) {
                // Bullet's normal points from body 1 towards body 0.
                Vector3 n = fromBt(point.m_normalWorldOnB);
                Vector3 at = fromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
                rawContacts.push_back({at, zeroIsA ? n : -n});
                pair.contactCount = 1;
            }
            rawPairs.push_back(pair);
        }
    }
    // By key, and in Bullet's order within a key (a stable sort, without the
    // buffer std::stable_sort takes from the heap).
    rawOrder.resize(rawPairs.size());
    for (std::size_t i = 0; i < rawOrder.size(); ++i) rawOrder[i] = static_cast<std::uint32_t>(i);
    std::sort(rawOrder.begin(), rawOrder.end(), [&](std::uint32_t x, std::uint32_t y) {
        const PairKey& kx = rawPairs[x].key;
        const PairKey& ky = rawPairs[y].key;
        return kx < ky || (kx == ky && x < y);
    });
    into.clear();
    stepContacts.clear();
    // Joins the points of equal keys and lays them side by side. Raw keys (1,2), (1,3), (1,2) with
    // one point each are visited as 0, 2, 1 and give (1,2) with points 0 and 1, then (1,3) with
    // point 2.
    for (std::uint32_t index : rawOrder) {
        const TouchingPair& pair = rawPairs[index];
        if (into.empty() || !(into.back().key == pair.key)) {
            into.push_back(pair);
            into.back().firstContact = static_cast<std::uint32_t>(stepContacts.size());
            into.back().contactCount = 0;
        }
        for (std::uint32_t k = 0; k < pair.contactCount; ++k) stepContacts.push_back(rawContacts[pair.firstContact + k]);
        into.back().contactCount += pair.contactCount;
    }
}

void PhysicsWorld::Impl::report(Engine& engine) {
    std::vector<TouchingPair>& now = gathered;
    gatherPairs(now);
    std::vector<TouchingPair>& before = previous;
    // Swapping the lists instead of copying them keeps their buffers in use from step to step.
    std::swap(before, touching);
    touching.clear();
    isDispatching = true;
    // A merge of two sorted lists. With (1,2), (1,4) before and (1,2), (1,3) now, it sends Stay
    // for (1,2), Enter for (1,3) and Exit for (1,4).
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
            dispatch(engine, Phase::Exit, before[i++]);
        } else if (i == before.size() || now[j].key < before[i].key) {
            dispatch(engine, Phase::Enter, now[j++]);
        } else {
            // Sends this step's record, not the old one, because only its contact range fits the
            // current stepContacts.
            dispatch(engine, Phase::Stay, now[j++]);
            ++i;
        }
    }
    isDispatching = false;
    // A pair naming a removed collider must not survive into the next step, when its entry may
    // already have been released or reused.
    std::erase_if(now, [](const TouchingPair& p) { return p.a->isRemoved || p.b->isRemoved; });
    std::swap(touching, now);
}

void PhysicsWorld::Impl::dispatch(Engine& engine, Phase phase, const TouchingPair& pair) {
    deliver(engine, phase, pair, true);
    deliver(engine, phase, pair, false);
}

Collision PhysicsWorld::Impl::makeCollision(Phase phase, const TouchingPair& pair, bool asA) const {
    const PhysicsColliderEntry& self = asA ? *pair.a : *pair.b;
    const PhysicsColliderEntry& other = asA ? *pair.b : *pair.a;
    // Uses the speed from before contacts were resolved. A body moving at (3, 0, 0) into a static
    // wall sees a relative velocity of (-3, 0, 0), and the wall's side sees (3, 0, 0).
    auto speed = [](const PhysicsColliderEntry& c) { return c.body ? c.body->stepStartVelocity : Vector3{}; };
    Collision c;
    c.relativeVelocity = speed(other) - speed(self);
    c.collider = other.component;
    c.gameObject = other.object;
    c.rigidbody = other.body ? other.body->component : nullptr;
    // An ended pair comes from the previous step, so its range would point into contacts that have
    // since been overwritten.
    if (phase != Phase::Exit)
        for (std::uint32_t k = 0; k < pair.contactCount; ++k) {
            const RawContact& raw = stepContacts[pair.firstContact + k];
            c.contacts.push_back({raw.point, asA ? raw.normalTowardsA : -raw.normalTowardsA, self.component,
                                  other.component});
        }
    return c;
}

// To the components of the collider's own object, then of its body's
// object when that is another one. Stops as soon as either collider has
// left the world (a handler switched it off).
void PhysicsWorld::Impl::deliver(Engine& engine, Phase phase, const TouchingPair& pair, bool asA) {
    PhysicsColliderEntry& self = asA ? *pair.a : *pair.b;
    PhysicsColliderEntry& other = asA ? *pair.b : *pair.a;
    std::optional<Collision> collision;
    static constexpr ComponentHandler kTriggerHandlers[] = {
        ComponentHandler::TriggerEnter, ComponentHandler::TriggerStay, ComponentHandler::TriggerExit};
    static constexpr ComponentHandler kCollisionHandlers[] = {
        ComponentHandler::CollisionEnter, ComponentHandler::CollisionStay, ComponentHandler::CollisionExit};
    // The phase's numeric value indexes these tables, so they must keep the order of the Phase
    // enum.
    const ComponentHandler handler = (pair.key.isTrigger ? kTriggerHandlers : kCollisionHandlers)[static_cast<int>(phase)];
    for (int target = 0; target < 2; ++target) {
        GameObject* object = self.object;
        if (target == 1) {
            // With no body, or a body on the same object, a second round would have nobody to tell
            // or would tell the same components twice.
            if (!self.body || self.body->object == self.object) return;
            object = self.body->object;
        }
        // Size and element are read afresh each time round, since a handler may change the
        // component list and would invalidate an iterator.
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
                // Built only when the first component that listens is found, then shared by the
                // rest of this side, so pairs nobody listens to cost no contact list.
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
