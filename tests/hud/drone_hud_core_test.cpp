/*
 * Tests the life of a DroneHUD rather than its instruments: enabling, warm-up, hand-over from one
 * display to the next, switching off and on, messages, styling and the motion it samples from the
 * tracked object. DroneHUD::current is shared by the displays, so enabling a second one takes over
 * from the first. After a reset the display counts waitInit down from 6 while it only samples.
 * Tests move the tracked object and step frames, then read the display's public fields.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drone_hud_world.h"
#include "hud/color_img.h"
#include "hud/drone_hud.h"
#include "hud/toogle_img.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/mask.h"
#include "platform/ui/outline.h"
#include "platform/ui/ui_image.h"
#include "scene/display_msg.h"

namespace {

// A message panel the displays' messages reach (they go to every panel
// while no console is set).
class DroneHudCore : public DroneHudWorld {
protected:
    // The panel exists before a test adds its display, so it also catches the message sent while
    // the display is being enabled.
    DroneHudCore() {
        Text* line = label("Messages");
        line->gameObject()->addComponent<DisplayMsg>([&](DisplayMsg& m) { m.msgTxt = line; });
        messages = line;
    }
    const std::string& message() const { return messages->text; }

    Text* messages = nullptr;
};

TEST_F(DroneHudCore, EnableMakesTheDisplayCurrentActiveAndShowsItsMessage) {
    DroneHUD* hud = add();
    EXPECT_EQ(DroneHUD::current.get(), hud);
    EXPECT_TRUE(hud->isActive);
    EXPECT_EQ(hud->waitInit, 6);
    EXPECT_EQ(message(), "Drone Activated");
    EXPECT_EQ(hud->mainPanel.get(), hud->gameObject()->getComponent<RectTransform>()) << "own element by default";
}

TEST_F(DroneHudCore, WarmUpOnlySamplesForSixStepsAfterEveryReset) {
    DroneHUD* hud = add();
    for (int round = 0; round < 2; ++round) {
        for (int step = 0; step < 6; ++step) {
            stepTo({0, 10.0f * static_cast<float>(step + 1), 0});
            // The count after a step is checked, so it runs 5, 4, 3, 2, 1, 0. The second round
            // proves that ResetHud starts a full warm-up again instead of carrying on from 0.
            EXPECT_EQ(hud->waitInit, 5 - step);
        }
        EXPECT_GT(hud->currentPosition.y, 0) << "the warm-up samples";
        hud->ResetHud();
        EXPECT_EQ(hud->waitInit, 6);
    }
}

TEST_F(DroneHudCore, HandOverCopiesTheReadingsHidesThePreviousLayoutAndClearsTheExtremes) {
    DroneHUD* first = add("Full");
    // These values are set by hand and differ from the defaults, so finding them in the second
    // display shows they were copied and not measured.
    first->altitude = 120;
    first->heading = 45;
    first->fuelTarget = 0.3f;
    first->maxGForce = 2.5f;
    first->minGForce = -0.5f;
    first->flapsIndex = 2;
    first->gearDown = true;

    // The second display needs the label from the start: its text is written by the reset that
    // runs while the display is being enabled.
    Text* maxLabel = label("Max");
    DroneHUD* second = add("Minimal", [&](DroneHUD& hud) {
        hud.maxGForceTxt = maxLabel;
        hud.useFlaps = true;
        hud.useGear = true;
    });

    EXPECT_EQ(DroneHUD::current.get(), second);
    EXPECT_FALSE(scene().findByPath("FullLayout")->activeSelf()) << "the previous layout's parent is hidden";
    EXPECT_FLOAT_EQ(second->altitude, 120);
    EXPECT_FLOAT_EQ(second->heading, 45);
    EXPECT_FLOAT_EQ(second->fuelTarget, 0.3f);
    EXPECT_EQ(second->flapsIndex, 2);
    EXPECT_TRUE(second->gearDown);
    EXPECT_EQ(second->flap, -1) << "flaps redraw silently";
    EXPECT_FLOAT_EQ(second->gear, 0.5f) << "gear redraws silently";
    // The first display held 2.5 and -0.5. The reset comes after the copy, so the extremes start
    // again at 0 although the other readings are kept.
    EXPECT_FLOAT_EQ(second->maxGForce, 0) << "the new reset clears the extremes";
    EXPECT_FLOAT_EQ(second->minGForce, 0);
    EXPECT_EQ(maxLabel->text, "0.0");
}

TEST_F(DroneHudCore, HandOverToAnInactiveCurrentDisplayCopiesNothing) {
    DroneHUD* first = add("Full");
    first->altitude = 120;
    // Hiding the layout also makes the display inside it inactive, so the 120 is not handed over
    // and the new display starts from 0.
    scene().findByPath("FullLayout")->setActive(false);

    DroneHUD* second = add("Minimal");
    EXPECT_EQ(DroneHUD::current.get(), second);
    EXPECT_FLOAT_EQ(second->altitude, 0);
}

TEST_F(DroneHudCore, ToogleMfdTwiceSwitchesOffAndBackWithAFreshWarmUp) {
    // The panel is a child, so switching it leaves the display enabled.
    RectTransform* panel = element("Panel");
    DroneHUD* hud = add("HUD", [&](DroneHUD& h) { h.mainPanel = panel; });
    // Runs the warm-up to its end first, so that the 6 found after switching back on must come
    // from a new reset.
    warmUp();
    stepFrames(3);

    hud->toogleMFD();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(hud->isActive);
    EXPECT_EQ(DroneHUD::current.get(), nullptr);
    EXPECT_EQ(message(), "MFD Disabled");

    hud->toogleMFD();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(hud->isActive);
    EXPECT_EQ(hud->waitInit, 6);
    EXPECT_EQ(message(), "Drone Activated");
}

TEST_F(DroneHudCore, ToogleMfdOnTheOwnObjectRunsTheEnablePathOnce) {
    // Here the main panel is the display's own element, so switching off deactivates the very
    // object that toogleMFD is called on. The call has to work on an inactive display to bring it
    // back.
    DroneHUD* hud = add();
    hud->toogleMFD();
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    // Clears the text left by the earlier toggles, so the message checked below must come from
    // switching on again.
    messages->text.clear();
    hud->toogleMFD();
    EXPECT_TRUE(hud->isActive);
    EXPECT_EQ(DroneHUD::current.get(), hud) << "the enable path makes it current again";
    EXPECT_EQ(message(), "Drone Activated");
}

TEST_F(DroneHudCore, MessagesGoToTheConsoleWhenOneIsSet) {
    Text* console = label("Console");
    auto* panel = console->gameObject()->addComponent<DisplayMsg>([&](DisplayMsg& m) { m.msgTxt = console; });
    add("HUD", [&](DroneHUD& h) {
        h.consoleMsg = panel;
        h.activeMsg = "Ready";
    });
    // The display sends its message while being added, so the console and the text have to be set
    // in the callback.
    EXPECT_EQ(console->text, "Ready");
    EXPECT_EQ(message(), "") << "the other panels are left alone";
}

TEST_F(DroneHudCore, StylingReachesInactiveDescendants) {
    DroneHUD* hud = add();
    // The gauge is active itself but sits under an inactive parent, two levels below the display.
    // A search limited to active objects would miss it.
    GameObject* hidden = create("Hidden", hud->gameObject());
    GameObject* gauge = create("Gauge", hidden);
    auto* image = gauge->addComponent<UiImage>();
    auto* colors = gauge->addComponent<ColorImg>([&](ColorImg& c) {
        c.image = image;
        c.colors = {Color::red(), Color::green(), Color::blue()};
    });
    auto* outline = gauge->addComponent<Outline>();
    auto* mask = gauge->addComponent<Mask>();
    auto* background = gauge->addComponent<ToogleImg>([&](ToogleImg& t) { t.mask = mask; });
    hidden->setActive(false);

    hud->setGaugesColor(2);
    EXPECT_EQ(colors->indexColor, 2);
    EXPECT_EQ(image->color, Color::blue());
    // Here -1 means toggle, unlike ColorImg::setColor, which ignores it. From index 2 the toggle
    // leads to 0.
    hud->setGaugesColor(-1);
    EXPECT_NE(colors->indexColor, 2) << "-1 toggles";
    hud->setTextOutline(false);
    EXPECT_FALSE(outline->enabled());
    hud->setBackgroundBlack(true);
    // The mask still masks; a black background only hides the mask's own graphic.
    EXPECT_FALSE(mask->showMaskGraphic);
    hud->setBackgroundBlack(false);
    EXPECT_TRUE(mask->showMaskGraphic);
    (void)background;
}

// A drone banked 90 degrees and yawing at 1 rad/s: with a body the rate is
// in world axes (on y), with a transform only about the object's own axes
// (its right axis now points up).
TEST_F(DroneHudCore, AngularSpeedIsInWorldAxesWithABodyAndOwnAxesWithoutOne) {
    constexpr float kRate = 1.0f;
    for (bool withBody : {true, false}) {
        SCOPED_TRACE(withBody ? "body" : "transform");
        // Both rounds start with a new engine, and the shared current display is cleared so that
        // the second round has no previous display to take over from.
        rebuildEngine(kStep);
        engine().time().setFixedDeltaTime(kStep);
        DroneHUD::current = nullptr;
        GameObject* drone = create("Banked");
        drone->transform().setRotation(Quaternion::euler(0, 0, 90));
        Rigidbody* body = nullptr;
        if (withBody) {
            // The physics world is added only for the round with a body, and before the Rigidbody
            // that needs it.
            engine().addService(std::make_unique<PhysicsWorld>());
            body = drone->addComponent<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
        }
        GameObject* layout = create("Layout");
        GameObject* panel = create("HUD", layout);
        panel->addComponent<RectTransform>();
        DroneHUD* hud = panel->addComponent<DroneHUD>([&](DroneHUD& h) {
            h.aircraft = drone;
            h.aircraftRB = body;
        });
        float yaw = 0;
        for (int step = 0; step < 3; ++step) {
            if (body) {
                // Set again before every step, so the rate is still 1 rad/s when it is sampled.
                body->setAngularVelocity({0, kRate, 0});
            } else {
                // The rotation is built by hand in degrees: 1 rad/s over a 0.02 s step is about
                // 1.15 degrees. Three steps are enough although the warm-up takes six, because
                // angular speed is sampled during the warm-up too.
                yaw += kRate * kStep * 57.29578f;
                drone->transform().setRotation(Quaternion::euler(0, yaw, 90));
            }
            stepFrames(1);
        }
        const Vector3 w = hud->angularSpeed;
        if (withBody) {
            EXPECT_NEAR(w.y, kRate, 1e-3);
            EXPECT_NEAR(w.x, 0, 1e-3);
        } else {
            // Only the size is compared, as the sign depends on which way the bank turns the right
            // axis.
            EXPECT_NEAR(std::abs(w.x), kRate, 1e-3);
            EXPECT_NEAR(w.y, 0, 1e-3);
        }
    }
}

// Euler angles 359 and 1 give quaternions of opposite sign: the change
// between them is a 2-degree turn, not nearly a whole turn back.
TEST_F(DroneHudCore, TurningThroughNorthReadsTheShortRotation) {
    DroneHUD* hud = add();
    const float yaws[] = {355, 357, 359, 1, 3};
    for (float yaw : yaws) {
        tracked()->transform().setRotation(Quaternion::euler(0, yaw, 0));
        stepFrames(1);
        // Picks the steps 359 to 1 and 1 to 3. Each is 2 degrees in 0.02 s, about 1.75 rad/s;
        // taking the long way round would give a rate over a hundred times larger with the
        // opposite sign.
        if (yaw < 100) {
            EXPECT_NEAR(hud->angularSpeed.y, 2 / 57.29578f / kStep, 1e-2) << "at " << yaw;
        }
    }
}

TEST_F(DroneHudCore, NothingTrackedLeavesTheMotionAtZero) {
    DroneHUD* hud = add("HUD", [](DroneHUD& h) { h.aircraft = nullptr; });
    ASSERT_EQ(hud->aircraft.get(), nullptr) << "no main camera in this scene";
    // Twice the warm-up, so the display has passed from sampling to running its instruments with
    // nothing to track.
    stepFrames(12);
    EXPECT_EQ(hud->currentPosition, Vector3::zero());
    EXPECT_EQ(hud->relativeSpeed, Vector3::zero());
    EXPECT_EQ(hud->angularSpeed, Vector3::zero());
}

TEST_F(DroneHudCore, ATrackedObjectDestroyedInFlightLeavesNoStaleSpeed) {
    DroneHUD* hud = add();
    // 0.1 a step of 0.02 s is 5 m/s, and ten steps go past the six of the warm-up.
    for (int step = 1; step <= 10; ++step) stepTo({0, 0.1f * static_cast<float>(step), 0});
    ASSERT_GT(hud->absoluteSpeed.y, 4) << "climbing at 5 m/s";
    // Still moving in the frame that destroys it (at the frame's end).
    tracked()->transform().setPosition({0, 1.1f, 0});
    tracked()->destroy();
    // The object is still there in the first frame and gone in the second, where the speed must
    // fall to zero rather than keep its last value.
    stepFrames(2);
    EXPECT_EQ(hud->absoluteSpeed, Vector3::zero());
}

TEST_F(DroneHudCore, WithoutATrackedObjectTheMainCameraIsTracked) {
    GameObject* cameraObject = create("Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<Camera>();
    DroneHUD* hud = add("HUD", [](DroneHUD& h) { h.aircraft = nullptr; });
    EXPECT_EQ(hud->aircraft.get(), cameraObject);

    // The main camera is still in the scene, so this also shows the order of choice: a given
    // body's object comes before the camera.
    Rigidbody* body = tracked()->addComponent<Rigidbody>();
    DroneHUD* second = add("Second", [&](DroneHUD& h) {
        h.aircraft = nullptr;
        h.aircraftRB = body;
    });
    EXPECT_EQ(second->aircraft.get(), tracked()) << "the body's object";
}

}  // namespace
