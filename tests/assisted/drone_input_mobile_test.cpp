/*
 * Drives on-screen sticks with scripted touches and mouse events in a headless engine, then checks
 * the channel values, the knob positions and the count of pointers holding sticks. A test builds
 * its sticks, hands over its whole script through play() and steps frames before it reads the
 * results. The channels and the count are static members of the stick class, so sticks share them
 * and they outlive a scene. Frames count from 0, so an event of frame n has taken effect after n +
 * 1 stepped frames. Later groups cover free touch, where a finger away from the sticks steers, and
 * sticks loaded from a scene.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assisted/assisted_components.h"
#include "assisted/drone_input_mobile.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/platform_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/headless_world.h"
#include "support/scene_text.h"

namespace {

using Stick = DroneInputMobile;
using AxisInput = Stick::AxisInput;
using AxisReturnTo = Stick::AxisReturnTo;
using AxisStartPos = Stick::AxisStartPos;

// The default travel of a knob at scale 1: 15 × √3 pixels.
const float kTravel = 15.0f * std::sqrt(3.0f);

// Script lines, as input scripts write them (frames are the engine's own
// count). A finger that lifts without a position lifts where it last was.
std::string touch(int frame, int id, const char* phase, std::optional<Vector2> at = std::nullopt) {
    // Builds one event as JSON text. For example touch(1, 0, "began", 200, 200) gives {"frame": 1,
    // "touch": {"id": 0, "phase": "began", "x": 200.000000, "y": 200.000000}}; without a position
    // the x and y keys are left out, and the two closing braces end the touch and then the event.
    std::string line = R"({"frame": )" + std::to_string(frame) + R"(, "touch": {"id": )" + std::to_string(id) +
                       R"(, "phase": ")" + phase + R"(")";
    if (at) line += R"(, "x": )" + std::to_string(at->x) + R"(, "y": )" + std::to_string(at->y);
    return line + "}}";
}
std::string touch(int frame, int id, const char* phase, float x, float y) {
    return touch(frame, id, phase, Vector2{x, y});
}
std::string mouse(int frame, const char* phase, float x, float y) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "pointer": {"phase": ")" + phase +
           R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}}";
}

// A headless engine as the game orders its services (input, then the UI) on
// a 1920 x 1080 screen at canvas scale 1, so canvas units are pixels. Sticks
// are a 50-pixel knob centred on a 100-pixel background; frame 0 places
// them, so scripts start at frame 1.
class StickWorld : public HeadlessWorld {
protected:
    StickWorld() {
        input = engine().addService(std::make_unique<Input>(engine().log()));
        ui = engine().addService(std::make_unique<UiSystem>(engine()));
        ui->setScreenSize({1920, 1080});
        canvas = create("Canvas");
        canvas->addComponent<Canvas>();
    }

    // Anchoring the background to the lower left corner makes its anchored position equal to
    // screen pixels, so centre can be compared directly with touch positions. The knob is a child
    // of the background and rests at its centre. The configure callback runs after the defaults,
    // so a case can still turn allowDrag off.
    Stick* stick(const std::string& name, Vector2 centre, const std::function<void(Stick&)>& configure = {}) {
        GameObject* background = create(name + "Back", canvas);
        background->addComponent<RectTransform>([&](RectTransform& rt) {
            rt.setAnchorMin({0, 0});
            rt.setAnchorMax({0, 0});
            rt.setAnchoredPosition(centre);
        });
        background->addComponent<UiImage>();
        GameObject* knob = create(name, background);
        knob->addComponent<RectTransform>([](RectTransform& rt) { rt.setSizeDelta({50, 50}); });
        knob->addComponent<UiImage>();
        return knob->addComponent<Stick>([&](Stick& s) {
            s.centerBackground = background;
            s.allowDrag = true;
            if (configure) configure(s);
        });
    }

    // The whole input of a test: a second script would be a second device
    // with fingers of its own.
    void play(const std::vector<std::string>& events) {
        std::string json = R"({"events": [)";
        for (std::size_t i = 0; i < events.size(); ++i) json += (i ? ", " : "") + events[i];
        json += "]}";
        auto script = ScriptedInput::fromJson(json, "script.json");
        // ASSERT_TRUE returns from play() alone: a malformed script marks the test as failed, but
        // the lines after the call to play() still run. It also requires this function to return
        // void.
        ASSERT_TRUE(script.ok()) << script.error();
        input->addDevice(std::move(script).value());
    }

    // Reads the knob's position in the world rather than its offset from the background, so the
    // result compares with touch positions at canvas scale 1.
    static Vector2 knobAt(const Stick* s) {
        const Vector3 p = s->gameObject()->getComponent<RectTransform>()->position();
        return {p.x, p.y};
    }

    Input* input = nullptr;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
};

// Copies both arguments into locals so that each is evaluated once. A braced value such as
// Vector2{200, 213} must be passed inside parentheses, because the preprocessor would otherwise
// split it at its comma.
#define EXPECT_VEC2_NEAR(actual, expected, eps)    \
    do {                                           \
        const Vector2 a_ = (actual);               \
        const Vector2 e_ = (expected);             \
        EXPECT_NEAR(a_.x, e_.x, eps) << "x";       \
        EXPECT_NEAR(a_.y, e_.y, eps) << "y";       \
    } while (0)

// ------------------------------------------------------------ pressing and dragging

struct DragCase {
    const char* name;
    // May be empty; otherwise it runs after Roll and Pitch are set, so a case can also change the
    // routing.
    std::function<void(Stick&)> configure;
    // Local scale of the knob itself, not of the canvas. The travel grows with it: at 2 it is
    // about 51.96 pixels, so 13 pixels give about 0.25 instead of 0.5.
    float scale;
    Vector2 press;
    Vector2 to;
    // Roll (from x) and pitch (from y) while held there, and the knob's place.
    Vector2 values;
    // Where the knob's centre should be on the screen, with the background centred at (200, 200).
    Vector2 knob;
};

class StickDrag : public StickWorld, public ::testing::WithParamInterface<DragCase> {};

TEST_P(StickDrag, ValuesAndKnobFollowThePointer) {
    const DragCase& c = GetParam();
    Stick* s = stick("Stick", {200, 200}, [&](Stick& st) {
        st.inputX_Axis = AxisInput::Roll;
        st.inputY_Axis = AxisInput::Pitch;
        if (c.configure) c.configure(st);
    });
    s->gameObject()->transform().setLocalScale({c.scale, c.scale, c.scale});
    // The press comes in frame 1, after frame 0 has placed the knob, and the move in frame 2.
    // Three stepped frames therefore end with the finger still down, and the values are read
    // during the hold.
    play({touch(1, 0, "began", c.press.x, c.press.y), touch(2, 0, "moved", c.to.x, c.to.y)});
    stepFrames(3);
    EXPECT_NEAR(Stick::rollInput, c.values.x, 1e-4f);
    EXPECT_NEAR(Stick::pitchInput, c.values.y, 1e-4f);
    EXPECT_VEC2_NEAR(knobAt(s), c.knob, 1e-3f);
}

// The travel is 15 × √3, about 25.98 pixels, and limits each axis by itself. In the case beyond
// the travel the finger goes 60 left and 40 up: both axes reach their end, the knob stops in the
// corner of its range, and x reports -2 because of its factor of 2. A press 10 right and 5 up of
// the centre gives nothing on a relative stick, but about 0.38 and 0.19 in hat mode. With both
// axes on Pitch the channel holds y's -10 pixels, not x's 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickDrag,
    ::testing::Values(
        DragCase{"ThirteenPixelsOfTheTravelAreAboutHalf", {}, 1, {200, 200}, {213, 200}, {13 / kTravel, 0}, {213, 200}},
        DragCase{"TheTravelGrowsWithTheKnobsScale", {}, 2, {200, 200}, {213, 200}, {13 / (2 * kTravel), 0},
                 {213, 200}},
        DragCase{"BeyondTheTravelIsTheFullFactor", [](Stick& s) { s.xFactor = 2; }, 1, {200, 200}, {140, 240},
                 {-2, 1}, {200 - kTravel, 200 + kTravel}},
        DragCase{"AnAxisNotAllowedKeepsItsValueAndPlace", [](Stick& s) { s.allowX = false; }, 1, {200, 200},
                 {213, 213}, {0, 13 / kTravel}, {200, 213}},
        DragCase{"APressOffCentreAloneChangesNothing", {}, 1, {210, 205}, {210, 205}, {0, 0}, {200, 200}},
        DragCase{"ARelativeStickFollowsFromWhereItWasPressed", {}, 1, {210, 205}, {223, 205}, {13 / kTravel, 0},
                 {213, 200}},
        DragCase{"AHatJumpsToThePressAtOnce", [](Stick& s) { s.hatMode = true; }, 1, {210, 205}, {210, 205},
                 {10 / kTravel, 5 / kTravel}, {210, 205}},
        DragCase{"WithoutAllowDragOnlyTheValuesMove", [](Stick& s) { s.allowDrag = false; }, 1, {200, 200},
                 {213, 200}, {13 / kTravel, 0}, {200, 200}},
        DragCase{"ANegativeMaxDeltaCountsByItsSize", [](Stick& s) { s.maxDelta = -15; }, 1, {200, 200},
                 {213, 200}, {13 / kTravel, 0}, {213, 200}},
        DragCase{"BothAxesOnOneChannelGiveY", [](Stick& s) { s.inputX_Axis = AxisInput::Pitch; }, 1, {200, 200},
                 {213, 190}, {0, -10 / kTravel}, {213, 190}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StickWorld, TheMouseDrivesAStickLikeAFinger) {
    stick("Stick", {200, 200}, [](Stick& s) { s.inputX_Axis = AxisInput::Yaw; });
    // The first move brings the pointer over the knob without pressing, so the hold begins with
    // the "down" of frame 2. Four stepped frames end after the move of frame 3, and the fifth
    // handles the release.
    play({mouse(1, "move", 200, 200), mouse(2, "down", 200, 200), mouse(3, "move", 187, 200),
          mouse(4, "up", 187, 200)});
    stepFrames(4);
    EXPECT_NEAR(Stick::yawInput, -13 / kTravel, 1e-4f);
    EXPECT_EQ(Stick::total, 1);
    stepFrames(1);
    EXPECT_EQ(Stick::yawInput, 0);
    EXPECT_EQ(Stick::total, 0);
}

// ------------------------------------------------------------ rest and start places

TEST_F(StickWorld, AThrottleSpringsBackToTheBottom) {
    Stick* s = stick("Throttle", {200, 200}, [](Stick& st) {
        st.inputY_Axis = AxisInput::Throttle;
        st.returnY = AxisReturnTo::Bottom;
        st.yFactor = 0.8f;
    });
    // About 174.02. The press has to aim there: the 50-pixel knob then covers y from about 149 to
    // 199, so a touch at the background's centre would miss it.
    const float bottom = 200 - kTravel;
    play({touch(2, 0, "began", 200, bottom), touch(3, 0, "moved", 200, 213), touch(4, 0, "ended")});
    stepFrames(1);
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{200, bottom}), 1e-3f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(Stick::throttleInput, -0.8f);

    // The value counts from the centre and not from the rest place. The finger rises from 174.02
    // to 213, the knob rises with it, and the channel reads 0.8 × 13 / 25.98, about 0.4.
    stepFrames(2);
    EXPECT_NEAR(Stick::throttleInput, 0.8f * 13 / kTravel, 1e-4f);
    stepFrames(1);
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{200, bottom}), 1e-3f);
    EXPECT_FLOAT_EQ(Stick::throttleInput, -0.8f);
}

TEST_F(StickWorld, ANonReturningAxisStartsAtItsEndAndStaysWhereReleased) {
    Stick* s = stick("Trim", {200, 200}, [](Stick& st) {
        st.inputX_Axis = AxisInput::ThrustLateral;
        st.returnX = AxisReturnTo::None;
        // On the x axis Top means the positive end, so the knob starts about 25.98 pixels to the
        // right of the centre and the channel starts at the full factor of 2.
        st.startX = AxisStartPos::Top;
        st.xFactor = 2;
    });
    stepFrames(2);
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{200 + kTravel, 200}), 1e-3f);
    EXPECT_FLOAT_EQ(Stick::thrustLateralInput, 2);

    // Frames 0 and 1 have already run, so the script begins at frame 2, the next one. Dragging
    // from 225.98 to 210 leaves the knob 10 pixels right of the centre, and with no return on x
    // the release keeps it there at 2 × 10 / 25.98, about 0.77.
    play({touch(2, 0, "began", 200 + kTravel, 200), touch(3, 0, "moved", 210, 200), touch(4, 0, "ended")});
    stepFrames(4);
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{210, 200}), 1e-3f);
    EXPECT_NEAR(Stick::thrustLateralInput, 2 * 10 / kTravel, 1e-4f);
}

TEST_F(StickWorld, AZeroMaxDeltaFreezesTheValues) {
    Stick* s = stick("Frozen", {200, 200}, [](Stick& st) {
        st.inputX_Axis = AxisInput::Yaw;
        st.inputY_Axis = AxisInput::Pitch;
        st.returnX = AxisReturnTo::None;
        st.startX = AxisStartPos::Top;
        // A travel of zero cannot be divided by, so the values have to stay finite without it: yaw
        // keeps the 1 of its Top start and pitch its 0, even though the finger moves 40 right and
        // 20 down. The knob has no room either and stays at the centre.
        st.maxDelta = 0;
    });
    play({touch(1, 0, "began", 200, 200), touch(2, 0, "moved", 240, 180)});
    stepFrames(3);
    // The start value is the end's factor, and nothing the finger does moves it.
    EXPECT_FLOAT_EQ(Stick::yawInput, 1);
    EXPECT_FLOAT_EQ(Stick::pitchInput, 0);
    EXPECT_FALSE(std::isnan(Stick::yawInput));
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{200, 200}), 1e-3f);
}

// A stick hidden by another component within its first frame, before the
// knob could be placed there.
class HideOnFirstFrame : public Component {
public:
    // Goes with the definition of type() that follows the class.
    DRONESIM_COMPONENT(HideOnFirstFrame)
    GameObject* target = nullptr;
    // Clearing the target makes this act once. Otherwise it would hide the stick again in the
    // frames after the test shows it.
    void update() override {
        if (target) target->setActive(false);
        target = nullptr;
    }
};

// The function-local static builds the descriptor once, on the first call, and names Component as
// the base type.
const ComponentType& HideOnFirstFrame::type() {
    static const ComponentType t = ComponentType::define<HideOnFirstFrame, Component>("HideOnFirstFrame");
    return t;
}

TEST_F(StickWorld, AStickHiddenInItsFirstFrameIsPlacedWhenShown) {
    Stick* s = stick("Throttle", {200, 200}, [](Stick& st) {
        st.inputY_Axis = AxisInput::Throttle;
        st.returnY = AxisReturnTo::Bottom;
    });
    create("Hider")->addComponent<HideOnFirstFrame>()->target = s->gameObject();
    // The stick is hidden during the first of these frames and stays hidden through the second, so
    // the placement has to wait for the activation that follows.
    stepFrames(2);
    s->gameObject()->setActive(true);
    stepFrames(2);
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{200, 200 - kTravel}), 1e-3f);
    EXPECT_FLOAT_EQ(Stick::throttleInput, -1);
}

// ------------------------------------------------------------ several sticks and fingers

TEST_F(StickWorld, TwoFingersHoldTwoSticksAtOnce) {
    stick("Left", {200, 200}, [](Stick& s) { s.inputY_Axis = AxisInput::Throttle; });
    stick("Right", {1600, 200}, [](Stick& s) {
        s.inputX_Axis = AxisInput::Roll;
        s.inputY_Axis = AxisInput::Pitch;
    });
    // Both presses fall in frame 1 and both moves in frame 2, so the pointers have to be kept
    // apart by their ids. Finger 1 lifts in frame 3, while finger 0 has no later event and keeps
    // holding Left.
    play({touch(1, 0, "began", 200, 200), touch(1, 1, "began", 1600, 200), touch(2, 0, "moved", 200, 213),
          touch(2, 1, "moved", 1587, 190), touch(3, 1, "ended")});
    stepFrames(3);
    EXPECT_EQ(Stick::total, 2);
    EXPECT_NEAR(Stick::throttleInput, 13 / kTravel, 1e-4f);
    EXPECT_NEAR(Stick::rollInput, -13 / kTravel, 1e-4f);
    EXPECT_NEAR(Stick::pitchInput, -10 / kTravel, 1e-4f);

    stepFrames(1);
    EXPECT_EQ(Stick::total, 1);
    EXPECT_EQ(Stick::rollInput, 0);
    EXPECT_NEAR(Stick::throttleInput, 13 / kTravel, 1e-4f) << "the other finger still holds its stick";
}

TEST_F(StickWorld, ASecondFingerOnOneKnobSteersOnlyOnceTheFirstLifts) {
    Stick* s = stick("Stick", {200, 200}, [](Stick& st) { st.inputX_Axis = AxisInput::Roll; });
    // Both fingers press inside the knob, which covers x from 175 to 225. Finger 0 moves by 10 and
    // steers; finger 1 goes to 180 and is ignored for now. Once finger 0 lifts in frame 4, 180
    // becomes finger 1's starting point, so its move to 193 in frame 5 counts as 13 pixels.
    play({touch(1, 0, "began", 200, 200), touch(2, 1, "began", 215, 200), touch(3, 0, "moved", 210, 200),
          touch(3, 1, "moved", 180, 200), touch(4, 0, "ended"), touch(5, 1, "moved", 193, 200)});
    stepFrames(4);
    // The count covers both fingers on the knob, though one of them steers.
    EXPECT_EQ(Stick::total, 2);
    EXPECT_NEAR(Stick::rollInput, 10 / kTravel, 1e-4f) << "the first finger steers";

    // The first one lifts: the knob springs back, and the second finger
    // takes it from where that finger now is.
    stepFrames(1);
    EXPECT_EQ(Stick::total, 1);
    EXPECT_EQ(Stick::rollInput, 0);
    EXPECT_VEC2_NEAR(knobAt(s), (Vector2{200, 200}), 1e-3f);
    stepFrames(1);
    EXPECT_NEAR(Stick::rollInput, 13 / kTravel, 1e-4f);
}

TEST_F(StickWorld, DisablingAStickZeroesEveryChannelUntilTheOthersRouteAgain) {
    Stick* a = stick("A", {200, 200}, [](Stick& s) { s.inputY_Axis = AxisInput::Pitch; });
    stick("B", {1600, 200}, [](Stick& s) { s.inputX_Axis = AxisInput::Roll; });
    play({touch(1, 0, "began", 200, 200), touch(1, 1, "began", 1600, 200), touch(2, 0, "moved", 200, 213),
          touch(2, 1, "moved", 1613, 200)});
    stepFrames(3);
    ASSERT_GT(Stick::pitchInput, 0);
    ASSERT_GT(Stick::rollInput, 0);

    // No frame runs between this call and the two checks, so the channels are zeroed by the
    // disabling itself. In the next frame B writes its roll again from the finger it still holds,
    // without a new touch event.
    a->setEnabled(false);
    EXPECT_EQ(Stick::pitchInput, 0);
    EXPECT_EQ(Stick::rollInput, 0) << "also the channel of the other stick";
    stepFrames(1);
    EXPECT_EQ(Stick::pitchInput, 0);
    EXPECT_NEAR(Stick::rollInput, 13 / kTravel, 1e-4f);
}

TEST_F(StickWorld, ADisabledStickGivesUpThePointersHoldingIt) {
    Stick* a = stick("A", {200, 200}, [](Stick& s) { s.inputY_Axis = AxisInput::Pitch; });
    stick("B", {1600, 200}, [](Stick& s) { s.inputX_Axis = AxisInput::Roll; });
    // Finger 0 keeps moving and lifts in frames 2 and 3, after A has been switched off and on
    // again. If that release were counted a second time, the total would fall to 0 while finger 1
    // still holds B.
    play({touch(1, 0, "began", 200, 200), touch(1, 1, "began", 1600, 200), touch(2, 0, "moved", 200, 213),
          touch(3, 0, "ended"), touch(4, 1, "ended")});
    stepFrames(2);
    ASSERT_EQ(Stick::total, 2);

    // Both checks around the re-enabling come down to a count of 1: A drops its finger at once
    // when disabled, and coming back does not restore the hold.
    a->setEnabled(false);
    EXPECT_EQ(Stick::total, 1);
    a->setEnabled(true);
    // The finger's drags and release belong to a hold the stick gave up.
    stepFrames(2);
    EXPECT_EQ(Stick::total, 1) << "finger 1 still holds B";
    EXPECT_EQ(Stick::pitchInput, 0);
    stepFrames(1);
    EXPECT_EQ(Stick::total, 0);
}

// ------------------------------------------------------------ free touch

struct FreeCase {
    const char* name;
    std::vector<std::string> events;
    // One more than the frame number of the last event to be seen; an extra frame shows what
    // remains after it.
    int frames;
    // Yaw (from x) and pitch (from y) of the free-touch stick after the frames.
    Vector2 values;
};

class FreeTouch : public StickWorld, public ::testing::WithParamInterface<FreeCase> {};

// Fingers 0 and 2 are on sticks (Left at 200,200, Right at 1600,200);
// anywhere else a finger is free. The free-touch stick's own knob is out of the way.
TEST_P(FreeTouch, AFreeFingerSteersByItsMovement) {
    // Left and Right send y to other channels, so what yaw and pitch show comes from Look. The y
    // factor of 0.5 tells the axes apart and shows in the expected values.
    const FreeCase& c = GetParam();
    stick("Left", {200, 200}, [](Stick& s) { s.inputY_Axis = AxisInput::Throttle; });
    stick("Right", {1600, 200}, [](Stick& s) { s.inputY_Axis = AxisInput::ThrustForward; });
    stick("Look", {960, 1000}, [](Stick& s) {
        s.freeTouchMode = true;
        s.inputX_Axis = AxisInput::Yaw;
        s.inputY_Axis = AxisInput::Pitch;
        s.yFactor = 0.5f;
    });
    play(c.events);
    stepFrames(c.frames);
    EXPECT_NEAR(Stick::yawInput, c.values.x, 1e-4f);
    EXPECT_NEAR(Stick::pitchInput, c.values.y, 1e-4f);
}

// Free touch reports the pixels moved in the latest frame, not an offset from the press. A move of
// 5 right and 6 down gives 5 and, with the y factor of 0.5, -3. The limit of 15 applies after the
// factor: 40 right and 60 up become 40 and 30, and both are cut to 15. A frame without movement
// gives 0, which is why the resting finger steps one frame more than its move needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeTouch,
    ::testing::Values(
        FreeCase{"AFingerBesideAHeldStickIsPickedUp",
                 {touch(1, 0, "began", 200, 200), touch(2, 1, "began", 900, 500), touch(3, 1, "moved", 905, 494)},
                 4,
                 {5, -3}},
        FreeCase{"ItsValuesAreTheMovementLimitedToMaxDelta",
                 {touch(1, 1, "began", 900, 500), touch(2, 1, "moved", 940, 560)},
                 3,
                 {15, 15}},
        FreeCase{"AFingerAtRestGivesNothing",
                 {touch(1, 1, "began", 900, 500), touch(2, 1, "moved", 905, 494)},
                 4,
                 {0, 0}},
        FreeCase{"AFingerOnAStickIsNeverPickedUpEvenInTheSameFrame",
                 {touch(1, 0, "began", 200, 200), touch(1, 1, "began", 900, 500), touch(2, 0, "moved", 208, 200),
                  touch(2, 1, "moved", 905, 500)},
                 3,
                 {5, 0}},
        FreeCase{"NoFingerIsFreeWhileAllHoldSticks",
                 {touch(1, 0, "began", 200, 200), touch(1, 2, "began", 1600, 200), touch(2, 0, "moved", 208, 200),
                  touch(2, 2, "moved", 1605, 210)},
                 3,
                 {0, 0}},
        FreeCase{"TheFirstFreeFingerKeepsTheStick",
                 {touch(1, 1, "began", 900, 500), touch(2, 3, "began", 700, 500), touch(3, 1, "moved", 902, 500),
                  touch(3, 3, "moved", 710, 500)},
                 4,
                 {2, 0}},
        FreeCase{"ALiftedFingerLetsGo",
                 {touch(1, 1, "began", 900, 500), touch(2, 1, "moved", 905, 494), touch(3, 1, "ended")},
                 4,
                 {0, 0}},
        FreeCase{"ACancelledFingerLetsGoToo",
                 {touch(1, 1, "began", 900, 500), touch(2, 1, "moved", 905, 494), touch(3, 1, "cancelled")},
                 4,
                 {0, 0}},
        FreeCase{"AfterTheLiftTheNextFreeFingerTakesOver",
                 {touch(1, 1, "began", 900, 500), touch(2, 1, "ended"), touch(3, 3, "began", 700, 500),
                  touch(4, 3, "moved", 697, 504)},
                 5,
                 {-3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StickWorld, AFreeTouchStickWithoutSpringBackKeepsTheLastMovement) {
    stick("Look", {960, 1000}, [](Stick& s) {
        s.freeTouchMode = true;
        s.inputX_Axis = AxisInput::Yaw;
        s.returnX = AxisReturnTo::None;
        s.returnY = AxisReturnTo::None;
    });
    // Nothing moves in frame 3 and the finger lifts in frame 4. A stick that springs back would
    // read 0 after either; with no return the 7 pixels of frame 2 stay.
    play({touch(1, 1, "began", 900, 500), touch(2, 1, "moved", 907, 500), touch(4, 1, "ended")});
    stepFrames(6);
    EXPECT_FLOAT_EQ(Stick::yawInput, 7);
}

// ------------------------------------------------------------ scenes

const char* const kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ThrottleBack", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200]},
      {"type": "Image"}], "children": [
      {"name": "Knob", "components": [
        {"type": "RectTransform", "sizeDelta": [50, 50]},
        {"type": "Image"},
        {"type": "DroneInputMobile", "inputX_Axis": "Yaw", "inputY_Axis": "Throttle", "returnY": "Bottom",
         "allowDrag": true, "printInputTarget": true, "centerBackground": "Canvas/ThrottleBack"}]}]}]}
]})";

class StickScene : public StickWorld {
protected:
    // Loads kScene through the engine's scene catalog. Both registrations are needed, since the
    // text uses platform types such as Image as well as DroneInputMobile. Call it before play(),
    // as the tests here do, so that the sticks exist when the touches arrive.
    void load() {
        engine().setSceneCatalog(std::make_unique<SceneText>(
            kScene, std::initializer_list<SceneText::Registration>{registerPlatformComponents,
                                                                   registerAssistedComponents}));
        const Status status = engine().loadSceneNow("sticks");
        ASSERT_TRUE(status) << status.error();
    }
};

TEST_F(StickScene, AStickLoadsItsFieldsByNameAndLogsWhileDragged) {
    load();
    // The press meets the knob at its Bottom rest place. The move of 60 to the right exceeds the
    // travel, so yaw is 1, while y stays at the bottom and throttle at -1; the log line expected
    // below carries the same two values.
    play({touch(1, 0, "began", 200, 200 - kTravel), touch(2, 0, "moved", 260, 200 - kTravel)});
    stepFrames(3);
    EXPECT_FLOAT_EQ(Stick::yawInput, 1);
    EXPECT_FLOAT_EQ(Stick::throttleInput, -1);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "Android inputTarget  X = 1 Y = -1"));
}

TEST_F(StickScene, TheNextSceneStartsFromRest) {
    load();
    play({touch(1, 0, "began", 200, 200 - kTravel), touch(2, 0, "moved", 220, 213)});
    stepFrames(3);
    ASSERT_EQ(Stick::total, 1);
    ASSERT_GT(Stick::throttleInput, 0);

    // Loaded again with the finger still down.
    engine().resetScene("empty");
    // The count and the channels are static and no frame has been stepped since the reset, so
    // clearing them has to be part of the reset itself.
    EXPECT_EQ(Stick::total, 0);
    for (float channel : {Stick::pitchInput, Stick::rollInput, Stick::yawInput, Stick::throttleInput,
                          Stick::thrustForwardInput, Stick::thrustLateralInput})
        EXPECT_EQ(channel, 0);
}

}  // namespace
