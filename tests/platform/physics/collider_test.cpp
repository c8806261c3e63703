/*
 * Checks which contact events colliders report, to which objects, and with what data, by running
 * small scenes in a physics world. Each test places objects, attaches journals that record the
 * events, steps the world, then compares the journals with the expected order. Events of a child's
 * collider must reach both the child and the object that holds the rigid body. A second group
 * flies the same box twice, with and without a shortcut for boxes clear of the ground, and
 * requires identical motion.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using Outline = std::vector<std::string>;

// Adds a ready-made trigger scene to the physics fixture. Tests that don't call buildGateAndBall
// place their own objects and may fill just some of the pointers.
class ColliderTest : public PhysicsFixture {
protected:
    // A 2 m trigger cube at the origin and a ball 3 m to its left.
    void buildGateAndBall() {
        // The gate has no rigid body, so its events depend on the ball having one; two colliders
        // without a body report nothing to each other.
        gate = at("Gate", {0, 0, 0});
        addBox(gate, {2, 2, 2}, true);
        gateJournal = journal(gate);
        ball = at("Ball", {-3, 0, 0});
        addSphere(ball, 0.25f);
        ballBody = addFreeBody(ball);
        ballJournal = journal(ball);
    }

    // Null until a test sets them.
    GameObject* gate = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    ContactJournal* gateJournal = nullptr;
    ContactJournal* ballJournal = nullptr;
};

TEST_F(ColliderTest, BodyPassingThroughATriggerEntersOnceStaysAndExitsOnce) {
    buildGateAndBall();
    ballBody->setVelocity({5, 0, 0});
    // At 5 m/s and 0.1 m per step, 60 steps carry the ball 6 m, from -3 to 3, so it is well clear
    // of the gate at the end.
    stepFrames(60);

    // The journal's outline folds a run of stay events into one starred entry, so the order can be
    // compared without knowing the exact number of steps.
    EXPECT_EQ(gateJournal->outline(), (Outline{"triggerEnter:Ball", "triggerStay*", "triggerExit:Ball"}));
    EXPECT_EQ(ballJournal->outline(), (Outline{"triggerEnter:Gate", "triggerStay*", "triggerExit:Gate"}));
    // Overlapping while the centre is within 1.25 m: 2.5 m at 0.1 m per step.
    EXPECT_NEAR(gateJournal->count("triggerStay"), 24, 1);
    // A trigger blocks nothing.
    EXPECT_NEAR(ball->transform().position().x, 3, 1e-4);
    expectNear(ballBody->velocity(), {5, 0, 0}, 1e-6f);
}

TEST_F(ColliderTest, SwitchedOffTriggerReportsNothingUntilSwitchedOnAgain) {
    buildGateAndBall();
    gate->setActive(false);
    ballBody->setVelocity({5, 0, 0});
    stepFrames(60);
    EXPECT_TRUE(gateJournal->entries.empty());
    EXPECT_TRUE(ballJournal->entries.empty());

    // The ball is now at x = 3, outside the gate, so switching the gate on starts no overlap. The
    // return flight must give a full set of events.
    gate->setActive(true);
    ballBody->setVelocity({-5, 0, 0});
    stepFrames(60);
    EXPECT_EQ(gateJournal->outline(), (Outline{"triggerEnter:Ball", "triggerStay*", "triggerExit:Ball"}));
}

TEST_F(ColliderTest, TriggerSwitchedOffInItsHandlerGetsNoFurtherEntriesThatStep) {
    // Two parts of one body enter in the same step; the gate switches itself
    // off on the first, so it is passed once.
    GameObject* drone = at("Drone", {-3, 0, 0});
    addSphere(at("Left", {0, 0, -0.3f}, drone), 0.2f);
    addSphere(at("Right", {0, 0, 0.3f}, drone), 0.2f);
    Rigidbody* body = addFreeBody(drone);
    ContactJournal* droneJournal = journal(drone);
    gate = at("Gate", {0, 0, 0});
    addBox(gate, {2, 2, 2}, true);
    gateJournal = journal(gate);
    // Runs inside the event delivery, so the gate leaves the world while that step still has an
    // entry waiting for it.
    gateJournal->react = [](ContactJournal& j, const ContactJournal::Entry& e) {
        if (e.event == "triggerEnter") j.gameObject()->setActive(false);
    };

    body->setVelocity({5, 0, 0});
    stepFrames(60);
    EXPECT_EQ(gateJournal->outline(), (Outline{"triggerEnter:Left"}));
    // The drone heard of the first part's entry (it came before the gate's
    // handler) and nothing after: leaving the world reports no exit.
    EXPECT_EQ(droneJournal->outline(), (Outline{"triggerEnter:Gate"}));
}

TEST_F(ColliderTest, ContactOfAChildColliderReachesTheChildAndTheBody) {
    // The propeller sticks out ahead of the body's own box and alone touches the wall.
    GameObject* drone = at("Drone", {0, 0, 0});
    // The hull reaches 0.5 ahead of the centre and the propeller 1.2, so the propeller meets the
    // wall's near face, at x = 2.5, first.
    BoxCollider* hull = addBox(drone, {1, 0.2f, 1});
    GameObject* prop = at("Prop", {1, 0, 0}, drone);
    SphereCollider* propCollider = addSphere(prop, 0.2f);
    Rigidbody* body = addFreeBody(drone);
    ContactJournal* droneJournal = journal(drone);
    ContactJournal* propJournal = journal(prop);
    GameObject* wall = at("Wall", {3, 0, 0});
    BoxCollider* wallCollider = addBox(wall, {1, 4, 4});
    ContactJournal* wallJournal = journal(wall);
    // A collider belongs to the body found on its own object or on a parent; the wall has neither
    // and gives null.
    EXPECT_EQ(propCollider->attachedRigidbody(), body);
    EXPECT_EQ(hull->attachedRigidbody(), body);
    EXPECT_EQ(wallCollider->attachedRigidbody(), nullptr);

    body->setVelocity({2, 0, 0});
    // The gap is 2.5 - 1.2 = 1.3 m, which takes about 33 steps at 0.04 m each. The steps left over
    // are enough for more than ten stays.
    stepFrames(75);

    // The propeller's journal and the body's must hold the same record, so one set of checks
    // serves both.
    for (ContactJournal* j : {propJournal, droneJournal}) {
        SCOPED_TRACE(j->gameObject()->name());
        const ContactJournal::Entry* enter = j->first("collisionEnter");
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(j->count("collisionEnter"), 1);
        EXPECT_EQ(enter->other, "Wall");
        const Collision& c = enter->collision;
        EXPECT_EQ(c.collider, wallCollider);
        EXPECT_EQ(c.gameObject.get(), wall);
        EXPECT_EQ(c.rigidbody, nullptr);
        // Relative velocity is the other side's minus one's own: 0 - 2 = -2. The wall sees the
        // opposite sign.
        expectNear(c.relativeVelocity, {-2, 0, 0}, 1e-5f);
        ASSERT_FALSE(c.contacts.empty());
        for (const ContactPoint& p : c.contacts) {
            // Even in the journal of the body's object, the contact names the child collider that
            // really touched, not the hull.
            EXPECT_EQ(p.thisCollider, propCollider);
            EXPECT_EQ(p.otherCollider, wallCollider);
            // The normal points from the other collider towards the one that receives the event,
            // so here it points back along -x.
            expectNear(p.normal, {-1, 0, 0}, 1e-3f);
            EXPECT_NEAR(p.point.x, 2.5f, 0.05f);
        }
        EXPECT_GT(j->count("collisionStay"), 10);
    }
    const ContactJournal::Entry* seen = wallJournal->first("collisionEnter");
    ASSERT_NE(seen, nullptr);
    // The wall is told the name of the child that touched it, while the rigid body it receives is
    // the parent's.
    EXPECT_EQ(seen->other, "Prop");
    EXPECT_EQ(seen->collision.rigidbody, body);
    expectNear(seen->collision.relativeVelocity, {2, 0, 0}, 1e-5f);
    ASSERT_FALSE(seen->collision.contacts.empty());
    EXPECT_EQ(seen->collision.contacts[0].thisCollider, wallCollider);
    expectNear(seen->collision.contacts[0].normal, {1, 0, 0}, 1e-3f);
    // The wall stopped the drone.
    EXPECT_NEAR(drone->transform().position().x, 1.3f, 0.05f);
}

TEST_F(ColliderTest, ChildTriggerOfABodyReportsToTheChildAndTheBody) {
    GameObject* drone = at("Drone", {0, 0, 0});
    GameObject* prop = at("Prop", {1, 0, 0}, drone);
    addSphere(prop, 0.2f, true);
    Rigidbody* body = addFreeBody(drone);
    ContactJournal* droneJournal = journal(drone);
    ContactJournal* propJournal = journal(prop);
    GameObject* wall = at("Wall", {3, 0, 0});
    addBox(wall, {1, 4, 4});
    ContactJournal* wallJournal = journal(wall);

    body->setVelocity({2, 0, 0});
    // The only collider on the drone is a trigger, so nothing stops it. The propeller travels 4 m,
    // from x = 1 to 5, and is clear of the wall once its centre passes 3.7.
    stepFrames(100);
    EXPECT_EQ(propJournal->outline(), (Outline{"triggerEnter:Wall", "triggerStay*", "triggerExit:Wall"}));
    EXPECT_EQ(droneJournal->outline(), propJournal->outline());
    EXPECT_EQ(wallJournal->outline(), (Outline{"triggerEnter:Prop", "triggerStay*", "triggerExit:Prop"}));
}

TEST_F(ColliderTest, HeadOnHitReportsTheClosingVelocityToBothSides) {
    GameObject* a = at("A", {-2, 0, 0});
    addBox(a, {1, 1, 1});
    Rigidbody* bodyA = addFreeBody(a);
    ContactJournal* journalA = journal(a);
    GameObject* b = at("B", {2, 0, 0});
    addBox(b, {1, 1, 1});
    Rigidbody* bodyB = addFreeBody(b);
    ContactJournal* journalB = journal(b);
    bodyA->setVelocity({5, 0, 0});
    bodyB->setVelocity({-5, 0, 0});
    // The faces start 3 m apart and close at 10 m/s, so they meet after about 15 steps, leaving as
    // many for the bodies to settle.
    stepFrames(30);

    // What one of the two boxes should record: who hit it, and the velocity and normal as seen
    // from its side.
    struct Side {
        ContactJournal* journal;
        Rigidbody* other;
        Vector3 relative;
        Vector3 normal;
    };
    // Seen from A, B's velocity less its own is -5 - 5 = -10; seen from B it is +10. The normals
    // flip in the same way.
    for (const Side& s :
         {Side{journalA, bodyB, {-10, 0, 0}, {-1, 0, 0}}, Side{journalB, bodyA, {10, 0, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(s.journal->gameObject()->name());
        // An ASSERT, because the next line uses the first entry without checking it for null.
        ASSERT_EQ(s.journal->count("collisionEnter"), 1);
        const Collision& c = s.journal->first("collisionEnter")->collision;
        expectNear(c.relativeVelocity, s.relative, 1e-4f);
        EXPECT_EQ(c.rigidbody, s.other);
        EXPECT_EQ(c.gameObject.get(), s.other->gameObject());
        ASSERT_FALSE(c.contacts.empty());
        expectNear(c.contacts[0].normal, s.normal, 1e-3f);
        EXPECT_NEAR(c.contacts[0].point.x, 0, 0.3f);
    }
    // Equal masses without bounce: both stop.
    EXPECT_NEAR(bodyA->velocity().x, 0, 0.2f);
    EXPECT_NEAR(bodyB->velocity().x, 0, 0.2f);
}

TEST_F(ColliderTest, BoxDroppedOnTheGroundPlaneRestsOnItInOneLastingContact) {
    GameObject* ground = at("Ground", {0, 0, 0});
    ground->addComponent<PlaneCollider>();
    GameObject* crate = at("Crate", {0, 2, 0});
    addBox(crate, {1, 1, 1});
    // A plain Rigidbody falls under gravity, unlike the bodies from addFreeBody, which keep the
    // velocity they are given.
    Rigidbody* body = crate->addComponent<Rigidbody>();
    ContactJournal* j = journal(crate);
    stepFrames(150);

    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(body->velocity().length(), 0.05f);
    EXPECT_NEAR(crate->transform().up().y, 1, 1e-3);
    // A single enter and no exit shows that the contact is held from landing to rest and doesn't
    // flicker between steps.
    EXPECT_EQ(j->outline(), (Outline{"collisionEnter:Ground", "collisionStay*"}));
    EXPECT_EQ(j->first("collisionEnter")->collision.contacts[0].normal.y > 0.99f, true);
}

// A box that leaves the ground and comes back, flown once with the shortcut
// for boxes clearly above the ground and once through Bullet's full test.
struct GroundCase {
    const char* name;
    Vector3 groundAt;
    Vector3 groundEuler;
    Vector3 size;
    Vector3 start;
    Vector3 startEuler;
    Vector3 velocity;
    Vector3 spin;
};

class GroundContact : public ColliderTest, public ::testing::WithParamInterface<GroundCase> {
protected:
    // What one run leaves behind for comparison. Each frame adds ten floats to poses: position,
    // rotation and velocity.
    struct Flight {
        std::vector<float> poses;
        Outline contacts;
        // Starts far below any real height, so the first frame replaces it.
        float highest = -1e9f;   // above the ground's origin, along world up
    };

    // Runs the current case from the start and records it. Both calls must build the same scene in
    // the same order, so that the shortcut flag is the one difference between them.
    Flight fly(bool skipsClearGround) {
        const GroundCase& c = GetParam();
        // A new world for each run keeps contacts and solver state of the first flight from
        // reaching the second.
        freshWorld({.skipsClearGroundTests = skipsClearGround});
        GameObject* ground = at("Ground", c.groundAt);
        ground->transform().setEulerAngles(c.groundEuler);
        ground->addComponent<PlaneCollider>();
        GameObject* box = at("Box", c.start);
        box->transform().setEulerAngles(c.startEuler);
        addBox(box, c.size);
        // A child box too, as on the drone: the shortcut works per part of a compound.
        addBox(at("Arm", {c.size.x, 0, 0}, box), {c.size.x, c.size.y, c.size.z});
        Rigidbody* body = box->addComponent<Rigidbody>();
        ContactJournal* j = journal(box);
        body->setVelocity(c.velocity);
        body->setAngularVelocity(c.spin);

        Flight f;
        // Steps one frame at a time so that a difference is caught in the frame where it arises,
        // even if the box later comes to rest in the same place.
        for (int frame = 0; frame < 250; ++frame) {
            stepFrames(1);
            Vector3 p = box->transform().position();
            Quaternion q = box->transform().rotation();
            Vector3 v = body->velocity();
            f.poses.insert(f.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
            f.highest = std::max(f.highest, p.y - c.groundAt.y);
        }
        f.contacts = j->outline();
        return f;
    }
};

TEST_P(GroundContact, SameFlightBitForBitAsTheFullTest) {
    Flight quick = fly(true);
    Flight full = fly(false);
    // Not vacuous: the box was well clear of the ground and also touched it.
    EXPECT_GT(full.highest, 1.5f);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE(full.contacts.empty());
    EXPECT_EQ(full.contacts.front(), "collisionEnter:Ground");
    EXPECT_EQ(quick.contacts, full.contacts);
    // The sizes must match before the bytes are compared, or memcmp could read past the shorter
    // buffer.
    ASSERT_EQ(quick.poses.size(), full.poses.size());
    // No tolerance is allowed: skipping the test for a box clear of the ground must not change the
    // motion even in the last bit.
    EXPECT_EQ(std::memcmp(quick.poses.data(), full.poses.data(), quick.poses.size() * sizeof(float)), 0);
}

// A new row must rise more than 1.5 above the ground's origin and have touching the ground as its
// first event, or the test's own checks on the flight will fail.
INSTANTIATE_TEST_SUITE_P(
    Collider, GroundContact,
    ::testing::Values(
        GroundCase{"DroppedFlat", {0, 0, 0}, {}, {1, 1, 1}, {0, 4, 0}, {}, {}, {}},
        GroundCase{"ThinPlateTumbling", {0, 0, 0}, {}, {0.28f, 0.02f, 0.28f}, {0, 3, 0}, {20, 0, 35}, {1, 0, 0},
                   {4, 1, 6}},
        GroundCase{"FastOntoRaisedTiltedGround", {0, 2, 0}, {0, 0, 20}, {0.5f, 0.2f, 0.5f}, {0, 6, 0}, {}, {2, -15, 0},
                   {}},
        GroundCase{"ThrownUpFromRest", {0, 0, 0}, {}, {0.6f, 0.3f, 0.6f}, {0, 0.15f, 0}, {}, {1, 7, 0}, {0, 2, 0}},
        // Clear of the ground within one step, its last contact points still held.
        GroundCase{"ShotUpFromRest", {0, 0, 0}, {}, {0.2f, 0.1f, 0.2f}, {0, 0.05f, 0}, {}, {0, 40, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, SwitchingASolidIntoATriggerLetsTheBodyThrough) {
    // The floor is 1 thick and centred at -0.5, so its top is at y = 0 and the crate of height 1
    // rests with its centre at 0.5.
    GameObject* floor = at("Floor", {0, -0.5f, 0});
    BoxCollider* floorCollider = addBox(floor, {10, 1, 10});
    GameObject* crate = at("Crate", {0, 0.5f, 0});
    addBox(crate, {1, 1, 1});
    crate->addComponent<Rigidbody>();
    ContactJournal* j = journal(crate);
    stepFrames(50);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);

    // Changed while the crate is resting on it. The running contact has to end as a collision and
    // begin again as a trigger overlap.
    floorCollider->isTrigger = true;
    stepFrames(100);
    // The floor's underside is at -1, so at -3 the crate has left it completely and the trigger
    // exit must have been reported.
    EXPECT_LT(crate->transform().position().y, -3);
    // The order matters: the collision exit comes before the trigger enter, so a handler doesn't
    // see both kinds of contact open at once.
    EXPECT_EQ(j->outline(), (Outline{"collisionEnter:Floor", "collisionStay*", "collisionExit:Floor",
                                     "triggerEnter:Floor", "triggerStay*", "triggerExit:Floor"}));
}

TEST_F(ColliderTest, StaticCollidersNeverReportToEachOther) {
    GameObject* a = at("A", {0, 0, 0});
    addBox(a, {1, 1, 1});
    ContactJournal* j = journal(a);
    // Both neighbours overlap A by half its width, one as a trigger and one as a solid, yet no
    // object here has a rigid body, so A must hear nothing.
    addBox(at("B", {0.5f, 0, 0}), {1, 1, 1}, true);
    addBox(at("C", {-0.5f, 0, 0}), {1, 1, 1});
    stepFrames(5);
    EXPECT_TRUE(j->entries.empty());
}

}  // namespace
