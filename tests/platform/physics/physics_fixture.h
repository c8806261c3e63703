/*
 * Records the contact callbacks an object receives and builds a world in which physics tests place
 * objects, colliders and bodies. SetUp calls freshWorld, which rebuilds the engine and gives it a
 * PhysicsWorld; the other helpers then add to that engine. While frames run, a ContactJournal on
 * an object passes its callbacks through note into entries, which count, first and outline read
 * back.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/headless_world.h"

// Writes down every trigger and collision report its object receives.
class ContactJournal : public Component {
public:
    DRONESIM_COMPONENT(ContactJournal)

    struct Entry {
        std::string event;   // "triggerEnter", "collisionStay", ...
        std::string other;   // the other collider's object
        // Not owned: an entry does not keep the collider alive, whereas the name in other is a
        // copy and stays readable.
        Collider* otherCollider = nullptr;
        Collision collision;   // collision events only
    };
    std::vector<Entry> entries;
    // Runs after each entry is written (a handler's own reaction).
    std::function<void(ContactJournal&, const Entry&)> react;

    void onTriggerEnter(Collider& other) override { note("triggerEnter", other, {}); }
    void onTriggerStay(Collider& other) override { note("triggerStay", other, {}); }
    void onTriggerExit(Collider& other) override { note("triggerExit", other, {}); }
    // The collider pointer is dereferenced here, so a collision must carry a non-null one.
    void onCollisionEnter(const Collision& c) override { note("collisionEnter", *c.collider, c); }
    void onCollisionStay(const Collision& c) override { note("collisionStay", *c.collider, c); }
    void onCollisionExit(const Collision& c) override { note("collisionExit", *c.collider, c); }

    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : entries) n += e.event == event;
        return n;
    }
    // The result points into entries, so appending or clearing can invalidate it; null means no
    // such event was noted.
    const Entry* first(const std::string& event) const {
        for (const auto& e : entries)
            if (e.event == event) return &e;
        return nullptr;
    }
    // The events in order, each run of stays folded into one "...Stay*":
    // "triggerEnter:Ball", "triggerStay*", "triggerExit:Ball".
    std::vector<std::string> outline() const {
        std::vector<std::string> out;
        for (const auto& e : entries) {
            bool isStay = e.event.ends_with("Stay");
            std::string line = isStay ? e.event + "*" : e.event + ":" + e.other;
            // A stay line leaves out the object's name, so neighbouring stays with different
            // objects fold too: enter A, stay A, stay B, exit A gives three lines. Any other event
            // between two stays starts a new run, and repeated enters or exits are all kept.
            if (!isStay || out.empty() || out.back() != line) out.push_back(line);
        }
        return out;
    }

private:
    void note(const std::string& event, Collider& other, const Collision& c) {
        entries.push_back({event, other.gameObject()->name(), &other, c});
        // The entry is stored first, so a handler that calls count already sees it. Its reference
        // points into entries and lasts until the vector grows or is cleared.
        if (react) react(*this, entries.back());
    }
};

inline const ComponentType& ContactJournal::type() {
    static const ComponentType t = ComponentType::define<ContactJournal, Component>("ContactJournal");
    return t;
}

// An engine with a PhysicsWorld and a 0.02 s frame, so every frame runs
// exactly one fixed step of 0.02 s.
class PhysicsFixture : public HeadlessWorld {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override { freshWorld(); }

    void freshWorld(PhysicsWorldOptions options = {}) {
        rebuildEngine(kStep);
        // Must follow the rebuild, so that the service joins the new engine; physics is just a
        // borrowed pointer to it.
        physics = engine().addService(std::make_unique<PhysicsWorld>(options));
    }

    GameObject* at(const std::string& name, Vector3 localPosition, GameObject* parent = nullptr) {
        GameObject* o = create(name, parent);
        // Relative to the parent if there is one: {0, 0, 2} under an unturned, unscaled parent at
        // {10, 0, 0} lands at {10, 0, 2}.
        o->transform().setLocalPosition(localPosition);
        return o;
    }

    BoxCollider* addBox(GameObject* o, Vector3 size, bool isTrigger = false) {
        return o->addComponent<BoxCollider>([&](BoxCollider& b) {
            b.size = size;
            b.isTrigger = isTrigger;
        });
    }

    SphereCollider* addSphere(GameObject* o, float radius, bool isTrigger = false) {
        return o->addComponent<SphereCollider>([&](SphereCollider& s) {
            s.radius = radius;
            s.isTrigger = isTrigger;
        });
    }

    // A body that only moves as told: no gravity, no drag.
    Rigidbody* addFreeBody(GameObject* o, float mass = 1) {
        return o->addComponent<Rigidbody>([&](Rigidbody& r) {
            r.mass = mass;
            r.useGravity = false;
            r.drag = 0;
            r.angularDrag = 0;
        });
    }

    ContactJournal* journal(GameObject* o) { return o->addComponent<ContactJournal>(); }

    PhysicsWorld* physics = nullptr;
};

// The tolerance holds per axis, so with eps 0.001 the points may lie about 0.0017 apart.
inline void expectNear(Vector3 actual, Vector3 expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
