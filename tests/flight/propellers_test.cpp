/*
 * Checks three things about propellers: how fast and which way the blades turn, which propeller a
 * collider belongs to, and what a strike does to the motor and the sparks. The fixtures build a
 * drone through FlightWorld, attach the component under test and step a frame so that links
 * between components exist. The spark tests then mostly pass hand-made contacts to the collision
 * handlers, and one lets the physics produce them. A strike shows as 0.4 in the struck propeller's
 * entry of proppelerSpeedPercentage, which climbs back to 1 once the contact is over.
 */
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flight/drone_collision.h"
#include "flight/elisa_script.h"
#include "flight/proppeler_collision_script.h"
#include "flight_world.h"
#include "platform/physics/collision.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/spark_emitter.h"

namespace {

// Prints both vectors on failure, since the approximate comparison alone would only report false.
void expectNear(Vector3 actual, Vector3 expected, float eps, const std::string& what) {
    EXPECT_TRUE(Vector3::approximately(actual, expected, eps))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// ------------------------------------------------------------------ spin

struct SpinCase {
    const char* name;
    KeyCode held;   // None: no key
    bool isFeed;
    float feedThrottle;
    float expectedRate;   // degrees per second
};

class PropellerSpin : public FlightWorld, public ::testing::WithParamInterface<SpinCase> {
protected:
    // A drone the camera follows (so keys reach its flags), with one blade
    // under each propeller.
    DronePropelers* makeSpinningDrone(bool spinDifference = true) {
        makeDrone([](DroneMovement&) {});
        // Without gravity the drone does not fall while the frames run.
        body->useGravity = false;
        makeCamera(drone->gameObject());
        // Blades are collected in propeller order, so a blade's index, and with it its turning
        // direction, follows from its propeller.
        std::vector<Ref<GameObject>> blades;
        for (const Ref<GameObject>& propeller : drone->proppelers)
            blades.emplace_back(create("Blade", propeller.get()));
        return drone->gameObject()->addComponent<DronePropelers>([&](DronePropelers& p) {
            p.elisa = blades;
            p.elisaAngle = 10;
            p.spinDifference = spinDifference;
        });
    }
};

// Only two rates occur in the table, 1000 at idle and 2000 under command. The blade angle must
// also advance at the rate that is reported.
TEST_P(PropellerSpin, RateFollowsTheCommandList) {
    const SpinCase& c = GetParam();
    DronePropelers* spinner = makeSpinningDrone();
    if (c.held != KeyCode::None) hold(c.held);
    if (c.isFeed) {
        drone->customFeed = true;
        drone->CustomFeed_throttle = c.feedThrottle;
    }
    // Gives the camera link, the flags and the axis values time to settle before anything is
    // measured.
    stepFrames(5);
    // The angle adds up over all frames, so the rate is measured as the difference over one: 2000
    // degrees per second for 0.02 s gives 40 degrees.
    const float before = spinner->currentYRotation;
    stepFrames(1);
    EXPECT_FLOAT_EQ(spinner->rotationSpeed, c.expectedRate);
    EXPECT_NEAR(spinner->currentYRotation - before, c.expectedRate * 0.02f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropellerSpin,
    ::testing::Values(SpinCase{"RestIdles", KeyCode::None, false, 0, 1000},
                      SpinCase{"ForwardKeySpinsFast", KeyCode::W, false, 0, 2000},
                      SpinCase{"ThrottleDownKeySpinsFast", KeyCode::K, false, 0, 2000},
                      SpinCase{"DownButtonSpinsFast", joystickButton(13), false, 0, 2000},
                      // Not in the list, and they move only Vertical_S and Horizontal_J.
                      SpinCase{"BackKeyStaysIdle", KeyCode::S, false, 0, 1000},
                      SpinCase{"YawLeftKeyStaysIdle", KeyCode::J, false, 0, 1000},
                      SpinCase{"FeedBarelyOffZeroSpinsFast", KeyCode::None, true, 0.001f, 2000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropellerSpin, NeighbouringBladesTurnOppositeWaysUnlessSwitchedOff) {
    for (bool spinDifference : {true, false}) {
        SCOPED_TRACE(spinDifference ? "spinDifference" : "all alike");
        // Clears the drone of the previous pass, so the angle starts again from zero.
        engine().resetScene();
        DronePropelers* spinner = makeSpinningDrone(spinDifference);
        stepFrames(3);
        const float a = spinner->currentYRotation;
        EXPECT_NEAR(a, 3 * 0.02f * 1000, 1e-2f);
        for (std::size_t i = 0; i < spinner->elisa.size(); ++i) {
            // After three frames at idle the angle is 3 * 0.02 * 1000 = 60 degrees, so odd blades
            // stand at -60 when spinDifference is on and at 60 when it is off.
            const bool isReversed = spinDifference && i % 2 == 1;
            const Quaternion expected = Quaternion::euler(10, isReversed ? -a : a, 0);
            EXPECT_LT(Quaternion::angle(spinner->elisa[i]->transform().localRotation(), expected), 0.01f)
                << "blade " << i;
        }
    }
}

// Demands the same bits, not merely a close rotation. The tilt of 10 comes twice, so an unchanged
// tilt is covered as well as a changed one.
TEST_F(PropellerSpin, BladeTurnsAreExactlyTheirEulerAnglesWhileTheTiltChanges) {
    DronePropelers* spinner = makeSpinningDrone();
    GameObject* reference = create("Reference");
    // -0 turns by other bits than 0, so it must not pass for the same tilt.
    for (float tilt : {10.0f, 10.0f, -0.0f, 0.0f, -35.0f}) {
        SCOPED_TRACE(tilt);
        spinner->elisaAngle = tilt;
        stepFrames(2);
        const float a = spinner->currentYRotation;
        for (std::size_t i = 0; i < spinner->elisa.size(); ++i) {
            // The reference gets the same angles through the transform's own setter, which makes
            // that setter the standard the blades have to match.
            reference->transform().setLocalEulerAngles({tilt, i % 2 == 1 ? -a : a, 0});
            const Quaternion expected = reference->transform().localRotation();
            const Quaternion got = spinner->elisa[i]->transform().localRotation();
            // A float comparison would treat -0 and 0 as equal, so the raw bytes are compared.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "blade " << i;
        }
    }
}

// ------------------------------------------------------ strike link

struct LinkCase {
    const char* name;
    Vector3 offset;      // from the drone's position
    // The drone is ancestor number intermediates + 1 of the collider: 19 links make it the
    // twentieth, which is still reached, and 20 make it the twenty-first, which is not.
    int intermediates;   // objects between the drone and the collider
    bool findsDrone;
    // -1 means that no propeller was taken. This happens when no drone is found, but also when the
    // drone is found and its propellers are too far away.
    int expectedIndex;
};

class PropellerStrikeLink : public FlightWorld, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PropellerStrikeLink, NearestPropellerOfTheNearestDroneAncestorTakesTheStrike) {
    const LinkCase& c = GetParam();
    makeDrone();
    GameObject* parent = drone->gameObject();
    for (int i = 0; i < c.intermediates; ++i) parent = create("Link", parent);
    GameObject* collider = create("PropellerGuard", parent);
    // The world position is set after parenting, so the number of links in between has no
    // influence on the distances.
    collider->transform().setPosition(drone->transform().position() + c.offset);
    auto* strike = collider->addComponent<ProppelerCollisionScript>();
    // The strike script makes its link during this frame; before it there is nothing to check.
    stepFrames(1);

    EXPECT_EQ(strike->drone.get() == drone, c.findsDrone);
    // For the offset (0.45, 0.05, -0.4) propeller 2 is about 0.12 away and wins. At (0, 0, 0.5)
    // propellers 0 and 1 are both 0.5 away, so an equal distance must not replace the one found
    // first.
    EXPECT_EQ(strike->shortestDistance_index, c.expectedIndex);
    // Also called in the rows that expect -1, where it must leave all four motors at 1.
    strike->ProppelerHitObject();
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(drone->proppelerSpeedPercentage[static_cast<std::size_t>(i)], i == c.expectedIndex ? 0.4f : 1)
            << "motor " << i;
}

// Propellers: 0 (−0.5, 0, 0.5), 1 (0.5, 0, 0.5), 2 (0.5, 0, −0.5), 3 (−0.5, 0, −0.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, PropellerStrikeLink,
    ::testing::Values(LinkCase{"NearestPropellerWins", {0.45f, 0.05f, -0.4f}, 0, true, 2},
                      LinkCase{"TieBetweenFrontPropellersTakesTheLowerIndex", {0, 0, 0.5f}, 0, true, 0},
                      LinkCase{"TieBetweenRearPropellersTakesTheLowerIndex", {0, 0, -0.5f}, 0, true, 2},
                      LinkCase{"TwentiethAncestorIsReached", {-0.5f, 0, -0.4f}, 19, true, 3},
                      LinkCase{"TwentyFirstAncestorIsTooFar", {-0.5f, 0, -0.4f}, 20, false, -1},
                      LinkCase{"PropellersTooFarAwayAreNeverTaken", {1001, 0, 0}, 0, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ sparks

class DroneSparks : public FlightWorld {
protected:
    // Propeller 0 carries a collider with the strike script; the spark
    // template has a child with a grandchild of its own scale.
    void makeSparkingDrone(bool withTemplate = true) {
        makeDrone();
        body->useGravity = false;
        propellerCollider =
            drone->proppelers[0]->addComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.1f; });
        drone->proppelers[0]->addComponent<ProppelerCollisionScript>();
        bodyCollider = drone->gameObject()->getComponent<BoxCollider>();
        GameObject* sparks = nullptr;
        if (withTemplate) {
            sparks = scene().createTemplate("Sparks");
            sparks->addComponent<SparkEmitter>();
            GameObject* glow = scene().createObject("Glow", sparks);
            scene().createObject("Core", glow)->transform().setLocalScale({3, 3, 3});
        }
        // Without a template, sparks is null here, which is the case the missing prefab test
        // needs.
        collision = drone->gameObject()->addComponent<DroneCollision>([&](DroneCollision& c) { c.sparks = sparks; });
        wall = create("Wall");
        // Far enough away that the physics makes no contacts with it; the wall only serves as the
        // other side of hand-made ones.
        wall->transform().setPosition({50, 0, 0});
        wallCollider = wall->addComponent<BoxCollider>();
        // Lets the strike script link to its propeller before a test calls the handlers.
        stepFrames(1);
    }

    // Only own decides whether the contact is with a propeller or the body, so tests choose the
    // case by the collider they pass.
    Collision contact(Collider* own, Vector3 point, Vector3 normal) const {
        Collision hit;
        hit.collider = wallCollider;
        hit.gameObject = wall;
        hit.contacts.push_back({point, normal, own, wallCollider});
        return hit;
    }

    // Finds the sparks in the scene. The template does not count, since tests that have one still
    // expect an empty list.
    std::vector<SparkEmitter*> sparks() { return scene().findObjectsOfType<SparkEmitter>(); }
    int countLogged(LogLevel level, const std::string& text) {
        int n = 0;
        for (const std::string& t : logged().texts(level)) n += t == text;
        return n;
    }

    Collider* propellerCollider = nullptr;
    Collider* bodyCollider = nullptr;
    DroneCollision* collision = nullptr;
    GameObject* wall = nullptr;
    Collider* wallCollider = nullptr;
};

// The strike and the spark are separate steps: when the other object is gone the motor is still
// cut to 0.4, but no spark appears.
TEST_F(DroneSparks, OnlyPropellerContactsStrikeAndOnlyWhileTheOtherObjectExists) {
    struct Case {
        const char* name;
        bool isPropeller;
        bool otherExists;
        bool strikes;
        bool sparks;
    } cases[] = {{"PropellerContact", true, true, true, true},
                 {"BodyContact", false, true, false, false},
                 {"OtherObjectGone", true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().resetScene();
        makeSparkingDrone();
        Collision hit = contact(c.isPropeller ? propellerCollider : bodyCollider, {0, 9.9f, 0.5f}, Vector3::up());
        // Only the object is cleared; the collider stays set, so the handler has to look at
        // gameObject.
        if (!c.otherExists) hit.gameObject = nullptr;
        collision->onCollisionStay(hit);
        EXPECT_FLOAT_EQ(drone->proppelerSpeedPercentage[0], c.strikes ? 0.4f : 1);
        EXPECT_EQ(sparks().size(), c.sparks ? 1u : 0u);
    }
}

// With the drone at scale 0.5 the spark must come out at 1. Here the contact goes through
// onCollisionEnter, while other tests use onCollisionStay, so both handlers are covered.
TEST_F(DroneSparks, SparkSitsAtTheContactFacingAlongTheNormalAtTwiceTheDronesScale) {
    makeSparkingDrone();
    drone->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    const Vector3 tilted = Vector3{1, 1, 0}.normalized();
    for (Vector3 normal : {Vector3::up(), tilted}) {
        collision->onCollisionEnter(contact(propellerCollider, {1, 2, 3}, normal));
        // No time passes between the passes, so the first spark is still alive in the second and
        // the last one found has to be the newest.
        const GameObject* spark = sparks().back()->gameObject();
        expectNear(spark->transform().position(), {1, 2, 3}, 1e-5f, "position");
        expectNear(spark->transform().forward(), normal, 1e-4f, "forward");
        // The forward direction leaves the turn about the normal open; comparing the whole
        // rotation fixes that too.
        if (normal == Vector3::up()) {
            EXPECT_TRUE(Quaternion::approximately(spark->transform().rotation(), Quaternion::euler(-90, 0, 0), 1e-5f));
        }
        // The scale is written to the spark and its direct child, while the grandchild keeps the 3
        // it has in the template.
        expectNear(spark->transform().localScale(), {1, 1, 1}, 1e-6f, "spark scale");
        const GameObject* glow = spark->findChild("Glow");
        expectNear(glow->transform().localScale(), {1, 1, 1}, 1e-6f, "child scale");
        expectNear(glow->findChild("Core")->transform().localScale(), {3, 3, 3}, 1e-6f, "grandchild scale");
    }
}

TEST_F(DroneSparks, SparkIsRemovedAfterOneSecondEvenWhenTheDroneGoesFirst) {
    makeSparkingDrone();
    collision->onCollisionStay(contact(propellerCollider, {0, 9.9f, 0.5f}, Vector3::up()));
    stepFor(0.5);
    ASSERT_EQ(sparks().size(), 1u);
    drone->gameObject()->destroy();
    stepFor(0.4);
    EXPECT_EQ(sparks().size(), 1u);
    stepFor(0.2);
    EXPECT_TRUE(sparks().empty());
}

TEST_F(DroneSparks, WithoutATemplateStrikesStillWeakenTheMotorAndEachSaysSo) {
    makeSparkingDrone(false);
    stepFrames(3);
    // Several frames have run by now, so this warning must come once and not per frame.
    EXPECT_EQ(countLogged(LogLevel::Warning, "Missing sparks particle prefab!"), 1);
    // No time passes between the two strikes. The motor ends at 0.4 and not at 0.4 * 0.4 = 0.16,
    // so a strike sets the value and does not multiply it.
    for (int i = 0; i < 2; ++i) collision->onCollisionStay(contact(propellerCollider, {0, 9.9f, 0.5f}, Vector3::up()));
    EXPECT_FLOAT_EQ(drone->proppelerSpeedPercentage[0], 0.4f);
    EXPECT_EQ(countLogged(LogLevel::Error,
                          "You did not assign a spark prefab effect, default is located in Vornak/Prefabs/..."),
              2);
    EXPECT_TRUE(sparks().empty());
}

// Here the physics delivers the contacts, which tests the whole path from touching the ground to
// sparks and recovery.
TEST_F(DroneSparks, PropellerGrindingOnTheGroundStaysWeakAndLeavesOneSecondOfSparks) {
    makeSparkingDrone();
    GameObject* ground = create("Ground");
    // The box is 1 high and centred at -0.5, so its top face lies at height 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 20}; });
    // Propeller 0 hangs its collider below the body, so it touches first.
    static_cast<SphereCollider*>(propellerCollider)->radius = 0.3f;
    body->useGravity = true;
    // With a radius of 0.3 the underside of the propeller's collider starts 0.1 above the ground,
    // so the contact comes early in the two seconds.
    body->setPosition({0, 0.4f, 0});

    stepFor(2);
    EXPECT_FLOAT_EQ(drone->proppelerSpeedPercentage[0], 0.4f) << "cut again on every step of the contact";
    // Propeller 2 is diagonally opposite and has no collider of its own, so its motor must not be
    // touched.
    EXPECT_FLOAT_EQ(drone->proppelerSpeedPercentage[2], 1);
    // One spark per step of contact, each living one second.
    EXPECT_GT(sparks().size(), 20u);
    // One second holds 50 steps of 0.02 s, and one more spark may still be alive at the edge,
    // hence 51.
    EXPECT_LE(sparks().size(), 51u);

    body->useGravity = false;
    // The drone is lifted clear and its fall stopped, since leftover speed would carry it back
    // towards the ground.
    body->setVelocity({0, 0, 0});
    body->setPosition({0, 5, 0});
    // Longer than a spark's one second life, so the spark of the last contact has expired too, and
    // the motor has had time to recover.
    stepFor(1.1);
    EXPECT_TRUE(sparks().empty());
    EXPECT_NEAR(drone->proppelerSpeedPercentage[0], 1, 1e-3f) << "the motor worker brought it back";
}

}  // namespace
