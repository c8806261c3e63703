// The shipped test scene (assets/scenes/quad_test.json) with the shipped
// input settings: its tuning is data no other test sees, so these cases
// hold it to what a player should get from each profile.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/drone_camera.h"
#include "flight/drone_movement.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_settings.h"
#include "platform/input/scripted_input.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scenes/asset_folder.h"
#include "platform/scenes/scene_file_catalog.h"
#include "registry/game_registry.h"
#include "support/headless_world.h"

namespace {

// Signed degrees: positive nose down, turned right, rolled left.
float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Loads the scene afresh for each test and keeps plain pointers into it. The engine's scene owns
// the drone, body and camera, and the input service owns the scripted device, so nothing here may
// be deleted or used after the scene goes.
class QuadTestScene : public HeadlessWorld {
protected:
    void SetUp() override {
        // At 0.02 s a frame, 50 frames make one simulated second; the frame counts in the cases
        // below rest on this.
        rebuildEngine(0.02);   // one fixed step per frame
        engine().addService(std::make_unique<PhysicsWorld>());
        const std::filesystem::path assets = findAssetsFolder("");
        auto settings = loadInputSettings(assets / "input.json");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the cases may
        // use the pointers below without checking them.
        ASSERT_TRUE(settings) << settings.error();
        Input* input = engine().addService(std::make_unique<Input>(engine().log(), std::move(settings).value()));
        // Ownership moves to the input service; the returned pointer stays behind so that the
        // cases can move sticks and press keys.
        script = input->addDevice(std::make_unique<ScriptedInput>());

        auto catalog = SceneFileCatalog::open(assets / "scenes", gameComponentRegistry());
        ASSERT_TRUE(catalog) << catalog.error();
        engine().setSceneCatalog(std::move(catalog).value());
        const Status loaded = engine().loadSceneNow("quad_test");
        ASSERT_TRUE(loaded) << loaded.error();

        GameObject* quad = scene().find("Quadcopter");
        ASSERT_NE(quad, nullptr);
        drone = quad->getComponent<DroneMovement>();
        ASSERT_NE(drone, nullptr);
        body = drone->OurDrone();
        ASSERT_NE(body, nullptr);
        GameObject* cameraObject = scene().findWithTag("MainCamera");
        ASSERT_NE(cameraObject, nullptr);
        camera = cameraObject->getComponent<DroneCamera>();
        ASSERT_NE(camera, nullptr);
        stepFrames(1);
    }

