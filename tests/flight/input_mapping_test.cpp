/*
 * Checks how held keys, a custom feed and controller sticks turn into the drone's paired axis
 * values and its eight direction flags. The first two groups set fields on a bare
 * DroneMovementScript and call SettingControllerToInputSettings directly, so no scene or frame is
 * involved. The later groups build a drone through FlightWorld, set axes or hold keys, step frames
 * and read the drone's fields back. Order matters there: the camera link is made at the end of a
 * frame, so flags that depend on it show up one frame later. The last test drives CustomInputDemo,
 * which fills the drone's feed fields from four axes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flight/custom_input_demo.h"
#include "flight_world.h"

namespace {

// --------------------------------------------------------- keyboard values

constexpr unsigned kW = 1, kS = 2, kA = 4, kD = 8, kI = 16, kK = 32, kJ = 64, kL = 128;

// One row holds a set of flags down for the whole run and watches a single axis value, so a row
// also shows what a key leaves alone.
struct KeyboardCase {
    const char* name;
    float stepSeconds;
    unsigned held;
    // A pointer to member lets one test body start and check whichever axis field the row names.
    float DroneMovementScript::*value;
    float start;
    std::vector<float> expected;   // after each step
};

class KeyboardConditioning : public ::testing::TestWithParam<KeyboardCase> {};

// The flags are set once and stay put, while the watched value carries over from call to call.
// Each expected number therefore depends on the one before it.
TEST_P(KeyboardConditioning, EasesEachValueTowardsItsFlagsTarget) {
    const KeyboardCase& c = GetParam();
    DroneMovementScript d;
    d.fixedDeltaTime = c.stepSeconds;
    d.W = c.held & kW;
    d.S = c.held & kS;
    d.A = c.held & kA;
    d.D = c.held & kD;
    d.I = c.held & kI;
    d.K = c.held & kK;
    d.J = c.held & kJ;
    d.L = c.held & kL;
    d.*c.value = c.start;
    // The length of expected decides how many steps are run, so a row with one number checks one
    // step.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        d.SettingControllerToInputSettings();
        EXPECT_NEAR(d.*c.value, c.expected[i], 1e-4f) << "after step " << i + 1;
    }
}

using D = DroneMovementScript;
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardConditioning,
    ::testing::Values(
        KeyboardCase{"ForwardFromRest", 0.02f, kW, &D::Vertical_W, 0, {0.2f, 0.36f, 0.488f}},
        KeyboardCase{"ReleaseDecaysByFourFifths", 0.02f, 0, &D::Vertical_W, 1, {0.8f, 0.64f, 0.512f}},
        KeyboardCase{"BackGoesNegative", 0.02f, kS, &D::Vertical_S, 0, {-0.2f, -0.36f}},
        KeyboardCase{"LeftGoesNegative", 0.02f, kA, &D::Horizontal_A, 0, {-0.2f}},
        KeyboardCase{"YawLeftGoesPositive", 0.02f, kJ, &D::Horizontal_J, 0, {0.2f}},
        KeyboardCase{"YawRightGoesNegative", 0.02f, kL, &D::Horizontal_L, 0, {-0.2f}},
        KeyboardCase{"ThrottleDownKeyLeavesThrottleToDecay", 0.02f, kK, &D::Vertical_I, 0.5f, {0.4f, 0.32f}},
        KeyboardCase{"LongStepOvershoots", 0.15f, kI, &D::Vertical_I, 0, {1.5f, 0.75f, 1.125f}},
        KeyboardCase{"VeryLongStepStaysBounded", 0.5f, kI, &D::Vertical_I, 0, {2, 0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opposite keys do not clear each other: each eases its own field to its own target, and only the
// sum is zero. After 200 steps the remaining gap is 0.8 to the power 200, far below the tolerance.
TEST(KeyboardConditioning, ForwardAndBackTogetherCancel) {
    DroneMovementScript d;
    d.fixedDeltaTime = 0.02f;
    d.W = d.S = true;
    for (int i = 0; i < 200; ++i) d.SettingControllerToInputSettings();
    EXPECT_NEAR(d.Vertical_W, 1, 1e-4f);
    EXPECT_NEAR(d.Vertical_S, -1, 1e-4f);
    EXPECT_NEAR(d.Vertical_W + d.Vertical_S, 0, 1e-4f);
}

// -------------------------------------------------------------- custom feed

struct FeedCase {
    const char* name;
    float pitch, roll, yaw, throttle;
    unsigned flags;   // W S A D I K J L expected set
};

class CustomFeedConditioning : public ::testing::TestWithParam<FeedCase> {};

// One call is enough and the comparisons are exact, because feed values are copied without the
// easing that keys get. Both members of a pair receive the same number.
TEST_P(CustomFeedConditioning, CopiesTheFeedAndSetsTheFlags) {
    const FeedCase& c = GetParam();
    DroneMovementScript d;
    d.customFeed = true;
    d.joystick_turned_on = true;   // the feed wins
    d.CustomFeed_pitch = c.pitch;
    d.CustomFeed_roll = c.roll;
    d.CustomFeed_yaw = c.yaw;
    d.CustomFeed_throttle = c.throttle;
    d.SettingControllerToInputSettings();
    EXPECT_EQ(d.Vertical_W, c.pitch);
    EXPECT_EQ(d.Vertical_S, c.pitch);
    EXPECT_EQ(d.Horizontal_D, c.roll);
    EXPECT_EQ(d.Horizontal_A, c.roll);
    EXPECT_EQ(d.Vertical_I, c.throttle);
    EXPECT_EQ(d.Vertical_K, c.throttle);
    // Yaw is the one feed axis stored with its sign turned: a feed of 0.5 must give -0.5 in both
    // members.
    EXPECT_EQ(d.Horizontal_L, -c.yaw);
    EXPECT_EQ(d.Horizontal_J, -c.yaw);
    // Packs the flags into the same bits the table uses, so a single comparison also catches a
    // flag that is set when it should not be.
    const unsigned flags = (d.W ? kW : 0) | (d.S ? kS : 0) | (d.A ? kA : 0) | (d.D ? kD : 0) | (d.I ? kI : 0) |
                           (d.K ? kK : 0) | (d.J ? kJ : 0) | (d.L ? kL : 0);
    EXPECT_EQ(flags, c.flags);
}

// The rows fix an uneven rule: one flag of a pair needs a stored value above zero, the other is
// set by any non-zero value. Pitch 0.3 gives W and S, while -0.3 gives S alone. For yaw the rule
// applies after the sign turn, so a feed of -0.5 is stored as 0.5 and sets both L and J.
INSTANTIATE_TEST_SUITE_P(Cases, CustomFeedConditioning,
                         ::testing::Values(FeedCase{"Rest", 0, 0, 0, 0, 0},
                                           FeedCase{"PositiveYawTurnsLeft", 0, 0, 0.5f, 0, kJ},
                                           FeedCase{"NegativeYawTurnsRight", 0, 0, -0.5f, 0, kJ | kL},
                                           FeedCase{"PitchBack", -0.3f, 0, 0, 0, kS},
                                           FeedCase{"PitchForwardSetsBothFlags", 0.3f, 0, 0, 0, kW | kS},
                                           FeedCase{"RollRight", 0, 0.2f, 0, 0, kA | kD},
                                           FeedCase{"RollLeft", 0, -0.2f, 0, 0, kA},
                                           FeedCase{"ThrottleUp", 0, 0, 0, 0.6f, kI | kK},
                                           FeedCase{"ThrottleDown", 0, 0, 0, -0.6f, kK}),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- controller

enum class Stick { LeftY, LeftX, RightY, RightX };

struct StickCase {
    const char* name;
    Stick stick;
    JoystickDrivingAxis axis;
    float value;           // raw and filtered
    float expected;        // both members of the pair and the feed field
    bool positiveFlag;     // W, D, I or L
    bool negativeFlag;     // S, A, K or J
};

class ControllerMapping : public FlightWorld, public ::testing::WithParamInterface<StickCase> {};

// Maps a single stick to a single flight axis and checks the pair, the feed field and both flags.
// The camera must follow this drone, or the flags would stay false.
TEST_P(ControllerMapping, EachStickRowHasItsOwnSigns) {
    const StickCase& c = GetParam();
    makeDrone([&](DroneMovement& d) {
        d.joystick_turned_on = true;
        // Clears the default mapping first, so that no stick other than the row's can write to the
        // axis under test.
        d.left_analog_y_movement = d.left_analog_x_movement = JoystickDrivingAxis::none;
        d.right_analog_y_movement = d.right_analog_x_movement = JoystickDrivingAxis::none;
        // Stick values index both this array and names below, so the two must list the sticks in
        // the order of the enum.
        JoystickDrivingAxis* slots[] = {&d.left_analog_y_movement, &d.left_analog_x_movement,
                                        &d.right_analog_y_movement, &d.right_analog_x_movement};
        *slots[static_cast<int>(c.stick)] = c.axis;
    });
    makeCamera(drone->gameObject());
    // The axis names are read from the drone itself, which keeps the test valid if the default
    // names change.
    const std::string names[] = {drone->left_analog_y, drone->left_analog_x, drone->right_analog_y,
                                 drone->right_analog_x};
    setAxis(names[static_cast<int>(c.stick)], c.value);
    // The camera is found at the end of the first frame; flags are read from the second.
    stepFrames(2);

    struct Pair {
        float* first;
        float* second;
        float* feed;
        bool* positive;
        bool* negative;
    };
    DroneMovement& d = *drone;
    // Indexed by the numeric value of JoystickDrivingAxis, so the order here must match that enum.
    // The empty first entry holds null pointers, and a row that selected it would dereference
    // them.
    const Pair pairs[] = {
        {},
        {&d.Vertical_W, &d.Vertical_S, &d.CustomFeed_pitch, &d.W, &d.S},
        {&d.Horizontal_D, &d.Horizontal_A, &d.CustomFeed_roll, &d.D, &d.A},
        {&d.Vertical_I, &d.Vertical_K, &d.CustomFeed_throttle, &d.I, &d.K},
        {&d.Horizontal_L, &d.Horizontal_J, &d.CustomFeed_yaw, &d.L, &d.J},
    };
    const Pair& p = pairs[static_cast<int>(c.axis)];
    EXPECT_FLOAT_EQ(*p.first, c.expected);
    EXPECT_FLOAT_EQ(*p.second, c.expected);
    EXPECT_FLOAT_EQ(*p.feed, c.expected);
    EXPECT_EQ(*p.positive, c.positiveFlag);
    EXPECT_EQ(*p.negative, c.negativeFlag);
}

using Axis = JoystickDrivingAxis;
// The sign depends on both stick and axis. The right vertical stick is turned round for throttle
// and pitch but not for roll, and the right horizontal one for pitch but not for yaw or throttle.
// So -0.6 on the right vertical stick gives a throttle of 0.6 and sets I.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerMapping,
    ::testing::Values(StickCase{"LeftVerticalPitch", Stick::LeftY, Axis::pitch, 0.5f, 0.5f, true, false},
                      StickCase{"LeftHorizontalRoll", Stick::LeftX, Axis::roll, -0.2f, -0.2f, false, true},
                      StickCase{"LeftVerticalThrottle", Stick::LeftY, Axis::throttle, 0.3f, 0.3f, true, false},
                      StickCase{"LeftHorizontalYaw", Stick::LeftX, Axis::yaw, -0.4f, -0.4f, false, true},
                      StickCase{"RightVerticalThrottlePushedAway", Stick::RightY, Axis::throttle, -0.6f, 0.6f, true,
                                false},
                      StickCase{"RightVerticalThrottlePulled", Stick::RightY, Axis::throttle, 0.6f, -0.6f, false,
                                true},
                      StickCase{"RightVerticalPitch", Stick::RightY, Axis::pitch, 0.4f, -0.4f, false, true},
                      StickCase{"RightVerticalRoll", Stick::RightY, Axis::roll, 0.4f, 0.4f, true, false},
                      StickCase{"RightHorizontalYaw", Stick::RightX, Axis::yaw, 0.7f, 0.7f, true, false},
                      StickCase{"RightHorizontalPitch", Stick::RightX, Axis::pitch, 0.3f, -0.3f, false, true},
                      StickCase{"RightHorizontalThrottle", Stick::RightX, Axis::throttle, 0.3f, 0.3f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class ControllerInput : public FlightWorld {};

// The left vertical stick asks for a roll of 0.5 and the right horizontal one for -0.3. The result
// is -0.3, so the later write replaces the earlier one; the two are not added, and the larger does
// not win.
TEST_F(ControllerInput, LaterStickAxisWinsWhenTwoDriveTheSameFlightAxis) {
    makeDrone([](DroneMovement& d) {
        d.joystick_turned_on = true;
        d.left_analog_y_movement = JoystickDrivingAxis::roll;
        d.right_analog_x_movement = JoystickDrivingAxis::roll;
    });
    makeCamera(drone->gameObject());
    setAxis("Vertical", 0.5f);
    setAxis("Horizontal_Right", -0.3f);
    stepFrames(2);
    EXPECT_FLOAT_EQ(drone->Horizontal_D, -0.3f);
    EXPECT_FALSE(drone->D);
    EXPECT_TRUE(drone->A);
}

// No camera is made here. The stick value still arrives in full, while W stays false even though
// 0.5 would set it.
TEST_F(ControllerInput, ValuesFlowBeforeTheCameraIsKnownButFlagsWait) {
    makeDrone([](DroneMovement& d) { d.joystick_turned_on = true; });
    setAxis("Vertical", 0.5f);
    stepFrames(2);
    EXPECT_FLOAT_EQ(drone->Vertical_W, 0.5f);
    EXPECT_FALSE(drone->W);
}

// ----------------------------------------------------------------- keyboard

class KeyboardInput : public FlightWorld {};

// Both keys stay down from the start, so each change in the flags below comes from the camera link
// and not from new input.
TEST_F(KeyboardInput, KeysReachTheFlagsOnlyWhileTheCameraFollowsThisDrone) {
    makeDrone();
    hold(KeyCode::W);
    hold(KeyCode::L);
    stepFrames(3);
    EXPECT_FALSE(drone->W) << "no camera yet";
    EXPECT_EQ(drone->Vertical_W, 0.0f);
    // Three frames without a camera must log one warning, not one per frame.
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "<color=red>Missing main camera! check the tags!</color> -> "
                                                     "No object is tagged \"MainCamera\"."));

    GameObject* other = create("OtherDrone");
    CameraScript* camera = makeCamera(other);
    // The first frame finds the camera and the second would read the keys, so W staying false is
    // down to the followed drone.
    stepFrames(2);
    EXPECT_EQ(drone->mainCamera.get(), camera);
    EXPECT_FALSE(drone->W) << "the camera follows another drone";

    camera->ourDrone = drone->gameObject();
    // The link already exists, so a single frame is enough once the camera follows this drone.
    stepFrames(1);
    EXPECT_TRUE(drone->W);
    EXPECT_TRUE(drone->L);
    EXPECT_FALSE(drone->S);
    // 0.2 is one easing step of 0.02 s, although this is the second frame with the flag set: the
    // values run one frame behind the flags.
    stepFrames(1);
    EXPECT_FLOAT_EQ(drone->Vertical_W, 0.2f);
    EXPECT_FLOAT_EQ(drone->Horizontal_L, -0.2f);

    releaseKey(KeyCode::W);
    stepFrames(1);
    EXPECT_FALSE(drone->W);
}

// A follow camera that is not the game's: the drone asks only the seam.
class FixedFollower : public DroneFollower {
public:
    DRONESIM_COMPONENT(FixedFollower)
    Ref<GameObject> followed;
    // While followed is unset this names no drone, which must keep the drone from reading keys.
    GameObject* followedDrone() const override { return followed.get(); }
};
// The descriptor is built on the first call and kept, so the returned reference stays valid and is
// the same each time.
const ComponentType& FixedFollower::type() {
    static const ComponentType t = ComponentType::define<FixedFollower, Component>("FixedFollower");
    return t;
}

TEST_F(KeyboardInput, AnyFollowerTaggedMainCameraDecidesWhetherThisDroneReadsKeys) {
    GameObject* tagged = create("Follower");
    tagged->setTag("MainCamera");
    auto* follower = tagged->addComponent<FixedFollower>();
    makeDrone();
    hold(KeyCode::W);
    stepFrames(2);
    EXPECT_EQ(drone->mainCamera.get(), follower);
    EXPECT_FALSE(drone->W);
    follower->followed = drone->gameObject();
    stepFrames(1);
    EXPECT_TRUE(drone->W);
}

// A tagged object without a follower counts as not ready yet: the link stays empty but no warning
// is logged, unlike the case with no tagged object at all.
TEST_F(KeyboardInput, TaggedObjectWithoutCameraScriptKeepsTheSearchGoingQuietly) {
    GameObject* tagged = create("NotACamera");
    tagged->setTag("MainCamera");
    makeDrone();
    stepFrames(3);
    EXPECT_FALSE(drone->mainCamera);
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());

    // Adding the component late must be enough, which shows that the search is repeated and does
    // not give up after its first try.
    tagged->addComponent<CameraScript>();
    stepFrames(1);
    EXPECT_TRUE(drone->mainCamera);
}

// The camera appears only while the drone is inactive, so the link can be made only if the search
// picks up again after reactivation.
TEST_F(KeyboardInput, CameraSearchHaltedByADeactivationResumesWhenActiveAgain) {
    makeDrone();
    stepFrames(1);
    drone->gameObject()->setActive(false);
    stepFrames(1);
    makeCamera(drone->gameObject());
    drone->gameObject()->setActive(true);
    stepFrames(1);
    EXPECT_TRUE(drone->mainCamera);
}

// The camera follows this drone, so feed mode is the only thing left that can keep the held key
// from being read.
TEST_F(KeyboardInput, CustomFeedModeReadsNoKeys) {
    makeDrone([](DroneMovement& d) { d.customFeed = true; });
    makeCamera(drone->gameObject());
    hold(KeyCode::I);
    stepFrames(2);
    EXPECT_FALSE(drone->I);
    EXPECT_EQ(drone->Vertical_I, 0.0f);
}

// ------------------------------------------------------------ custom feeder

class CustomInputDemoFeed : public FlightWorld {};

// Throttle and roll pass through unchanged, while yaw and pitch are turned round: 0.2 on Left_X
// becomes a yaw of -0.2. The feeder fills the fields but leaves customFeed alone, so the drone
// does not start using them by itself.
TEST_F(CustomInputDemoFeed, WritesTheFourAxesToTheDronesFeedWithoutSwitchingIt) {
    makeDrone();
    CustomInputDemo* demo = create("Feeder")->addComponent<CustomInputDemo>(
        [&](CustomInputDemo& c) { c.DroneMovement = drone; });
    setAxis("Left_Y", 0.5f);
    setAxis("Left_X", 0.2f);
    setAxis("Right_Y", 0.4f);
    setAxis("Right_X", -0.1f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(demo->Throttle, 0.5f);
    EXPECT_FLOAT_EQ(demo->Yaw, -0.2f);
    EXPECT_FLOAT_EQ(demo->Pitch, -0.4f);
    EXPECT_FLOAT_EQ(demo->Roll, -0.1f);
    EXPECT_FLOAT_EQ(drone->CustomFeed_throttle, 0.5f);
    EXPECT_FLOAT_EQ(drone->CustomFeed_yaw, -0.2f);
    EXPECT_FLOAT_EQ(drone->CustomFeed_pitch, -0.4f);
    EXPECT_FLOAT_EQ(drone->CustomFeed_roll, -0.1f);
    EXPECT_FALSE(drone->customFeed);
}

}  // namespace
