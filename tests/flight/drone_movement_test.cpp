/*
 * Flies a simulated drone step by step and checks its motion, its published values and its
 * warnings. Commands come from held keys or from the custom feed; they are conditioned in one
 * step, turned into forces and drag by the drone's workers, and then show up in the drone's fields
 * and on its rigid body. A test therefore sets up the drone first, changes its inputs, steps, and
 * only then reads, with enough steps for the change to come through. Later tests cover playback
 * override, flight profiles, bad scene data, copying, scene reload and how the fields and the
 * workers exchange values between steps.
 */
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "flight_world.h"
#include "platform/math/mathf.h"
#include "platform/render/gizmo_drawer.h"

namespace {

// Prints both vectors on failure, where a bare EXPECT_TRUE would only say false.
void expectNear(Vector3 actual, Vector3 expected, float eps, const std::string& what) {
    EXPECT_TRUE(Vector3::approximately(actual, expected, eps))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Pitch as a signed angle: positive nose down.
float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// `drone` and `body` come from FlightWorld and may be used once makeDrone has run.
class DroneFlight : public FlightWorld {
protected:
    // Keyboard flying needs the follow camera on this drone.
    void followWithCamera() { makeCamera(drone->gameObject()); }
    float altitude() const { return body->position().y; }
};

// -------------------------------------------------------------- throttle

TEST_F(DroneFlight, HoverThrottleHoldsAltitude) {
    makeDrone(hoverOnFeed);
    // Free fall over 3 s is 0.5 × 9.81 × 9, about 44 m, so the 1 m band around the starting height
    // clearly tells hovering from falling.
    stepFor(3);
    // The lift arrives two steps late (conditioning, then the motor cycle),
    // so the drone sinks a little before it holds; unpowered it would fall 44 m.
    EXPECT_NEAR(altitude(), 10, 1);
    EXPECT_NEAR(body->velocity().y, 0, 0.15f);
    expectNear(body->angularVelocity(), Vector3::zero(), 1e-3f, "no rotation from even lift");
}

TEST_F(DroneFlight, HoldingThrottleClimbsAndReleasingItDescends) {
    makeDrone();
    followWithCamera();
    hold(KeyCode::I);
    stepFor(1);
    EXPECT_GT(altitude(), 10.5f);
    EXPECT_GT(body->velocity().y, 1);

    releaseKey(KeyCode::I);
    // Two seconds, because the climb speed gathered while the key was down has to be used up
    // before the drone sinks.
    stepFor(2);
    EXPECT_LT(body->velocity().y, 0);
    EXPECT_NEAR(drone->Vertical_I, 0, 1e-3f);
}

TEST_F(DroneFlight, NegativeThrottleKeepsTheLastThrottleForce) {
    makeDrone([](DroneMovement& d) {
        d.customFeed = true;
        // The curve rises from 0.1 at feed 0 to 1 at feed 1, so 0.6 gives 0.1 + 0.9 × 0.6 = 0.64
        // of the maximum.
        d.inputThrottleCurve = linearCurve(0, 0.1f, 1, 1);
    });
    const float max = drone->maxThrottleForce;
    struct Step {
        float feed;
        float expectedLift;
    } steps[] = {{0.6f, 0.64f * max}, {-0.5f, 0.64f * max}, {-1, 0.64f * max}, {0, 0.1f * max}};
    // The order matters: both negative feeds must still show the 0.64 left by the first step. The
    // closing 0 shows that zero is an ordinary feed, evaluated to 0.1, and does not hold the old
    // force.
    for (const Step& s : steps) {
        drone->CustomFeed_throttle = s.feed;
        // The feed is conditioned at the end of one step and used by the next.
        stepFrames(2);
        expectNear(drone->throttleForce, drone->transform().up() * s.expectedLift, 1e-4f,
                   "feed " + std::to_string(s.feed));
    }
}

// ------------------------------------------------------------ attitude

TEST_F(DroneFlight, KeyboardForwardLowersTheNoseAndTheDroneMovesForward) {
    makeDrone();
    followWithCamera();
    // Throttle is held along with pitch because the forward push comes from tilted lift.
    hold(KeyCode::I);
    hold(KeyCode::W);
    stepFor(0.6);
    // Euler angles read 0 to 360, so a slightly raised nose would come out near 350 without the
    // signed form.
    const float pitch = signedAngle(drone->transform().eulerAngles().x);
    EXPECT_GT(pitch, 2);
    EXPECT_LT(pitch, 45);
    EXPECT_GT(body->velocity().z, 0.05f);
}

TEST_F(DroneFlight, KeyboardYawRightTurnsRight) {
    // A weak rotate force keeps half a second of yaw inside the 90 degrees checked below.
    makeDrone([](DroneMovement& d) { d.maxRotateForce = 0.2f; });
    body->useGravity = false;
    followWithCamera();
    hold(KeyCode::L);
    stepFor(0.5);
    const float heading = signedAngle(drone->transform().eulerAngles().y);
    EXPECT_GT(heading, 2);
    EXPECT_LT(heading, 90);
}

TEST_F(DroneFlight, AngleLockStopsATiltAtTheLimit) {
    // The free pass is the control: it shows that the same command does go beyond the limit when
    // nothing holds it, so the locked pass means something.
    for (bool isLocked : {true, false}) {
        SCOPED_TRACE(isLocked ? "locked" : "free");
        engine().resetScene();   // a fresh drone per pass
        makeDrone([&](DroneMovement& d) {
            d.customFeed = true;
            d.CustomFeed_pitch = 1;
            d.angleLocked = isLocked;
            d.angleLimit = 20;
        });
        body->useGravity = false;
        float maxPitch = 0;
        for (int i = 0; i < 150; ++i) {
            stepFrames(1);
            const float x = drone->transform().eulerAngles().x;
            // Nose-up pitch reads as 270 to 360 and must not be taken for a large nose-down angle.
            // The peak is kept, not the final value, so a brief overshoot counts too.
            if (x < 90) maxPitch = std::max(maxPitch, x);
        }
        if (isLocked) {
            // The drone has to reach the 20 degree limit, not merely stay below it, and may
            // overshoot by less than 5.
            EXPECT_GT(maxPitch, 19);
            EXPECT_LT(maxPitch, 25);
        } else {
            EXPECT_GT(maxPitch, 30);
        }
    }
}

TEST_F(DroneFlight, StruckMotorTipsTheDroneTowardsItAndRecovers) {
    makeDrone(hoverOnFeed);
    stepFor(0.5);
    // Propellers 0 and 2 sit on one diagonal, so their height difference shows pitch and roll
    // together.
    GameObject* frontLeft = drone->proppelers[0].get();
    GameObject* rearRight = drone->proppelers[2].get();
    EXPECT_NEAR(frontLeft->transform().position().y, rearRight->transform().position().y, 1e-3f);

    drone->SlowdownThisProppelerSpeed(frontLeft, 0);
    // A strike takes effect at once in the health factor; the weaker force only appears after the
    // next step.
    EXPECT_FLOAT_EQ(drone->proppelerSpeedPercentage[0], 0.4f);
    stepFrames(1);
    EXPECT_LT(drone->proppelerForces[0].length(), drone->proppelerForces[1].length());
    // A few more steps let the uneven lift build up a spin that can be measured.
    stepFrames(4);
    const Vector3 spin = body->angularVelocity();
    EXPECT_GT(spin.x, 0) << "nose down";
    EXPECT_GT(spin.z, 0) << "left side down";
    stepFor(0.3);
    EXPECT_LT(frontLeft->transform().position().y, rearRight->transform().position().y - 0.005f);

    // Health climbs back to 1 by itself, and with even lift again the leftover spin dies away.
    stepFor(1.5);
    for (float health : drone->proppelerSpeedPercentage) EXPECT_NEAR(health, 1, 1e-3f);
    EXPECT_LT(body->angularVelocity().length(), 0.01f);
}

TEST_F(DroneFlight, FlipDroneTurnsAboutTheVerticalDropsRollAndKeepsVelocities) {
    makeDrone();
    body->useGravity = false;
    // Pitch 10 is kept, yaw 350 + 180 wraps round to 170, and roll 120 becomes 0.
    drone->transform().setEulerAngles({10, 350, 120});
    body->setVelocity({1, 2, 3});
    drone->FlipDrone();
    expectNear(drone->transform().eulerAngles(), {10, 170, 0}, 1e-3f, "flipped");
    expectNear(body->velocity(), {1, 2, 3}, 1e-5f, "velocity kept");

    hold(KeyCode::Space);
    stepFrames(1);
    // 170 + 180 = 350. The tolerance is wider than above because a whole simulation step runs
    // along with the flip.
    expectNear(drone->transform().eulerAngles(), {10, 350, 0}, 0.5f, "Space flips again");
}

TEST_F(DroneFlight, DebugViewDrawsTheCentreOfMassCommandsAndPropellerForces) {
    makeDrone([](DroneMovement& d) {
        // The hover feed is set first and the pitch command is laid over it.
        hoverOnFeed(d);
        d.CustomFeed_pitch = 0.5f;
        d.centerOfMass = {0.1f, -0.05f, 0.2f};
        d.centerOfMassGizmoColor = Color::cyan();
    });
    body->useGravity = false;
    // Turned by 90 degrees so that body axes and world axes differ: forward is now world x, and an
    // offset drawn along the world axes would land in the wrong place.
    drone->transform().setEulerAngles({0, 90, 0});
    stepFrames(3);
    GizmoDrawer draw;
    draw.collect(scene());

    ASSERT_EQ(draw.spheres().size(), 1u);
    const Transform& t = drone->transform();
    expectNear(draw.spheres()[0].center, t.position() + t.forward() * 0.2f + t.right() * 0.1f - t.up() * 0.05f, 1e-5f,
               "centre of mass in the body's axes");
    EXPECT_EQ(draw.spheres()[0].radius, 0.1f);
    EXPECT_EQ(draw.spheres()[0].color, Color::cyan());

    // Pitch, roll, yaw and throttle commands, then per propeller its force and its stick share.
    const auto& segments = draw.segments();
    // Four command rays plus two rays for each of the four propellers make 12. Segments 4 and 5
    // belong to propeller 0.
    ASSERT_EQ(segments.size(), 4u + 2u * 4u);
    const Color commandColors[] = {Color::red(), Color::green(), Color::green(), Color::red()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(segments[i].color, commandColors[i]) << "command ray " << i;
    const Vector3 propeller = drone->proppelers[0]->transform().position();
    EXPECT_EQ(segments[4].color, Color::magenta());
    expectNear(segments[4].from, propeller, 1e-5f, "force ray starts at the propeller");
    // Force rays are drawn at a quarter of the force's size.
    expectNear(segments[4].to, propeller + drone->proppelerForces[0] * 0.25f, 1e-5f, "force ray");
    EXPECT_EQ(segments[5].color, Color::blue());
    // The share ray starts where the force ray ends, moved 0.01 along the drone's forward axis.
    expectNear(segments[5].from, segments[4].to + t.forward() * 0.01f, 1e-5f, "share ray follows the force ray");
    expectNear(segments[5].to - segments[5].from, t.up() * drone->proppelerForceBasedOnJoystickInput[0] * 0.25f,
               1e-5f, "share ray");
}

// ----------------------------------------------------- playback override

TEST_F(DroneFlight, FlightRecorderOverrideLeavesTheBodyAlone) {
    makeDrone([](DroneMovement& d) {
        // Full throttle and pitch, so that any force getting through to the body would be plain to
        // see.
        d.customFeed = true;
        d.CustomFeed_throttle = 1;
        d.CustomFeed_pitch = 1;
        d.flightRecorderOverride = true;
        // No engine damping either, so any change would be the flight model's.
        d.minAngularDrag = d.maxAngularDrag = 0;
        d.minDrag = d.maxDrag = 0;
    });
    body->useGravity = false;
    // The body's own damping is cleared too; the starting velocities must come out of ten steps as
    // they went in.
    body->angularDrag = 0;
    body->setVelocity({1, 0, 0});
    body->setAngularVelocity({0, 0.5f, 0});
    stepFrames(10);
    expectNear(body->velocity(), {1, 0, 0}, 1e-4f, "no propeller force");
    expectNear(body->angularVelocity(), {0, 0.5f, 0}, 1e-4f, "neither damped nor increased");
    // Without this the test would also pass if the flight model had simply not run.
    EXPECT_NE(drone->rollForce, Vector3::zero()) << "the workers still run";
}

TEST_F(DroneFlight, FlightRecorderOverrideKeepsDragCentreOfMassAndConditioning) {
    makeDrone([](DroneMovement& d) {
        d.customFeed = true;
        d.CustomFeed_pitch = 1;
        d.flightRecorderOverride = true;
        // A pitch command is being given, so angular drag is expected at its maximum rather than
        // easing to the minimum.
        d.maxAngularDrag = 3;
        d.centerOfMass = {0, -0.05f, 0.1f};
    });
    stepFrames(3);
    EXPECT_EQ(body->angularDrag, 3.0f);
    EXPECT_GE(drone->currentDrag, drone->minDrag);
    EXPECT_EQ(body->drag, drone->currentDrag);
    // The body's centre of mass is optional; a value here means that the drone has set one, even
    // under the override.
    ASSERT_TRUE(body->centerOfMass->has_value());
    EXPECT_EQ(*body->centerOfMass.get(), drone->centerOfMass);
    EXPECT_EQ(drone->Vertical_W, 1.0f);
}

TEST_F(DroneFlight, AngularDragEasesToItsMinimumWithoutACommand) {
    makeDrone(hoverOnFeed);
    // Set after makeDrone, to start well above the minimum of 0.5. One step closes 4% of the gap
    // of 1.5, which is 0.06. Hovering throttle alone does not count as a command that raises
    // angular drag.
    body->angularDrag = 2;
    stepFrames(1);
    // 2 + (0.5 - 2) × 0.02 × 2
    EXPECT_NEAR(body->angularDrag, 1.94f, 1e-5f);
}

// ---------------------------------------------------------------- profiles

Profile distinctProfile(float base) {
    // Numbers step up from `base`, so a value copied into the wrong field or from the wrong slot
    // shows: base 200 gives a maxSpeed of 201 and a rotationSlowDown of 217, clear of the ranges
    // for 100 and 300.
    Profile p;
    p.maxSpeed = base + 1;
    p.maxThrottleForce = base + 2;
    p.maxPitchForce = base + 3;
    p.maxRollForce = base + 4;
    p.maxRotateForce = base + 5;
    p.angleLocked = true;
    p.angleLimit = base + 6;
    // Zero on purpose: the drone starts with 1, so a copy that skipped zeros as unset would be
    // noticed.
    p.dronePitchAmplifier = 0;
    p.soundMultiplier = base + 8;
    p.angularSoundMultiplier = base + 9;
    p.staticSoundMultiplier = base + 10;
    p.staticSoundStartPos = base + 11;
    p.minDrag = base + 12;
    p.maxDrag = base + 13;
    // Each call builds new curve objects, so two profiles never share one.
    p.speedValueCurve = linearCurve(0, 0.5f, 1, 1);
    p.inputThrottleCurve = linearCurve(0, 0, 1, 1);
    p.inputPitchThrottleCurve = linearCurve(0, 0, 1, 2);
    p.inputYawThrottleCurve = linearCurve(0, 0, 1, 3);
    p.inputRollThrottleCurve = linearCurve(0, 0, 1, 4);
    p.maxAngularDrag = base + 14;
    p.minAngularDrag = base + 15;
    p.angularDragZeroingTime = base + 16;
    p.rotationSlowDown = base + 17;
    return p;
}

class FlightProfiles : public FlightWorld {};

TEST_F(FlightProfiles, SwitchCopiesTheSelectedProfileAndSharesItsCurves) {
    makeDrone();
    EXPECT_EQ(drone->dronePitchAmplifier, 1.0f);
    drone->profiles = {distinctProfile(100), distinctProfile(200), distinctProfile(300)};
    // Propeller health is flight state, not tuning, and has to survive a switch.
    const float healthBefore = drone->proppelerSpeedPercentage[0];

    for (int pass = 0; pass < 2; ++pass) {   // the same profile again changes nothing
        drone->_profileIndex = 1;
        drone->UpdateValuesFromEditor();
        const Profile& p = drone->profiles[1];
        const DroneMovement& d = *drone;
        EXPECT_EQ(d.maxSpeed, p.maxSpeed);
        EXPECT_EQ(d.maxThrottleForce, p.maxThrottleForce);
        EXPECT_EQ(d.maxPitchForce, p.maxPitchForce);
        EXPECT_EQ(d.maxRollForce, p.maxRollForce);
        EXPECT_EQ(d.maxRotateForce, p.maxRotateForce);
        EXPECT_EQ(d.angleLocked, p.angleLocked);
        EXPECT_EQ(d.angleLimit, p.angleLimit);
        EXPECT_EQ(d.dronePitchAmplifier, 0.0f) << "even when the profile leaves it at 0";
        EXPECT_EQ(d.soundMultiplier, p.soundMultiplier);
        EXPECT_EQ(d.angularSoundMultiplier, p.angularSoundMultiplier);
        EXPECT_EQ(d.staticSoundMultiplier, p.staticSoundMultiplier);
        EXPECT_EQ(d.staticSoundStartPos, p.staticSoundStartPos);
        EXPECT_EQ(d.minDrag, p.minDrag);
        EXPECT_EQ(d.maxDrag, p.maxDrag);
        // The curves are held by shared pointer, so equality here means the very same object, not
        // one with equal points.
        EXPECT_EQ(d.dragValueCurve, p.speedValueCurve);
        EXPECT_EQ(d.inputThrottleCurve, p.inputThrottleCurve);
        EXPECT_EQ(d.inputPitchThrottleCurve, p.inputPitchThrottleCurve);
        EXPECT_EQ(d.inputYawThrottleCurve, p.inputYawThrottleCurve);
        EXPECT_EQ(d.inputRollThrottleCurve, p.inputRollThrottleCurve);
        EXPECT_EQ(d.maxAngularDrag, p.maxAngularDrag);
        EXPECT_EQ(d.minAngularDrag, p.minAngularDrag);
        EXPECT_EQ(d.angularDragZeroingTime, p.angularDragZeroingTime);
        EXPECT_EQ(d.rotationSlowDown, p.rotationSlowDown);
        EXPECT_EQ(d.proppelerSpeedPercentage[0], healthBefore);
    }
}

TEST_F(FlightProfiles, IndexOutsideTheThreeSlotsChangesNothing) {
    makeDrone();
    drone->profiles = {distinctProfile(100), distinctProfile(200), distinctProfile(300)};
    const float maxSpeed = drone->maxSpeed;
    // The nearest invalid index on either side of 0 to 2.
    for (int index : {-1, 3}) {
        drone->_profileIndex = index;
        drone->UpdateValuesFromEditor();
        EXPECT_EQ(drone->maxSpeed, maxSpeed);
    }
    // Checks the message for the second index, 3.
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "DroneMovementScript has no flight profile 3 (profiles are 0 "
                                                     "to 2); the tuning stays as it is."));
}

TEST_F(FlightProfiles, SwitchChangesTheDragCurveFromTheWorkersNextCycle) {
    makeDrone(hoverOnFeed);
    stepFrames(5);
    const float before = drone->currentDrag;
    // Hovering drag sits between 0.5 and 0.6, well away from the 1.5 expected after the switch.
    EXPECT_GE(before, 0.5f);
    EXPECT_LT(before, 0.6f);

    Profile p = distinctProfile(0);
    p.minDrag = 0;
    p.maxDrag = 3;
    // A constant curve takes speed out of the sum: 0 + 0.5 × (3 - 0) = 1.5 however the drone
    // moves.
    p.speedValueCurve = std::make_shared<const ResponseCurve>(ResponseCurve::constant(0.5f));
    // Thrust stays as it was, so that the switch does not upset the hover.
    p.maxThrottleForce = drone->maxThrottleForce;
    drone->profiles[2] = p;
    drone->_profileIndex = 2;
    drone->UpdateValuesFromEditor();
    EXPECT_EQ(drone->currentDrag, before) << "nothing until a cycle runs";
    stepFrames(1);
    EXPECT_NEAR(drone->currentDrag, 1.5f, 1e-5f);
    EXPECT_EQ(body->drag, 1.5f);
}

// ------------------------------------------------------------- bad data

TEST_F(DroneFlight, MissingCurvesAndZeroMaxSpeedWarnOnceAndNeverGiveNaN) {
    makeDrone([](DroneMovement& d) {
        hoverOnFeed(d);
        d.CustomFeed_pitch = 0.5f;
        d.maxSpeed = 0;
        d.dragValueCurve = nullptr;
        d.inputThrottleCurve = nullptr;
        d.inputPitchThrottleCurve = nullptr;
    });
    stepFrames(20);
    // Counts the warnings that contain `text`. Twenty steps have run by now, so a warning repeated
    // in each step would give far more than 1.
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& t : logged().texts(LogLevel::Warning)) n += t.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("no dragValueCurve"), 1);
    EXPECT_EQ(count("no inputThrottleCurve"), 1);
    EXPECT_EQ(count("no inputPitchThrottleCurve"), 1);
    EXPECT_EQ(count("maxSpeed 0"), 1);
    // With no curve to evaluate, drag rests at its minimum.
    EXPECT_EQ(drone->currentDrag, drone->minDrag);
    for (const Vector3& f : drone->proppelerForces) expectNear(f, Vector3::zero(), 0, "no lift without a curve");
    EXPECT_EQ(drone->pitchThrottleForce, Vector3::zero());
    // A NaN in any force would carry over into the position when the body is moved, so the
    // position is a good place to look for one.
    EXPECT_FALSE(std::isnan(body->position().y));
}

