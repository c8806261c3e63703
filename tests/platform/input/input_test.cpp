/*
 * Drives the input service frame by frame with hand-written devices and checks what the getters
 * return for axes, keys, touches, typed text and the cursor. A test fills a device's next frame
 * and steps the engine; the service then polls its devices into one merged frame, from which the
 * getters answer. Key axes carry their smoothed value from frame to frame, so the number and order
 * of stepped frames are part of the expectations. Axis behaviour is covered by a table of short
 * frame sequences, the rest by single tests.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/headless_world.h"

namespace {

// A device whose next frame the test writes by hand.
class HandDevice : public InputDevice {
public:
    // Polling does not clear it: what a test writes here is reported again on each later frame
    // until the test changes it. A key left in it therefore counts as held.
    InputFrame next;
    CursorLockMode cursorMode = CursorLockMode::None;
    bool isCursorVisible = true;

    // Adds to the frame instead of replacing it, because devices polled earlier have already
    // written there. Held keys are joined, movements summed and lists appended, so a second device
    // does not wipe out the first.
    void poll(Engine&, InputFrame& frame) override {
        frame.heldKeys |= next.heldKeys;
        // Each slot and axis is handed over, including those at 0, so merging relies on
        // setControllerAxis not letting a weaker value replace a stronger one.
        for (int s = 0; s < kJoystickSlotCount; ++s)
            for (int a = 0; a < kControllerAxisCount; ++a) frame.setControllerAxis(s, a, next.controllerAxes[s][a]);
        frame.mouseDelta += next.mouseDelta;
        frame.scrollDelta += next.scrollDelta;
        // A device that knows no position leaves the one from an earlier device in place;
        // otherwise the later device wins.
        if (next.mousePosition) frame.mousePosition = next.mousePosition;
        frame.touches.insert(frame.touches.end(), next.touches.begin(), next.touches.end());
        frame.joystickNames.insert(frame.joystickNames.end(), next.joystickNames.begin(), next.joystickNames.end());
        frame.typing.insert(frame.typing.end(), next.typing.begin(), next.typing.end());
        // An entry may hold no value. It is copied like the others, and an empty one forces
        // nothing.
        for (const auto& [name, value] : next.axisOverrides) frame.axisOverrides[name] = value;
    }
    // Just records the request, so that a test can see what the service passed on.
    void setCursor(CursorLockMode mode, bool isVisible) override {
        cursorMode = mode;
        isCursorVisible = isVisible;
    }
};

// Frames of 0.1 s, so a sensitivity of 3 moves a key axis 0.3 per frame.
class InputWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        // The engine has to be rebuilt before the service is added, since the service belongs to
        // the engine it is added to. The fixture keeps plain pointers; ownership moves on with the
        // unique_ptr.
        rebuildEngine(0.1);
        input = engine().addService(std::make_unique<Input>(engine().log(), InputSettings{}));
        device = input->addDevice(std::make_unique<HandDevice>());
    }
    Input* input = nullptr;
    HandDevice* device = nullptr;
};

// With frames of 0.1 s, a gravity of 2 brings the value back towards 0 by 0.2 per frame once no
// key is held.
AxisSettings keyAxis() {
    AxisSettings a;
    a.name = "Test";
    a.positiveButton = KeyCode::D;
    a.negativeButton = KeyCode::A;
    a.altPositiveButton = KeyCode::RightArrow;
    a.sensitivity = 3;
    a.gravity = 2;
    return a;
}

// What lies past the dead zone is stretched to the full range: a stick at 0.6 reads (0.6 − 0.2) /
// (1 − 0.2) = 0.5. No joystickNum is set, so a stick in any slot counts.
AxisSettings stickAxis() {
    AxisSettings a;
    a.name = "Test";
    a.type = AxisType::JoystickAxis;
    a.axis = 2;
    a.deadZone = 0.2f;
    a.sensitivity = 1;
    return a;
}

// The argument selects the movement: 0 is horizontal, 1 vertical, 2 the wheel. A sensitivity of
// 0.1 turns 25 pixels into 2.5, which shows that mouse axes are not limited to 1.
AxisSettings mouseAxis(int axis) {
    AxisSettings a;
    a.name = "Test";
    a.type = AxisType::MouseMovement;
    a.axis = axis;
    a.sensitivity = 0.1f;
    a.deadZone = 0;
    return a;
}

// Works on its own copy, so a table row can take a stock axis and state just the setting in which
// it differs.
template <class F>
AxisSettings with(AxisSettings a, F&& change) {
    change(a);
    return a;
}

// One frame: what is pressed and what the axis reads afterwards.
struct Step {
    std::string keys;   // held: '+' D, '-' A, 'r' right arrow (alternate positive)
    float device;       // stick position, or mouse movement in pixels
    // Expected from getAxis, after smoothing and sensitivity; raw below is expected from
    // getAxisRaw, which for keys jumps straight to −1, 0 or 1.
    float filtered;
    float raw;
};

// The steps run in order on one service, so each expected value builds on the step before it.
struct AxisCase {
    const char* name;
    AxisSettings axis;
    std::vector<Step> steps;
};

// WithParamInterface adds the parameter alone. InputWorld already is a test fixture, and
// TestWithParam would bring in a second ::testing::Test base.
class InputAxisSmoothing : public InputWorld, public ::testing::WithParamInterface<AxisCase> {};

}  // namespace

TEST_P(InputAxisSmoothing, FollowsItsSettings) {
    const AxisCase& c = GetParam();
    // Taken before the settings name it: an id outlives a change of settings.
    const AxisId id = input->axisId("Test");
    input->setSettings(InputSettings{{c.axis}});
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        // Starts from an empty frame, or the keys of the step before would still be held.
        device->next = {};
        // Any character other than '+' and '-' presses the right arrow.
        for (char k : step.keys) device->next.press(k == '+' ? KeyCode::D : k == '-' ? KeyCode::A : KeyCode::RightArrow);
        // The one number is fed to the stick, the mouse and the wheel alike; the type of the axis
        // under test decides which of them is read. Slot 1 is the second controller, which the
        // settings call joystickNum 2.
        device->next.setControllerAxis(1, 2, step.device);
        // The vertical movement has the opposite sign, so an axis that read the wrong direction
        // would show: 10 gives −1 on the vertical mouse axis.
        device->next.mouseDelta = {step.device, -step.device};
        device->next.scrollDelta = {0, step.device};
        stepFrames(1);
        EXPECT_NEAR(input->getAxis("Test"), step.filtered, 1e-5) << "frame " << i;
        EXPECT_NEAR(input->getAxisRaw("Test"), step.raw, 1e-5) << "frame " << i;
        // Exact equality is meant here: reading by id and by name must give the same stored value,
        // not merely a close one.
        EXPECT_EQ(input->getAxis(id), input->getAxis("Test")) << "frame " << i;
        EXPECT_EQ(input->getAxisRaw(id), input->getAxisRaw("Test")) << "frame " << i;
    }
}

// Some rows worked through: with both keys held the target is 0, so 0.3 falls by gravity to 0.1.
// On a reversal from 0.6 the value moves by 0.3 to 0.3, while snap first drops it to 0 and so
// reaches −0.3. A stick at 0.36 with sensitivity 3 has the raw value 0.16 / 0.8 = 0.2 and the
// filtered value 0.6; at 0.8 the raw value is 0.75, and the filtered 2.25 is cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Input, InputAxisSmoothing,
    ::testing::Values(
        AxisCase{"KeyRampsUpBySensitivityAndBackByGravity", keyAxis(),
                 {{"+", 0, 0.3f, 1}, {"+", 0, 0.6f, 1}, {"+", 0, 0.9f, 1}, {"+", 0, 1, 1},
                  {"", 0, 0.8f, 0}, {"", 0, 0.6f, 0}}},
        AxisCase{"AlternateKeyCountsAsThePositiveOne", keyAxis(), {{"r", 0, 0.3f, 1}}},
        AxisCase{"BothKeysCancel", keyAxis(), {{"+", 0, 0.3f, 1}, {"+-", 0, 0.1f, 0}}},
        AxisCase{"WithoutSnapAReversalPassesSmoothly", keyAxis(),
                 {{"+", 0, 0.3f, 1}, {"+", 0, 0.6f, 1}, {"-", 0, 0.3f, -1}, {"-", 0, 0, -1}}},
        AxisCase{"SnapJumpsThroughZero", with(keyAxis(), [](auto& a) { a.snap = true; }),
                 {{"+", 0, 0.3f, 1}, {"+", 0, 0.6f, 1}, {"-", 0, -0.3f, -1}}},
        AxisCase{"InvertFlipsKeys", with(keyAxis(), [](auto& a) { a.invert = true; }),
                 {{"+", 0, -0.3f, -1}, {"", 0, -0.1f, 0}}},
        AxisCase{"StickInsideDeadZoneReadsZero", stickAxis(), {{"", 0.15f, 0, 0}, {"", -0.15f, 0, 0}}},
        AxisCase{"StickPastDeadZoneIsRescaledWithoutSmoothing", stickAxis(),
                 {{"", 0.6f, 0.5f, 0.5f}, {"", -1, -1, -1}, {"", 0, 0, 0}}},
        AxisCase{"StickInvert", with(stickAxis(), [](auto& a) { a.invert = true; }), {{"", 0.6f, -0.5f, -0.5f}}},
        AxisCase{"StickSensitivityScalesTheFilteredValueOnly", with(stickAxis(), [](auto& a) { a.sensitivity = 3; }),
                 {{"", 0.36f, 0.6f, 0.2f}, {"", 0.8f, 1, 0.75f}}},
        AxisCase{"StickOfAnotherSlotIsIgnored", with(stickAxis(), [](auto& a) { a.joystickNum = 1; }),
                 {{"", 0.6f, 0, 0}}},
        AxisCase{"StickOfItsOwnSlot", with(stickAxis(), [](auto& a) { a.joystickNum = 2; }),
                 {{"", 0.6f, 0.5f, 0.5f}}},
        AxisCase{"MouseXIsMovementTimesSensitivityEachFrame", mouseAxis(0), {{"", 25, 2.5f, 2.5f}, {"", 0, 0, 0}}},
        AxisCase{"MouseYReadsTheVerticalMovement", mouseAxis(1), {{"", 10, -1, -1}}},
        AxisCase{"ScrollWheel", mouseAxis(2), {{"", 1, 0.1f, 0.1f}, {"", 0, 0, 0}}},
        // Frames that repeat the one before: what a steady axis reads must not
        // stick once the input moves again.
        AxisCase{"KeyHeldAtFullStaysThereAndStillFallsAndRisesAgain", keyAxis(),
                 {{"+", 0, 0.3f, 1}, {"+", 0, 0.6f, 1}, {"+", 0, 0.9f, 1}, {"+", 0, 1, 1}, {"+", 0, 1, 1},
                  {"+", 0, 1, 1}, {"", 0, 0.8f, 0}, {"", 0, 0.6f, 0}, {"", 0, 0.4f, 0}, {"", 0, 0.2f, 0},
                  {"", 0, 0, 0}, {"", 0, 0, 0}, {"", 0, 0, 0}, {"+", 0, 0.3f, 1}}},
        AxisCase{"StickHeldStillKeepsItsValueUntilItMoves", stickAxis(),
                 {{"", 0.6f, 0.5f, 0.5f}, {"", 0.6f, 0.5f, 0.5f}, {"", 0.6f, 0.5f, 0.5f}, {"", -1, -1, -1},
                  {"", -1, -1, -1}, {"", 0, 0, 0}, {"", 0, 0, 0}, {"", 0.6f, 0.5f, 0.5f}}},
        AxisCase{"SteadyMouseMovementReadsEveryFrame", mouseAxis(0),
                 {{"", 25, 2.5f, 2.5f}, {"", 25, 2.5f, 2.5f}, {"", 25, 2.5f, 2.5f}, {"", 0, 0, 0}, {"", 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A device's value lasts its frame, also when nothing else changes after it.
TEST_F(InputWorld, AForcedValueEndsWithItsFrameOnAQuietFrame) {
    input->setSettings(InputSettings{{stickAxis()}});
    device->next.setControllerAxis(0, 2, 0.6f);
    // The second frame repeats the first, so the axis is already steady when the value is forced.
    stepFrames(2);
    device->next.axisOverrides["Test"] = 0.25f;
    stepFrames(1);
    EXPECT_EQ(input->getAxis("Test"), 0.25f);
    EXPECT_EQ(input->getAxisRaw("Test"), 0.25f);
    // Leaves the entry in the map without a value, which must count as not forced. The stick has
    // stood at 0.6 throughout, so the axis goes back to 0.5.
    device->next.axisOverrides["Test"].reset();
    stepFrames(1);
    EXPECT_NEAR(input->getAxis("Test"), 0.5f, 1e-6f);
    EXPECT_NEAR(input->getAxisRaw("Test"), 0.5f, 1e-6f);
}

TEST_F(InputWorld, KeysAndAStickOnOneNameGiveTheStrongerValue) {
    // Two entries share the name "Test". The larger magnitude wins, and it is chosen separately
    // for the filtered and the raw value, so the two getters can answer from different entries.
    input->setSettings(InputSettings{{keyAxis(), with(stickAxis(), [](auto& a) { a.axis = 0; })}});
    device->next.setControllerAxis(0, 0, -0.6f);
    device->next.press(KeyCode::D);
    stepFrames(1);
    EXPECT_NEAR(input->getAxis("Test"), -0.5f, 1e-5);   // stick −0.5 beats keys 0.3
    EXPECT_NEAR(input->getAxisRaw("Test"), 1, 1e-5);     // keys 1 beat stick −0.5
}

TEST_F(InputWorld, UnknownNamesReadAsNothingAndAreLoggedOnce) {
    stepFrames(1);
    EXPECT_EQ(input->getAxis("Nope"), 0);
    EXPECT_EQ(input->getAxisRaw("Nope"), 0);
    EXPECT_FALSE(input->getKey("joystik button 0"));
    EXPECT_FALSE(input->getKeyDown("joystik button 0"));
    // Each wrong name was read twice above, through two different getters, yet appears once in the
    // log.
    EXPECT_EQ(logged().texts(LogLevel::Error),
              (std::vector<std::string>{"Input: axis \"Nope\" is not defined in the input settings",
                                        "Input: \"joystik button 0\" names no key or button"}));
}

TEST_F(InputWorld, ReadsByIdEqualReadsByNameForDeviceValuesAndUnknownNames) {
    input->setSettings(InputSettings{{keyAxis()}});
    const AxisId test = input->axisId("Test");
    const AxisId nope = input->axisId("Nope");
    // A default-made id stands for no axis: it reads 0 and, as the log check further down shows,
    // reports nothing.
    EXPECT_FALSE(AxisId{});
    EXPECT_EQ(input->getAxis(AxisId{}), 0);

    device->next.press(KeyCode::D);
    device->next.axisOverrides["Test"] = 0.7f;
    stepFrames(1);
    // The forced value replaces both readings, although the held key alone would give 0.3 and 1.
    EXPECT_EQ(input->getAxis(test), 0.7f);
    EXPECT_EQ(input->getAxisRaw(test), 0.7f);
    EXPECT_EQ(input->getAxis(test), input->getAxis("Test"));

    device->next.axisOverrides.clear();
    stepFrames(1);
    EXPECT_EQ(input->getAxis(test), input->getAxis("Test"));
    // The key axis went on ramping beneath the forced value: 0.3 in that frame and 0.6 in this
    // one, as D is still held.
    EXPECT_NEAR(input->getAxis(test), 0.6f, 1e-5);

    EXPECT_EQ(input->getAxis(nope), 0);
    EXPECT_EQ(input->getAxisRaw(nope), 0);
    EXPECT_EQ(input->getAxis("Nope"), 0);
    EXPECT_EQ(logged().texts(LogLevel::Error),
              (std::vector<std::string>{"Input: axis \"Nope\" is not defined in the input settings"}));
    // Once reported, the undefined axis still reads a device's value, and 0 again without one.
    device->next.axisOverrides["Nope"] = -0.25f;
    stepFrames(1);
    EXPECT_EQ(input->getAxis(nope), -0.25f);
    EXPECT_EQ(input->getAxisRaw(nope), -0.25f);
    device->next.axisOverrides.clear();
    stepFrames(1);
    EXPECT_EQ(input->getAxis(nope), 0);

    // Defined later, the same id reads it.
    input->setSettings(InputSettings{{keyAxis(), with(keyAxis(), [](auto& a) { a.name = "Nope"; })}});
    stepFrames(1);
    // The new entry starts from 0, so its first frame with D held gives 0.3.
    EXPECT_NEAR(input->getAxis(nope), 0.3f, 1e-5);
    EXPECT_EQ(input->getAxis(nope), input->getAxis("Nope"));
}

TEST_F(InputWorld, KeyStatesFollowTheDeviceFrameByFrame) {
    // Returns held, went down, went up and held again, asked for by name, by key code and by
    // button number. All of these ways must agree on the same button.
    auto frameWith = [&](bool isHeld) {
        device->next = {};
        if (isHeld) device->next.press(KeyCode::Mouse1);
        stepFrames(1);
        return std::vector<bool>{input->getKey("mouse 1"), input->getKeyDown(KeyCode::Mouse1),
                                 input->getMouseButtonUp(1), input->getMouseButton(1)};
    };
    EXPECT_EQ(frameWith(true), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(frameWith(true), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(frameWith(false), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(frameWith(false), (std::vector<bool>{false, false, false, false}));
}

TEST_F(InputWorld, ACapturedKeyboardStaysUnheardUntilEachKeyIsLetGo) {
    input->setSettings(InputSettings{{keyAxis()}});
    auto frameHolding = [&](std::vector<KeyCode> keys, std::string typed = "") {
        device->next = {};
        for (KeyCode k : keys) device->next.press(k);
        if (!typed.empty()) device->next.typing.push_back({typed, KeyCode::None});
        stepFrames(1);
    };
    // Capture silences keyboard keys, also for the axes built on them. Mouse and controller
    // buttons are still heard, and typed text still arrives through typing().
    input->setKeyboardCaptured(true);
    frameHolding({KeyCode::D, KeyCode::Mouse0, joystickButton(0)}, "d");
    EXPECT_FALSE(input->getKey(KeyCode::D));
    EXPECT_EQ(input->getAxisRaw("Test"), 0);
    EXPECT_TRUE(input->getMouseButtonDown(0));
    EXPECT_TRUE(input->getKeyDown(joystickButton(0)));
    ASSERT_EQ(input->typing().size(), 1u);
    EXPECT_EQ(input->typing()[0].text, "d");

    // Return ends the editing in the frame it goes down; still held after, it stays unheard.
    frameHolding({KeyCode::D, KeyCode::Return});
    // Both keys are down at this moment. Without the wait for their release, the Return that
    // closed a text field would at once count as a fresh press.
    input->setKeyboardCaptured(false);
    frameHolding({KeyCode::D, KeyCode::Return});
    EXPECT_FALSE(input->getKeyDown(KeyCode::Return));
    EXPECT_FALSE(input->getKey(KeyCode::D));
    EXPECT_EQ(input->getAxisRaw("Test"), 0);
    EXPECT_TRUE(input->typing().empty());

    frameHolding({KeyCode::D});
    // The press of Return was never heard, so its release is not reported either.
    EXPECT_FALSE(input->getKeyUp(KeyCode::Return));
    // D has been held since the capture and is freed just by this empty frame; the presses after
    // it are new ones and count.
    frameHolding({});
    frameHolding({KeyCode::Return, KeyCode::D});
    EXPECT_TRUE(input->getKeyDown(KeyCode::Return));
    EXPECT_EQ(input->getAxisRaw("Test"), 1);
}

TEST_F(InputWorld, ControllerButtonHoldsTheAnyControllerNameToo) {
    // The slot counts from 0 and the names count from 1, so slot 1 is "joystick 2". The name
    // without a number answers for any controller.
    device->next.pressControllerButton(1, 3);
    stepFrames(1);
    EXPECT_TRUE(input->getKey("joystick button 3"));
    EXPECT_TRUE(input->getKeyDown("joystick 2 button 3"));
    EXPECT_FALSE(input->getKey("joystick 1 button 3"));
}

TEST_F(InputWorld, TwoDevicesMerge) {
    auto* second = input->addDevice(std::make_unique<HandDevice>());
    input->setSettings(InputSettings{{with(stickAxis(), [](auto& a) { a.axis = 0; })}});
    device->next.press(KeyCode::W);
    device->next.setControllerAxis(0, 0, 0.6f);
    device->next.mouseDelta = {3, 1};
    device->next.mousePosition = Vector2{10, 10};
    device->next.joystickNames = {"Pad"};
    second->next.press(KeyCode::Space);
    second->next.setControllerAxis(0, 0, -1);
    second->next.mouseDelta = {2, 1};
    second->next.mousePosition = Vector2{50, 60};
    // An empty name still takes its place in the list, which keeps later entries at their
    // positions.
    second->next.joystickNames = {""};
    stepFrames(1);
    EXPECT_TRUE(input->getKey(KeyCode::W));
    EXPECT_TRUE(input->getKey(KeyCode::Space));
    EXPECT_EQ(input->getAxis("Test"), -1);   // the stronger controller value
    EXPECT_EQ(input->mousePosition(), (Vector2{50, 60}));   // the last device that knows it
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"Pad", ""}));

    // The second device now reports nothing: its Space counts as released, and the mouse position
    // falls back to the first device, whose frame still stands.
    second->next = {};
    stepFrames(1);
    EXPECT_TRUE(input->getKey(KeyCode::W));
    EXPECT_TRUE(input->getKeyUp(KeyCode::Space));
    EXPECT_EQ(input->mousePosition(), (Vector2{10, 10}));
}

TEST_F(InputWorld, TouchDeltasAreMovementSinceTheLastFrame) {
    // The device leaves the last member, the delta, empty; the service works it out from the
    // finger's position in the frame before.
    device->next.touches = {{4, TouchPhase::Began, {100, 200}, {}}};
    stepFrames(1);
    device->next.touches = {{4, TouchPhase::Moved, {110, 190}, {}}, {7, TouchPhase::Began, {5, 5}, {}}};
    stepFrames(1);
    ASSERT_EQ(input->touchCount(), 2);
    // Finger 4 went from (100, 200) to (110, 190). Finger 7 is new and has no earlier position, so
    // its delta is zero.
    EXPECT_EQ(input->getTouch(0).deltaPosition, (Vector2{10, -10}));
    EXPECT_EQ(input->getTouch(1).deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(input->getTouch(1).fingerId, 7);
    // The single pointer of the UI is the first touch while there is one.
    PointerState p = input->pointer();
    EXPECT_EQ(p.id, 4);
    EXPECT_TRUE(p.isDown);
    // Finger 4 touched down one frame earlier, so it is down but did not go down now.
    EXPECT_FALSE(p.wentDown);
    EXPECT_EQ(input->pointers().size(), 3u);
}

TEST_F(InputWorld, CursorChangesReachTheDevicesAndHaveNames) {
    input->setLockState(CursorLockMode::Locked);
    input->setCursorVisible(false);
    EXPECT_EQ(device->cursorMode, CursorLockMode::Locked);
    EXPECT_FALSE(device->isCursorVisible);
    // A device added after the change has to be told the current cursor state on joining, or it
    // would keep its own default.
    auto* late = input->addDevice(std::make_unique<HandDevice>());
    EXPECT_EQ(late->cursorMode, CursorLockMode::Locked);
    EXPECT_EQ(cursorLockModeName(input->lockState()), "Locked");
    EXPECT_EQ(cursorLockModeName(CursorLockMode::None), "None");
    EXPECT_EQ(cursorLockModeName(CursorLockMode::Confined), "Confined");
}
