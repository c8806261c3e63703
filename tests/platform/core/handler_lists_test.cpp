#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "support/headless_world.h"

// The engine walks per-phase lists of only the components whose class
// overrides that phase's handler. Seen from outside, the calls must be those
// of one list of every component: the same order, and the same rules for
// components that join, leave or are switched during a phase.

namespace {

using Events = std::vector<std::string>;

// Writes "label:handler" for each handler its class overrides; `hook` runs
// after each note, so a case can act from inside a phase.
class Probe : public Component {
public:
    Events* out = nullptr;
    std::string label;
    std::function<void(Probe&, const std::string&)> hook;

protected:
    void note(const std::string& what) {
        if (out) out->push_back(label + ":" + what);
        if (hook) hook(*this, what);
    }
};

class AllSteps : public Probe {
public:
    DRONESIM_COMPONENT(AllSteps)
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
};

class UpdateOnly : public Probe {
public:
    DRONESIM_COMPONENT(UpdateOnly)
    void update() override { note("update"); }
};

class FixedAndLate : public Probe {
public:
    DRONESIM_COMPONENT(FixedAndLate)
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
};

class NoSteps : public Probe {
public:
    DRONESIM_COMPONENT(NoSteps)
    void start() override { note("start"); }
};

// Its update comes from UpdateOnly: the class's own table must still list it.
class LateOverUpdate : public UpdateOnly {
public:
    DRONESIM_COMPONENT(LateOverUpdate)
    void lateUpdate() override { note("late"); }
};

// No table of its own: it reports UpdateOnly's, whose mask says nothing about
// this class's fixed handler.
class FixedWithoutTable : public UpdateOnly {
public:
    void fixedUpdate() override { note("fixed"); }
};

template <class T>
const ComponentType& defineProbe(const char* name) {
    static const ComponentType t = ComponentType::define<T, Component>(name);
    return t;
}
const ComponentType& AllSteps::type() { return defineProbe<AllSteps>("AllSteps"); }
const ComponentType& UpdateOnly::type() { return defineProbe<UpdateOnly>("UpdateOnly"); }
const ComponentType& FixedAndLate::type() { return defineProbe<FixedAndLate>("FixedAndLate"); }
const ComponentType& NoSteps::type() { return defineProbe<NoSteps>("NoSteps"); }
const ComponentType& LateOverUpdate::type() {
    static const ComponentType t = ComponentType::define<LateOverUpdate, UpdateOnly>("LateOverUpdate");
    return t;
}

bool isSecondFrame(const Component& c) { return c.time().frameCount() == 1; }

struct EventStore {
    Events events;
};

class HandlerLists : public EventStore, public HeadlessWorld {
public:
    // Frame duration 0.02 s: exactly one fixed step per frame.
    void SetUp() override { rebuildEngine(0.02); }