TEST_F(DroneFlight, WrongPropellerCountIsReportedAndTheRestStillFly) {
    makeDrone([](DroneMovement& d) {
        hoverOnFeed(d);
        // Drops the last propeller and leaves the other three at their indices.
        d.proppelers.pop_back();
    });
    stepFrames(10);
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "DroneMovementScript needs exactly 4 proppelers, the scene "
                                                     "gives 3; only the first 4 carry force, a missing one none."));
    EXPECT_GT(body->angularVelocity().length(), 0) << "three propellers lift unevenly";
}

TEST_F(DroneFlight, CopiedDroneFliesOnItsOwnState) {
    makeDrone(hoverOnFeed);
    stepFrames(3);
    // Copied after some steps, so the source already has running workers and live values.
    GameObject* copyObject = scene().instantiate(*drone->gameObject());
    auto* copy = copyObject->getComponent<DroneMovement>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->proppelers[0]->parent(), copyObject) << "references follow the copy";
    EXPECT_EQ(copy->OurDrone(), copyObject->getComponent<Rigidbody>());

    // The index alone picks the propeller; the object may be null.
    drone->SlowdownThisProppelerSpeed(nullptr, 1);
    stepFrames(1);
    // Compared with 1 and not with the struck value, since health is already recovering during the
    // step.
    EXPECT_LT(drone->proppelerSpeedPercentage[1], 1.0f);
    EXPECT_EQ(copy->proppelerSpeedPercentage[1], 1.0f) << "the copy has workers and health of its own";
    EXPECT_GT(copy->proppelerForces[1].y, 0);
}

