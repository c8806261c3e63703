/*
 * Checks the drone's control script from its inputs to its effects: keys, controller axes, mouse
 * and touch channels feed inputForce and inputTorque, and from there the engine gauge and the
 * propellers follow. Further tests cover the battery, recovery, flight modes, cameras and the
 * change from one drone to another. A test that needs a controller calls build() before
 * makeDrone(), then sets up its input and steps frames. Several checks follow makeDrone()
 * directly, because the drone settles those matters when it is enabled.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assisted/drone_input_mobile.h"
#include "assisted/spinning.h"
#include "drone_main_world.h"
#include "hud/flash_img.h"
#include "platform/core/game_object.h"

namespace {

class DroneControl : public DroneMainWorld {};

// The connected controllers as a JSON list of names, here a single one.
const char* const kPad = R"(["Pad"])";

// ---------------------------------------------------------------- channels

struct ThrottleKeysCase {
    const char* name;
    bool holdsUp;
    bool holdsDown;
    float throttle;
};
void PrintTo(const ThrottleKeysCase& c, std::ostream* os) { *os << c.name; }

class ThrottleKeys : public DroneControl, public ::testing::WithParamInterface<ThrottleKeysCase> {};

// One-way throttle stays between 0 and 1 here: F held together with R brings the 1 back to 0 and
// does not push it below.
TEST_P(ThrottleKeys, OneWayThrottleFollowsRAndFCutsIt) {
    makeDrone();
    if (GetParam().holdsUp) hold(KeyCode::R);
    if (GetParam().holdsDown) hold(KeyCode::F);
    stepFrames(2);
    EXPECT_EQ(drone->inputForce.y, GetParam().throttle);
}

INSTANTIATE_TEST_SUITE_P(Keys, ThrottleKeys,
                         ::testing::Values(ThrottleKeysCase{"R", true, false, 1},
                                           ThrottleKeysCase{"RAndF", true, true, 0},
                                           ThrottleKeysCase{"Neither", false, false, 0}),
                         [](const auto& info) { return info.param.name; });

// The controller is connected from the start: the drone, enabled before the
// first poll, still finds it.
TEST_F(DroneControl, ControllerThrottlePushedAwayIsFull) {
    build(kStep, kPad);
    makeDrone([](DroneMainScript& d) { d.throttleAxis = "Throttle"; });
    // The axis runs opposite to the throttle: -1 means full and +1 means none, so a released or
    // pulled lever does not give negative thrust.
    setAxis("Throttle", -1);
    stepFrames(2);
    ASSERT_TRUE(drone->useJoystick);
    EXPECT_EQ(drone->inputForce.y, 1);
    setAxis("Throttle", 1);
    stepFrames(1);
    EXPECT_EQ(drone->inputForce.y, 0);
}

// The cursor ends up locked when exactly one of startsLocked and pressesTab is true, and the mouse
// gives pitch in just those cases.
struct MouseCase {
    const char* name;
    bool startsLocked;
    bool pressesTab;
    float pitch;
};
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseLook : public DroneControl, public ::testing::WithParamInterface<MouseCase> {};

// Tab toggles the lock before the channels are read, in the same frame.
TEST_P(MouseLook, MouseCountsOnlyWhileTheCursorIsLocked) {
    makeDrone([&](DroneMainScript& d) { d.cursorStartLocked = GetParam().startsLocked; });
    stepFrames(1);
    if (GetParam().pressesTab) tap(KeyCode::Tab);
    // The Tab press and this movement fall in the same frame, so a lock toggled after the channels
    // were read would give the old state's pitch.
    script->moveMouse({0, 5}, frame());   // "Mouse Y" 0.5
    stepFrames(1);
    EXPECT_NEAR(drone->inputTorque.x, GetParam().pitch, 1e-6);
    // The expected lock is derived from the pitch, which works because the cases pair a non-zero
    // pitch with a locked cursor and zero with a free one.
    const bool isLocked = GetParam().pitch != 0;
    EXPECT_EQ(input->lockState(), isLocked ? CursorLockMode::Locked : CursorLockMode::None);
    if (GetParam().pressesTab) {
        EXPECT_EQ(input->cursorVisible(), !isLocked);
    }
}

INSTANTIATE_TEST_SUITE_P(Cursor, MouseLook,
                         ::testing::Values(MouseCase{"Free", false, false, 0},
                                           MouseCase{"LockedAtStart", true, false, 0.5f},
                                           MouseCase{"LockedByTab", false, true, 0.5f},
                                           MouseCase{"FreedByTab", true, true, 0}),
                         [](const auto& info) { return info.param.name; });

struct RollCase {
    const char* name;
    KeyCode key;
    const char* axis;   // "Horizontal" at +1, with a controller
    bool isTouch;       // the touch roll channel at +1 (a stick pushed right)
    float roll;
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class RollSigns : public DroneControl, public ::testing::WithParamInterface<RollCase> {
protected:
    // The touch channel is static and would carry its 1 into later tests.
    void TearDown() override { DroneInputMobile::rollInput = 0; }
};

TEST_P(RollSigns, RollLeftIsPositiveAndAStickPushedRightNegative) {
    build(kStep, GetParam().axis ? kPad : "");
    // The panel is there in each case, since touch control is refused without one. What switches
    // touch on is forceMobile, so the key and controller cases keep their own input.
    RectTransform* touchPanel = create("TouchPanel")->addComponent<RectTransform>();
    makeDrone([&](DroneMainScript& d) {
        d.forceMobile = GetParam().isTouch;
        d.mobileInput = touchPanel;
    });
    if (GetParam().key != KeyCode::None) hold(GetParam().key);
    if (GetParam().axis) setAxis(GetParam().axis, 1);
    // Writes the channel a touch stick would write, so no stick or finger is needed. The drone
    // turns the sign round: +1 to the right becomes a roll of -1, the same as holding D.
    DroneInputMobile::rollInput = GetParam().isTouch ? 1.0f : 0.0f;
    stepFrames(2);
    EXPECT_EQ(drone->inputTorque.z, GetParam().roll);
}

INSTANTIATE_TEST_SUITE_P(Devices, RollSigns,
                         ::testing::Values(RollCase{"KeyA", KeyCode::A, nullptr, false, 1},
                                           RollCase{"KeyD", KeyCode::D, nullptr, false, -1},
                                           RollCase{"StickRight", KeyCode::None, "Horizontal", false, -1},
                                           RollCase{"TouchRight", KeyCode::None, nullptr, true, -1}),
                         [](const auto& info) { return info.param.name; });

// The rule behind the four cases: touch sticks are used when the device is handheld or they are
// forced, and a panel exists.
struct DetectCase {
    const char* name;
    bool isHandheld;
    bool forceMobile;
    bool hasPanel;
    bool usesMobile;
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectControls : public DroneControl, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectControls, TouchSticksOnHandheldsOrWhenForcedAndOnlyWithTheirPanel) {
    const DetectCase& c = GetParam();
    // Has to come before makeDrone(): the result is checked without stepping a frame, so the drone
    // decides while it is being enabled.
    input->setHandheld(c.isHandheld);
    RectTransform* panel = c.hasPanel ? create("TouchPanel")->addComponent<RectTransform>() : nullptr;
    makeDrone([&](DroneMainScript& d) {
        // Starts at true so that the cases expecting false prove that the drone overwrites the
        // setting.
        d.useMobile = true;
        d.forceMobile = c.forceMobile;
        d.mobileInput = panel;
    });
    EXPECT_EQ(drone->useMobile, c.usesMobile);
    if (panel) {
        EXPECT_EQ(panel->gameObject()->activeSelf(), c.usesMobile);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DetectControls,
                         ::testing::Values(DetectCase{"Desktop", false, false, true, false},
                                           DetectCase{"DesktopForced", false, true, true, true},
                                           DetectCase{"Handheld", true, false, true, true},
                                           DetectCase{"HandheldWithoutPanel", true, false, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DroneControl, AnEmptyFirstControllerNameIsNoController) {
    // The first name alone decides: two names are listed and the second is filled in, but the
    // drone still flies without a controller.
    build(kStep, R"(["", "Pad"])");
    makeDrone();
    stepFrames(1);
    EXPECT_EQ(input->joystickNames().size(), 2u);
    EXPECT_FALSE(drone->useJoystick);
}

// ---------------------------------------------------------------- battery

TEST_F(DroneControl, OutOfBatteriesIsShownOnceAndBlocks) {
    DroneHUD* hud = makeDisplay([](DroneHUD&) {});
    // With flashOnEnable off, a flashing button can be put down to the drone and not to its own
    // start.
    auto* button = create("RecoverButton")->addComponent<FlashImg>([](FlashImg& f) { f.flashOnEnable = false; });
    makeDrone([&](DroneMainScript& d) {
        d.droneHUD = hud;
        d.startBattery = 0;
        d.recoverFlashImgBut = button;
    });
    // Throttle is held throughout, so the zero force and zero engine target at the end come from
    // the block and not from a lack of input.
    hold(KeyCode::R);
    stepFrames(1);
    EXPECT_EQ(shown(), "Out of Batteries!");
    EXPECT_TRUE(drone->isBlocked);
    EXPECT_TRUE(button->isFlashing);
    // Replaces the message, so a second "Out of Batteries!" within the next ten frames would
    // overwrite "Later" and be noticed.
    DisplayMsg::showAll(scene(), "Later", 0);
    stepFrames(10);
    EXPECT_EQ(shown(), "Later");
    EXPECT_EQ(drone->inputForce.y, 0);
    EXPECT_EQ(hud->engineTarget, 0);
}

// The player switches to the minimal layout: the full one the drone names
// is hidden and stands still, so the battery and engine must follow the
// layout that shows, or an empty battery would never stop the drone.
TEST_F(DroneControl, TheDroneFeedsTheLayoutThatTookOver) {
    DroneHUD* full = makeDisplay([](DroneHUD&) {});
    GameObject* minimalLayout = create("MinimalLayout");
    // Switched off before the display is added, so the minimal display first becomes active when
    // the test turns its layout on.
    minimalLayout->setActive(false);
    GameObject* panel = create("Minimal", minimalLayout);
    panel->addComponent<RectTransform>();
    DroneHUD* minimal = panel->addComponent<DroneHUD>();
    makeDrone([&](DroneMainScript& d) { d.droneHUD = full; });
    stepFrames(2);
    // The two assertions follow without a frame between them, so the activation itself makes the
    // minimal display current and hides the full one.
    minimalLayout->setActive(true);
    ASSERT_EQ(DroneHUD::current.get(), minimal);
    ASSERT_FALSE(full->gameObject()->activeInHierarchy());

    hold(KeyCode::R);
    stepFrames(3);   // the engine reads the channels of the frame before
    EXPECT_GT(minimal->engineTarget, 0.3f) << "the engine gauge that shows follows the throttle";
    // The drone's own droneHUD field was set to the full display, yet the charge has to arrive at
    // the minimal one. The next frame then finds it empty and blocks the drone.
    drone->setBattery(0, false);
    EXPECT_FLOAT_EQ(minimal->fuelTarget, 0);
    stepFrames(1);
    EXPECT_TRUE(drone->isBlocked);
    EXPECT_EQ(shown(), "Out of Batteries!");
}

struct SpinCase {
    const char* name;
    bool isTwoWay;
    KeyCode key;
    bool isBlocked;
    // Multiplies the engine target in the check. For the blocked case the target is 0, so the sign
    // makes no difference there.
    float sign;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class PropellerSpin : public DroneControl, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(PropellerSpin, PropellersFollowTheEngineReversedWithTheThrottle) {
    const SpinCase& c = GetParam();
    DroneHUD* hud = makeDisplay([](DroneHUD& h) { h.useFuel = false; });
    auto* spinner = create("Prop")->addComponent<Spinning>();
    makeDrone([&](DroneMainScript& d) {
        d.droneHUD = hud;
        d.BiDirThrottle = c.isTwoWay;
        d.hoverThrottle = false;
        // The empty entry checks that a missing propeller is passed over and the frame still
        // completes.
        d.propellers = {spinner, nullptr};
    });
    drone->isBlocked = c.isBlocked;
    hold(c.key);
    // The engine works with the channels of the previous frame, so a single frame after the key
    // goes down would not be enough.
    stepFrames(3);
    EXPECT_EQ(spinner->factor, hud->engineTarget * c.sign);
    if (c.isBlocked) {
        EXPECT_EQ(hud->engineTarget, 0);
    } else {
        EXPECT_GT(hud->engineTarget, 0.25f) << "above idle";
    }
}

INSTANTIATE_TEST_SUITE_P(Throttles, PropellerSpin,
                         ::testing::Values(SpinCase{"Climbing", false, KeyCode::R, false, 1},
                                           SpinCase{"Reversed", true, KeyCode::F, false, -1},
                                           SpinCase{"Blocked", false, KeyCode::R, true, 1}),
                         [](const auto& info) { return info.param.name; });

struct RecoveryCase {
    const char* name;
    // Charge before the recovery. An empty battery is raised to 0.05, while one at 0.02 stays as
    // it is: the emergency charge is for an empty battery and is not a minimum for low ones.
    float charge;
    float chargeAfter;
};
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.name; }

class Recovery : public DroneControl, public ::testing::WithParamInterface<RecoveryCase> {};

// The display's own battery block is off, so only the drone moves the charge.
TEST_P(Recovery, AnEmptyBatteryGetsAnEmergencyCharge) {
    DroneHUD* hud = makeDisplay([](DroneHUD& h) { h.useFuel = false; });
    makeDrone(
        [&](DroneMainScript& d) {
            d.mode = ControlType::Manual;   // no torque without input: the heading stays
            d.droneHUD = hud;
            d.startBattery = GetParam().charge;
        },
        {0, 10, 0}, {30, 45, 20});
    body->setVelocity({1, 2, 3});
    // With no charge this frame already blocks the drone, so the check below also shows that the
    // recovery lifts the block in its own frame.
    stepFrames(1);
    tap(KeyCode::Space);
    stepFrames(1);
    EXPECT_NEAR(hud->fuelTarget, GetParam().chargeAfter, 1e-6);
    EXPECT_EQ(shown(), "Drone Recovered");
    EXPECT_FALSE(drone->isBlocked) << "the charge counts at once";
    EXPECT_EQ(body->velocity(), (Vector3{0, 0, 0}));
    // The drone started at pitch 30, heading 45 and roll 20. Recovery levels pitch and roll and
    // keeps the heading.
    const Vector3 euler = drone->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3);
    EXPECT_NEAR(euler.y, 45, 1e-3);
    EXPECT_NEAR(euler.z, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Charges, Recovery,
                         ::testing::Values(RecoveryCase{"Empty", 0, 0.05f}, RecoveryCase{"Low", 0.02f, 0.02f}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- commands

TEST_F(DroneControl, ThreeModePressesComeBackWithThreeMessages) {
    makeDrone();
    // The modes go round in this order, so the third press returns to Arcade, the mode the drone
    // started in.
    for (const char* expected : {"Manual Mode", "FlyByWire Mode", "Arcade Mode"}) {
        tap(KeyCode::Backspace);
        stepFrames(2);   // down, then up again
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(drone->mode, ControlType::Arcade);
}

TEST_F(DroneControl, AKeyAndItsControllerButtonInOneFrameRunTheCommandTwice) {
    build(kStep, kPad);
    makeDrone();
    tap(KeyCode::Backspace);
    // Each press counts by itself, so one frame takes the mode two steps on: from Arcade through
    // Manual to FlyByWire.
    tap(drone->modeJoystick);
    stepFrames(1);
    EXPECT_EQ(drone->mode, ControlType::FlyByWire);
}

// With [A, missing] the missing entry is counted on every call; the third
// call finds the count at the list's length and switches nothing.
TEST_F(DroneControl, AMissingCameraIsSkippedUntilTheSkipCountIsFull) {
    GameObject* a = create("CameraA");
    GameObject* area = create("PitchArea");
    auto* areaRect = area->addComponent<RectTransform>();
    makeDrone([&](DroneMainScript& d) {
        d.cameras = {a, nullptr};
        d.pitchArea = areaRect;
    });
    // The list has two entries. The first two calls each skip the missing one and still switch to
    // CameraA, which brings the count to 2. The third finds it at the length and does nothing, and
    // the fourth switches again, so by then the count has started anew.
    for (bool switches : {true, true, false, true}) {
        // Both objects are switched off before each call, so finding them active afterwards can
        // only be the work of that call.
        a->setActive(false);
        area->setActive(false);
        drone->changeCamera();
        EXPECT_EQ(a->activeSelf(), switches);
        EXPECT_EQ(area->activeSelf(), switches);
    }
}

TEST_F(DroneControl, EnablingADroneSwitchesThePreviousOneOff) {
    DroneMainScript* first = makeDrone([](DroneMainScript&) {}, {0, 10, 0}, {}, "First");
    DroneMainScript* second = makeDrone([](DroneMainScript&) {}, {5, 10, 0}, {}, "Second");
    EXPECT_EQ(DroneMainScript::current.get(), second);
    // It is the parent of the earlier drone that is switched off, which takes along whatever else
    // hangs under it. No frame is stepped first, so enabling the second drone does this at once.
    EXPECT_FALSE(first->gameObject()->parent()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeInHierarchy());
}

}  // namespace
