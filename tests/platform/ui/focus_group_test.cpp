/*
 * Drives a focus group with simulated keys and sticks and checks which control holds the focus and
 * what gets pressed. HeldKeys feeds its state into the input service whenever it is polled,
 * FocusPanel builds four buttons and a slider around one group, and the tests change held keys,
 * step frames and read the focused object's name or the recorded clicks. Input only takes effect
 * when a frame is stepped, and a new press needs a frame with the key up first, which is what
 * tap() arranges.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_device.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/slider.h"
#include "ui_world.h"

// Keyboard and controller players reach every control of a panel through
// the focus group, and press exactly the one they see focused.

namespace {

// Holds what the test says, frame after frame.
class HeldKeys : public InputDevice {
public:
    // Keys stay down until the test erases them; poll() reports them afresh each time it runs.
    std::set<KeyCode> keys;
    float stickX = 0;
    float stickY = 0;
    void poll(Engine&, InputFrame& frame) override {
        for (KeyCode k : keys) frame.press(k);
        frame.setControllerAxis(0, 0, stickX);
        frame.setControllerAxis(0, 1, stickY);
    }
};

// A panel of buttons on a grid:   A B
//                                 C D     and a slider below them.
class FocusPanel : public UiWorld {
protected:
    FocusPanel() {
        input = engine().addService(std::make_unique<Input>(engine().log()));
        keys = input->addDevice(std::make_unique<HeldKeys>());
        panel = element("Panel", {.size = {800, 600}});
        group = panel->addComponent<FocusGroup>();
        // Kept off while the controls are added and switched on again at the end, so the first
        // focus is chosen with the whole panel in place. The frame stepped after that lets the
        // group settle on A.
        group->setEnabled(false);
        auto cell = [&](const std::string& name, Vector2 at) {
            GameObject* o = element(name, {.position = at, .size = {200, 80}}, panel);
            o->addComponent<UiImage>();
            auto* b = o->addComponent<Button>();
            // The name is captured by copy because the listener outlives this call, whose argument
            // is a temporary string.
            b->onClick.addListener([this, name] { clicked.push_back(name); });
            return b;
        };
        a = cell("A", {-150, 100});
        b = cell("B", {150, 100});
        c = cell("C", {-150, 0});
        d = cell("D", {150, 0});
        GameObject* s = element("Volume", {.position = {0, -150}, .size = {400, 40}}, panel);
        slider = s->addComponent<Slider>();
        slider->setValue(0.5f);
        group->setEnabled(true);
        stepFrames(1);
    }
    // Holds `key` for one frame, then lets go for one.
    void tap(KeyCode key) {
        // The second frame, with the key up, is what makes a following tap of the same key count
        // as a new press.
        keys->keys.insert(key);
        stepFrames(1);
        keys->keys.erase(key);
        stepFrames(1);
    }
    // An empty focus becomes the text "none", so tests can compare it like any control's name.
    std::string focusedName() const { return group->focused() ? group->focused()->name() : "none"; }

    Input* input = nullptr;
    HeldKeys* keys = nullptr;
    GameObject* panel = nullptr;
    FocusGroup* group = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    Slider* slider = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(FocusPanel, SwitchingOnFocusesTheFirstControlVisibly) {
    EXPECT_EQ(focusedName(), "A");
    EXPECT_TRUE(a->isFocused());
    a->colors.selectedColor = {1, 0, 0, 1};
    // Giving the focus up and taking it back after the colour has changed makes the button tint
    // its image with the new selectedColor.
    a->setFocused(false);
    a->setFocused(true);
    EXPECT_EQ(a->gameObject()->getComponent<UiImage>()->tint(), (Color{1, 0, 0, 1}));
}

struct MoveCase {
    const char* name;
    std::vector<KeyCode> taps;
    const char* expected;
};

class FocusMoves : public FocusPanel, public ::testing::WithParamInterface<MoveCase> {};

// Each case starts from A, where the constructor leaves the focus.
TEST_P(FocusMoves, ReachTheNeighbourOnThatSide) {
    for (KeyCode k : GetParam().taps) tap(k);
    EXPECT_EQ(focusedName(), GetParam().expected);
}

// Arrows go by position, Tab by the order in which the controls were added: A, B, C, D, Volume.
// Two tabs therefore end on C, and five come back round to A.
const MoveCase kMoves[] = {
    {"RightArrow", {KeyCode::RightArrow}, "B"},
    {"DownArrow", {KeyCode::DownArrow}, "C"},
    {"DownTwiceReachesTheSlider", {KeyCode::DownArrow, KeyCode::DownArrow}, "Volume"},
    {"RightThenDown", {KeyCode::RightArrow, KeyCode::DownArrow}, "D"},
    {"NothingToTheLeftStays", {KeyCode::LeftArrow}, "A"},
    {"DpadRight", {joystickButton(15)}, "B"},
    {"DpadDown", {joystickButton(13)}, "C"},
    {"TabGoesInTreeOrder", {KeyCode::Tab, KeyCode::Tab}, "C"},
    {"TabWrapsAround", {KeyCode::Tab, KeyCode::Tab, KeyCode::Tab, KeyCode::Tab, KeyCode::Tab}, "A"},
};
INSTANTIATE_TEST_SUITE_P(Keys, FocusMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusPanel, ShiftTabGoesBackAndWraps) {
    // Inserted directly rather than tapped, so Shift stays down through both taps; tap() only
    // removes its own key.
    keys->keys.insert(KeyCode::LeftShift);
    tap(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "Volume");
    tap(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "D");
}

TEST_F(FocusPanel, AHeldStickMovesOnceUntilLetGo) {
    keys->stickX = 0.9f;
    // Ten frames of the same deflection count as a single press to the right.
    stepFrames(10);
    EXPECT_EQ(focusedName(), "B");
    keys->stickX = 0;
    keys->stickY = 0.9f;   // stick down (the device reports down as +)
    // A repeat would show here: from D a second move down would reach the slider, so still being
    // on D after three frames means the stick moved the focus once.
    stepFrames(3);
    EXPECT_EQ(focusedName(), "D");
    keys->stickY = 0.3f;   // within the threshold: no press
    stepFrames(1);
    keys->stickY = 0;
    stepFrames(1);
    EXPECT_EQ(focusedName(), "D");
}

TEST_F(FocusPanel, ReturnOrControllerAClicksOnlyTheFocusedButton) {
    tap(KeyCode::Return);
    tap(KeyCode::RightArrow);
    tap(joystickButton(0));
    // The exact list also shows that each press clicked once and that moving the focus clicked
    // nothing.
    EXPECT_EQ(clicked, (std::vector<std::string>{"A", "B"}));
}

TEST_F(FocusPanel, LeftAndRightChangeAFocusedSlider) {
    group->focus(slider);
    // Sideways presses step the value by 0.05 instead of moving the focus: 0.5 to 0.55, then twice
    // down to 0.45.
    tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->value(), 0.55f);
    tap(KeyCode::LeftArrow);
    tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->value(), 0.45f);
    EXPECT_EQ(focusedName(), "Volume");
    // Up is not used by the slider, so it moves the focus. C and D lie 150 units to either side of
    // the slider's centre, and C is the expected choice.
    tap(KeyCode::UpArrow);
    EXPECT_EQ(focusedName(), "C") << "up leaves the slider for a button above";
}

TEST_F(FocusPanel, ControlsThatCannotBeUsedAreSkippedAndLoseTheFocus) {
    // With B out, D is the remaining control furthest towards the right of A, although it sits one
    // row lower.
    b->interactable = false;
    tap(KeyCode::RightArrow);
    EXPECT_EQ(focusedName(), "D") << "B does not react: the next control that way";
    c->gameObject()->setActive(false);
    group->focus(a);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(focusedName(), "Volume") << "C is hidden";
    // Turns off the control that holds the focus: the next frame clears it rather than passing it
    // on, and Return then has nothing to click.
    slider->interactable = false;
    stepFrames(1);
    EXPECT_EQ(focusedName(), "none");
    tap(KeyCode::Return);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(FocusPanel, SwitchingOffClearsTheFocusAndOnStartsAgainAtTheFirst) {
    // Overrides the tree order for the next time the group is switched on; without it the focus
    // would return to A.
    group->firstSelected = Ref<Selectable>(d);
    tap(KeyCode::RightArrow);
    group->setEnabled(false);
    // Checked before any frame is stepped: switching off must clear the button's own state at
    // once.
    EXPECT_FALSE(b->isFocused());
    EXPECT_EQ(focusedName(), "none");
    group->setEnabled(true);
    stepFrames(1);
    EXPECT_EQ(focusedName(), "D");
}

TEST_F(FocusPanel, ReachesTheControlsOfAPanelItIsGivenWhileThatShows) {
    // Side is not a child of the panel, so its button lies to the right of B yet stays out of
    // reach until the group is given that object.
    GameObject* side = element("Side", {.position = {700, 100}, .size = {200, 300}});
    GameObject* sky = element("Sky", {.size = {100, 80}}, side);
    sky->addComponent<UiImage>();
    sky->addComponent<Button>();
    group->focus(b);
    tap(KeyCode::RightArrow);
    EXPECT_EQ(focusedName(), "B") << "not its panel";
    group->alsoControlsBelow = {Ref<GameObject>(side)};
    tap(KeyCode::RightArrow);
    EXPECT_EQ(focusedName(), "Sky");
    // Hiding the extra panel while its button is focused drops the focus instead of returning it
    // to B.
    side->setActive(false);
    stepFrames(1);
    EXPECT_EQ(focusedName(), "none");
}

TEST_F(FocusPanel, KeepsWorkingWhileTheEngineIsPaused) {
    // Moving and clicking must both work in paused frames, so menus stay usable during a pause.
    engine().setPaused(true);
    stepFrames(1);
    tap(KeyCode::RightArrow);
    tap(KeyCode::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"B"});
}

}  // namespace
