/*
 * Drives pointers, typing and edit keys into UI elements and checks which element reacts and what
 * it reports. Most tests call the UI system directly, where a tap reaches its handlers before the
 * call returns. The later ones rebuild the engine with an Input service and a scripted device, so
 * the same events arrive frame by frame. Small components write what they receive as strings,
 * which lets a test compare content and order in one step. Buttons, sliders and text fields are
 * checked through both scene calls and listeners added in code.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/mask.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_image.h"
#include "ui_world.h"

namespace {

// The target of scene-bound calls.
class Receiver : public Component {
public:
    DRONESIM_COMPONENT(Receiver)
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    void setLevel(int level) { calls.push_back("level " + std::to_string(level)); }
    void setAmount(float amount) { calls.push_back("amount " + std::to_string(amount)); }
    void aim(Vector2 v) { calls.push_back("aim " + std::to_string(v.x) + "," + std::to_string(v.y)); }
    // The three overloads write different entries, so the log tells which of them a scene call
    // picked.
    void show() { calls.push_back("show"); }
    void show(int index) { calls.push_back("show " + std::to_string(index)); }
    void show(const std::string& name) { calls.push_back("show " + name); }
};

// Registers the methods under the names that scene calls look up. The casts are needed because
// &Receiver::show alone is ambiguous, and registering one name three times leaves the choice to
// the argument kind of the call.
const ComponentType& Receiver::type() {
    static const ComponentType t = ComponentType::define<Receiver, Component>("Receiver")
        .method("ping", &Receiver::ping)
        .method("setLevel", &Receiver::setLevel)
        .method("setAmount", &Receiver::setAmount)
        .method("aim", &Receiver::aim)
        .method("show", static_cast<void (Receiver::*)()>(&Receiver::show))
        .method("show", static_cast<void (Receiver::*)(int)>(&Receiver::show))
        .method("show", static_cast<void (Receiver::*)(const std::string&)>(&Receiver::show));
    return t;
}

// Writes every pointer event it gets as "<event> <pointer> <x>,<y> d<dx>,<dy>".
class PointerLog : public Component, public PointerHandler {
public:
    DRONESIM_COMPONENT(PointerLog)
    std::vector<std::string> events;
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }

private:
    // Coordinates are cut to whole numbers to keep the expected strings short, so a test that logs
    // through here should use whole positions.
    void note(const char* what, const PointerEvent& e) {
        auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
        events.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " + n(e.position.x) + "," +
                         n(e.position.y) + " d" + n(e.delta.x) + "," + n(e.delta.y));
    }
};

const ComponentType& PointerLog::type() {
    static const ComponentType t = ComponentType::define<PointerLog, Component>("PointerLog");
    return t;
}

// With anchors and pivot at zero, an element extends from its position toward larger coordinates:
// position 100, 100 with size 200, 80 covers 100 to 300 across and 100 to 180 down the other axis.
Layout at(Vector2 position, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }

// Adds helpers to the UI world for placing hittable elements and poking them. Without a UiImage or
// another graphic a plain element would give a raycast nothing to find.
class UiEvents : public UiWorld {
protected:
    GameObject* imageAt(const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = element(name, at(position, size), parent);
        o->addComponent<UiImage>();
        return o;
    }
    // Presses and releases at the same point with no move between, so a handler gets a down, an up
    // and a click but no drag.
    void tap(Vector2 p, int pointer = kMousePointerId) {
        ui().pointerDown(pointer, p);
        ui().pointerUp(pointer, p);
    }
    // A miss gives an empty name, which lets the raycast table list it like any other result.
    std::string hitName(Vector2 p) {
        GameObject* hit = ui().raycast(p);
        return hit ? hit->name() : "";
    }
};

// Back covers the whole tested area except the last point, so whenever a nearer element is skipped
// the hit falls through to Back and not to nothing.
TEST_F(UiEvents, RaycastFindsTheTopmostTargetWithinMasks) {
    imageAt("Back", {0, 0}, {400, 400});
    imageAt("Top", {100, 100}, {100, 100});
    imageAt("Ghost", {150, 150}, {100, 100})->getComponent<UiImage>()->raycastTarget = false;
    imageAt("Hidden", {300, 300}, {50, 50})->getComponent<UiImage>()->setEnabled(false);
    imageAt("Off", {0, 0}, {50, 50})->setActive(false);
    GameObject* window = imageAt("Window", {0, 300}, {100, 50});
    window->addComponent<Mask>()->showMaskGraphic = false;
    // Relative to Window this covers 0 to 300 across and 280 to 380 vertically, but the mask cuts
    // it to 0 to 100 and 300 to 350. That is why 150, 320 lies on Content and still misses it.
    imageAt("Content", {0, -20}, {300, 100}, window);

    const std::pair<Vector2, const char*> cases[] = {
        {{50, 50}, "Back"},        // under an inactive object
        {{120, 120}, "Top"},       // the later sibling is on top
        {{170, 170}, "Top"},       // a graphic that is no raycast target lets pointers through
        {{320, 320}, "Back"},      // so does a hidden one
        {{50, 320}, "Content"},    // inside the mask
        {{150, 320}, "Back"},      // on the masked child but outside its mask
        {{30, 340}, "Content"},    // a hidden mask graphic still takes its children's place
        {{500, 500}, ""},
    };
    for (const auto& [point, name] : cases) EXPECT_EQ(hitName(point), name) << point.x << "," << point.y;
}

TEST_F(UiEvents, ButtonClickRunsSceneCallsThenListenersAndKeepsSceneCallsOnRemoval) {
    GameObject* target = create("Target");
    auto* receiver = target->addComponent<Receiver>();
    GameObject* panel = create("Panel");
    GameObject* o = imageAt("Button", {100, 100}, {200, 80});
    auto* button = o->addComponent<Button>();
    // The argument kind selects which of the stored values is passed on; here Int hands over the
    // 2.
    button->onClick.calls.push_back({target, "Receiver", "setLevel", UiCallArgument::Int, false, 2, 0, ""});
    // Names the object itself instead of one of its components, and passes false, so the click
    // switches the panel off.
    button->onClick.calls.push_back({panel, "GameObject", "SetActive", UiCallArgument::Bool, false, 0, 0, ""});
    int heard = 0;
    button->onClick.addListener([&] { receiver->calls.push_back("listener " + std::to_string(++heard)); });

    tap({150, 120});
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"level 2", "listener 1"}));
    EXPECT_FALSE(panel->activeSelf());

    button->onClick.removeAllListeners();
    tap({150, 120});
    // The second tap adds only the scene call's entry; a surviving listener would have added
    // "listener 2".
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"level 2", "listener 1", "level 2"}));

    // A press that is released off the button is no click, nor is a press on a
    // button that does not react.
    ui().pointerDown(kMousePointerId, {150, 120});
    ui().pointerUp(kMousePointerId, {500, 500});
    button->interactable = false;
    tap({150, 120});
    // Neither the press released at 500, 500 nor the tap on the button with interactable off has
    // added to the three entries.
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(UiEvents, BrokenSceneCallIsLoggedOnceAndTheRestStillRuns) {
    GameObject* target = create("Target");
    auto* receiver = target->addComponent<Receiver>();
    auto* button = imageAt("Button", {0, 0}, {100, 100})->addComponent<Button>();
    // Placed first on purpose of the check: ping can only appear in the log if the failing call
    // does not stop the ones after it.
    button->onClick.calls.push_back({target, "", "noSuchOperation", UiCallArgument::None, false, 0, 0, ""});
    button->onClick.calls.push_back({target, "", "ping", UiCallArgument::None, false, 0, 0, ""});
    tap({50, 50});
    tap({50, 50});
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"ping", "ping"}));
    // Two taps fail twice but warn once, so a broken call on a busy button does not flood the log.
    ASSERT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(logged().texts(LogLevel::Warning)[0].find("noSuchOperation"), std::string::npos);
}

TEST_F(UiEvents, SceneCallsPassVectorsAndPickTheOverloadByArgument) {
    GameObject* target = create("Target");
    auto* receiver = target->addComponent<Receiver>();
    auto* button = imageAt("Button", {0, 0}, {100, 100})->addComponent<Button>();
    // Fills several argument slots each time and varies only the kind, so a value from the wrong
    // slot would show up in the receiver's log.
    auto call = [&](const char* method, UiCallArgument kind) {
        UiCall c;
        c.target = target;
        c.method = method;
        c.argument = kind;
        c.intArgument = 7;
        c.stringArgument = "gear";
        c.vector2Argument = {0.5f, -1};
        c.vector3Argument = {1, 2, 3};
        button->onClick.calls.push_back(c);
    };
    call("aim", UiCallArgument::Vector2);
    call("show", UiCallArgument::None);
    call("show", UiCallArgument::Int);
    call("show", UiCallArgument::String);
    // This call and the next have no overload that takes their argument. They are skipped with a
    // warning each, and show does not fall back to its version without arguments.
    call("aim", UiCallArgument::Vector3);
    call("show", UiCallArgument::Vector2);
    tap({50, 50});
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"aim 0.500000,-1.000000", "show", "show 7", "show gear"}));
    const auto warnings = logged().texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Receiver.aim needs a 2-vector argument"), std::string::npos) << warnings[0];
    // The message lists the arguments that the overloads of show accept, so it has to follow the
    // registrations in Receiver::type().
    EXPECT_NE(warnings[1].find("Receiver.show needs a number argument or a text argument"), std::string::npos)
        << warnings[1];
}

// The slider spans x from 100 to 500, so a press at 400 gives (400 - 100) / 400 = 0.75 and a drag
// to 150 gives 0.125. A drag to 0 lies before the start and is held at 0. The y of 300 is far off
// the 20 unit track and has no effect during the drag.
TEST_F(UiEvents, SliderFollowsThePointerAndPassesItsValueToSceneCalls) {
    GameObject* target = create("Target");
    auto* receiver = target->addComponent<Receiver>();
    GameObject* o = imageAt("Slider", {100, 100}, {400, 20});
    GameObject* fillArea = element("FillArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, o);
    GameObject* fill = element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, fillArea);
    auto* slider = o->addComponent<Slider>([&](Slider& s) { s.fillRect = &rectOf(fill); });
    // The Value kind passes the slider's current value, not the zeros stored in the call.
    slider->onValueChanged.calls.push_back({target, "Receiver", "setAmount", UiCallArgument::Value, false, 0, 0, ""});

    ui().pointerDown(kMousePointerId, {400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // The fill is sized through its anchor: its right edge sits at the value's share of the fill
    // area.
    EXPECT_FLOAT_EQ(rectOf(fill).anchorMax().x, 0.75f);
    ui().pointerMove(kMousePointerId, {150, 300});
    EXPECT_FLOAT_EQ(slider->value(), 0.125f);
    ui().pointerMove(kMousePointerId, {0, 300});
    ui().pointerUp(kMousePointerId, {0, 300});
    // Three entries for four pointer calls: the release at the same place changes no value and so
    // raises nothing.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"amount 0.750000", "amount 0.125000", "amount 0.000000"}));

    // Setting the same value again raises nothing; whole numbers round.
    slider->setValue(0);
    // The range is widened first so that 7.5 lies inside it; rounding to whole numbers then gives
    // 8.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->setValue(7.5f);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(receiver->calls.back(), "amount 8.000000");
    EXPECT_EQ(receiver->calls.size(), 4u);
}

// Each pointer keeps its own held element and its own last position. Pointer 1 moves from 1100,
// 100 to 900, 150 and reports a delta of -200, 50, undisturbed by pointer 0 moving in between.
TEST_F(UiEvents, TwoPointersHoldTwoElementsAtOnce) {
    auto* left = imageAt("Left", {0, 0}, {200, 200})->addComponent<PointerLog>();
    auto* right = imageAt("Right", {1000, 0}, {200, 200})->addComponent<PointerLog>();
    ui().pointerDown(0, {100, 100});
    ui().pointerDown(1, {1100, 100});
    ui().pointerMove(0, {130, 90});
    ui().pointerMove(1, {900, 150});   // dragged off its element: still its drag
    ui().pointerUp(0, {130, 90});
    ui().pointerMove(1, {950, 150});
    // Having dragged does not cancel the click, because the pointer is released over the element
    // it pressed. The click comes after the up.
    EXPECT_EQ(left->events, (std::vector<std::string>{"down 0 100,100 d0,0", "drag 0 130,90 d30,-10",
                                                      "up 0 130,90 d0,0", "click 0 130,90 d0,0"}));
    EXPECT_EQ(right->events, (std::vector<std::string>{"down 1 1100,100 d0,0", "drag 1 900,150 d-200,50",
                                                       "drag 1 950,150 d50,0"}));
    // Pointer 1 is at 950, 150, outside both images, yet it counts as over the UI while it still
    // holds Right.
    EXPECT_TRUE(ui().isPointerOverUi(1));
}

// The tap lands on Label, which covers 10 to 60 by 10 to 30 and has no pointer handler, so the
// events go up to the log on its parent.
TEST_F(UiEvents, EventsBubbleFromTheHitElementToTheNearestHandler) {
    GameObject* knob = imageAt("Knob", {0, 0}, {100, 100});
    auto* handler = knob->addComponent<PointerLog>();
    GameObject* label = imageAt("Label", {10, 10}, {50, 20}, knob);
    label->addComponent<Text>()->text = "||";
    tap({20, 15});
    EXPECT_EQ(handler->events.size(), 3u);   // down, up, click
}

TEST_F(UiEvents, TextFieldTakesTypingWhileFocused) {
    GameObject* o = imageAt("Name", {0, 0}, {300, 40});
    GameObject* labelObject = element("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, o);
    auto* label = labelObject->addComponent<Text>();
    GameObject* hintObject = element("Hint", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, o);
    hintObject->addComponent<Text>()->text = "Name the flight";
    auto* field = o->addComponent<TextField>([&](TextField& f) {
        f.textComponent = label;
        f.placeholder = hintObject->getComponent<Text>();
        f.characterLimit = 8;
    });
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& text) { ended.push_back(text); });
    imageAt("Elsewhere", {500, 500}, {50, 50});

    // No field has the focus yet, so this text is dropped and must not turn up in the field later.
    ui().typeText("ignored");
    tap({10, 10});
    ASSERT_EQ(ui().focusedField(), field);
    ui().typeText("Lap 1");
    ui().pressEditKey(UiEditKey::Backspace);
    ui().typeText("2\n");            // line breaks never enter a one-line field
    ui().pressEditKey(UiEditKey::Home);
    ui().typeText("\xC2\xBB");       // one character of two bytes
    ui().pressEditKey(UiEditKey::End);
    ui().typeText("abcdef");          // the limit of 8 characters cuts it
    // The text is now "»Lap 2ab", eight characters in nine bytes. Right steps over both bytes of
    // the first character, and Delete then removes the "L" after it.
    ui().pressEditKey(UiEditKey::Home);
    ui().pressEditKey(UiEditKey::Right);
    ui().pressEditKey(UiEditKey::Delete);
    // The literal is split because a hex escape takes as many hex digits as follow, and the "a"
    // would be read as part of it.
    const std::string expected = "\xC2\xBB" "ap 2ab";
    EXPECT_EQ(field->text(), expected);
    // The field's own text changes at once, but the label, its caret and the placeholder are
    // checked only after a frame has run.
    stepFrames(1);
    EXPECT_EQ(label->text, expected);
    EXPECT_GE(label->caret(), 0);
    EXPECT_FALSE(hintObject->getComponent<Text>()->enabled());

    // Pressing another element takes the focus away, which raises onEndEdit once with the final
    // text. Typing after that no longer reaches the field.
    tap({510, 510});
    EXPECT_EQ(ui().focusedField(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{expected}));
    ui().typeText("x");
    EXPECT_EQ(field->text(), expected);
}

// Feeds the Input service a mouse and touches, frame by frame.
class FakePointers : public InputDevice {
public:
    // Has to be set before the first frame runs: poll calls it unconditionally, and an empty
    // std::function throws.
    std::function<void(std::int64_t frame, InputFrame&)> script;
    void poll(Engine& engine, InputFrame& frame) override { script(engine.time().frameCount(), frame); }
};

TEST_F(UiEvents, MouseAndTouchesFromTheInputServiceReachElements) {
    // A fresh engine with Input ahead of the UI, as the game orders them.
    rebuildEngine();
    auto* input = engine().addService(std::make_unique<Input>(engine().log()));
    // The service takes ownership of the device; the returned pointer is kept only to set the
    // script.
    auto* device = input->addDevice(std::make_unique<FakePointers>());
    auto* system = engine().addService(std::make_unique<UiSystem>(engine()));
    system->setScreenSize({1920, 1080});
    GameObject* canvasObject = create("Canvas");
    canvasObject->addComponent<Canvas>();
    auto make = [&](const char* name, Vector2 position) {
        GameObject* o = create(name, canvasObject);
        o->addComponent<RectTransform>([&](RectTransform& rt) {
            rt.setAnchorMin({0, 0});
            rt.setAnchorMax({0, 0});
            rt.setPivot({0, 0});
            rt.setAnchoredPosition(position);
        });
        o->addComponent<UiImage>();
        return o->addComponent<PointerLog>();
    };
    PointerLog* stick = make("Stick", {0, 0});
    PointerLog* button = make("Button", {500, 500});
    // The touch and the mouse overlap in time: finger 7 presses, moves and lifts over frames 0 to
    // 2, while the mouse button is down in frame 1 alone. Each must reach its own element without
    // disturbing the other.
    device->script = [](std::int64_t frame, InputFrame& f) {
        if (frame == 0) f.touches.push_back({7, TouchPhase::Began, {50, 50}, {}});
        if (frame == 1) f.touches.push_back({7, TouchPhase::Moved, {60, 40}, {}});
        if (frame == 2) f.touches.push_back({7, TouchPhase::Ended, {60, 40}, {}});
        f.mousePosition = Vector2{550, 550};
        if (frame == 1) f.press(KeyCode::Mouse0);
    };
    engine().runFrames(3);
    // A touch keeps its finger id as pointer id, while the mouse reports as -1, so the two streams
    // can be told apart.
    EXPECT_EQ(stick->events, (std::vector<std::string>{"down 7 50,50 d0,0", "drag 7 60,40 d10,-10", "up 7 60,40 d0,0",
                                                       "click 7 60,40 d0,0"}));
    EXPECT_EQ(button->events, (std::vector<std::string>{"down -1 550,550 d0,0", "up -1 550,550 d0,0",
                                                        "click -1 550,550 d0,0"}));
}

TEST_F(UiEvents, TheFocusedFieldTakesTheInputServicesTypingAndCapturesTheKeyboard) {
    rebuildEngine();
    auto* input = engine().addService(std::make_unique<Input>(engine().log()));
    auto* device = input->addDevice(std::make_unique<FakePointers>());
    auto* system = engine().addService(std::make_unique<UiSystem>(engine()));
    system->setScreenSize({1920, 1080});
    GameObject* canvasObject = create("Canvas");
    canvasObject->addComponent<Canvas>();
    GameObject* o = create("Name", canvasObject);
    // With anchors and pivot at zero the field starts at the canvas corner, which puts the
    // scripted mouse at 10, 10 on top of it.
    o->addComponent<RectTransform>([](RectTransform& rt) {
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
    });
    o->addComponent<UiImage>();
    auto* field = o->addComponent<TextField>();
    std::vector<std::string> submitted;
    std::vector<std::string> ended;
    field->onSubmit.addListener([&](const std::string& text) { submitted.push_back(text); });
    field->onEndEdit.addListener([&](const std::string& text) { ended.push_back(text); });

    auto key = [](KeyCode k) { return TypedInput{"", k}; };
    device->script = [&](std::int64_t frame, InputFrame& f) {
        f.mousePosition = Vector2{10, 10};
        // Both presses give the field the focus: the first for the typing, the second, after
        // Return has ended the editing, for the Escape in frame 6.
        if (frame == 0 || frame == 4) f.press(KeyCode::Mouse0);
        // The entries must be applied in order. "ab" then Left puts the caret between the letters,
        // Backspace removes "a", and "x" goes in before "b", giving "xb". The H key carries no
        // text and adds nothing.
        if (frame == 2) f.typing = {{"ab", KeyCode::None}, key(KeyCode::LeftArrow), key(KeyCode::Backspace),
                                    {"x", KeyCode::None}, key(KeyCode::H)};
        // What follows the Return is no longer the field's.
        if (frame == 3) f.typing = {key(KeyCode::Return), {"late", KeyCode::None}};
        if (frame == 6) f.typing = {key(KeyCode::Escape)};
    };
    engine().runFrames(3);
    EXPECT_TRUE(input->isKeyboardCaptured());
    EXPECT_EQ(field->text(), "xb");
    engine().runFrames(1);
    EXPECT_EQ(submitted, (std::vector<std::string>{"xb"}));
    // Return both submits the text and ends the editing, so the focus and the keyboard capture are
    // gone after this one frame.
    EXPECT_EQ(system->focusedField(), nullptr);
    EXPECT_FALSE(input->isKeyboardCaptured());
    EXPECT_EQ(field->text(), "xb");

    // Escape ends the editing without confirming it.
    engine().runFrames(3);
    EXPECT_EQ(submitted.size(), 1u);
    // One entry comes from Return and one from Escape; both end the editing, but only Return adds
    // to submitted.
    EXPECT_EQ(ended, (std::vector<std::string>{"xb", "xb"}));
    EXPECT_FALSE(input->isKeyboardCaptured());
}

// Writes "enter <object>" and "exit <object>" into a list shared by several.
class HoverLog : public Component, public PointerHandler {
public:
    DRONESIM_COMPONENT(HoverLog)
    std::vector<std::string>* events = nullptr;
    void onPointerEnter(const PointerEvent&) override { events->push_back("enter " + gameObject()->name()); }
    void onPointerExit(const PointerEvent&) override { events->push_back("exit " + gameObject()->name()); }
};

const ComponentType& HoverLog::type() {
    static const ComponentType t = ComponentType::define<HoverLog, Component>("HoverLog");
    return t;
}

// Separates two answers that can differ for a while: queries such as raycast use the elements'
// current places, while enter and exit events wait for the mouse to move.
TEST_F(UiEvents, HoverIsTestedAgainstElementsMovedUnderAStillMouse) {
    rebuildEngine();
    auto* input = engine().addService(std::make_unique<Input>(engine().log()));
    auto* device = input->addDevice(std::make_unique<FakePointers>());
    auto* system = engine().addService(std::make_unique<UiSystem>(engine()));
    system->setScreenSize({1920, 1080});
    GameObject* canvasObject = create("Canvas");
    canvasObject->addComponent<Canvas>();
    std::vector<std::string> events;
    auto make = [&](const char* name, Vector2 position) {
        GameObject* o = create(name, canvasObject);
        o->addComponent<RectTransform>([&](RectTransform& rt) {
            rt.setAnchorMin({0, 0});
            rt.setAnchorMax({0, 0});
            rt.setPivot({0, 0});
            rt.setAnchoredPosition(position);
        });
        o->addComponent<UiImage>();
        o->addComponent<HoverLog>()->events = &events;
        return o->getComponent<RectTransform>();
    };
    RectTransform* a = make("A", {100, 100});
    RectTransform* b = make("B", {600, 100});
    Vector2 mouse{150, 150};
    // Captures mouse by reference, so assigning to the variable moves the pointer from the next
    // frame on.
    device->script = [&](std::int64_t, InputFrame& f) { f.mousePosition = mouse; };
    engine().runFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"enter A"}));

    // Elements swap places under the mouse; hit tests see it at once, hover
    // on the mouse's next move, and frames of a still mouse send nothing.
    a->setAnchoredPosition({600, 100});
    b->setAnchoredPosition({100, 100});
    // Asked before a frame has run since the swap, so the answer cannot come from a hit stored
    // earlier.
    EXPECT_TRUE(system->isPointerOverUi(kMousePointerId));
    EXPECT_EQ(system->raycast(mouse), b->gameObject());
    engine().runFrames(3);
    EXPECT_EQ(events.size(), 1u);
    // One unit is enough to count as a move. The exit from A is sent before the enter to B, so a
    // listener never sees both as hovered.
    mouse = {151, 150};
    engine().runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter A", "exit A", "enter B"}));

    // Moved away under the still mouse: nothing is under it any more.
    b->gameObject()->transform().setPosition({900, 900, 0});
    // A was moved to 600, 100 earlier, so with B gone too there is nothing left at the mouse. This
    // move goes through the transform and not the anchored position, and hit tests must notice it
    // just the same.
    EXPECT_FALSE(system->isPointerOverUi(kMousePointerId));
    mouse = {152, 150};
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "exit B");
}

}  // namespace
