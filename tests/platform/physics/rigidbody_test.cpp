/*
 * Checks rigid body motion against closed-form numbers: free fall, forces away from the centre of
 * mass, drag, the spin limit, kinematic bodies, placement through transforms, and bad setups. Most
 * tests build objects through the fixture, change a body, advance it with stepFrames and compare
 * velocities or positions. Forces and velocity writes need a step before they show in the motion,
 * while placement is checked by a ray cast with no step in between. The expected values in the
 * force table are written for a step of 0.02 s.
 */
#include <cmath>
#include <string>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"

namespace {

class RigidbodyTest : public PhysicsFixture {};

// Semi-implicit Euler adds g·step to the speed and then moves by the new speed, so after n steps
// the fall is g·step²·(1 + 2 + … + n) = g·step²·n(n + 1)/2. With 50 steps of 0.02 s that is about
// 5.003 m, against 4.905 m for the continuous fall. Updating the position first would give n(n -
// 1)/2 and fail the very first check.
TEST_F(RigidbodyTest, FreeFallFollowsSemiImplicitEulerAtTheFixedStep) {
    GameObject* ball = at("Ball", {0, 100, 0});
    addSphere(ball, 0.5f);
    Rigidbody* body = ball->addComponent<Rigidbody>([](Rigidbody& r) { r.angularDrag = 0; });
    const float g = physics->gravity().length();
    ASSERT_FLOAT_EQ(g, 9.81f);

    // The velocity is updated before the position, so the first step already moves.
    stepFrames(1);
    EXPECT_NEAR(ball->transform().position().y, 100 - g * kStep * kStep, 1e-5);

    stepFrames(49);
    const int n = 50;
    const float t = n * kStep;
    EXPECT_NEAR(ball->transform().position().y, 100 - g * kStep * kStep * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(body->velocity().y, -g * t, 1e-4);
    // The continuous fall, within the integrator's lead of g·step·t/2.
    EXPECT_NEAR(ball->transform().position().y, 100 - g * t * t / 2, g * kStep * t / 2 + 1e-3);
    // Compared exactly, because gravity along y must not leak even a rounding error into the other
    // axes.
    EXPECT_EQ(ball->transform().position().x, 0);
    EXPECT_EQ(ball->transform().position().z, 0);
}

TEST_F(RigidbodyTest, GravityFollowsTheWorldVectorAndTheBodysSwitch) {
    // The sideways vector replaces the default pull instead of adding to it, which is why y must
    // stay exactly 0 below. Ten steps at 2 m/s² give 0.4 m/s along x.
    physics->setGravity({2, 0, 0});
    GameObject* pulled = at("Pulled", {0, 0, 0});
    addSphere(pulled, 0.5f);
    Rigidbody* pulledBody = pulled->addComponent<Rigidbody>();
    GameObject* floating = at("Floating", {0, 10, 0});
    addSphere(floating, 0.5f);
    floating->addComponent<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });

    stepFrames(10);
    EXPECT_NEAR(pulledBody->velocity().x, 2 * 10 * kStep, 1e-5);
    EXPECT_EQ(pulled->transform().position().y, 0);
    expectNear(floating->transform().position(), {0, 10, 0}, 0);
}

// A 2 x 1 x 1 box of 2 kg at (3, 4, 5): inertia about x is 2/12·(1+1) = 1/3,
// about y and z 2/12·(4+1) = 5/6.
struct OffsetForceCase {
    const char* name;
    ForceMode mode;
    Vector3 force;
    Vector3 offsetFromCentre;   // where the force acts, from the object's origin
    // Left empty, the centre of mass comes from the colliders; a set value overrides it, in the
    // object's own space.
    std::optional<Vector3> centerOfMass;
    // The body starts at rest, so these changes are also the velocities expected after one step.
    Vector3 velocityChange;
    Vector3 angularVelocityChange;
};

class RigidbodyOffsetForce : public PhysicsFixture, public ::testing::WithParamInterface<OffsetForceCase> {};

TEST_P(RigidbodyOffsetForce, TurnsTheBodyByTheTorqueAboutItsCentreOfMass) {
    const OffsetForceCase& c = GetParam();
    GameObject* o = at("Box", {3, 4, 5});
    addBox(o, {2, 1, 1});
    Rigidbody* body = addFreeBody(o, 2);
    body->centerOfMass = c.centerOfMass;

    // The point is given in world space, so an offset of (1, 0, 0) from the box at (3, 4, 5) acts
    // at (4, 4, 5). An offset passed without the object's position would give a quite different
    // lever.
    body->addForceAtPosition(c.force, o->transform().position() + c.offsetFromCentre, c.mode);
    stepFrames(1);

    expectNear(body->velocity(), c.velocityChange, 1e-5f);
    expectNear(body->angularVelocity(), c.angularVelocityChange, 1e-5f);
    // Forces are used up by the step.
    Vector3 w = body->angularVelocity();
    // No force is added for this step, so a force kept from the previous one would show up as a
    // second change in spin.
    stepFrames(1);
    expectNear(body->angularVelocity(), w, 1e-6f);
}