    // The index must be set before the call, which copies the profile at that index into the
    // drone's own fields.
    void selectProfile(int index) {
        drone->_profileIndex = index;
        drone->UpdateValuesFromEditor();
    }
    // Level and at rest at `altitude`, far from the ground's help.
    void placeInTheAir(float altitude = 20) {
        // Speed and spin are cleared along with the pose, or motion left over from an earlier
        // measurement would carry into the next one.
        drone->transform().setPosition({0, altitude, 0});
        drone->transform().setEulerAngles({0, 0, 0});
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    // Stick positions as the pilot sees them: throttle 0 (centre) to 1 (up),
    // the others −1..1 with + for nose down, roll right and yaw right.
    void setStick(const std::string& axis, float value) { script->setAxis(axis, value, frame()); }
    // Throttle is the one stick whose sign is flipped: full up, 1, goes to the axis as -1, while
    // pitch and yaw are passed on as given.
    void throttle(float value) { setStick(drone->right_analog_y, -value); }
    void yaw(float value) { setStick(drone->right_analog_x, value); }
    void pitch(float value) { setStick(drone->left_analog_y, value); }
    // Altitude change over `seconds` at a throttle, starting level and at rest
    // with that throttle's lift already on (it reaches the body two steps
    // after the stick moves).
    float climbAt(float stick, double seconds) {
        throttle(stick);
        placeInTheAir();
        stepFrames(3);
        // The warm-up frames above have already moved the drone, so it is put back at the start
        // height and at rest; only the lift from the stick is kept.
        placeInTheAir();
        stepFor(seconds);
        // The 20 is placeInTheAir's default altitude, so the two must change together. A result of
        // -0.3 means the drone ended at 19.7.
        return altitude() - 20;
    }

    void hold(KeyCode key) { script->press(key, frame()); }
    void releaseKey(KeyCode key) { script->release(key, frame()); }
    std::int64_t frame() { return engine().time().frameCount(); }
    float altitude() const { return body->position().y; }

    ScriptedInput* script = nullptr;
    DroneMovement* drone = nullptr;
    Rigidbody* body = nullptr;
    DroneCamera* camera = nullptr;
};

TEST_F(QuadTestScene, OwnTuningIsTheSelectedProfile) {
    // No profile is applied on waking, so the drone's own values must be the
    // selected profile's, or re-selecting it would change how it flies.
    using D = DroneMovementScript;
    // Each member pointer is paired with its name so that a mismatch says which field differs. A
    // tuning field missing from these two tables is not compared, so a new one has to be added
    // here.
    const std::pair<const char*, float D::*> numbers[] = {
        {"maxSpeed", &D::maxSpeed},
        {"maxThrottleForce", &D::maxThrottleForce},
        {"maxPitchForce", &D::maxPitchForce},
        {"maxRollForce", &D::maxRollForce},
        {"maxRotateForce", &D::maxRotateForce},
        {"angleLimit", &D::angleLimit},
        {"minDrag", &D::minDrag},
        {"maxDrag", &D::maxDrag},
        {"maxAngularDrag", &D::maxAngularDrag},
        {"minAngularDrag", &D::minAngularDrag},
        {"angularDragZeroingTime", &D::angularDragZeroingTime},
        {"rotationSlowDown", &D::rotationSlowDown},
        {"dronePitchAmplifier", &D::dronePitchAmplifier},
        {"soundMultiplier", &D::soundMultiplier},
        {"angularSoundMultiplier", &D::angularSoundMultiplier},
        {"staticSoundMultiplier", &D::staticSoundMultiplier},
        {"staticSoundStartPos", &D::staticSoundStartPos}};
    const std::pair<const char*, CurveRef D::*> curves[] = {
        {"dragValueCurve", &D::dragValueCurve},
        {"inputThrottleCurve", &D::inputThrottleCurve},
        {"inputPitchThrottleCurve", &D::inputPitchThrottleCurve},
        {"inputYawThrottleCurve", &D::inputYawThrottleCurve},
        {"inputRollThrottleCurve", &D::inputRollThrottleCurve}};
    // The values are copied before selectProfile overwrites the same fields; read afterwards, they
    // would only be compared with themselves.
    std::vector<float> ownNumbers;
    for (const auto& [name, field] : numbers) ownNumbers.push_back(drone->*field);
    std::vector<CurveRef> ownCurves;
    for (const auto& [name, field] : curves) ownCurves.push_back(drone->*field);
    const bool wasLocked = drone->angleLocked;

    selectProfile(drone->_profileIndex);
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(drone->*numbers[i].second, ownNumbers[i]) << numbers[i].first;
    EXPECT_EQ(drone->angleLocked, wasLocked);
    for (std::size_t i = 0; i < std::size(curves); ++i) {
        // This reads the drone's field after the profile was selected again, so it is the
        // profile's curve, while ownCurves holds the one the scene gave the drone.
        const CurveRef& profile = drone->*curves[i].second;
        ASSERT_TRUE(profile && ownCurves[i]) << curves[i].first;
        // The curves are compared by what they return, not by identity. Steps of 0.05 up to step
        // 26 reach t = 1.3, so the stretch beyond 1 has to agree too.
        for (int step = 0; step <= 26; ++step) {
            const float t = 0.05f * static_cast<float>(step);
            EXPECT_FLOAT_EQ(profile->evaluate(t), ownCurves[i]->evaluate(t)) << curves[i].first << " at " << t;
        }
    }
}

// The lock flag says what the profile is expected to do and picks the branch in the tilt test; it
// is not read from the scene.
struct ProfileCase {
    const char* name;
    int index;
    bool isAngleLocked;
};
// GoogleTest finds this by argument lookup and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ShippedProfile : public QuadTestScene, public ::testing::WithParamInterface<ProfileCase> {};

// Each climbAt call starts again from rest at the same height, so the measurements do not build on
// one another.
TEST_P(ShippedProfile, HoversNearMidThrottleClimbsAndDescends) {
    selectProfile(GetParam().index);
    EXPECT_NEAR(climbAt(0.5f, 3), 0, 0.3f) << "mid throttle holds";
    // This reads the speed left at the end of the three-second hover, so it has to stay ahead of
    // the next climbAt call.
    EXPECT_NEAR(body->velocity().y, 0, 0.1f);
    EXPECT_LT(climbAt(0.45f, 2), -0.3f) << "a little less sinks";
    EXPECT_GT(climbAt(0.55f, 2), 0.3f) << "a little more rises";
    EXPECT_GT(climbAt(1, 1), 2) << "full throttle climbs briskly";
    // Stick centred: a controlled descent, not a drop.
    const float drop = climbAt(0, 1.5);
    EXPECT_LT(drop, -1);
    // The bound is the distance of a free fall: 0.5 × 9.81 × 1.5² is about 11.04 m. Ending above
    // it shows that something still slows the descent.
    EXPECT_GT(drop, -0.5f * 9.81f * 1.5f * 1.5f);
}

TEST_P(ShippedProfile, FullPitchTiltsForwardAndTheLockHoldsItNearTheLimit) {
    selectProfile(GetParam().index);
    placeInTheAir(40);
    throttle(0.6f);
    pitch(1);
    float maxTilt = 0;
    // Fifty frames are one second. The largest tilt on the way is kept, since a drone that is free
    // to flip can end the second at any angle.
    for (int i = 0; i < 50; ++i) {
        stepFrames(1);
        // Without signedAngle a slightly raised nose, read as 350 degrees, would count as a huge
        // forward tilt instead of -10.
        maxTilt = std::max(maxTilt, signedAngle(drone->transform().eulerAngles().x));
    }
    if (GetParam().isAngleLocked) {
        // The command stops at the limit; the rate it had carries it a little past.
        EXPECT_GT(maxTilt, drone->angleLimit);
        EXPECT_LT(maxTilt, drone->angleLimit + 20);
        EXPECT_GT(body->velocity().z, 1) << "tilted forward, it flies forward";
    } else {
        EXPECT_GT(maxTilt, 80) << "free to flip";
    }
}

// The index is the profile's place in the drone's list. The last argument makes the case name part
// of the test name, so names must be unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Profiles, ShippedProfile,
                         ::testing::Values(ProfileCase{"Advanced", 0, false}, ProfileCase{"Intermediate", 1, true},
                                           ProfileCase{"Beginner", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuadTestScene, ProfilesTurnFromGentleToSharpWithinAControllableRange) {
    float lastRate = 0;
    // The order runs from Beginner to Advanced, because each rate is compared with the one
    // measured just before it.
    for (int index : {2, 1, 0}) {
        SCOPED_TRACE("profile " + std::to_string(index));
        selectProfile(index);
        placeInTheAir();
        throttle(0.5f);
        yaw(1);
        stepFor(1);
        // The body reports radians per second. The limits below are in degrees, but the stopping
        // check at the end of the loop is in radians: 0.05 is about 2.9 degrees per second.
        const float rateDegPerSec = body->angularVelocity().y * Mathf::kRad2Deg;
        EXPECT_GT(rateDegPerSec, 60);
        EXPECT_LT(rateDegPerSec, 360);
        // Each profile must turn more than a fifth faster than the last: after 100 degrees per
        // second, the next needs over 120. The first round compares with 0, so there only the
        // fixed range matters.
        EXPECT_GT(rateDegPerSec, lastRate * 1.2f);
        lastRate = rateDegPerSec;
        yaw(0);
        stepFor(0.3);
        EXPECT_LT(std::fabs(body->angularVelocity().y), 0.05f) << "stops soon after the stick is let go";
    }
}

TEST_F(QuadTestScene, KeyboardFliesItFromTheGroundAndVSwitchesTheView) {
    // The resting height is read from the scene rather than assumed, so moving the start point
    // does not upset the climb check.
    const float ground = altitude();
    hold(KeyCode::I);
    stepFor(1);
    EXPECT_GT(altitude(), ground + 1.5f) << "I climbs";

    hold(KeyCode::W);
    stepFor(0.3);
    releaseKey(KeyCode::W);
    // W is already released here; the half second gives the tilt time to turn into forward speed.
    stepFor(0.5);
    EXPECT_GT(signedAngle(drone->transform().eulerAngles().x), 5) << "W lowers the nose";
    EXPECT_GT(body->velocity().z, 0.5f) << "and it moves forward";

    hold(KeyCode::L);
    stepFor(0.5);
    releaseKey(KeyCode::L);
    EXPECT_GT(signedAngle(drone->transform().eulerAngles().y), 15) << "L turns right";

    releaseKey(KeyCode::I);
    stepFor(3);
    EXPECT_LT(body->velocity().y, -0.5f) << "letting go of I descends";

    hold(KeyCode::V);
    stepFrames(2);
    EXPECT_TRUE(camera->FPS);
    // Besides setting the flag, the switch has to hang the camera's object under the drone, so
    // that it moves along with it.
    EXPECT_EQ(camera->gameObject()->parent(), drone->gameObject());
}

}  // namespace
