/*
 * Checks the order in which the engine calls component handlers as objects are created, switched,
 * loaded and destroyed. A test component appends a line to a shared vector from its handlers, and
 * a test steps the engine frame by frame and compares the vector with the expected sequence.
 * Reading the vector through take() also empties it, so a comparison covers just the events since
 * the previous read. Hooks let a test act from inside a running handler, which is how the
 * mid-frame cases are produced.
 */
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "support/headless_world.h"

namespace {

// Writes every handler call as "name:handler" into a shared journal.
class Journal : public Component {
public:
    DRONESIM_COMPONENT(Journal)
    std::vector<std::string>* out = nullptr;
    std::string label;
    // Called by note() after the event is stored; lets a test create, destroy, switch or throw
    // from within a handler.
    std::function<void(Journal&, const std::string&)> hook;

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    // Stores the event before running the hook, so whatever the hook sets off is listed after its
    // cause: a disable hook that re-enables gives s:disable, then s:enable.
    void note(const std::string& what) {
        if (out) out->push_back(label + ":" + what);
        if (hook) hook(*this, what);
    }
};

const ComponentType& Journal::type() {
    static const ComponentType t = ComponentType::define<Journal, Component>("Journal");
    return t;
}

// A base of its own, so the journal outlives the engine: tearing the world
// down still runs the destroy handlers, which write into it.
struct JournalStore {
    std::vector<std::string> events;
};

// JournalStore has to stay the first base: bases are destroyed in reverse order, so the world goes
// first and events last.
class Lifecycle : public JournalStore, public HeadlessWorld {
public:
    // The callback sets out and label before the component wakes. Set after addComponent returned,
    // they would miss awake and enable on an active object, since note() stores nothing while out
    // is null.
    Journal* journal(GameObject* o, const std::string& label) {
        return o->addComponent<Journal>([&](Journal& j) {
            j.out = &events;
            j.label = label;
        });
    }
    // Frame duration 0.02 s: exactly one fixed step per frame.
    void SetUp() override { rebuildEngine(0.02); }
    // Moves the contents out but leaves the vector object in place, so the out pointers held by
    // components stay valid.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Lifecycle, HandlersRunInLoopOrderAcrossObjects) {
    GameObject* a = create("A");
    journal(a, "a");
    GameObject* b = create("B", a);
    journal(b, "b");
    // Adding to an active object wakes and enables the component at once; start waits for the next
    // frame.
    EXPECT_EQ(take(), (Events{"a:awake", "a:enable", "b:awake", "b:enable"}));

    stepFrames(1);
    EXPECT_EQ(take(), (Events{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
    stepFrames(1);
    EXPECT_EQ(take(), (Events{"a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, SceneLoadWakesEverythingBeforeAnyStarts) {
    struct Catalog : SceneCatalog {
        Lifecycle* test;
        explicit Catalog(Lifecycle* t) : test(t) {}
        std::optional<std::string> nameAt(int i) const override { return i == 0 ? std::optional<std::string>("s") : std::nullopt; }
        Status build(Engine&, Scene& scene, const std::string&) override {
            test->journal(scene.createObject("A"), "a");
            GameObject* off = scene.createObject("Off");
            // Switched off before its journal is added, so no "off" event may appear in the list
            // below.
            off->setActive(false);
            test->journal(off, "off");
            test->journal(scene.createObject("B"), "b");
            return Status::success();
        }
    };
    engine().setSceneCatalog(std::make_unique<Catalog>(this));
    ASSERT_TRUE(engine().loadSceneNow("s").ok());
    EXPECT_EQ(take(), (Events{"a:awake", "a:enable", "b:awake", "b:enable"}));
    stepFrames(1);
    Events frame = take();
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0], "a:start");
    EXPECT_EQ(frame[1], "b:start");

    // Loading again ends the old scene: all disables before any destroy.
    engine().loadScene(0);
    stepFrames(1);
    Events reload = take();
    // The frame can also record ordinary handlers and the new scene's wake-ups, so the check
    // starts at the first disable.
    auto firstDisable = std::find(reload.begin(), reload.end(), "a:disable");
    ASSERT_NE(firstDisable, reload.end());
    EXPECT_EQ(Events(firstDisable, firstDisable + 4), (Events{"a:disable", "b:disable", "a:destroy", "b:destroy"}));
}

TEST_F(Lifecycle, ObjectCreatedMidFrameJoinsNextFrame) {
    GameObject* spawner = create("Spawner");
    Journal* s = journal(spawner, "s");
    Journal* spawned = nullptr;
    s->hook = [&](Journal& self, const std::string& what) {
        // The check on spawned limits this to one object; without it each update of s would create
        // another.
        if (what == "update" && !spawned) spawned = journal(self.scene().createObject("New"), "n");
    };
    take();
    stepFrames(1);
    // n wakes inside the update of s but gets no update or late call in this frame.
    EXPECT_EQ(take(), (Events{"s:start", "s:fixed", "s:update", "n:awake", "n:enable", "s:late"}));
    stepFrames(1);
    EXPECT_EQ(take(), (Events{"n:start", "s:fixed", "n:fixed", "s:update", "n:update", "s:late", "n:late"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndEmptiesRefs) {
    GameObject* parent = create("Parent");
    journal(parent, "p");
    GameObject* child = create("Child", parent);
    Journal* c = journal(child, "c");
    stepFrames(1);
    take();
    Ref<Journal> ref(c);
    Ref<GameObject> objectRef(parent);

    c->hook = [&](Journal&, const std::string& what) {
        if (what == "update") parent->destroy();
    };
    stepFrames(1);
    Events e = take();
    // Updates of the frame still ran for both; then disables, then destroys.
    Events tail(e.end() - 4, e.end());
    EXPECT_EQ(tail, (Events{"p:disable", "c:disable", "p:destroy", "c:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(scene().find("Parent"), nullptr);
    stepFrames(1);
    EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, DeactivationCascadesWithoutTouchingChildFlags) {
    GameObject* root = create("Root");
    GameObject* child = create("Child", root);
    journal(child, "c");
    stepFrames(1);
    take();

    root->setActive(false);
    EXPECT_EQ(take(), (Events{"c:disable"}));
    // The child's own flag stays set; the combined state, which includes the parent, turns false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    stepFrames(1);
    EXPECT_TRUE(take().empty());

    root->setActive(true);
    EXPECT_EQ(take(), (Events{"c:enable"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenFirstActivatedAndStartsBeforeItsFirstUpdate) {
    GameObject* o = create("Late");
    o->setActive(false);
    journal(o, "l");
    stepFrames(2);
    EXPECT_TRUE(take().empty());
    o->setActive(true);
    EXPECT_EQ(take(), (Events{"l:awake", "l:enable"}));
    stepFrames(1);
    EXPECT_EQ(take().front(), "l:start");
}

TEST_F(Lifecycle, ObjectSwitchedOffDuringWakeIsNotEnabledOrStarted) {
    GameObject* o = create("Shy");
    // Inactive while the journal is added, so the hook is in place before awake runs.
    o->setActive(false);
    Journal* j = journal(o, "s");
    j->hook = [](Journal& self, const std::string& what) {
        if (what == "awake") self.gameObject()->setActive(false);
    };
    o->setActive(true);
    stepFrames(1);
    // It was never enabled, so there is no disable event either.
    EXPECT_EQ(take(), (Events{"s:awake"}));
}

TEST_F(Lifecycle, ComponentMayReEnableItselfInItsDisableHandler) {
    GameObject* o = create("Stubborn");
    Journal* j = journal(o, "s");
    stepFrames(1);
    take();
    j->hook = [](Journal& self, const std::string& what) {
        if (what == "disable") self.setEnabled(true);
    };
    j->setEnabled(false);
    EXPECT_EQ(take(), (Events{"s:disable", "s:enable"}));
    EXPECT_TRUE(j->isActiveAndEnabled());
    stepFrames(1);
    EXPECT_EQ(take().back(), "s:late");
}

TEST_F(Lifecycle, DisabledBeforeStartStartsWhenFirstEnabled) {
    GameObject* o = create("O");
    Journal* j = journal(o, "j");
    j->setEnabled(false);
    stepFrames(1);
    // start stays pending through a frame spent disabled.
    EXPECT_EQ(take(), (Events{"j:awake", "j:enable", "j:disable"}));
    j->setEnabled(true);
    stepFrames(1);
    EXPECT_EQ(take(), (Events{"j:enable", "j:start", "j:fixed", "j:update", "j:late"}));
}

TEST_F(Lifecycle, FailingHandlerIsLoggedAndTheFrameGoesOn) {
    GameObject* a = create("A");
    Journal* bad = journal(a, "a");
    journal(create("B"), "b");
    bad->hook = [](Journal&, const std::string& what) {
        if (what == "update") throw std::runtime_error("boom");
    };
    stepFrames(1);
    Events e = take();
    EXPECT_NE(std::find(e.begin(), e.end(), "b:update"), e.end());
    // The message joins the type name, the handler and the exception text; the context is the
    // object's name A, not the label a.
    EXPECT_TRUE(logged().contains(LogLevel::Error, "Journal.update failed: boom"));
    EXPECT_EQ(logged().entries().back().context, "A");
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedTime) {
    // Frames of 1/60 s are shorter than the 0.02 s step, so some frames run no fixed step: 60
    // frames make 1 s, and 1 / 0.02 = 50 steps.
    rebuildEngine(1.0 / 60.0);
    GameObject* o = create("O");
    journal(o, "o");
    stepFrames(60);
    auto fixed = std::count(events.begin(), events.end(), "o:fixed");
    EXPECT_EQ(fixed, 50);  // one second at 0.02 s steps
    EXPECT_NEAR(engine().time().time(), 1.0f, 1e-5f);
    EXPECT_EQ(engine().time().frameCount(), 60);
}