// Worked through: the first impulse gives 3/2 = 1.5 m/s and 3/(5/6) = 3.6 rad/s. The force acts
// for one step only, giving 5·0.02/2 = 0.05 m/s and 2.5·0.02·3 = 0.15 rad/s. VelocityChange takes
// r × F = (0, 0, 1) directly as rad/s, with no division by mass or inertia. In the last case the
// torque is -0.5·4 = -2 and the inertia 4/3, so the spin is -1.5 rad/s.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, RigidbodyOffsetForce,
    ::testing::Values(
        // Up at the right end: torque r × F = (0, 0, 3), the body rolls left.
        OffsetForceCase{"ImpulseUpAtTheRightEndRollsLeft", ForceMode::Impulse, {0, 3, 0}, {1, 0, 0}, {},
                        {0, 1.5f, 0}, {0, 0, 3 / (5.0f / 6)}},
        // Forward at the top: torque (2.5, 0, 0) over one step, the nose goes down.
        OffsetForceCase{"ForceForwardAtTheTopPitchesDown", ForceMode::Force, {0, 0, 5}, {0, 0.5f, 0}, {},
                        {0, 0, 5 * 0.02f / 2}, {2.5f * 0.02f * 3, 0, 0}},
        OffsetForceCase{"VelocityChangeIgnoresMassAndInertia", ForceMode::VelocityChange, {0, 1, 0}, {1, 0, 0}, {},
                        {0, 1, 0}, {0, 0, 1}},
        // Through an explicit centre of mass off the origin: no turn at all.
        OffsetForceCase{"ThroughTheCentreOfMassOnlyPushes", ForceMode::Impulse, {0, 4, 0}, {0.5f, 0, 0},
                        Vector3{0.5f, 0, 0}, {0, 2, 0}, {0, 0, 0}},
        // At the origin with the centre moved right: the lever is -0.5 on x, so
        // it rolls right; the inertia now refers to the moved centre (5/6 + 2·0.25).
        OffsetForceCase{"AtTheOriginWithTheCentreMovedRollsRight", ForceMode::Impulse, {0, 4, 0}, {0, 0, 0},
                        Vector3{0.5f, 0, 0}, {0, 2, 0}, {0, 0, -2 / (5.0f / 6 + 0.5f)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ChildCollidersSetTheAutomaticCentreOfMass) {
    // One box on a child 2 m to the right: the centre of mass sits there, so
    // a push through that point does not turn the body.
    GameObject* o = at("Body", {0, 0, 0});
    // The body is added before the child's box exists, so its centre of mass has to take in
    // colliders that arrive later. Were it left at the origin, the push at x = 2 would have a 2 m
    // lever and spin the body.
    Rigidbody* body = addFreeBody(o);
    addBox(at("Part", {2, 0, 0}, o), {1, 1, 1});

    body->addForceAtPosition({0, 1, 0}, {2, 0, 0}, ForceMode::Impulse);
    stepFrames(1);
    expectNear(body->velocity(), {0, 1, 0}, 1e-5f);
    expectNear(body->angularVelocity(), {0, 0, 0}, 1e-5f);
}

struct DragCase {
    const char* name;
    float drag;
    float angularDrag;
};

class RigidbodyDrag : public PhysicsFixture, public ::testing::WithParamInterface<DragCase> {};

// Each step divides the velocity by 1 + drag·step, so n steps scale it by that factor to the power
// -n and its direction stays the same. For the heavy case the factor is 1.1, and 1.1 to the power
// -25 is about 0.092, which takes the starting speed of 5 m/s down to about 0.46 m/s. An
// exponential decay would miss the tolerance.
TEST_P(RigidbodyDrag, DampsEachStepByOnePlusDragTimesStep) {
    const DragCase& c = GetParam();
    GameObject* o = at("Ball", {0, 0, 0});
    addSphere(o, 0.5f);
    Rigidbody* body = addFreeBody(o);
    body->drag = c.drag;
    body->angularDrag = c.angularDrag;
    const Vector3 v0{3, 0, -4};
    const Vector3 w0{0, 2, 1};
    body->setVelocity(v0);
    body->setAngularVelocity(w0);

    const int n = 25;
    stepFrames(n);
    const float linear = std::pow(1 + c.drag * kStep, static_cast<float>(-n));
    const float angular = std::pow(1 + c.angularDrag * kStep, static_cast<float>(-n));
    expectNear(body->velocity(), v0 * linear, 1e-5f);
    expectNear(body->angularVelocity(), w0 * angular, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyDrag,
                         ::testing::Values(DragCase{"None", 0, 0}, DragCase{"Light", 0.5f, 2},
                                           DragCase{"Heavy", 5, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kick far past the limit leaves the body spinning at the limit about
// the kick's axis; a spin below it, or a body without a limit, is left alone.
TEST_F(RigidbodyTest, SpinIsCutToTheMaximumAngularVelocityAfterDrag) {
    struct Case {
        float limit;
        Vector3 kick;      // rad/s, added before the step
        Vector3 expected;  // rad/s after it
    };
    // One step of angular drag 0.5 divides the spin by 1.01, so the 6 rad/s kick ends near 5.94,
    // under its limit of 7.
    const float damped = 1 / (1 + 0.5f * kStep);
    // The second kick has length 500 and direction (0.6, 0, -0.8), so cutting it to 7 gives (4.2,
    // 0, -5.6): the whole vector is scaled, not each axis clamped. A limit of 0 means no limit,
    // and only drag acts on that spin. The order matters too: cutting before drag would leave
    // about 6.93, outside the tolerance of 0.007.
    const Case cases[] = {
        {7, {0, 0, 2000}, {0, 0, 7}},
        {7, {300, 0, -400}, {4.2f, 0, -5.6f}},
        {7, {0, 6, 0}, {0, 6 * damped, 0}},
        {0, {0, 0, 2000}, {0, 0, 2000 * damped}},
    };
    for (const Case& c : cases) {
        // All cases put their plate at the same point, so one left over from the case before would
        // overlap the new one.
        freshWorld();
        GameObject* o = at("Plate", {0, 5, 0});
        addBox(o, {0.8f, 0.12f, 0.8f});
        Rigidbody* body = addFreeBody(o);
        body->useGravity = false;
        body->angularDrag = 0.5f;
        body->maxAngularVelocity = c.limit;
        body->addTorque(c.kick, ForceMode::VelocityChange);
        stepFrames(1);
        // The tolerance grows with the expected spin, since results between 6 and 2000 rad/s can't
        // share one absolute error.
        expectNear(body->angularVelocity(), c.expected, 1e-3f * c.expected.length());
    }
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndGravityButCanBePlaced) {
    GameObject* o = at("Lift", {0, 1, 0});
    addBox(o, {1, 1, 1});
    Rigidbody* body = o->addComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    body->addForce({100, 0, 0});
    body->addTorque({0, 50, 0}, ForceMode::Impulse);
    body->setVelocity({1, 2, 3});
    body->setAngularVelocity({0, 1, 0});
    stepFrames(10);

    // Zero tolerance: neither gravity, the force, the torque nor the stored velocities may move a
    // kinematic body at all.
    expectNear(o->transform().position(), {0, 1, 0}, 0);
    EXPECT_TRUE(Quaternion::approximately(o->transform().rotation(), Quaternion::identity()));
    // Its velocities are stored, not acted on.
    expectNear(body->velocity(), {1, 2, 3}, 0);
    expectNear(body->angularVelocity(), {0, 1, 0}, 0);

    body->setPosition({5, 0, 0});
    expectNear(o->transform().position(), {5, 0, 0}, 0);
    // No step runs after setPosition, so the ray proves that the collider moved along with the
    // transform. From y = 10 down to the box's top at 0.5 is 9.5 m.
    auto hit = physics->raycast({5, 10, 0}, Vector3::down(), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, o);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicBodyItSweepsInto) {
    GameObject* pusher = at("Pusher", {0, 0, 0});
    addBox(pusher, {1, 1, 1});
    Rigidbody* pushing = pusher->addComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    GameObject* crate = at("Crate", {1.2f, 0, 0});
    addBox(crate, {1, 1, 1});
    Rigidbody* crateBody = addFreeBody(crate);

    // The unit boxes start with a gap of 0.2 m and the pusher advances 0.05 m per step, so they
    // touch after about four steps and the rest push the crate. The target is renewed before each
    // step because one movePosition covers one step's motion.
    for (int i = 1; i <= 10; ++i) {
        pushing->movePosition({0.05f * static_cast<float>(i), 0, 0});
        stepFrames(1);
    }
    // Only a lower bound, well under the pusher's own 0.05/0.02 = 2.5 m/s, as the exact speed
    // depends on how contacts are solved.
    EXPECT_GT(crateBody->velocity().x, 0.5f);
    EXPECT_GT(crate->transform().position().x, 1.2f);
}

TEST_F(RigidbodyTest, WritingTheTransformPlacesTheBodyAndKeepsItsVelocities) {
    GameObject* o = at("Drone", {0, 0, 0});
    addBox(o, {1, 1, 1});
    Rigidbody* body = addFreeBody(o);
    body->setVelocity({2, 0, 0});
    body->setAngularVelocity({0, 0.5f, 0});
    stepFrames(5);

    // After five steps the body has drifted and turned, so both writes are real changes. They
    // override its pose, while the velocities must carry on from the new place.
    o->transform().setPosition({0, 10, 0});
    o->transform().setRotation(Quaternion::identity());
    // The body is there at once, before any step.
    auto hit = physics->raycast({0, 20, 0}, Vector3::down(), 30);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);

    stepFrames(1);
    expectNear(o->transform().position(), {2 * kStep, 10, 0}, 1e-5f);
    expectNear(body->velocity(), {2, 0, 0}, 1e-6f);
    expectNear(body->angularVelocity(), {0, 0.5f, 0}, 1e-6f);
    // One step at 0.5 rad/s turns the body by 0.01 rad, about 0.57 degrees, counted from the
    // identity rotation just written.
    EXPECT_NEAR(o->transform().eulerAngles().y, 0.5f * kStep * Mathf::kRad2Deg, 1e-3);
}

TEST_F(RigidbodyTest, MovingTheParentOfABodyPlacesIt) {
    GameObject* rig = at("Rig", {0, 0, 0});
    GameObject* o = at("Drone", {0, 0, 0}, rig);
    addBox(o, {1, 1, 1});
    addFreeBody(o);
    stepFrames(1);

    // Only the parent is written, yet the body's collider must follow before the next step: its
    // near face is then at 7 - 0.5 = 6.5 m.
    rig->transform().setPosition({0, 0, 7});
    auto hit = physics->raycast({0, 0, 0}, Vector3::forward(), 30);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4);
}

TEST_F(RigidbodyTest, TorqueAboutTheRightAxisLowersTheNose) {
    GameObject* o = at("Drone", {0, 0, 0});
    addBox(o, {1, 0.2f, 1});
    Rigidbody* body = addFreeBody(o);
    // The body isn't rotated yet, so its own x axis is still the world's. A positive turn about x
    // carries +z towards -y, which lowers the nose.
    body->addRelativeTorque({0.05f, 0, 0}, ForceMode::Impulse);
    stepFrames(10);

    EXPECT_GT(body->angularVelocity().x, 0);
    Vector3 forward = o->transform().forward();
    EXPECT_LT(forward.y, -0.05f);
    EXPECT_GT(forward.z, 0.9f);
    // Just above 0 means nose down in the engine's angles.
    EXPECT_GT(o->transform().eulerAngles().x, 0);
    // The upper bound also rules out a small nose-up angle reported as nearly 360.
    EXPECT_LT(o->transform().eulerAngles().x, 90);
}

TEST_F(RigidbodyTest, RelativeForceActsAlongTheBodysOwnAxes) {
    GameObject* o = at("Drone", {0, 0, 0});
    o->transform().setEulerAngles({0, 90, 0});   // forward is now world right
    addBox(o, {1, 1, 1});
    Rigidbody* body = addFreeBody(o);
    // The push along the body's own +z must come out along world +x; applied in world space it
    // would give (0, 0, 1).
    body->addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    stepFrames(1);
    expectNear(body->velocity(), {1, 0, 0}, 1e-5f);
}

TEST_F(RigidbodyTest, BadMassIsReportedOnceAndReadAsTiny) {
    GameObject* o = at("Ball", {0, 10, 0});
    addSphere(o, 0.5f);
    Rigidbody* body = o->addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 0; });
    stepFrames(20);
    // Twenty steps with the same bad mass must leave a single message, not one for each step.
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "Rigidbody mass 0 is not above 0: using 1e-7 kg"));
    // Gravity is an acceleration, so even the tiny replacement mass falls normally.
    EXPECT_LT(body->velocity().y, 0);
}

TEST_F(RigidbodyTest, WithoutAWorldEachComponentLogsOneErrorAndDoesNothing) {
    rebuildEngine(kStep);   // no PhysicsWorld this time
    GameObject* o = at("Drone", {0, 5, 0});
    BoxCollider* box = addBox(o, {1, 1, 1});
    Rigidbody* body = o->addComponent<Rigidbody>();
    // Switching the object off and on makes its components try to join again; the count of two
    // errors below shows that the retry stays silent.
    o->setActive(false);
    o->setActive(true);
    body->addForce({0, 100, 0});
    body->setVelocity({1, 0, 0});
    stepFrames(10);

    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(logged().contains(LogLevel::Error,
                                  "Rigidbody has no physics world to join: the engine has no PhysicsWorld service"));
    EXPECT_TRUE(logged().contains(LogLevel::Error,
                                  "BoxCollider has no physics world to join: the engine has no PhysicsWorld service"));
    // The force, the velocity and the ten frames leave the object exactly in place, as nothing
    // simulates it.
    expectNear(o->transform().position(), {0, 5, 0}, 0);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace
