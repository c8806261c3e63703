/*
 * Checks which text a message panel shows over game time and which panels a message reaches. The
 * timing cases list messages and expected readings with their moments; the test merges them into
 * one timeline, steps the engine along it and either shows a message or reads the label. The
 * remaining tests cover the static calls: show() goes to a single current panel, while showAll()
 * searches a scene and finds inactive panels too.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "scene/display_msg.h"
#include "scene_world.h"

namespace {

class MessagePanel : public SceneWorld {
protected:
    // A panel and its label, each on its own object.
    DisplayMsg* makePanel(const std::string& name) {
        // With the label on an object of its own, a test can switch panel and label on and off
        // independently, as the showAll() test does.
        Text* label = create(name + "Label")->addComponent<Text>();
        return create(name)->addComponent<DisplayMsg>([&](DisplayMsg& d) { d.msgTxt = label; });
    }
    static const std::string& shown(const DisplayMsg* panel) { return panel->msgTxt->text; }
};

// What is shown at a moment of game time (seconds from the start).
struct Shown {
    // The moment of the call; timed is how many seconds the message lasts, with zero or less
    // meaning that it stays.
    double at;
    const char* msg;
    float timed;
};
struct Reads {
    double at;
    const char* text;
};
struct TimingCase {
    const char* name;
    std::vector<Shown> shows;
    std::vector<Reads> reads;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class MessageTiming : public MessagePanel, public ::testing::WithParamInterface<TimingCase> {};

// Reads sit 0.05 s away from the moments a clear falls due, so the fixed
// frames land clearly on one side.
TEST_P(MessageTiming, LabelReadsWhatTheTimersLeave) {
    DisplayMsg* panel = makePanel("Panel");
    // One entry of the merged timeline. Exactly one of the two pointers is set; they point into
    // the test parameter, which outlives the test body.
    struct Step {
        double at;
        const Shown* show;
        const Reads* read;
    };
    std::vector<Step> steps;
    for (const Shown& s : GetParam().shows) steps.push_back({s.at, &s, nullptr});
    for (const Reads& r : GetParam().reads) steps.push_back({r.at, nullptr, &r});
    // Shows are added before reads and the sort is stable, so at equal times a message is shown
    // before the label is read.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });

    for (const Step& step : steps) {
        // The wait is taken from the engine's clock, not from the previous step, so time overshot
        // by whole frames doesn't add up. An entry at time 0 needs no frame at all.
        const double wait = step.at - engine().time().timeAsDouble();
        if (wait > 0) stepFor(wait);
        if (step.show)
            DisplayMsg::show(step.show->msg, step.show->timed);
        else
            EXPECT_EQ(shown(panel), step.read->text) << "at " << step.at << " s";
    }
}

// A pending clear acts if the label still has the text it was set for: "A" shown again at 1 s
// without a time still vanishes at 2 s, but "B" stays. A newer timed message moves the clear, here
// to 1 + 3 = 4 s. An empty message cancels it, so the "A" shown at 1.5 s survives the 2 s mark.
INSTANTIATE_TEST_SUITE_P(
    DisplayMsg, MessageTiming,
    ::testing::Values(
        TimingCase{"TimedMessageClearsItself", {{0, "A", 2}}, {{1.95, "A"}, {2.05, ""}}},
        TimingCase{"LastingMessageOverATimedOneStays", {{0, "A", 2}, {1, "B", 0}}, {{2.05, "B"}, {10, "B"}}},
        TimingCase{"SameTextAgainWithoutTimeIsClearedByTheOldTimer",
                   {{0, "A", 2}, {1, "A", 0}},
                   {{1.95, "A"}, {2.05, ""}}},
        TimingCase{"NewerTimedMessageReplacesTheOlderClear",
                   {{0, "A", 2}, {1, "B", 3}},
                   {{2.05, "B"}, {3.95, "B"}, {4.05, ""}}},
        TimingCase{"EmptyMessageBlanksAndCancelsThePendingClear",
                   {{0, "A", 2}, {1, "", 0}, {1.5, "A", 0}},
                   {{1.2, ""}, {2.05, "A"}}},
        TimingCase{"NegativeTimeIsLasting", {{0, "A", -1}}, {{10, "A"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagePanel, ShowGoesToThePanelEnabledLastAndNowhereWithoutOne) {
    DisplayMsg::show("nobody", 1);   // no panel yet: nothing to reach, nothing fails

    DisplayMsg* first = makePanel("First");
    DisplayMsg* second = makePanel("Second");
    DisplayMsg::show("hello", 0);
    EXPECT_EQ(shown(first), "");
    EXPECT_EQ(shown(second), "hello");

    second->gameObject()->destroy();
    // A frame passes so that the destroyed panel is gone before the next message.
    stepFrames(1);
    DisplayMsg::show("again", 0);
    // The first panel is still enabled but doesn't take over: once the current panel is gone,
    // messages reach nobody until another is enabled.
    EXPECT_EQ(shown(first), "");
}

TEST_F(MessagePanel, ShowAllReachesInactivePanelsAndSwitchesOnOnlyTheirLabels) {
    DisplayMsg* active = makePanel("Active");
    DisplayMsg* hidden = makePanel("Hidden");
    // Panel and label are switched off separately, so the test can tell which of them showAll()
    // switches on again.
    hidden->gameObject()->setActive(false);
    hidden->msgTxt->gameObject()->setActive(false);

    DisplayMsg::showAll(scene(), "FPS = 30", 0);

    EXPECT_EQ(shown(active), "FPS = 30");
    EXPECT_EQ(shown(hidden), "FPS = 30");
    EXPECT_TRUE(hidden->msgTxt->gameObject()->activeSelf());
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

}  // namespace
