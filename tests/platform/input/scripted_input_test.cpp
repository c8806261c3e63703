/*
 * Scripted input events, given as JSON or added in code, are fed to an Input service in a headless
 * world, and its answers are checked one frame at a time. Each world test builds a device with
 * ScriptedInput::fromJson, hands it to the Input through addDevice, then steps frames and queries.
 * Frame numbers count from 0, so stepFrames(n) on a fresh device plays frames 0 to n-1 and the
 * queries then show frame n-1. Call events reach a recording component by object path and
 * registered method name. The error cases at the end need no world, because parsing alone must
 * refuse them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/headless_world.h"

namespace {

// Notes the calls that reach it, as a scene's button target would.
class CallTarget : public Component {
public:
    // Nothing else in the class declares type(), so the definition below relies on this macro for
    // its declaration.
    DRONESIM_COMPONENT(CallTarget)
    std::vector<std::string> calls;
    // Each entry is the method's name followed by its arguments, so one list shows which calls
    // arrived, in what order and with what values.
    void StartRecording() { calls.push_back("StartRecording"); }
    void SetLabel(std::string text) { calls.push_back("SetLabel " + text); }
    // std::to_string writes floats with six decimals, so a level of 2 is recorded as "SetLevel
    // 2.000000". The expected lists spell numbers that way.
    void SetLevel(float level) { calls.push_back("SetLevel " + std::to_string(level)); }
    void SetAim(Vector2 aim) { calls.push_back("SetAim " + std::to_string(aim.x) + " " + std::to_string(aim.y)); }
    // Takes its vector by const reference where SetAim takes one by value, so both forms of
    // parameter go through the method registration.
    void SetPoint(const Vector3& p) {
        calls.push_back("SetPoint " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
    }
};

// Builds the component's type description once, on the first call, and returns the same object
// from then on.
const ComponentType& CallTarget::type() {
    static const ComponentType t = [] {
        ComponentType d = ComponentType::define<CallTarget, Component>("CallTarget");
        // The strings are what a script's "method" field has to match. The parameter type of the
        // bound method decides which "arg" fits: none here, text for SetLabel, a number for
        // SetLevel, and lists of 2 and 3 numbers for SetAim and SetPoint.
        d.method("StartRecording", &CallTarget::StartRecording);
        d.method("SetLabel", &CallTarget::SetLabel);
        d.method("SetLevel", &CallTarget::SetLevel);
        d.method("SetAim", &CallTarget::SetAim);
        d.method("SetPoint", &CallTarget::SetPoint);
        return d;
    }();
    return t;
}

// Fixture for tests that play a script: the Input service exists before the test body runs, and
// play() adds a device to it.
class ScriptedWorld : public HeadlessWorld {
protected:
    // The engine receives the Input as a unique_ptr. The fixture keeps a plain pointer for the
    // queries and must not delete it.
    void SetUp() override { input = engine().addService(std::make_unique<Input>(engine().log())); }

    // Parses the text and adds the resulting device, whose frame 0 is the next frame stepped. The
    // name "script.json" is only a label that prefixes messages; no such file is read. ASSERT_TRUE
    // returns from this helper alone, so after a parse failure the test body carries on without a
    // device.
    void play(const std::string& json) {
        auto script = ScriptedInput::fromJson(json, "script.json");
        ASSERT_TRUE(script.ok()) << script.error();
        // value() on the moved result gives up the device itself, so script must not be used after
        // this line.
        input->addDevice(std::move(script).value());
    }

    Input* input = nullptr;
};

// One refused script. The name becomes the test's suffix, so it has to be unique and made of
// letters and digits. The message may be just a part of the full error.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

// Derives from TestWithParam and not from ScriptedWorld, since refusing a text takes no engine.
class ScriptedInputErrors : public ::testing::TestWithParam<ErrorCase> {};

}  // namespace

TEST_F(ScriptedWorld, KeyPressGoesDownOnExactlyOneFrameAndHoldsUntilReleased) {
    // Listed out of order on purpose.
    play(R"({"events": [{"frame": 5, "key_up": "I"}, {"frame": 2, "key_down": "I"}]})");
    // One entry per frame, where the index is the frame number: "held" or "-" for the key's state,
    // then "+down" or "+up" if that edge falls on this frame.
    std::vector<std::string> seen;
    for (int frame = 0; frame < 7; ++frame) {
        stepFrames(1);
        seen.push_back(std::string(input->getKey(KeyCode::I) ? "held" : "-") +
                       (input->getKeyDown(KeyCode::I) ? "+down" : "") + (input->getKeyUp(KeyCode::I) ? "+up" : ""));
    }
    // The press of frame 2 shows at index 2 and the release of frame 5 at index 5. On the release
    // frame the key already counts as not held, hence "-+up".
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "held+down", "held", "held", "-+up", "-"}));
}

// Without special care the release would wipe out the press before anyone could query it. The
// press is therefore seen on frame 1 and the release is put off to frame 2.
TEST_F(ScriptedWorld, PressAndReleaseOnOneFrameStillHoldsThatFrame) {
    play(R"({"events": [{"frame": 1, "button_down": "joystick button 0"},
                        {"frame": 1, "button_up": "joystick button 0"}]})");
    // Plays frames 0 and 1; the next single step is frame 2, where no event of the script is
    // listed.
    stepFrames(2);
    EXPECT_TRUE(input->getKeyDown("joystick button 0"));
    stepFrames(1);
    EXPECT_TRUE(input->getKeyUp("joystick button 0"));
}

// Five events fall on frame 1 but only three become typed entries: "H1", Backspace and "é". The
// button and the pointer press between them must neither add entries nor disturb the order.
TEST_F(ScriptedWorld, TypingKeepsTheOrderOfTextsAndKeyPressesOfItsFrame) {
    play(R"({"events": [{"frame": 1, "text": "H1"}, {"frame": 1, "key_down": "Backspace"},
                        {"frame": 1, "button_down": "joystick button 0"}, {"frame": 1, "text": "é"},
                        {"frame": 1, "pointer": {"phase": "down", "x": 1, "y": 1}}]})");
    stepFrames(1);
    EXPECT_TRUE(input->typing().empty());
    stepFrames(1);
    // Buttons of the mouse and controllers type nothing.
    const std::vector<TypedInput>& typed = input->typing();
    // Stops the test on a wrong count, because the lines below index the first three entries.
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].text, "H1");
    // A key press entry carries its key and an empty text, which is how a reader of the list tells
    // it from typed text.
    EXPECT_EQ(typed[1].text, "");
    EXPECT_EQ(typed[1].key, KeyCode::Backspace);
    EXPECT_EQ(typed[2].text, "é");
    // Typed entries last for their own frame only; frame 2 has to start with an empty list.
    stepFrames(1);
    EXPECT_TRUE(input->typing().empty());
}

TEST_F(ScriptedWorld, TimedEventsApplyOnTheFirstFrameThatReachesTheirTime) {
    // 1/60 s frames: frame 29 is the first whose game time reaches 0.5 s.
    play(R"({"events": [{"time": 0.5, "key_down": "space"}, {"time": 0, "key_down": "Return"}]})");
    // Time 0 is reached by the very first frame, although that event is listed second.
    stepFrames(1);
    EXPECT_TRUE(input->getKeyDown(KeyCode::Return));
    // Frames 1 to 28. Frame 28 has come to 29/60 s, about 0.483, so space must still be up; frame
    // 29 comes to 30/60 = 0.5 s.
    stepFrames(28);
    EXPECT_FALSE(input->getKey(KeyCode::Space));
    stepFrames(1);
    EXPECT_TRUE(input->getKeyDown(KeyCode::Space));
}

// W is held from frame 0 on, so Vertical has a real source underneath the override, which shows
// again once the override is cleared.
TEST_F(ScriptedWorld, AxisOverrideReplacesFilteredAndRawUntilCleared) {
    play(R"({"events": [{"frame": 0, "key_down": "w"},
                        {"frame": 1, "axis": {"Vertical": -0.25, "Horizontal_UpDown": 1}},
                        {"frame": 3, "axis": {"Vertical": null}}]})");
    stepFrames(1);
    EXPECT_GT(input->getAxis("Vertical"), 0);
    // Plays frames 1 and 2. The override was set on frame 1 and nothing renews it on frame 2, so
    // this also shows that it persists.
    stepFrames(2);
    // Compared exactly: the filtered axis must take the override's value at once, with no
    // smoothing towards it.
    EXPECT_EQ(input->getAxis("Vertical"), -0.25f);
    EXPECT_EQ(input->getAxisRaw("Vertical"), -0.25f);
    EXPECT_EQ(input->getAxisRaw("Horizontal_UpDown"), 1);
    // On frame 3 the null clears Vertical alone. Horizontal_UpDown was not named there and keeps
    // its 1.
    stepFrames(1);
    EXPECT_EQ(input->getAxisRaw("Vertical"), 1);   // W is still held
    EXPECT_EQ(input->getAxis("Horizontal_UpDown"), 1);
}

// Covers two touches over nine frames. The first has gaps between its events, where it must report
// Stationary; the second begins and is cancelled on the same frame.
TEST_F(ScriptedWorld, TouchesGoThroughTheirPhasesWithDeltas) {
    play(R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "began", "x": 100, "y": 200}},
                        {"frame": 2, "touch": {"id": 0, "phase": "moved", "x": 130, "y": 180}},
                        {"frame": 4, "touch": {"id": 0, "phase": "ended"}},
                        {"frame": 6, "touch": {"id": 3, "phase": "began", "x": 1, "y": 2}},
                        {"frame": 6, "touch": {"id": 3, "phase": "cancelled"}}]})");
    struct Seen {
        int count;
        TouchPhase phase;
        Vector2 delta;
    };
    // Index is the frame number. The move on frame 2 gives 130 - 100 = 30 and 180 - 200 = -20. The
    // end on frame 4 names no position and so has no delta. The touch of frame 6 shows Began there
    // and Cancelled on frame 7, much like a key pressed and released on one frame.
    std::vector<Seen> expected = {{1, TouchPhase::Began, {0, 0}},      {1, TouchPhase::Stationary, {0, 0}},
                                  {1, TouchPhase::Moved, {30, -20}},   {1, TouchPhase::Stationary, {0, 0}},
                                  {1, TouchPhase::Ended, {0, 0}},      {0, TouchPhase::Began, {}},
                                  {1, TouchPhase::Began, {0, 0}},      {1, TouchPhase::Cancelled, {0, 0}},
                                  {0, TouchPhase::Began, {}}};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        stepFrames(1);
        ASSERT_EQ(input->touchCount(), expected[frame].count) << "frame " << frame;
        // With no touch there is nothing to read at index 0; the phase and delta in those rows are
        // mere fillers.
        if (expected[frame].count == 0) continue;
        // The argument is an index among the current touches and not the script's id: the second
        // touch has id 3 and is still found at 0.
        EXPECT_EQ(input->getTouch(0).phase, expected[frame].phase) << "frame " << frame;
        EXPECT_EQ(input->getTouch(0).deltaPosition, expected[frame].delta) << "frame " << frame;
    }
}

TEST_F(ScriptedWorld, PointerDrivesTheMouseAndButtonZero) {
    play(R"({"events": [{"frame": 0, "pointer": {"phase": "down", "x": 640, "y": 360}},
                        {"frame": 1, "pointer": {"phase": "move", "x": 650, "y": 350}},
                        {"frame": 2, "pointer": {"phase": "up", "x": 650, "y": 350}}]})");
    stepFrames(1);
    // A copy of the state on frame 0. Later frames have to ask input again, as the checks below
    // do.
    PointerState p = input->pointer();
    // The pointer driven by the mouse carries the id -1.
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.position, (Vector2{640, 360}));
    EXPECT_TRUE(p.isDown && p.wentDown);
    EXPECT_TRUE(input->getMouseButtonDown(0));
    stepFrames(1);
    EXPECT_EQ(input->mousePosition(), (Vector2{650, 350}));
    EXPECT_NEAR(input->getAxis("Mouse X"), 1, 1e-5);   // 10 pixels × 0.1
    // The button is still down on frame 1, but the wentDown edge belonged to frame 0 alone.
    EXPECT_FALSE(input->pointer().wentDown);
    stepFrames(1);
    EXPECT_TRUE(input->pointer().wentUp);
    EXPECT_FALSE(input->getMouseButton(0));
}

// A locked cursor moves without a position: the movement alone drives the
// mouse axes, on its own frame only, and leaves the pointer where it was.
TEST_F(ScriptedWorld, MouseMoveDrivesTheMouseAxesForOneFrame) {
    // Two movements on one frame add up before they are scaled: x is 10 + 5 = 15 and y is -20 + 0
    // = -20, which gives axes of 1.5 and -2.
    play(R"({"events": [{"frame": 1, "mouse_move": {"x": 10, "y": -20}},
                        {"frame": 1, "mouse_move": {"x": 5, "y": 0}}]})");
    stepFrames(2);
    EXPECT_NEAR(input->getAxisRaw("Mouse X"), 1.5f, 1e-5);   // 15 pixels × 0.1
    EXPECT_NEAR(input->getAxisRaw("Mouse Y"), -2, 1e-5);
    EXPECT_EQ(input->mousePosition(), (Vector2{0, 0}));
    stepFrames(1);
    EXPECT_EQ(input->getAxisRaw("Mouse X"), 0);
}

// Objects are found by their path from the root, here "Canvas/Recorder". Calls of one frame arrive
// in the order of the list, and a path that leads nowhere is logged without stopping the script.
TEST_F(ScriptedWorld, CallReachesTheNamedOperation) {
    GameObject* parent = create("Canvas");
    auto* target = create("Recorder", parent)->addComponent<CallTarget>();
    play(R"({"events": [{"frame": 1, "call": {"object": "Canvas/Recorder", "method": "StartRecording"}},
                        {"frame": 1, "call": {"object": "Canvas/Recorder", "method": "SetLabel", "arg": "go"}},
                        {"frame": 2, "call": {"object": "Canvas/Recorder", "method": "SetLevel", "arg": 2}},
                        {"frame": 2, "call": {"object": "Missing", "method": "StartRecording"}}]})");
    // Only frame 0 has run, so no call may have arrived yet.
    stepFrames(1);
    EXPECT_TRUE(target->calls.empty());
    stepFrames(2);
    // The script gives the whole number 2 for SetLevel, and it reaches the float parameter as
    // 2.000000.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"StartRecording", "SetLabel go", "SetLevel 2.000000"}));
    // Events are numbered from 0 in messages, so the fourth entry is event 3.
    EXPECT_TRUE(logged().contains(LogLevel::Error,
                                  "script.json: event 3: no object at \"Missing\" for the call of StartRecording"));
}

// The length of the list selects the vector type: 2 numbers for SetAim, 3 for SetPoint. The last
// two calls pass lists that do not fit their method's parameter.
TEST_F(ScriptedWorld, CallWithAListPassesAVectorAndAMismatchIsLoggedWithThePlace) {
    auto* target = create("Dial")->addComponent<CallTarget>();
    play(R"({"events": [{"frame": 0, "call": {"object": "Dial", "method": "SetAim", "arg": [0.5, -1]}},
                        {"frame": 0, "call": {"object": "Dial", "method": "SetPoint", "arg": [1, 2.5, -3]}},
                        {"frame": 0, "call": {"object": "Dial", "method": "SetAim", "arg": [1, 2, 3]}},
                        {"frame": 0, "call": {"object": "Dial", "method": "SetLevel", "arg": [1, 2]}}]})");
    stepFrames(1);
    // Neither mismatched call may reach its method, not even with a shortened list.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"SetAim 0.500000 -1.000000",
                                                       "SetPoint 1.000000 2.500000 -3.000000"}));
    // A mismatch is reported twice: as an error naming the component type and the argument it
    // needs, and as a warning giving the event's place in the script.
    EXPECT_TRUE(logged().contains(LogLevel::Error, "CallTarget.SetAim needs a 2-vector argument"));
    EXPECT_TRUE(logged().contains(LogLevel::Error, "CallTarget.SetLevel needs a number argument"));
    EXPECT_TRUE(logged().contains(LogLevel::Warning,
                                  "script.json: event 2: no component of \"Dial\" took the call of SetAim"));
}

TEST_F(ScriptedWorld, ControllersAndEventsAddedInCode) {
    auto script = ScriptedInput::fromJson(R"({"controllers": ["Pad"], "events": []})", "script.json");
    ASSERT_TRUE(script.ok()) << script.error();
    // The device is owned by input from here on; the returned pointer is used to add events and to
    // ask whether it has finished.
    ScriptedInput* device = input->addDevice(std::move(script).value());
    // The last argument of press, release and setAxis is the frame on which the event is due.
    device->press(KeyCode::F1, 1);
    device->release(KeyCode::F1, 2);
    device->setAxis("Left_X", 0.5f, 1);
    stepFrames(2);
    EXPECT_TRUE(input->getKeyDown(KeyCode::F1));
    EXPECT_EQ(input->getAxis("Left_X"), 0.5f);
    EXPECT_EQ(input->joystickNames(), (std::vector<std::string>{"Pad"}));
    // The release of frame 2 is still waiting. The device counts as finished once that last event
    // has been played.
    EXPECT_FALSE(device->isFinished());
    stepFrames(1);
    EXPECT_TRUE(input->getKeyUp(KeyCode::F1));
    EXPECT_TRUE(device->isFinished());
}

TEST_F(ScriptedWorld, EventsAddedOutOfOrderAfterPlayStartedWaitForTheirFrame) {
    auto script = ScriptedInput::fromJson(
        R"({"events": [{"frame": 4, "key_down": "K"}, {"frame": 1, "key_down": "I"}, {"frame": 4, "key_up": "K"}]})",
        "script.json");
    ASSERT_TRUE(script.ok()) << script.error();
    ScriptedInput* device = input->addDevice(std::move(script).value());
    // Frames 0 and 1 have been played when the next events are added, so frame 2 is the earliest
    // on which they can show.
    stepFrames(2);
    EXPECT_TRUE(input->getKey(KeyCode::I));
    // Behind the K of frame 4 that is already queued, before nothing else.
    device->release(KeyCode::K, 4);
    device->release(KeyCode::I, 3);
    device->press(KeyCode::J, 0);   // already past: due at once
    stepFrames(1);
    EXPECT_TRUE(input->getKeyDown(KeyCode::J));
    EXPECT_TRUE(input->getKey(KeyCode::I));
    stepFrames(1);
    EXPECT_TRUE(input->getKeyUp(KeyCode::I));
    stepFrames(1);
    // Down and up in file order on frame 4, then the late release: a one-frame press.
    EXPECT_TRUE(input->getKeyDown(KeyCode::K));
    // Frame 5: K was pressed on frame 4, so its release appears one frame later. The second
    // release of K has no further effect.
    stepFrames(1);
    EXPECT_FALSE(input->getKey(KeyCode::K));
    EXPECT_TRUE(device->isFinished());
}

// An unreadable path comes back as a failed result, and its message has to contain the path.
TEST(ScriptedInput, MissingFileNamesThePath) {
    auto script = ScriptedInput::fromFile("/nonexistent/script.json");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("/nonexistent/script.json"), std::string::npos) << script.error();
}

// Looks for the expected message anywhere in the error, so a case may leave out the "script.json:
// " prefix.
TEST_P(ScriptedInputErrors, AreRefusedWithThePlace) {
    auto script = ScriptedInput::fromJson(GetParam().text, "script.json");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find(GetParam().message), std::string::npos) << script.error();
}

// Events and list elements are counted from 0, lines and columns from 1: column 23 is the closing
// quote of the unexpected "key_down". The number cases lie just or far outside a type: 1e400
// exceeds a double, 1e39 a float (about 3.4e38), and -2147483649 is one below the smallest int.
// Touch id 1099511627776 is 2^40, which would become 0 if cut to 32 bits, and 18446744073709551615
// is 2^64 - 1, which would turn into -1 as a signed number.
INSTANTIATE_TEST_SUITE_P(
    ScriptedInput, ScriptedInputErrors,
    ::testing::Values(
        ErrorCase{"SyntaxErrorWithLineAndColumn", "{\"events\": [\n {\"frame\": 0 \"key_down\": \"I\"}]}",
                  "script.json:2:23: JSON syntax error"},
        ErrorCase{"NumberTooLargeForADouble", R"({"events": [{"frame": 1e400, "key_down": "I"}]})",
                  "script.json: JSON number out of range"},
        ErrorCase{"NoEventList", R"({"event": []})", "script.json: needs an object with a list \"events\""},
        ErrorCase{"UnknownKey", R"({"events": [{"frame": 0, "key_down": "I"}, {"frame": 1, "key_down": "Foo"}]})",
                  "script.json: event 1: field \"key_down\" names no key: \"Foo\""},
        ErrorCase{"NoFrameOrTime", R"({"events": [{"key_down": "I"}]})",
                  "event 0: needs exactly one of \"frame\" and \"time\""},
        ErrorCase{"FrameAndTime", R"({"events": [{"frame": 1, "time": 1, "key_down": "I"}]})",
                  "event 0: needs exactly one of \"frame\" and \"time\""},
        ErrorCase{"NegativeFrame", R"({"events": [{"frame": -1, "key_down": "I"}]})",
                  "event 0: field \"frame\" needs a whole number 0 or more"},
        ErrorCase{"FractionalFrame", R"({"events": [{"frame": 1.5, "key_down": "I"}]})",
                  "event 0: field \"frame\" needs a whole number 0 or more"},
        ErrorCase{"UnknownEventKind", R"({"events": [{"frame": 0, "key_press": "I"}]})",
                  "event 0: field \"key_press\" is not an event kind"},
        ErrorCase{"TwoActions", R"({"events": [{"frame": 0, "key_down": "I", "key_up": "K"}]})",
                  "event 0: needs exactly one of key_down"},
        ErrorCase{"AxisValueNotANumber", R"({"events": [{"frame": 0, "axis": {"Vertical": "up"}}]})",
                  "event 0: field \"axis.Vertical\" needs a number, got text"},
        ErrorCase{"TouchPhase", R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "pressed", "x": 1, "y": 1}}]})",
                  "event 0: field \"touch.phase\" must be began, moved, stationary, ended or cancelled"},
        ErrorCase{"TouchWithoutPosition", R"({"events": [{"frame": 0, "touch": {"id": 0, "phase": "began"}}]})",
                  "event 0: field \"touch.x\" is missing"},
        ErrorCase{"PointerPhase", R"({"events": [{"frame": 0, "pointer": {"phase": "click", "x": 1, "y": 1}}]})",
                  "event 0: field \"pointer.phase\" must be down, move or up"},
        ErrorCase{"MouseMoveWithoutY", R"({"events": [{"frame": 0, "mouse_move": {"x": 1}}]})",
                  "event 0: field \"mouse_move.y\" is missing"},
        ErrorCase{"CallWithoutMethod", R"({"events": [{"frame": 0, "call": {"object": "A"}}]})",
                  "event 0: field \"call.method\" is missing"},
        ErrorCase{"TextNotAText", R"({"events": [{"frame": 0, "text": 5}]})",
                  "event 0: field \"text\" needs a text, got a number"},
        ErrorCase{"CallArgument", R"({"events": [{"frame": 0, "call": {"object": "A", "method": "B", "arg": {}}}]})",
                  "event 0: field \"call.arg\" needs text, a number, a bool or a list of 2 or 3 numbers, got an object"},
        ErrorCase{"CallArgumentListOfOne",
                  R"({"events": [{"frame": 0, "call": {"object": "A", "method": "B", "arg": [1]}}]})",
                  "event 0: field \"call.arg\" needs a list of 2 or 3 numbers, got a list of 1"},
        ErrorCase{"CallArgumentListOfFour",
                  R"({"events": [{"frame": 0, "key_down": "I"},
                                 {"frame": 0, "call": {"object": "A", "method": "B", "arg": [1, 2, 3, 4]}}]})",
                  "event 1: field \"call.arg\" needs a list of 2 or 3 numbers, got a list of 4"},
        ErrorCase{"CallArgumentListWithText",
                  R"({"events": [{"frame": 0, "call": {"object": "A", "method": "B", "arg": [1, "up"]}}]})",
                  "event 0: field \"call.arg[1]\" needs a number, got text"},
        ErrorCase{"CallArgumentListBeyondAFloat",
                  R"({"events": [{"frame": 0, "call": {"object": "A", "method": "B", "arg": [1e39, 0]}}]})",
                  "event 0: field \"call.arg[0]\" is too large for a float"},
        ErrorCase{"CallArgumentBeyondAnInt",
                  R"({"events": [{"frame": 0, "call": {"object": "A", "method": "B", "arg": -2147483649}}]})",
                  "event 0: field \"call.arg\" needs a whole number from -2147483648 to 2147483647"},
        ErrorCase{"TouchIdBeyondAnInt",
                  R"({"events": [{"frame": 0, "key_down": "I"},
                                 {"frame": 1, "touch": {"id": 1099511627776, "phase": "began", "x": 1, "y": 1}}]})",
                  "event 1: field \"touch.id\" needs a whole number from 0 to 2147483647"},
        ErrorCase{"TouchIdBeyondSigned64Bits",
                  R"({"events": [{"frame": 0, "touch": {"id": 18446744073709551615, "phase": "ended"}}]})",
                  "event 0: field \"touch.id\" needs a whole number from 0 to 2147483647"},
        ErrorCase{"AxisValueBeyondAFloat", R"({"events": [{"frame": 0, "axis": {"Vertical": 1e39}}]})",
                  "event 0: field \"axis.Vertical\" is too large for a float"}),
    [](const auto& info) { return std::string(info.param.name); });