// ----------------------------------------------------------- scene reload

class CountingCatalog : public SceneCatalog {
public:
    // The count lives in the test and the catalog only points to it, so the variable must exist
    // whenever a scene is built.
    explicit CountingCatalog(int* builds) : m_builds(builds) {}
    // One scene at index 0; any other index has no name.
    std::optional<std::string> nameAt(int index) const override {
        return index == 0 ? std::optional<std::string>("quad") : std::nullopt;
    }
    // Each build adds a new drone to the scene it is given, so the count equals the number of
    // loads.
    Status build(Engine&, Scene& scene, const std::string& name) override {
        ++*m_builds;
        m_lastName = name;
        makeTestDrone(scene, {0, 1, 0}, [](DroneMovement&) {});
        return Status::success();
    }
    std::string m_lastName;

private:
    int* m_builds;
};

TEST_F(DroneFlight, ReturnReloadsTheActiveScene) {
    int builds = 0;
    auto catalog = std::make_unique<CountingCatalog>(&builds);
    // Taken before the move: the engine owns the catalog from then on, and this pointer is how the
    // test still reads the last name.
    CountingCatalog* raw = catalog.get();
    engine().setSceneCatalog(std::move(catalog));
    ASSERT_TRUE(engine().loadSceneNow("quad"));
    EXPECT_EQ(builds, 1);
    // makeDrone is not needed here, because the catalog's build has put a drone in the scene and
    // that drone reacts to the key.
    hold(KeyCode::Return);
    stepFrames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(raw->m_lastName, "quad");
}

