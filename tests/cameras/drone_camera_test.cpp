/*
 * Checks the drone camera from its search for a drone to its two views and the zoom. A test sets
 * up drones and a camera, steps frames, and reads the camera's position, angles, parent and
 * warnings. In the chase view the camera trails at a world offset that the scroll wheel changes;
 * in first person it becomes a child of the drone's body or cockpit unless it already has a
 * parent. The search goes on while no drone is there, pauses while the camera object is inactive
 * and ends once a drone is found, so the order of creating, activating and stepping decides the
 * outcome.
 */
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/drone_camera.h"
#include "flight/flight_world.h"

namespace {

// Checks the axes one by one, so a failure names the axis that is off. It is reported at these
// lines and not at the caller's, so `what` has to tell the calls apart.
void expectNear(Vector3 actual, Vector3 expected, float eps, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// Compared as the whole text of a log entry, so a change of wording in the camera has to be made
// here too.
constexpr const char* kNoDroneWarning =
    "Are you supposed to have only one drone on the scene? <color=red>I can't find it!</color> -> "
    "No active DroneMovement in the scene.";

// Frames of one 0.02 s fixed step each, so one frame is one positioning step.
class FollowCamera : public FlightWorld {
protected:
    template <class Tune>
    DroneCamera* makeFollowCamera(Tune&& tune, Vector3 position = {}) {
        GameObject* o = create("Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(position);
        camera = o->addComponent<DroneCamera>(std::forward<Tune>(tune));
        return camera;
    }
    DroneCamera* makeFollowCamera(Vector3 position = {}) {
        return makeFollowCamera([](DroneCamera&) {}, position);
    }

    // A drone that stays where it is put (kinematic body) unless a case moves it.
    DroneMovement* makeStillDrone(Vector3 position, Vector3 euler = {}, bool isInPlayback = false) {
        DroneMovement* d = makeTestDrone(scene(), position, [&](DroneMovement& m) {
            // Set while the drone is being tuned, so it counts as a playback drone by the time a
            // camera searches.
            m.FlightRecorderOverride(isInPlayback);
        });
        // A kinematic body is not moved by gravity or forces, which keeps the camera's target
        // exact.
        d->OurDrone()->isKinematic = true;
        d->transform().setEulerAngles(euler);
        return d;
    }

    Vector3 cameraPosition() const { return camera->transform().position(); }
    // The camera's own warnings (drones made before it warn of a missing camera).
    std::vector<std::string> cameraWarnings() {
        std::vector<std::string> out;
        // Entries are told apart by the path of the object that logged them, so the camera has to
        // exist before this is called.
        for (const LogEntry& e : logged().entries())
            if (e.level == LogLevel::Warning && e.context == camera->gameObject()->path()) out.push_back(e.text);
        return out;
    }

    DroneCamera* camera = nullptr;
};

// ------------------------------------------------------------------ search

struct DroneSetup {
    bool isInPlayback = false;
    bool isActive = true;
};

struct SearchCase {
    const char* name;
    std::vector<DroneSetup> drones;
    int expected;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class DroneSearch : public FollowCamera, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(DroneSearch, FollowsTheLastLiveDroneElseOneInPlayback) {
    const SearchCase& c = GetParam();
    std::vector<GameObject*> drones;
    for (const DroneSetup& setup : c.drones) {
        DroneMovement* d = makeStillDrone({static_cast<float>(drones.size()) * 3, 0, 0}, {}, setup.isInPlayback);
        // Done before the camera exists, so its first search already sees the drone inactive.
        d->gameObject()->setActive(setup.isActive);
        drones.push_back(d->gameObject());
    }
    makeFollowCamera();
    stepFrames(1);
    EXPECT_EQ(camera->ourDrone.get(), drones[static_cast<std::size_t>(c.expected)]);
    EXPECT_FALSE(logged().contains(kNoDroneWarning));
}

constexpr DroneSetup kLive{false, true};
constexpr DroneSetup kPlayback{true, true};
constexpr DroneSetup kInactive{false, false};

// Among live drones the last one wins, among playback drones the first: live ones at 0 and 2
// beside playback at 1 and 3 give 2, and two playback drones give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DroneSearch,
    ::testing::Values(SearchCase{"OneLiveDrone", {kLive}, 0},
                      SearchCase{"LastOfTwoLiveDronesBesidePlayback", {kLive, kPlayback, kLive, kPlayback}, 2},
                      SearchCase{"LiveDroneAfterPlaybackOnes", {kPlayback, kPlayback, kLive}, 2},
                      SearchCase{"InactiveDroneIsSkipped", {kLive, kInactive}, 0},
                      SearchCase{"LoneDroneInPlayback", {kPlayback}, 0},
                      SearchCase{"FirstOfTwoDronesInPlayback", {kPlayback, kPlayback}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCamera, DroneSetInTheSceneIsKept) {
    DroneMovement* chosen = makeStillDrone({0, 0, 0});
    // A search would take this later drone, so keeping the first shows that the scene's choice
    // stood.
    makeStillDrone({3, 0, 0});
    makeFollowCamera([&](DroneCamera& c) { c.ourDrone = chosen->gameObject(); });
    stepFrames(2);
    EXPECT_EQ(camera->ourDrone.get(), chosen->gameObject());
}

TEST_F(FollowCamera, FindsADroneThatAppearsLateAndWarnsOnceMeanwhile) {
    makeFollowCamera();
    stepFrames(5);
    EXPECT_FALSE(camera->ourDrone);
    EXPECT_EQ(cameraWarnings(), std::vector<std::string>{kNoDroneWarning});

    DroneMovement* late = makeStillDrone({0, 0, 0});
    stepFrames(1);
    EXPECT_EQ(camera->ourDrone.get(), late->gameObject());
    EXPECT_EQ(cameraWarnings().size(), 1u);
}

TEST_F(FollowCamera, SearchHaltedByADeactivationResumesWhenActiveAgain) {
    makeFollowCamera();
    stepFrames(1);
    camera->gameObject()->setActive(false);
    stepFrames(1);
    DroneMovement* late = makeStillDrone({0, 0, 0});
    stepFrames(2);
    EXPECT_FALSE(camera->ourDrone);

    camera->gameObject()->setActive(true);
    stepFrames(1);
    EXPECT_EQ(camera->ourDrone.get(), late->gameObject());
}

TEST_F(FollowCamera, DestroyedDroneLeavesTheCameraWhereItIsAndTheSearchEnded) {
    DroneMovement* first = makeStillDrone({0, 0, 0});
    makeFollowCamera({5, 5, 5});
    stepFrames(10);
    first->gameObject()->destroy();
    stepFrames(1);
    EXPECT_FALSE(camera->ourDrone);
    const Vector3 stoppedAt = cameraPosition();

    // A live drone that a search would pick up; unlike a camera that never had a drone, this one
    // must not take it.
    makeStillDrone({20, 0, 0});
    stepFrames(10);
    EXPECT_FALSE(camera->ourDrone);
    EXPECT_EQ(cameraPosition(), stoppedAt);
}

// Any drone model behind the player-drone seam is followed like the
// quadcopter; here one without a flight model at all.
class SeamDrone : public PlayerDrone {
public:
    DRONESIM_COMPONENT(SeamDrone)
    bool isPuppet = false;
    Ref<GameObject> cockpit;
    bool isPlaybackPuppet() const override { return isPuppet; }
    GameObject* cockpitObject() const override { return cockpit.get(); }
};
const ComponentType& SeamDrone::type() {
    static const ComponentType t = ComponentType::define<SeamDrone, Component>("SeamDrone");
    return t;
}

TEST_F(FollowCamera, FollowsAnyLiveDroneModelAndRidesInItsCockpit) {
    makeStillDrone({0, 0, 0}, {}, /*isInPlayback=*/true);
    GameObject* other = create("OtherModel");
    other->transform().setPosition({4, 1, 0});
    // A child of the drone, so that the parent check below can tell the cockpit from the drone
    // object itself.
    GameObject* cockpit = create("Cockpit", other);
    other->addComponent<SeamDrone>([&](SeamDrone& d) { d.cockpit = cockpit; });
    makeFollowCamera([](DroneCamera& c) { c.FPS = true; });
    stepFrames(2);
    EXPECT_EQ(camera->ourDrone.get(), other) << "a live drone wins over the quadcopter in playback";
    EXPECT_EQ(camera->gameObject()->parent(), cockpit);
}

// --------------------------------------------------------------- keyboard

TEST_F(FollowCamera, OnlyTheFollowedDroneReadsKeysAndOnlyOnceFollowed) {
    makeFollowCamera();
    stepFrames(2);
    hold(KeyCode::W);
    // Both drones find the camera at once; the camera finds the live one at
    // its next search, after the drones' frame work.
    DroneMovement* live = makeTestDrone(scene(), {0, 10, 0}, [](DroneMovement&) {});
    DroneMovement* replayed =
        makeTestDrone(scene(), {5, 10, 0}, [](DroneMovement& d) { d.FlightRecorderOverride(true); });
    // The loop has to start with an unfollowed drone, or the frames in which W must stay false
    // would not be covered.
    ASSERT_FALSE(camera->ourDrone);
    for (int i = 0; i < 4; ++i) {
        // Read before the frame runs: the drone does its key work ahead of the camera's search, so
        // in the frame that finds it W is still false and turns true one frame later.
        const bool wasFollowed = camera->ourDrone.get() == live->gameObject();
        stepFrames(1);
        EXPECT_EQ(live->W, wasFollowed) << "frame " << i;
        EXPECT_FALSE(replayed->W) << "frame " << i;
    }
    // Without this the loop would also pass if the camera never found the drone, as both sides
    // would stay false.
    EXPECT_TRUE(live->W);
}

// -------------------------------------------------------------- chase view

struct ChaseCase {
    const char* name;
    Vector3 droneEuler;
};
void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.name; }

class ChaseView : public FollowCamera, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseView, TrailsAtTheWorldOffsetWithCriticallyDampedSmoothing) {
    const Vector3 dronePosition{4, 3, -2};
    makeStillDrone(dronePosition, GetParam().droneEuler);
    // The default offset is added in world axes whatever the drone's rotation: (4, 3, −2) gives
    // (4, 5, −6), and the gap starts the camera at (10, 2, 2).
    const Vector3 target = dronePosition + Vector3{0, 2, -4};
    const Vector3 gap{6, -3, 8};
    makeFollowCamera(target + gap);
    camera->transform().setEulerAngles({20, 45, 10});

    // A critically damped spring with 0.1 s smoothing: the gap left after t
    // seconds is (1 + ωt) e^(−ωt) of the first, ω = 2 ÷ 0.1 s.
    for (int step = 1; step <= 10; ++step) {
        stepFrames(1);
        const float t = 0.02f * static_cast<float>(step);
        // At the first step t is 0.02, so (1 + 0.4) × e^(−0.4) ≈ 0.938 of the gap is left; by the
        // tenth it is 5 × e^(−4) ≈ 0.092.
        const float left = (1 + 20 * t) * std::exp(-20 * t);
        expectNear(cameraPosition(), target + gap * left, 2e-3f, "step " + std::to_string(step));
    }
    stepFor(1);
    expectNear(cameraPosition(), target, 1e-3f);
    // Heading world +z whatever the drone's, pitch and roll as they were.
    expectNear(camera->transform().eulerAngles(), {20, 0, 10}, 1e-3f);
}

// All three expect the same path and angles, so an offset or heading taken from the drone's
// rotation would fail in the turned ones.
INSTANTIATE_TEST_SUITE_P(Cases, ChaseView,
                         ::testing::Values(ChaseCase{"DroneFacingZ", {0, 0, 0}},
                                           ChaseCase{"DroneTurnedRight", {0, 90, 0}},
                                           ChaseCase{"DroneTurnedBackAndTilted", {15, 225, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCamera, ChaseFollowsAMovingDrone) {
    DroneMovement* d = makeStillDrone({0, 0, 0});
    makeFollowCamera({0, 2, -4});
    stepFrames(5);
    d->transform().setPosition({10, 1, 30});
    stepFor(1);
    expectNear(cameraPosition(), {10, 3, 26}, 1e-3f);
}

// ------------------------------------------------------------- first person

struct FirstPersonCase {
    const char* name;
    bool hasRig;
};
void PrintTo(const FirstPersonCase& c, std::ostream* os) { *os << c.name; }

class FirstPersonView : public FollowCamera, public ::testing::WithParamInterface<FirstPersonCase> {};

TEST_P(FirstPersonView, RidesOnTheBodyOrTheParentItHas) {
    // Turned by 90° so that body axes differ from world axes: the point (0, 0.2, 0.3) in the body
    // lies at (3.3, 4.2, 5) in the world.
    DroneMovement* d = makeStillDrone({3, 4, 5}, {0, 90, 0});
    const Vector3 inside{0, 0.2f, 0.3f};
    const Vector3 turned{10, 0, 0};
    makeFollowCamera([&](DroneCamera& c) {
        c.FPS = true;
        c.positionInsideDrone = inside;
        c.rotationInsideDrone = turned;
    });
    GameObject* rig = nullptr;
    if (GetParam().hasRig) {
        rig = create("Rig");
        rig->transform().setPosition({-7, 1, 2});
        camera->gameObject()->setParent(rig);
    }
    GameObject* carrier = rig ? rig : d->gameObject();

    // The second position moves the drone while the camera rides along. With a rig the camera
    // stays with the rig instead, although the drone has moved.
    for (Vector3 dronePosition : {Vector3{3, 4, 5}, Vector3{-6, 2, 9}}) {
        d->transform().setPosition(dronePosition);
        stepFrames(1);
        EXPECT_EQ(camera->gameObject()->parent(), carrier);
        const Transform& parent = carrier->transform();
        expectNear(cameraPosition(), parent.transformPoint(inside), 1e-4f);
        EXPECT_TRUE(Quaternion::approximately(camera->transform().rotation(),
                                              parent.rotation() * Quaternion::euler(turned), 1e-4f));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPersonView,
                         ::testing::Values(FirstPersonCase{"AttachesToTheBody", false},
                                           FirstPersonCase{"KeepsAParentItAlreadyHas", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoBodyCase {
    const char* name;
    bool hasDrone;
    const char* warning;
};
void PrintTo(const NoBodyCase& c, std::ostream* os) { *os << c.name; }

class FirstPersonWithoutABody : public FollowCamera, public ::testing::WithParamInterface<NoBodyCase> {};

TEST_P(FirstPersonWithoutABody, LeavesTheCameraAloneAndWarnsOnce) {
    const NoBodyCase& c = GetParam();
    // The drone is there to be found, but with no body object the first-person view has nothing to
    // attach to.
    if (c.hasDrone) makeStillDrone({0, 0, 0})->droneObject = nullptr;
    makeFollowCamera([](DroneCamera& cam) { cam.FPS = true; cam.positionInsideDrone = {0, 1, 0}; }, {8, 9, 10});
    stepFrames(10);
    EXPECT_EQ(camera->gameObject()->parent(), nullptr);
    // positionInsideDrone must not be applied to a camera without a carrier, neither as a world
    // nor as a local position.
    EXPECT_EQ(cameraPosition(), (Vector3{8, 9, 10}));
    const std::vector<std::string> warnings = cameraWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    // Searched for within the text, because the second case gives just a part of its message.
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPersonWithoutABody,
    ::testing::Values(NoBodyCase{"NoDroneYet", false, kNoDroneWarning},
                      NoBodyCase{"DroneWithoutBodyObject", true,
                                 "has no DroneMovementScript with a droneObject;"
                                 " the first-person view waits for one."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCamera, SwitchToChaseDetachesWhereItWasKeepingPitchAndRoll) {
    makeStillDrone({0, 5, 0}, {0, 90, 0});
    makeFollowCamera([](DroneCamera& c) {
        c.FPS = true;
        c.positionInsideDrone = {0, 0.5f, 1};
        c.rotationInsideDrone = {12, 30, 8};
    });
    stepFrames(3);
    // Taken while still in first person; with the drone turned to +x the camera is at (1, 5.5, 0).
    const Vector3 wasAt = cameraPosition();
    const Vector3 wasTurned = camera->transform().eulerAngles();

    camera->FPS = false;
    stepFrames(1);
    EXPECT_EQ(camera->gameObject()->parent(), nullptr);
    // Drone (0, 5, 0) plus the offset (0, 2, −4). One step covers 0.0616 of the way, which puts
    // the camera near (0.94, 5.59, −0.25).
    const Vector3 target{0, 7, -4};
    // One smoothing step from where it was: 1 − 0.9384 of the way.
    expectNear(cameraPosition(), wasAt + (target - wasAt) * (1 - 0.9384f), 2e-3f);
    // The yaw goes to zero at once; it is not eased like the position.
    expectNear(camera->transform().eulerAngles(), {wasTurned.x, 0, wasTurned.z}, 1e-3f);
    stepFor(1);
    expectNear(cameraPosition(), target, 1e-3f);
}

// -------------------------------------------------------------- view switch

struct SwitchCase {
    const char* name;
    std::optional<KeyCode> assignedKey;   // the scene's switchViewKey, if it sets one
    KeyCode pressed;
    bool isSwitching;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class ViewSwitch : public FollowCamera, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Down on one frame, up on the next.
    void tap(KeyCode key) {
        hold(key);
        stepFrames(1);
        // The frame after the release lets the key be seen as up, so a second tap is a new press
        // and toggles again.
        releaseKey(key);
        stepFrames(1);
    }
};

TEST_P(ViewSwitch, TogglesFirstPersonAndGivesTheChaseViewItsAnglesBack) {
    const SwitchCase& c = GetParam();
    DroneMovement* d = makeStillDrone({0, 5, 0}, {10, 90, 20});
    const Vector3 inside{0, 0.1f, 0.25f};
    makeFollowCamera(
        [&](DroneCamera& cam) {
            cam.positionInsideDrone = inside;
            if (c.assignedKey) cam.switchViewKey = *c.assignedKey;
        },
        {0, 7, -4});
    // The chase pitch that has to come back after the round trip; it differs from the drone's 10°.
    camera->transform().setEulerAngles({15, 0, 0});
    stepFrames(2);

    tap(c.pressed);
    if (!c.isSwitching) {
        EXPECT_FALSE(camera->FPS);
        EXPECT_EQ(camera->gameObject()->parent(), nullptr);
        return;
    }
    EXPECT_TRUE(camera->FPS);
    EXPECT_EQ(camera->gameObject()->parent(), d->gameObject());
    expectNear(cameraPosition(), d->transform().transformPoint(inside), 1e-4f, "in the cockpit");

    tap(c.pressed);
    EXPECT_FALSE(camera->FPS);
    EXPECT_EQ(camera->gameObject()->parent(), nullptr);
    // Not the drone's pitch and roll (10, 20), which a plain switch keeps.
    expectNear(camera->transform().eulerAngles(), {15, 0, 0}, 1e-3f, "chase angles");
    stepFor(1);
    expectNear(cameraPosition(), {0, 7, -4}, 1e-3f, "back at the chase offset");
}

// Assigning a key replaces V and does not add to it, and KeyCode::None leaves V without effect.
// The controller button works beside the default key, with nothing assigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSwitch,
    ::testing::Values(SwitchCase{"DefaultKeyV", std::nullopt, KeyCode::V, true},
                      SwitchCase{"ControllerButton3", std::nullopt, joystickButton(3), true},
                      SwitchCase{"KeyTheSceneAssigns", KeyCode::F, KeyCode::F, true},
                      SwitchCase{"VAfterTheSceneAssignedAnother", KeyCode::F, KeyCode::V, false},
                      SwitchCase{"NoneSwitchesTheKeyOff", KeyCode::None, KeyCode::V, false}),
    [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------------------- zoom

struct ZoomCase {
    const char* name;
    float scroll;
    // Frames the scroll value is held for, so the total scroll is scroll × steps before the limits
    // apply.
    int steps;
    float z;
    float y;
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ScrollZoom : public FollowCamera, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ScrollZoom, MovesTheChaseTargetWithinTheDistanceLimits) {
    const ZoomCase& c = GetParam();
    makeStillDrone({0, 0, 0});
    makeFollowCamera({0, 2, -4});
    stepFrames(1);
    setAxis("Mouse ScrollWheel", c.scroll);
    stepFrames(c.steps);
    // The axis keeps its value until set again, so it goes back to 0 before the frames that let
    // the position settle.
    setAxis("Mouse ScrollWheel", 0);
    stepFrames(1);
    EXPECT_NEAR(camera->zScrollValue, c.z, 1e-4f);
    EXPECT_NEAR(camera->yScrollValue, c.y, 1e-4f);
    stepFor(1.5);
    // Scroll values add to the offset: one unit forward ends at (0, 2 − 0.5, −4 + 1) = (0, 1.5,
    // −3).
    expectNear(cameraPosition(), {0, 2 + c.y, -4 + c.z}, 1e-3f);
}

// The default offset (0, 2, −4) and scroll direction (0, −0.5, 1) lie on one
// line through the drone: the near limit is reached after 4 × (1 − 1 ÷ √20)
// units of scroll, the far limit after 4 × (30 ÷ √20 − 1) units back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollZoom,
    ::testing::Values(ZoomCase{"OneUnitForward", 1, 1, 1, -0.5f},
                      ZoomCase{"TwoHalfUnitsBack", -0.5f, 2, -1, 0.5f},
                      ZoomCase{"ForwardStopsShortOfTheDrone", 1, 50, 3.105573f, -1.552786f},
                      ZoomCase{"OneHugeScrollStopsShortOfTheDrone", 100, 1, 3.105573f, -1.552786f},
                      ZoomCase{"BackStopsAtTheFarLimit", -1, 50, -22.832816f, 11.416408f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCamera, ZoomFromOutsideTheLimitsOnlyLeadsBackIn) {
    makeStillDrone({0, 0, 0});
    // 40 units back is past the far limit of 30. With no y scroll the camera moves along z alone,
    // so scroll and distance change by the same amount.
    makeFollowCamera([](DroneCamera& c) { c.positionBehindDrone = {0, 0, -40}; c.yScrollAmountSensitivity = 0; });
    stepFrames(1);
    setAxis("Mouse ScrollWheel", -1);
    stepFrames(3);
    EXPECT_EQ(camera->zScrollValue, 0.0f) << "further out is refused";
    // 50 units would overshoot the drone; the scroll is cut to 39, which leaves the camera 1 unit
    // behind it.
    setAxis("Mouse ScrollWheel", 50);
    stepFrames(1);
    EXPECT_NEAR(camera->zScrollValue, 39, 1e-4f) << "in, up to the near limit";
}

TEST_F(FollowCamera, ChaseViewTurnsEachRotationItIsGivenAsTheFirstTurnDid) {
    makeStillDrone({0, 0, 0});
    makeFollowCamera({0, 2, -4});
    // Drops the yaw by way of Euler angles and normalizes; the camera's own result has to match
    // this bit for bit.
    auto level = [](Quaternion q) {
        const Vector3 e = q.eulerAngles();
        return Quaternion::euler({e.x, 0, e.z}).normalized();
    };
    // Comparing bytes is stricter than comparing values: it tells 0 from −0 and allows no rounding
    // difference.
    auto isSameBits = [](Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; };
    // Kept for a while once level, and turned away again in between.
    for (const Vector3& turn : {Vector3{20, 45, 10}, Vector3{5, 70, -8}, Vector3{20, 45, 10}, Vector3{0, 0, 0}}) {
        camera->transform().setEulerAngles(turn);
        Quaternion expected = camera->transform().rotation();
        for (int step = 1; step <= 4; ++step) {
            // Levelled again for each step, since a round trip through Euler angles may change the
            // last bits even with the yaw already zero.
            expected = level(expected);
            stepFrames(1);
            EXPECT_TRUE(isSameBits(camera->transform().rotation(), expected))
                << turn.x << ", " << turn.y << ", " << turn.z << " step " << step;
        }
    }
}

}  // namespace
