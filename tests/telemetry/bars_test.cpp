/*
 * Checks the telemetry panels that turn numbers into pictures: bars with a height, gauges with a
 * fill and stick dots with a position. Each test writes values into a DroneMovement that is
 * switched off, steps frames so the panel under test reads them, then compares the UI elements
 * with figures worked out by hand. The bar and stick panels are wired up in code, while the gauges
 * are loaded from a scene text. Order matters: the drone must exist before its panel, and a value
 * must be written before the frame that is to show it.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/ui_image.h"
#include "telemetry/joystick_movement_display_manager.h"
#include "telemetry/joystick_throttle_manager.h"
#include "telemetry_world.h"

namespace {

// ------------------------------------------------- stick and curve bars

using JTM = JoystickThrottleManager;
using DMS = DroneMovementScript;

// Pairs each bar's field with its name as text. The name becomes the UI object's name, the failure
// message and the key looked up in BarCase::heights, so the keys there must match these strings
// exactly. A new bar needs an entry here to be wired up and checked.
const std::pair<const char*, Ref<UiImage> JTM::*> kBars[] = {
    {"motorThrottleImage", &JTM::motorThrottleImage},
    {"joystickThrottleImage", &JTM::joystickThrottleImage},
    {"motorPitchImage_positive", &JTM::motorPitchImage_positive},
    {"motorPitchImage_negative", &JTM::motorPitchImage_negative},
    {"joystickPitchImage_positive", &JTM::joystickPitchImage_positive},
    {"joystickPitchImage_negative", &JTM::joystickPitchImage_negative},
    {"motorRollImage_positive", &JTM::motorRollImage_positive},
    {"motorRollImage_negative", &JTM::motorRollImage_negative},
    {"joystickRollImage_positive", &JTM::joystickRollImage_positive},
    {"joystickRollImage_negative", &JTM::joystickRollImage_negative},
    {"motorRotateImage_positive", &JTM::motorRotateImage_positive},
    {"motorRotateImage_negative", &JTM::motorRotateImage_negative},
    {"joystickRotateImage_positive", &JTM::joystickRotateImage_positive},
    {"joystickRotateImage_negative", &JTM::joystickRotateImage_negative},
};

struct BarCase {
    const char* name;
    // A pointer to member, so one test body can write whichever drone field the case is about.
    float DMS::*value;
    float v;
    // The bars this value drives and their heights; every other bar stays at 0.
    std::map<std::string, float> heights;
};

class StickAndCurveBars : public TelemetryWorld, public ::testing::WithParamInterface<BarCase> {};

// Writes one drone value and checks all the bars, not just the ones it drives. A panel that feeds
// a value to a wrong bar fails on that bar, which is expected at 0.
TEST_P(StickAndCurveBars, HeightFollowsItsOwnValueOnly) {
    const BarCase& c = GetParam();
    DroneMovement* drone = makeStillDrone();
    std::map<std::string, RectTransform*> rects;
    GameObject* panel = create("Panel");
    panel->addComponent<JTM>([&](JTM& m) {
        m.dms = drone;
        // Full height of a throttle bar. The signed axes get half of it, so a value of 1 gives 200
        // for throttle but 100 for pitch, roll or yaw.
        m.maxHeight = 200;
        for (const auto& [name, member] : kBars) {
            // The starting height 7 is no expected height in any case, so a bar the panel never
            // writes fails even where 0 is expected. The width 12 shows that only the height is
            // changed.
            GameObject* bar = element(name, {12, 7});
            m.*member = bar->addComponent<UiImage>();
            rects[name] = bar->getComponent<RectTransform>();
        }
    });
    // The panel already exists here, so it has to pick the value up during the frame and not when
    // it was added.
    drone->*c.value = c.v;
    stepFrames(1);
    for (const auto& [name, rect] : rects) {
        // A bar without an entry is expected at 0; the lookup must not insert one, as the
        // parameter is const.
        const auto expected = c.heights.find(name);
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, expected == c.heights.end() ? 0 : expected->second) << name;
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, 12) << name << ": width kept";
    }
}

// Throttle cases are value × 200, so 0.8 gives 160. The other axes are value × 100 on the positive
// bar and the negated result on the negative bar: a pitch of -0.5 gives -50 and 50. The case names
// become part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickAndCurveBars,
    ::testing::Values(
        BarCase{"ThrottleStickAtFull", &DMS::Vertical_I, 1, {{"joystickThrottleImage", 200}}},
        BarCase{"ThrottleCurveOutput", &DMS::currentThrottle, 0.8f, {{"motorThrottleImage", 160}}},
        BarCase{"PitchStickFullForwardIsHalfHeight",
                &DMS::Vertical_W,
                1,
                {{"joystickPitchImage_positive", 100}, {"joystickPitchImage_negative", -100}}},
        BarCase{"PitchCurveBackFlipsBothHalves",
                &DMS::currentPitchThrottle,
                -0.5f,
                {{"motorPitchImage_positive", -50}, {"motorPitchImage_negative", 50}}},
        BarCase{"RollStick",
                &DMS::Horizontal_D,
                0.4f,
                {{"joystickRollImage_positive", 40}, {"joystickRollImage_negative", -40}}},
        BarCase{"RollCurve",
                &DMS::currentRollThrottle,
                0.3f,
                {{"motorRollImage_positive", 30}, {"motorRollImage_negative", -30}}},
        BarCase{"YawStick",
                &DMS::Horizontal_L,
                -1,
                {{"joystickRotateImage_positive", -100}, {"joystickRotateImage_negative", 100}}},
        BarCase{"YawCurve",
                &DMS::currentYawThrottle,
                0.6f,
                {{"motorRotateImage_positive", 60}, {"motorRotateImage_negative", -60}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ motor gauges

// Four gauges on a still drone whose motor scale is 10 with a 30 % stick
// share: a full gauge is 13.
const char* const kMotorScene = R"({"objects": [
  {"name": "Drone", "euler": [0, 0, 0],
   "components": [{"type": "DroneMovement", "enabled": false,
                   "maxThrottleForce": MAX, "maxPercentageOfForceDrop": 30}]},
  {"name": "Motors",
   "components": [{"type": "MotorUIManager", "_droneMovement": "Drone",
                   "_motorImages": ["Motors/M0", "Motors/M1", "Motors/M2", "Motors/M3"]}],
   "children": [{"name": "M0", "components": [{"type": "Image"}]},
                {"name": "M1", "components": [{"type": "Image"}]},
                {"name": "M2", "components": [{"type": "Image"}]},
                {"name": "M3", "components": [{"type": "Image"}]}]}
]})";

class MotorGauges : public TelemetryWorld {
protected:
    // Loads the gauge scene with the given motor scale and returns its drone. The load is checked
    // with EXPECT because the ASSERT macros only work in functions that return void.
    DroneMovement* loadMotors(float maxThrottleForce = 10) {
        std::string text = kMotorScene;
        // The search is case-sensitive, so it finds the placeholder and not the "max" that starts
        // the field names. The number is put in as plain text, 10 becoming 10.000000, which is
        // still valid JSON.
        text.replace(text.find("MAX"), 3, std::to_string(maxThrottleForce));
        const Status status = loadScene(text);
        EXPECT_TRUE(status) << status.error();
        return sceneDrone();
    }
    // Looks the gauge up anew on each call, so it reads the scene loaded last, also after a test
    // has loaded another one.
    float fill(int motor) {
        return scene().find("Motors/M" + std::to_string(motor))->getComponent<UiImage>()->fillAmount();
    }
};

TEST_F(MotorGauges, FillIsLiftAlongTheDronesUpPlusStickShareOverTheFullScale) {
    struct Case {
        const char* name;
        Vector3 droneEuler;
        Vector3 force;   // world
        float share;
        float expected;   // before the ±0.1 / 13 flicker
    } cases[] = {
        {"NoForceShowsTheSliver", {0, 0, 0}, {0, 0, 0}, 0, 0.025f},
        {"FullLiftWithoutShare", {0, 0, 0}, {0, 10, 0}, 0, 10.0f / 13},
        {"StickShareAdds", {0, 0, 0}, {0, 5, 0}, 3, 8.0f / 13},
        {"NegativeShareSubtracts", {0, 0, 0}, {0, 5, 0}, -3, 2.0f / 13},
        {"MoreThanFullIsCapped", {0, 0, 0}, {0, 13, 0}, 3, 1},
        // Rolled 90° left, the drone's up axis points along world −x.
        {"UpIsTheDronesOwnAxis", {0, 0, 90}, {-10, 0, 0}, 0, 10.0f / 13},
        {"WorldUpOnARolledDroneIsNoLift", {0, 0, 90}, {0, 10, 0}, 0, 0.025f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so no rotation or force carries over from the one before.
        DroneMovement* drone = loadMotors();
        drone->transform().setEulerAngles(c.droneEuler);
        for (std::size_t i = 0; i < 4; ++i) {
            drone->proppelerForces[i] = c.force;
            drone->proppelerForceBasedOnJoystickInput[i] = c.share;
        }
        stepFrames(1);
        for (int i = 0; i < 4; ++i) {
            // At either limit the flicker can't show: around zero force it reaches about 0.0077,
            // below the 0.025 floor, and 16 / 13 stays above 1 with it taken off. Those cases are
            // therefore compared almost exactly, the others within the flicker's width.
            const bool isClamped = c.expected <= 0.025f || c.expected >= 1;
            EXPECT_NEAR(fill(i), c.expected, isClamped ? 1e-6f : 0.1f / 13 + 1e-6f) << "motor " << i;
        }
    }
}

TEST_F(MotorGauges, GaugesFlickerAndKeepTheScaleTheyStartedWith) {
    DroneMovement* drone = loadMotors();
    for (std::size_t i = 0; i < 4; ++i) drone->proppelerForces[i] = {0, 10, 0};
    stepFrames(1);
    // Equal forces leave the flicker as the only difference between the gauges. The engine's
    // generator is seeded, so this comparison doesn't depend on chance from run to run.
    EXPECT_NE(fill(0), fill(1)) << "each gauge draws its own flicker";
    // If the gauges read the scale again, a full one would now be 1300 and a lift of 10 would drop
    // to the 0.025 floor. The check below expects about 0.77 as before.
    drone->maxThrottleForce = 1000;   // a later profile switch
    stepFrames(1);
    EXPECT_NEAR(fill(0), 10.0f / 13, 0.1f / 13 + 1e-6f);
}

TEST_F(MotorGauges, ZeroScaleShowsTheSliverAndSaysSoOnce) {
    DroneMovement* drone = loadMotors(0);
    // With a real lift over a scale of zero, a plain division would give infinity and a full
    // gauge, not the sliver.
    drone->proppelerForces[0] = {0, 5, 0};
    // Several frames, so that a warning repeated in each frame would be counted more than once.
    stepFrames(3);
    EXPECT_FLOAT_EQ(fill(0), 0.025f);
    int reports = 0;
    // Adds 1 for each warning that begins with the panel's name; warnings from elsewhere don't
    // count.
    for (const std::string& text : logged().texts(LogLevel::Warning)) reports += text.starts_with("MotorUIManager");
    EXPECT_EQ(reports, 1);
}

// ------------------------------------------------------- stick diagrams

class StickDiagrams : public TelemetryWorld {};

// A dot's offset is the axis value times half the field's size. In the left field, 200 wide, a
// roll of 0.5 gives 50; in the right field, 300 wide, it gives 75.
TEST_F(StickDiagrams, DotsAndLegendsFollowTheHandednessFromTheNextFrame) {
    DroneMovement* drone = makeStillDrone();
    // The four values differ in size or sign, so a swapped pair of axes moves a dot to a place the
    // test rejects.
    drone->CustomFeed_roll = 0.5f;
    drone->CustomFeed_pitch = -1;
    drone->CustomFeed_yaw = 0.25f;
    drone->CustomFeed_throttle = 1;
    GameObject* leftLegend = create("LegendLeft");
    GameObject* rightLegend = create("LegendRight");
    GameObject* mode1Legend = create("LegendMode1");
    using Display = JoystickMovementDisplayManager;
    auto* panel = create("Sticks")->addComponent<Display>([&](Display& m) {
        m.dms = drone;
        // The fields differ in size, so a dot scaled by the other side's field is noticed.
        m.Left_Analog_Background = element("LeftField", {200, 100})->getComponent<RectTransform>();
        m.Right_Analog_Background = element("RightField", {300, 150})->getComponent<RectTransform>();
        m.Left_Analog_Dot = element("LeftDot", {10, 10})->getComponent<RectTransform>();
        m.Right_Analog_Dot = element("RightDot", {10, 10})->getComponent<RectTransform>();
        m.Joystick_Axis_Info_left = leftLegend;
        m.Joystick_Axis_Info_right = rightLegend;
        m.Joystick_Axis_Info_mode1 = mode1Legend;
    });
    struct Case {
        const char* name;
        int stickLayout;
        bool leftHanded;
        Vector2 leftDot;
        Vector2 rightDot;
        const GameObject* legend;
    } cases[] = {
        // Left: (roll, pitch) over 200 × 100; right: (yaw, throttle) over 300 × 150.
        {"left-handed", 0, true, {50, -50}, {37.5f, 75}, leftLegend},
        // Left: (yaw, throttle); right: (roll, pitch).
        {"right-handed", 0, false, {25, 50}, {75, -75}, rightLegend},
        // The controller settings' layouts win over the drone's flag.
        // Mode 1, left: (yaw, pitch); right: (roll, throttle).
        {"Mode 1", 1, true, {25, -50}, {75, 75}, mode1Legend},
        {"Mode 2", 2, true, {25, 50}, {75, -75}, rightLegend},
        {"left-handed again", 0, true, {50, -50}, {37.5f, 75}, leftLegend},
    };
    // One panel goes through all the cases, so each is also a switch from the one before. The last
    // repeats the first to show that layout 0 goes back to the drone's flag after the settings had
    // overruled it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drone->leftHanded = c.leftHanded;
        panel->stickLayout = c.stickLayout;
        stepFrames(1);
        const Vector2 left = panel->Left_Analog_Dot->anchoredPosition();
        const Vector2 right = panel->Right_Analog_Dot->anchoredPosition();
        EXPECT_FLOAT_EQ(left.x, c.leftDot.x);
        EXPECT_FLOAT_EQ(left.y, c.leftDot.y);
        EXPECT_FLOAT_EQ(right.x, c.rightDot.x);
        EXPECT_FLOAT_EQ(right.y, c.rightDot.y);
        // Each case names one legend, so these three checks also require the other two to be
        // hidden.
        EXPECT_EQ(leftLegend->activeSelf(), c.legend == leftLegend);
        EXPECT_EQ(rightLegend->activeSelf(), c.legend == rightLegend);
        EXPECT_EQ(mode1Legend->activeSelf(), c.legend == mode1Legend);
    }
}

}  // namespace