// ------------------------------------------------ workers between fixed steps

bool isSameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

TEST_F(DroneFlight, PublishedFieldsOverwrittenBetweenStepsAreTakenBackUnchanged) {
    makeDrone(hoverOnFeed);
    stepFrames(3);
    // These three are results of the workers: the drone's fields are copies, and whatever a test
    // writes there is replaced at the next take.
    const float drag = drone->currentDrag;
    const Vector3 rate = drone->rollForce;
    const Vector3 force = drone->proppelerForces[0];
    drone->currentDrag = 123;
    drone->rollForce = {9, 9, 9};
    drone->proppelerForces[0] = {};
    // No cycle has run since the last take: the frame's take still restores them.
    drone->update();
    EXPECT_EQ(drone->currentDrag, drag);
    EXPECT_TRUE(isSameBits(drone->rollForce, rate));
    EXPECT_TRUE(isSameBits(drone->proppelerForces[0], force));

    // A health factor written straight into the field reaches the motor worker.
    drone->proppelerSpeedPercentage[1] = 0.5f;
    drone->update();
    EXPECT_EQ(drone->proppelerSpeedPercentage[1], 0.5f);
    stepFrames(1);
    EXPECT_LT(drone->proppelerForces[1].length(), drone->proppelerForces[0].length());
}

