/*
 * Checks the components that run a record of scene actions: ActionEvents on messages or on being
 * enabled, KeyListener on input, and DisableEvent on its own disabling. Probed objects write lines
 * to a shared journal, which the tests compare with an expected order or search for the switches
 * of one lamp. Building a scene can write to the journal too, so it is cleared before the step
 * under test wherever earlier lines would disturb the result. Two tables drive parameterised
 * fixtures, one for receivers and one for key and mouse presses.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/action_events.h"
#include "scene/disable_event.h"
#include "scene/key_listener.h"
#include "scene_world.h"

namespace {

class ActionTriggers : public SceneWorld {
protected:
    // The probe is attached while the object is still active and the wanted state is applied
    // afterwards, so building an inactive object can already leave lines in the journal.
    GameObject* probed(const std::string& name, bool isActive = true) {
        GameObject* o = create(name);
        o->addComponent<Probe>();
        o->setActive(isActive);
        return o;
    }
    // The record of the ordering cases: the own object first in disableObjs,
    // then one object for every step.
    Actions everyStep(GameObject* self) {
        Actions a;
        a.disableObjs = {self, probed("Off")};
        // Starts inactive so that enabling it is a real change, while "Flip" starts active and its
        // toggle therefore shows up as "Flip disabled".
        a.enableObjs = {probed("On", false)};
        a.toggleObjs = {probed("Flip")};
        a.sendTrigger = true;
        a.triggerTargets = {probed("Target")};
        a.sendMsg = true;
        a.stringMsg = "Receive";
        a.argument = "go";
        a.sendMsgTargets = {probed("Receiver")};
        // Must come after the last probed object is built, so that the journal holds only what the
        // record itself does.
        journal.clear();
        return a;
    }
    // How many times the lamp was switched (each run toggles it once).
    int lampSwitches() const {
        // rfind with position 0 is a prefix test. Enabled and disabled lines both count, so the
        // result does not depend on the lamp's starting state.
        return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                              [](const std::string& l) { return l.rfind("Lamp ", 0) == 0; }));
    }
};

// The own object is left out on purpose: tests that expect it to go off append "Self disabled" at
// the end.
const std::vector<std::string> kStepOrder = {"Off disabled", "On enabled", "Flip disabled", "Target Trigger",
                                             "Receiver Receive(go)"};

TEST_F(ActionTriggers, RecordRunsInOrderAndTheListedOwnObjectGoesOffLast) {
    for (bool dontDisableThis : {false, true}) {
        SCOPED_TRACE(dontDisableThis ? "dontDisableThis" : "own object may go off");
        // Both passes use the same object names, so each one starts from a fresh scene.
        engine().resetScene();
        GameObject* self = probed("Self");
        auto* events = self->addComponent<ActionEvents>([&](ActionEvents& e) {
            e.dontDisableThis = dontDisableThis;
            e.actions = everyStep(self);
        });
        events->TriggerAction();

        // Self is the first entry of disableObjs, yet its line is expected after the message to
        // "Receiver": the own object is held back until the other steps are done. With
        // dontDisableThis it is skipped and stays active.
        std::vector<std::string> expected = kStepOrder;
        if (!dontDisableThis) expected.push_back("Self disabled");
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(self->activeSelf(), dontDisableThis);
    }
}

TEST_F(ActionTriggers, KeyListenerUsesTheSameOrderAndOwnObjectRule) {
    GameObject* self = probed("Self");
    self->addComponent<KeyListener>([&](KeyListener& k) {
        k.keyPressed = {KeyCode::K};
        k.actions = everyStep(self);
    });
    // The tap takes effect in the frame stepped next, so nothing has run before stepFrames. The
    // listener goes by the default rule, under which its own object does go off, last.
    tap(KeyCode::K);
    stepFrames(1);
    std::vector<std::string> expected = kStepOrder;
    expected.push_back("Self disabled");
    EXPECT_EQ(journal, expected);
}

TEST_F(ActionTriggers, DisableEventRunsOnItsOwnDisablingAndSkipsItsOwnObject) {
    // Self is made without a probe, so the journal could not show it being switched off;
    // activeSelf is checked for that instead.
    GameObject* self = create("Self");
    auto* disabled = self->addComponent<DisableEvent>([&](DisableEvent& d) { d.actions = everyStep(self); });

    self->setActive(false);
    EXPECT_EQ(journal, kStepOrder);
    EXPECT_FALSE(self->activeSelf());

    // The object has to be active again before its component can go through a second disabling.
    // The journal is cleared after that, and with isActive false the disabling through setEnabled
    // must add nothing.
    self->setActive(true);
    disabled->isActive = false;
    journal.clear();
    disabled->setEnabled(false);
    EXPECT_TRUE(journal.empty());
}

// Under an inactive parent the child is hidden, but its own flag is still true, so a toggle must
// turn it to false. A toggle based on the effective state would see "off" and set the flag to
// true, failing the check.
TEST_F(ActionTriggers, ToggleInvertsTheOwnFlagOfAnObjectHiddenByItsParent) {
    GameObject* parent = create("Parent");
    GameObject* child = create("Child", parent);
    parent->setActive(false);
    auto* events = create("Self")->addComponent<ActionEvents>([&](ActionEvents& e) { e.actions.toggleObjs = {child}; });
    events->TriggerAction();
    EXPECT_FALSE(child->activeSelf());
}

struct ReceiverCase {
    const char* name;
    ActionEvents::Receiver mode;
    const char* message;
    // State of the component when the message arrives; runs is the outcome expected from it.
    bool isEnabled;
    bool runs;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ReceiverCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam to the existing fixture; TestWithParam would bring in a second
// Test base class.
class ActionEventsReceivers : public ActionTriggers, public ::testing::WithParamInterface<ReceiverCase> {};

// Entry points are reached by name, as messages, UI buttons and animation
// events reach them.
TEST_P(ActionEventsReceivers, RunOnlyForTheirOwnReceiverWhileEnabled) {
    const ReceiverCase& c = GetParam();
    GameObject* lamp = probed("Lamp", false);
    GameObject* self = create("Self");
    auto* events = self->addComponent<ActionEvents>([&](ActionEvents& e) {
        e.modeReceiver = c.mode;
        e.actions.toggleObjs = {lamp};
    });
    // Set before the journal is cleared, so that only the effect of the message is counted. The
    // lamp starts off, and one run leaves a single line for it.
    events->setEnabled(c.isEnabled);
    journal.clear();
    self->sendMessage(c.message);
    EXPECT_EQ(lampSwitches(), c.runs ? 1 : 0);
}

using R = ActionEvents::Receiver;
// A receiver mode answers to its own message name: Trigger does not run on "TriggerA", and All
// runs on "TriggerAction" but not on "Trigger". The last two rows repeat combinations that would
// match or could be expected to, with the component disabled.
INSTANTIATE_TEST_SUITE_P(ActionEvents, ActionEventsReceivers,
                         ::testing::Values(ReceiverCase{"AllIgnoresTrigger", R::All, "Trigger", true, false},
                                           ReceiverCase{"AllRunsOnTriggerAction", R::All, "TriggerAction", true, true},
                                           ReceiverCase{"TriggerRunsOnTrigger", R::Trigger, "Trigger", true, true},
                                           ReceiverCase{"TriggerIgnoresTriggerA", R::Trigger, "TriggerA", true, false},
                                           ReceiverCase{"TriggerARunsOnTriggerA", R::TriggerA, "TriggerA", true, true},
                                           ReceiverCase{"TriggerBRunsOnTriggerB", R::TriggerB, "TriggerB", true, true},
                                           ReceiverCase{"AnimTriggerRunsOnAnimationEvent", R::AnimTrigger,
                                                        "animTrigger", true, true},
                                           ReceiverCase{"NoneIgnoresTriggerAction", R::None, "TriggerAction", true,
                                                        false},
                                           ReceiverCase{"DisabledIgnoresTriggerAction", R::All, "TriggerAction",
                                                        false, false},
                                           ReceiverCase{"DisabledIgnoresItsReceiver", R::Trigger, "Trigger", false,
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The object is active, so adding the component enables it at once and the first run happens
// before any call is made; the settings from the lambda must already be in place by then. runOnce
// then switches the component off, which makes the direct TriggerAction do nothing. Enabling it
// again gives one more run, bringing the count to 2, and switches it off once more.
TEST_F(ActionTriggers, OnEnableRunOnceDisablesItselfAndRearmsWhenEnabledAgain) {
    GameObject* lamp = probed("Lamp");
    journal.clear();
    auto* events = create("Self")->addComponent<ActionEvents>([&](ActionEvents& e) {
        e.modeReceiver = ActionEvents::Receiver::OnEnable;
        e.runOnce = true;
        e.actions.toggleObjs = {lamp};
    });
    EXPECT_EQ(lampSwitches(), 1);
    EXPECT_FALSE(events->enabled());

    events->TriggerAction();
    EXPECT_EQ(lampSwitches(), 1);

    events->setEnabled(true);
    EXPECT_EQ(lampSwitches(), 2);
    EXPECT_FALSE(events->enabled());
}

TEST_F(ActionTriggers, RecordThatTriggersItselfRunsOnceAndReportsTheLoop) {
    GameObject* lamp = probed("Lamp");
    GameObject* self = create("Self");
    self->addComponent<ActionEvents>([&](ActionEvents& e) {
        e.modeReceiver = ActionEvents::Receiver::Trigger;
        e.actions.toggleObjs = {lamp};
        e.actions.sendTrigger = true;
        // Sending the trigger back to its own object makes the record call itself while it is
        // still running.
        e.actions.triggerTargets = {self};
    });
    journal.clear();
    // Each outer message toggles the lamp once and its nested trigger is dropped, giving 2
    // switches. The loop is met both times but only one warning is logged, so the guard must
    // release after a run while the report is not repeated.
    self->sendMessage("Trigger");
    self->sendMessage("Trigger");
    EXPECT_EQ(lampSwitches(), 2);
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
}

// ------------------------------------------------------------ key listener

struct ListenCase {
    const char* name;
    // Applied to the listener after the lamp is set as its target, so a row only has to state the
    // input settings it is about.
    std::function<void(KeyListener&)> tune;
    std::vector<KeyCode> pressed;   // all going down in the same frame
    int runs;
};
void PrintTo(const ListenCase& c, std::ostream* os) { *os << c.name; }

class KeyListenerPresses : public ActionTriggers, public ::testing::WithParamInterface<ListenCase> {};

TEST_P(KeyListenerPresses, RunAtMostOncePerFrameForTheConfiguredInput) {
    const ListenCase& c = GetParam();
    GameObject* lamp = probed("Lamp");
    create("Self")->addComponent<KeyListener>([&](KeyListener& k) {
        k.actions.toggleObjs = {lamp};
        c.tune(k);
    });
    journal.clear();
    // The presses are queued before a single step, so they arrive in the same frame and a second
    // matching key must not toggle the lamp back.
    for (KeyCode key : c.pressed) tap(key);
    stepFrames(1);
    EXPECT_EQ(lampSwitches(), c.runs);
}

using MB = KeyListener::MouseButton;
// Listed keys are alternatives: B alone is enough for {A, B}, and pressing both still gives one
// run. A mouse choice maps to its button number, left 0, right 1 and middle 2.
INSTANTIATE_TEST_SUITE_P(
    KeyListener, KeyListenerPresses,
    ::testing::Values(
        ListenCase{"ListedKey", [](KeyListener& k) { k.keyPressed = {KeyCode::A, KeyCode::B}; }, {KeyCode::B}, 1},
        ListenCase{"TwoListedKeysRunOnce", [](KeyListener& k) { k.keyPressed = {KeyCode::A, KeyCode::B}; },
                   {KeyCode::A, KeyCode::B}, 1},
        ListenCase{"UnlistedKey", [](KeyListener& k) { k.keyPressed = {KeyCode::A}; }, {KeyCode::C}, 0},
        ListenCase{"InactiveIgnoresKeys",
                   [](KeyListener& k) {
                       k.keyPressed = {KeyCode::A};
                       k.isActive = false;
                   },
                   {KeyCode::A}, 0},
        ListenCase{"DebugModeWithoutDelete",
                   [](KeyListener& k) {
                       k.keyPressed = {KeyCode::A};
                       k.onlyDebugMode = true;
                   },
                   {KeyCode::A}, 0},
        ListenCase{"DebugModeWithDeleteHeld",
                   [](KeyListener& k) {
                       k.keyPressed = {KeyCode::A};
                       // Delete is not a listed key but a condition: A alone does nothing in this
                       // mode. Going down in the same frame as A already counts as held.
                       k.onlyDebugMode = true;
                   },
                   {KeyCode::Delete, KeyCode::A}, 1},
        ListenCase{"RightMouseIgnoresLeftClick", [](KeyListener& k) { k.mousePressed = MB::RightMouse; },
                   {KeyCode::Mouse0}, 0},
        ListenCase{"RightMouseOnButtonOne", [](KeyListener& k) { k.mousePressed = MB::RightMouse; },
                   {KeyCode::Mouse1}, 1},
        ListenCase{"MiddleMouseOnButtonTwo", [](KeyListener& k) { k.mousePressed = MB::MiddleMouse; },
                   {KeyCode::Mouse2}, 1},
        ListenCase{"LeftMouseOnButtonZero", [](KeyListener& k) { k.mousePressed = MB::LeftMouse; },
                   {KeyCode::Mouse0}, 1},
        ListenCase{"AnyButtonRunsOnceForTwoButtons",
                   [](KeyListener& k) {
                       // Left is chosen but buttons 1 and 2 are pressed, so with anyMouseButton
                       // the particular choice no longer matters. Some choice must still be made,
                       // as the last row shows: the flag alone does not react to a click.
                       k.mousePressed = MB::LeftMouse;
                       k.anyMouseButton = true;
                   },
                   {KeyCode::Mouse1, KeyCode::Mouse2}, 1},
        ListenCase{"AnyButtonNeedsAMouseChoice", [](KeyListener& k) { k.anyMouseButton = true; },
                   {KeyCode::Mouse0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTriggers, KeyListenerRunsWhenTheKeyGoesDownNotWhileItIsHeld) {
    GameObject* lamp = probed("Lamp");
    create("Self")->addComponent<KeyListener>([&](KeyListener& k) {
        k.keyPressed = {KeyCode::Space};
        k.actions.toggleObjs = {lamp};
    });
    journal.clear();
    // The key stays down over all five frames, but only the first sees it go down, hence a single
    // run.
    hold(KeyCode::Space);
    stepFrames(5);
    EXPECT_EQ(lampSwitches(), 1);

    // The release gets a frame of its own before the tap, so the listener sees the key up and then
    // down again. That second press brings the total to 2.
    keys->release(KeyCode::Space, nextFrame());
    stepFrames(1);
    tap(KeyCode::Space);
    stepFrames(1);
    EXPECT_EQ(lampSwitches(), 2);
}

}  // namespace
