/*
 * Compares two probe components across paused and running frames: one counts what depends on game
 * time, the other keeps updating during a pause. A service records the pause notifications.
 * Calling setPaused only places a request that the next frame takes up, so the tests step at least
 * one frame before they expect isPaused() or the notifications to change. Counters are saved
 * before the frames under test and compared as differences.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "support/headless_world.h"

// A paused engine renders and polls but holds the game still; the frames
// after it run as if the pause had never been.

namespace {

// Counts what ran in the game's clock: fixed steps, frames, late handlers,
// routine resumptions, delayed calls.
class GameClockProbe : public Component {
public:
    DRONESIM_COMPONENT(GameClockProbe)
    int fixedSteps = 0;
    int frames = 0;
    int lates = 0;
    int routineTicks = 0;
    int delayedCalls = 0;
    float gameSecondsSeen = 0;

    // Reached by name through invoke("Delayed", ...), which relies on the method entry in type()
    // below.
    void Delayed() { ++delayedCalls; }
    void start() override { startRoutine(tick()); }
    void fixedUpdate() override { ++fixedSteps; }
    void update() override {
        ++frames;
        gameSecondsSeen += time().deltaTime();
    }
    void lateUpdate() override { ++lates; }

private:
    Routine tick() {
        for (;;) {
            // Counted before the wait, so the run up to the first wait gives one tick and each
            // resumption one more.
            ++routineTicks;
            co_await Wait::nextFrame();
        }
    }
};

// What the player works while the game is paused.
class PauseScreenProbe : public Component {
public:
    DRONESIM_COMPONENT(PauseScreenProbe)
    int frames = 0;
    float realSeconds = 0;
    // This override is what keeps update() running while the game probe stands still.
    bool runsWhilePaused() const override { return true; }
    void update() override {
        ++frames;
        // Has to be the unscaled time, as deltaTime() is zero during a pause.
        realSeconds += time().unscaledDeltaTime();
    }
};

const ComponentType& GameClockProbe::type() {
    static const ComponentType t =
        ComponentType::define<GameClockProbe, Component>("GameClockProbe").method("Delayed", &GameClockProbe::Delayed);
    return t;
}
const ComponentType& PauseScreenProbe::type() {
    static const ComponentType t = ComponentType::define<PauseScreenProbe, Component>("PauseScreenProbe");
    return t;
}

// Records the services' pause notifications.
class PauseListener : public EngineService {
public:
    // Must be set before the first notification; pauseChanged() uses it without a null check.
    std::vector<bool>* changes = nullptr;
    void pauseChanged(Engine&, bool isPaused) override { changes->push_back(isPaused); }
};

class EnginePause : public HeadlessWorld {
protected:
    // 0.02 s frames: exactly one fixed step per frame.
    void SetUp() override {
        rebuildEngine(0.02);
        game = create("Game")->addComponent<GameClockProbe>();
        screen = create("Screen")->addComponent<PauseScreenProbe>();
        auto listener = std::make_unique<PauseListener>();
        listener->changes = &changes;
        engine().addService(std::move(listener));
        // Warm-up frames: start() has run and the routine is under way before a test takes its
        // first readings.
        stepFrames(5);
    }
    GameClockProbe* game = nullptr;
    PauseScreenProbe* screen = nullptr;
    std::vector<bool> changes;
};

TEST_F(EnginePause, PausedFramesHoldGameTimeStepsRoutinesAndCalls) {
    // Due after 0.05 s of game time. The 30 paused frames below last 0.6 s of real time, so a call
    // driven by the real clock would show up.
    game->invoke("Delayed", 0.05f);
    const double timeBefore = engine().time().timeAsDouble();
    const int fixedBefore = game->fixedSteps, framesBefore = game->frames, latesBefore = game->lates;
    const int ticksBefore = game->routineTicks, screenBefore = screen->frames;

    engine().setPaused(true);
    EXPECT_FALSE(engine().isPaused()) << "the asking frame is already over: the next one pauses";
    stepFrames(30);

    EXPECT_TRUE(engine().isPaused());
    EXPECT_DOUBLE_EQ(engine().time().timeAsDouble(), timeBefore);
    EXPECT_EQ(engine().time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine().time().unscaledDeltaTime(), 0.02f);
    EXPECT_EQ(game->fixedSteps, fixedBefore);
    EXPECT_EQ(game->frames, framesBefore);
    EXPECT_EQ(game->lates, latesBefore);
    EXPECT_EQ(game->routineTicks, ticksBefore);
    EXPECT_EQ(game->delayedCalls, 0);
    EXPECT_EQ(screen->frames, screenBefore + 30) << "the pause screen goes on";
    // Five warm-up frames and 30 paused ones make 35 * 0.02 = 0.7 s.
    EXPECT_NEAR(screen->realSeconds, (screenBefore + 30) * 0.02f, 1e-4);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(EnginePause, ResumingRunsOneFrameOfStepsNotTheMissedOnes) {
    engine().setPaused(true);
    stepFrames(50);   // a second of paused frames
    const int fixedBefore = game->fixedSteps;
    const double timeBefore = engine().time().timeAsDouble();
    engine().setPaused(false);
    stepFrames(1);

    EXPECT_FALSE(engine().isPaused());
    // The 50 paused frames would have held 50 fixed steps; adding them to the accumulated time
    // would make this frame catch up on them.
    EXPECT_EQ(game->fixedSteps, fixedBefore + 1);
    EXPECT_NEAR(engine().time().timeAsDouble(), timeBefore + 0.02, 1e-9);
    EXPECT_FLOAT_EQ(engine().time().deltaTime(), 0.02f);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(EnginePause, DelayedCallsAndRoutinesContinueAfterThePause) {
    game->invoke("Delayed", 0.05f);   // due two and a half frames from now
    engine().setPaused(true);
    stepFrames(1);
    stepFrames(100);
    engine().setPaused(false);
    const int ticksBefore = game->routineTicks;
    // Two frames give 0.04 s, short of the 0.05 s delay; the third brings 0.06 s and triggers the
    // call.
    stepFrames(2);
    EXPECT_EQ(game->delayedCalls, 0) << "the paused frames count for nothing";
    stepFrames(1);
    EXPECT_EQ(game->delayedCalls, 1);
    EXPECT_EQ(game->routineTicks, ticksBefore + 3);
    EXPECT_NEAR(game->gameSecondsSeen, (game->frames) * 0.02f, 1e-4);
}

TEST_F(EnginePause, RepeatedRequestsWithinAFrameNotifyOnlyTheOutcome) {
    // Both requests fall between two frames, so the next frame sees no change and sends no
    // notification.
    engine().setPaused(true);
    engine().setPaused(false);
    stepFrames(1);
    EXPECT_FALSE(engine().isPaused());
    EXPECT_TRUE(changes.empty());
    engine().setPaused(true);
    // The request is visible at once, whereas isPaused() waits for the next frame.
    EXPECT_TRUE(engine().isPauseRequested());
    stepFrames(1);
    // Asking again while already paused must not add a second entry.
    engine().setPaused(true);
    stepFrames(1);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(EnginePause, ComponentsCreatedWhilePausedStartButWaitForTheGame) {
    engine().setPaused(true);
    stepFrames(1);
    auto* late = create("Joined while paused")->addComponent<GameClockProbe>();
    stepFrames(3);
    EXPECT_EQ(late->frames, 0);
    // One tick after three further paused frames shows that start() ran but the routine wasn't
    // resumed.
    EXPECT_EQ(late->routineTicks, 1) << "started: its routine ran to its first wait";
    engine().setPaused(false);
    stepFrames(1);
    EXPECT_EQ(late->frames, 1);
}

}  // namespace