TEST_F(DroneFlight, ACycleAskedForBetweenFramesReadsTheDroneAsItStands) {
    makeDrone(hoverOnFeed);
    stepFrames(3);
    // Makes sure 1.5 is not there already, or the check at the end would prove nothing.
    ASSERT_NE(drone->currentDrag, 1.5f);
    // Whatever the curve gives, the drag is clamped to the one value left.
    drone->minDrag = 1.5f;
    drone->maxDrag = 1.5f;
    // Limits first, then the cycle that reads them, then update() to take the result into the
    // field. No fixed step runs in between.
    drone->DragManagerCalculation();
    drone->update();
    EXPECT_EQ(drone->currentDrag, 1.5f);
}

TEST_F(DroneFlight, EulerReadingFollowsEveryNewRotationBitForBit) {
    makeDrone();
    // Kinematic, so that gravity and lift cannot turn the body away from the rotation under test.
    body->isKinematic = true;
    // The repeated turn checks an unchanged rotation. {-0.0f, 0, 0} follows {0, 0, 0} because the
    // two compare equal while their bits differ, and 89.99 lies just short of straight down, where
    // Euler angles become touchy.
    const Vector3 turns[] = {{10, 20, 30}, {10, 20, 30}, {350, 90, 0}, {0, 0, 0}, {-0.0f, 0, 0}, {89.99f, 45, 270}};
    for (const Vector3& turn : turns) {
        drone->transform().setEulerAngles(turn);
        const Vector3 expected = drone->transform().rotation().eulerAngles();
        EXPECT_TRUE(isSameBits(drone->eulerAngles(), expected)) << turn.x << ", " << turn.y << ", " << turn.z;
        EXPECT_TRUE(isSameBits(drone->eulerAngles(), expected)) << "read again";
        stepFrames(1);
        // The reading a step stores for itself must match the one asked for directly, down to the
        // last bit.
        EXPECT_TRUE(isSameBits(drone->ourDroneRotation, expected)) << "the step's own reading";
    }
}

}  // namespace