    GameObject* object(const std::string& name, GameObject* parent = nullptr) { return create(name, parent); }
    template <class T>
    T* probe(GameObject* o, const std::string& label) {
        return o->addComponent<T>([&](T& p) {
            p.out = &events;
            p.label = label;
        });
    }
    Events take() { return std::exchange(events, {}); }
};

struct ListCase {
    const char* name;
    // Builds the objects; runs before the first frame.
    std::function<void(HandlerLists&)> build;
    // The calls of the second and third frame (the first also starts everything).
    Events secondFrame;
    Events thirdFrame;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

const ListCase kListCases[] = {
    {"EachPhaseCallsOnlyItsOverridersInJoinOrder",
     [](HandlerLists& t) {
         GameObject* a = t.object("A");
         t.probe<NoSteps>(a, "n");
         t.probe<FixedAndLate>(a, "f");
         t.probe<UpdateOnly>(t.object("B", a), "u");
         t.probe<AllSteps>(t.object("C"), "all");
     },
     {"f:fixed", "all:fixed", "u:update", "all:update", "f:late", "all:late"},
     {"f:fixed", "all:fixed", "u:update", "all:update", "f:late", "all:late"}},
    {"InheritedAndUnlistedOverridesStillRun",
     [](HandlerLists& t) {
         t.probe<LateOverUpdate>(t.object("A"), "inherits");
         t.probe<FixedWithoutTable>(t.object("B"), "untabled");
     },
     {"untabled:fixed", "inherits:update", "untabled:update", "inherits:late"},
     {"untabled:fixed", "inherits:update", "untabled:update", "inherits:late"}},
    {"ComponentAddedDuringAPhaseJoinsNextFrameAfterTheOthers",
     [](HandlerLists& t) {
         GameObject* a = t.object("A");
         auto* first = t.probe<UpdateOnly>(a, "a");
         t.probe<AllSteps>(t.object("B"), "b");
         first->hook = [&t, a](Probe& self, const std::string& what) {
             if (what != "update" || !isSecondFrame(self)) return;
             t.probe<AllSteps>(a, "added");
             self.hook = nullptr;
         };
     },
     {"b:fixed", "a:update", "b:update", "b:late"},
     {"b:fixed", "added:fixed", "a:update", "b:update", "added:update", "b:late", "added:late"}},
    {"SwitchedOffByAnEarlierOneMissesThatPhaseAndRunsTheNext",
     [](HandlerLists& t) {
         auto* first = t.probe<AllSteps>(t.object("A"), "a");
         auto* second = t.probe<AllSteps>(t.object("B"), "b");
         first->hook = [second](Probe&, const std::string& what) {
             if (what == "update") second->setEnabled(false);
             if (what == "late") second->setEnabled(true);
         };
     },
     {"a:fixed", "b:fixed", "a:update", "a:late", "b:late"},
     {"a:fixed", "b:fixed", "a:update", "a:late", "b:late"}},
    {"DestroyedLeavesTheOthersInOrderAndSwitchedBackKeepsItsPlace",
     [](HandlerLists& t) {
         GameObject* a = t.object("A");
         auto* first = t.probe<AllSteps>(a, "a");
         auto* doomed = t.probe<UpdateOnly>(t.object("B"), "b");
         t.probe<FixedAndLate>(t.object("C"), "c");
         first->hook = [a, doomed](Probe& self, const std::string& what) {
             if (what != "late" || !isSecondFrame(self)) return;
             doomed->gameObject()->destroy();
             a->setActive(false);
             a->setActive(true);
             self.hook = nullptr;
         };
     },
     {"a:fixed", "c:fixed", "a:update", "b:update", "a:late", "c:late"},
     {"a:fixed", "c:fixed", "a:update", "a:late", "c:late"}},
};

class HandlerListOrder : public HandlerLists, public ::testing::WithParamInterface<ListCase> {};

}  // namespace

TEST_P(HandlerListOrder, MatchesOneListOfEveryComponent) {
    const ListCase& c = GetParam();
    c.build(*this);
    stepFrames(1);
    take();
    stepFrames(1);
    EXPECT_EQ(take(), c.secondFrame);
    stepFrames(1);
    EXPECT_EQ(take(), c.thirdFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandlerListOrder, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentHandlers, ClassesTellWhichHandlersTheyOverride) {
    EXPECT_EQ(handlersOverriddenBy<UpdateOnly>(), handlerBit(ComponentHandler::Update));
    EXPECT_EQ(handlersOverriddenBy<LateOverUpdate>(),
              handlerBit(ComponentHandler::Update) | handlerBit(ComponentHandler::LateUpdate));
    EXPECT_EQ(handlersOverriddenBy<NoSteps>(), 0u);
    // Reported under another class's table: taken to override everything.
    FixedWithoutTable untabled;
    EXPECT_EQ(untabled.handlerMask(), kAllComponentHandlers);
    UpdateOnly tabled;
    EXPECT_EQ(tabled.handlerMask(), handlerBit(ComponentHandler::Update));
}
