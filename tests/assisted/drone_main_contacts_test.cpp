/*
 * Checks how the drone reacts to contacts: trigger volumes that damage it, the recovery that
 * undoes the damage, and bumps that show a short message. Damage tests put a trigger where the
 * drone starts and step the physics until the overlap is reported. Bump tests call
 * onCollisionEnter directly, which gives them an exact impact speed. The results are read from the
 * blocked flag, the body's drags and velocities, and the message shown.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "drone_main_world.h"
#include "platform/physics/collision.h"

namespace {

class DroneContacts : public DroneMainWorld {
protected:
    // A static trigger volume around the drone's start.
    void makeTrigger(const std::string& name) {
        GameObject* o = create(name);
        o->transform().setPosition({0, 10, 0});
        o->addComponent<BoxCollider>([](BoxCollider& c) {
            c.size = {2, 2, 2};
            c.isTrigger = true;
        });
    }
};

struct TriggerCase {
    const char* name;
    // Name given to the volume's object. The two volumes are otherwise identical, so the outcome
    // rests on this name.
    const char* volume;
    bool damages;
};
// GoogleTest finds this by overload and prints the case's name in place of its raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class TriggerDamage : public DroneContacts, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerDamage, ForeignTriggersDamageButGateDetectorsNever) {
    makeTrigger(GetParam().volume);
    makeDrone();
    // The two drags start at different values, neither of them 0.25, so both a change and the lack
    // of one can be seen.
    body->drag = 0;
    body->angularDrag = 0.05f;
    body->setVelocity({1, 0, 0});
    stepFrames(3);
    EXPECT_EQ(drone->isBlocked, GetParam().damages);
    EXPECT_EQ(shown(), GetParam().damages ? "Propeller Damage!" : "");
    EXPECT_EQ(body->drag, GetParam().damages ? 0.25f : 0.0f);
    EXPECT_EQ(body->angularDrag, GetParam().damages ? 0.25f : 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, TriggerDamage,
                         ::testing::Values(TriggerCase{"GateDetector", "Detector", false},
                                           TriggerCase{"Branch", "Branch", true}),
                         [](const auto& info) { return info.param.name; });

// Both drags come back as they were, a drag of 0 included.
TEST_F(DroneContacts, RecoveryRestoresBothDragsAndUnblocks) {
    makeTrigger("Branch");
    makeDrone();
    body->drag = 0;
    body->angularDrag = 0.05f;
    stepFrames(2);
    ASSERT_TRUE(drone->isBlocked);
    // No frame runs between this call and the checks, so the volume cannot report a new contact
    // first.
    drone->recoverAttitude();
    EXPECT_FALSE(drone->isBlocked);
    EXPECT_EQ(body->drag, 0);
    EXPECT_EQ(body->angularDrag, 0.05f);
    EXPECT_EQ(shown(), "Drone Recovered");
}

// Damage kicks the drone with an impulse of −v × g / 5 per kilogram, in the
// thicker air of the damage drag.
TEST_F(DroneContacts, DamageKicksAgainstTheVelocity) {
    makeTrigger("Branch");
    makeDrone();
    body->drag = 0;
    body->setVelocity({1, 0, 0});
    stepFrames(1);   // the step that meets the trigger reports it afterwards
    const Vector3 before = body->velocity();
    stepFrames(1);
    // The impulse turns v into v × (1 - g / 5), and one step of the 0.25 drag divides by 1 + 0.25
    // × kStep. With a g of 9.81 the first factor is about -0.96, so the drone is thrown back
    // almost as fast as it came.
    EXPECT_NEAR(body->velocity().x, before.x * (1 - kG / 5) / (1 + 0.25f * kStep), 1e-4);
    EXPECT_GT(body->angularVelocity().length(), 0.1f);
}

struct BumpCase {
    const char* name;
    float speed;
    const char* message;
};
void PrintTo(const BumpCase& c, std::ostream* os) { *os << c.name; }

class Bumps : public DroneContacts, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(Bumps, LightAndHardContactsShowTheirMessageBriefly) {
    makeDrone();
    Collision collision;
    // The velocity points down, yet the messages go by its size: 0.05 shows nothing, 1.5 is a
    // touch and 2.0 already a hit.
    collision.relativeVelocity = {0, -GetParam().speed, 0};
    drone->onCollisionEnter(collision);
    EXPECT_EQ(shown(), GetParam().message);
    stepFor(0.8);
    EXPECT_EQ(shown(), "") << "gone after 0.75 seconds";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Bumps,
                         ::testing::Values(BumpCase{"Graze", 0.05f, ""}, BumpCase{"Touch", 1.5f, "Touch"},
                                           BumpCase{"Hit", 2.0f, "Hit!"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DroneContacts, ABlockedDroneShowsNoBumpMessage) {
    makeDrone();
    drone->isBlocked = true;
    Collision collision;
    // A speed of 3 is above the 2.0 that shows "Hit!" on an unblocked drone, so the silence comes
    // from the block.
    collision.relativeVelocity = {3, 0, 0};
    drone->onCollisionEnter(collision);
    EXPECT_EQ(shown(), "");
}

}  // namespace
