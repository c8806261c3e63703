/*
 * Checks the text read-outs of the telemetry panels: tilt, speed, rotation rate, frame rate, input
 * kind and flight profile. Each test gives a panel its source and its label, sets a state, steps
 * frames and compares the label's text. The input and profile panels also work the other way, as
 * key presses tapped into the scripted input change the drone through them. How many frames are
 * stepped is part of what is tested, since the input label shows a change one frame later while
 * the profile label shows it at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "telemetry/fps_manager.h"
#include "telemetry/input_type_manager.h"
#include "telemetry/profile_mod_manager.h"
#include "telemetry/speed_manager.h"
#include "telemetry/tilt_manager.h"
#include "telemetry_world.h"

namespace {

// Adds a Text to an element and returns it, ready to be assigned to a panel's field.
Text* label(GameObject* o) { return o->addComponent<Text>(); }

// ---------------------------------------------------------------- tilt

class TiltReadout : public TelemetryWorld {};

// The front text is the rotation about x and the side text the one about z, each brought into 0 to
// 360 and rounded. A nose raised by 20.6° is 339.4 and reads "339". One case also has a yaw of
// 30°, which must show in neither.
TEST_F(TiltReadout, WholeDegreesInZeroTo360AndPictogramsLeanWithTheDrone) {
    struct Case {
        const char* name;
        Vector3 euler;
        const char* front;
        const char* side;
    } cases[] = {
        {"Level", {0, 0, 0}, "0", "0"},
        {"NoseDownFive", {5, 0, 0}, "5", "0"},
        {"NoseUpFiveReadsNear360", {-5, 0, 0}, "355", "0"},
        {"RolledLeftRoundsToWholeDegrees", {3, 30, 12.4f}, "3", "12"},
        {"RolledRightAndNoseUp", {-20.6f, 0, -3}, "339", "357"},
    };
    GameObject* droneObject = create("Drone");
    auto* tilt = create("Tilt")->addComponent<TiltManager>([&](TiltManager& t) {
        t.trackingObject = droneObject;
        t.frontTilt = label(element("Front"));
        t.sideTilt = label(element("Side"));
        t.frontTilt_visual = element("FrontPicture")->addComponent<UiImage>();
        t.sideTilt_visual = element("SidePicture")->addComponent<UiImage>();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        droneObject->transform().setEulerAngles(c.euler);
        stepFrames(1);
        EXPECT_EQ(tilt->frontTilt->text, c.front);
        EXPECT_EQ(tilt->sideTilt->text, c.side);
        // The angles are read back from the transform, so the pictograms are compared with the
        // rotation the drone really has. The front picture turns by the negated x angle, the side
        // picture by the z angle.
        const Vector3 read = droneObject->transform().eulerAngles();
        // Measures the angle between two rotations, so that 355° and -5° count as the same lean.
        EXPECT_LT(Quaternion::angle(tilt->frontTilt_visual->transform().rotation(), Quaternion::euler(0, 0, -read.x)),
                  0.01f);
        EXPECT_LT(Quaternion::angle(tilt->sideTilt_visual->transform().rotation(), Quaternion::euler(0, 0, read.z)),
                  0.01f);
    }
}

// --------------------------------------------------------------- speed

class SpeedReadout : public TelemetryWorld {};

// The text is the length of the velocity × 3.6, from metres per second. (3, -4, 0) has length 5
// and gives 18.00, so direction and sign don't matter; 12.345 gives 44.442, shown as 44.44.
TEST_F(SpeedReadout, KilometresPerHourWithTwoDecimals) {
    struct Case {
        Vector3 velocity;
        const char* text;
    } cases[] = {{{0, 0, 10}, "36.00"}, {{3, -4, 0}, "18.00"}, {{0, 0, 0}, "0.00"}, {{0, 0, 12.345f}, "44.44"}};
    // Without gravity, a physics step within the frame can't add speed to the velocity under test.
    auto* body = create("Drone")->addComponent<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
    auto* speed = create("Speed")->addComponent<SpeedManager>([&](SpeedManager& s) {
        s.trackingObject = body;
        s.droneVelocity = label(element("Velocity"));
    });
    for (const Case& c : cases) {
        body->setVelocity(c.velocity);
        stepFrames(1);
        EXPECT_EQ(speed->droneVelocity->text, c.text);
    }
}

// ------------------------------------------------------- rotation rate

class RotationRateReadout : public TelemetryWorld {};

TEST_F(RotationRateReadout, DegreesPerSecondInTheDronesOwnAxes) {
    struct Case {
        const char* name;
        float yawDegrees;
        Vector3 rate;   // world, rad/s
        const char* text;
    } cases[] = {
        {"YawRight", 0, {0, 1, 0}, "(0, 57, 0)"},
        {"YawLeftFaster", 0, {0, -2, 0}, "(0, -115, 0)"},
        // Facing world +x, a rate about world x is a roll.
        {"TurnedDroneRolls", 90, {1, 0, 0}, "(0, 0, 57)"},
        {"AllAxes", 0, {0.5f, -0.25f, 0.1f}, "(29, -14, 6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The yaw is spliced into the scene text, and the panel's references are given as object
        // names that the loader resolves.
        const Status status = loadScene(R"({"objects": [
          {"name": "Drone", "euler": [0, )" + std::to_string(c.yawDegrees) + R"(, 0],
           "components": [{"type": "Rigidbody", "useGravity": false}]},
          {"name": "Rate", "components": [{"type": "AngularRotationManager", "_drone": "Drone", "_text": "Rate/Label"}],
           "children": [{"name": "Label", "components": [{"type": "Text"}]}]}
        ]})");
        // Ends the test on a failed load, before the lookups below use objects that may not be
        // there.
        ASSERT_TRUE(status) << status.error();
        scene().find("Drone")->getComponent<Rigidbody>()->setAngularVelocity(c.rate);
        stepFrames(3);   // at 1/60 s frames at least one 0.02 s step
        EXPECT_EQ(scene().find("Rate/Label")->getComponent<Text>()->text, c.text);
    }
}

// ----------------------------------------------------------- frame rate

struct FpsCase {
    const char* name;
    // The fixed duration of every frame, which decides the text: 1 / 0.02 gives "50 FPS".
    double frameSeconds;
    bool lock;
    int wanted;
    const char* text;
    // This and the target rate are what the engine's time must report after the first frame. The
    // unlocked cases expect 1 and -1; the locked one expects 0 and the wanted rate.
    int vSyncCount;
    int targetFrameRate;
};

class FrameRateReadout : public TelemetryWorld, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(FrameRateReadout, ShowsTheLastFrameOnceASecondAndLocksOnlyWhenAsked) {
    const FpsCase& c = GetParam();
    // Must come before anything is created, because the objects belong to the scene of the engine
    // being replaced.
    rebuildEngine(c.frameSeconds);
    auto* fps = create("Fps")->addComponent<FPSManager>([&](FPSManager& f) {
        f._lockFps = c.lock;
        f._wantedFpsCount = c.wanted;
        f._fpsText = label(element("Label"));
    });
    stepFrames(1);
    EXPECT_EQ(engine().time().vSyncCount(), c.vSyncCount);
    EXPECT_EQ(engine().time().targetFrameRate(), c.targetFrameRate);
    // Together with the first frame this stays below one second; the 0.2 s that follow carry the
    // time past it.
    stepFor(0.9);
    EXPECT_EQ(fps->_fpsText->text, "") << "nothing before the first second";
    stepFor(0.2);
    EXPECT_EQ(fps->_fpsText->text, c.text);
    // Emptied so that the next check can only pass if the panel writes the text again.
    fps->_fpsText->text.clear();
    stepFor(1.0);
    EXPECT_EQ(fps->_fpsText->text, c.text) << "again a second later";
}

// The locked case still reads 60 FPS: the frames stepped here keep their fixed length, and the
// lock shows only in the two engine settings.
INSTANTIATE_TEST_SUITE_P(Cases, FrameRateReadout,
                         ::testing::Values(FpsCase{"Unlocked", 1.0 / 60, false, 30, "60 FPS", 1, -1},
                                           FpsCase{"Locked", 1.0 / 60, true, 30, "60 FPS", 0, 30},
                                           FpsCase{"SlowFrames", 0.02, false, 60, "50 FPS", 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------ input kind label

struct InputCase {
    const char* name;
    bool customFeed;
    bool joystick;
    const char* before;
    bool joystickAfter;
    int selectionAfter;
    const char* after;
};

class InputKindLabel : public TelemetryWorld, public ::testing::WithParamInterface<InputCase> {};

// Key 0 always ends the custom feed and flips the controller flag, whatever the feed was. Starting
// with both on therefore ends at the keyboard.
TEST_P(InputKindLabel, KeyZeroEndsCustomFeedAndTogglesTheController) {
    const InputCase& c = GetParam();
    DroneMovement* drone = makeStillDrone();
    drone->customFeed = c.customFeed;
    drone->joystick_turned_on = c.joystick;
    auto* panel = create("Input")->addComponent<InputTypeManager>([&](InputTypeManager& m) {
        m.dms = drone;
        m.controller = label(element("Label"));
    });
    stepFrames(1);
    EXPECT_EQ(panel->controller->text, c.before);
    EXPECT_EQ(panel->controller->fontSize, 60);

    // The key goes down in the very next frame and up in the one after, so the two single steps
    // below see the press and then the release.
    tap(KeyCode::Alpha0);
    stepFrames(1);
    EXPECT_FALSE(drone->customFeed);
    EXPECT_EQ(drone->joystick_turned_on, c.joystickAfter);
    EXPECT_EQ(drone->inputEditorSelection, c.selectionAfter);
    EXPECT_EQ(panel->controller->text, c.before) << "the label follows a frame later";
    stepFrames(1);
    EXPECT_EQ(panel->controller->text, c.after);
    // This frame has the key's release; a panel that also reacted to that would have flipped the
    // flag back.
    EXPECT_EQ(drone->joystick_turned_on, c.joystickAfter) << "one press, one switch";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputKindLabel,
    ::testing::Values(InputCase{"KeyboardToController", false, false, "Keyboard", true, 2, "Joystick"},
                      InputCase{"ControllerToKeyboard", false, true, "Joystick", false, 1, "Keyboard"},
                      InputCase{"CustomFeedEndsInTheController", true, false, "CustomFeed", true, 2, "Joystick"},
                      InputCase{"CustomFeedOverControllerEndsInKeyboard", true, true, "CustomFeed", false, 1,
                                "Keyboard"}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel's label is left unset, and the key then must change nothing on the drone. This is a
// plain test on a parameterised fixture, so it must not call GetParam().
TEST_F(InputKindLabel, NothingHappensWithoutTheLabel) {
    DroneMovement* drone = makeStillDrone();
    create("Input")->addComponent<InputTypeManager>([&](InputTypeManager& m) { m.dms = drone; });
    tap(KeyCode::Alpha0);
    stepFrames(2);
    EXPECT_FALSE(drone->joystick_turned_on);
    EXPECT_EQ(drone->inputEditorSelection, 0);
}

// --------------------------------------------------------- profile label

struct ProfileCase {
    const char* name;
    int startIndex;
    std::vector<KeyCode> keys;   // going down in the same frame
    int index;
    const char* text;
    // Tells which profile's values reached the drone, apart from the index, which could change
    // without a copy.
    float maxSpeed;   // 80, 60, 40 from the profiles; 5 when none was copied
};

class ProfileLabel : public TelemetryWorld, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileLabel, KeysSelectAndCopyAProfileAndTheLabelNamesIt) {
    const ProfileCase& c = GetParam();
    DroneMovement* drone = makeStillDrone();
    drone->profiles[0].maxSpeed = 80;
    drone->profiles[1].maxSpeed = 60;
    drone->profiles[2].maxSpeed = 40;
    // Differs from all three profiles, so a value of 5 afterwards proves that nothing was copied.
    // Merely showing the starting profile's name must leave it alone.
    drone->maxSpeed = 5;
    drone->_profileIndex = c.startIndex;
    auto* panel = create("Profile")->addComponent<ProfileModManager>([&](ProfileModManager& m) {
        m.dms = drone;
        m.profileType = label(element("Label"));
        // A marker that shows whether the panel wrote the label at all, as with index 7, which has
        // no profile.
        m.profileType->text = "unchanged";
    });
    // No frame runs between the taps, so all the keys go down in the same one.
    for (KeyCode key : c.keys) tap(key);
    stepFrames(1);
    EXPECT_EQ(drone->_profileIndex, c.index);
    EXPECT_EQ(panel->profileType->text, c.text);
    // The panel sets size 60 only along with a name; an untouched label keeps its 14. The
    // std::string makes this compare characters and not pointers.
    EXPECT_EQ(panel->profileType->fontSize, std::string(c.text) == "unchanged" ? 14 : 60);
    EXPECT_FLOAT_EQ(drone->maxSpeed, c.maxSpeed);
    stepFrames(1);
    EXPECT_EQ(panel->profileType->text, c.text) << "the next frame names the same profile";
}

// The case with keys 3 and 1 lists 3 first and still expects Advanced, so the order of the presses
// doesn't decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLabel,
    ::testing::Values(
        ProfileCase{"NoKeyNamesTheCurrentProfile", 1, {}, 1, "Intermediate", 5},
        ProfileCase{"Key1SelectsAdvanced", 2, {KeyCode::Alpha1}, 0, "Advanced", 80},
        ProfileCase{"Key2SelectsIntermediate", 0, {KeyCode::Alpha2}, 1, "Intermediate", 60},
        ProfileCase{"Key3SelectsBeginner", 0, {KeyCode::Alpha3}, 2, "Beginner", 40},
        ProfileCase{"OneAndThreeTogetherSelectAdvanced", 1, {KeyCode::Alpha3, KeyCode::Alpha1}, 0, "Advanced", 80},
        ProfileCase{"KeypadDigitsAreNotTheKeys", 0, {KeyCode::Keypad2}, 0, "Advanced", 5},
        ProfileCase{"UnknownIndexLeavesTheLabel", 7, {}, 7, "unchanged", 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
