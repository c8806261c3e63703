/*
 * Runs coroutine routines on a component inside a headless engine and checks on which frame each
 * one resumes, stops or fails. Host appends its marks to seen, and the tests compare that list
 * after stepping a known number of frames. The fixture has already run frame 0, so what a test
 * does before its first step is stamped with frame 1. The same host serves the tests of delayed
 * calls and messages, which reach Ping and Say by the names registered in Host::type().
 */
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "support/headless_world.h"

namespace {

// Hosts routines that write "tag@frame" so tests can see when each resumed.
class Host : public Component {
public:
    DRONESIM_COMPONENT(Host)
    std::vector<std::string> seen;
    int pings = 0;

    void mark(const std::string& tag) { seen.push_back(tag + "@" + std::to_string(time().frameCount())); }
    void lateUpdate() override { if (isMarkingLate) mark("late"); }
    void Ping() { ++pings; mark("ping"); }
    void Say(std::string text) { mark("say:" + text); }

    // Marks on both sides of the wait, which shows that the part before it runs inside
    // startRoutine() itself.
    Routine waitsOneFrame() {
        mark("begin");
        co_await Wait::nextFrame();
        mark("after-frame");
    }
    Routine waitsSeconds(double s) {
        co_await Wait::seconds(s);
        mark("after-seconds");
    }
    Routine atEveryFrameEnd(int count) {
        for (int i = 0; i < count; ++i) {
            co_await Wait::endOfFrame();
            mark("end");
        }
    }
    // The flag is read through a pointer at each check, so the caller's variable must outlive the
    // wait.
    Routine untilFlag(const bool* flag) {
        co_await Wait::until([flag] { return *flag; });
        mark("flag");
    }
    Routine forever() {
        for (;;) {
            co_await Wait::nextFrame();
            mark("tick");
        }
    }
    // The tag is taken by value so that the coroutine keeps its own copy; callers pass temporaries
    // that are gone by the time it is marked.
    Routine endsAfter(std::string tag, int frames) {
        for (int i = 0; i < frames; ++i) co_await Wait::nextFrame();
        mark(tag);
    }
    // Waits first, so that the exception comes out of a later resume and not out of the
    // startRoutine() call.
    Routine fails() {
        co_await Wait::nextFrame();
        throw std::runtime_error("routine broke");
    }
    // Off by default, so late marks stay out of the exact lists the other tests compare.
    bool isMarkingLate = false;
};

// Only operations registered here can be reached by name. The tests rely on "Missing" and
// "NoSuchThing" not being among them.
const ComponentType& Host::type() {
    static const ComponentType t = ComponentType::define<Host, Component>("Host")
                                       .method("Ping", &Host::Ping)
                                       .method("Say", &Host::Say);
    return t;
}

class Routines : public HeadlessWorld {
protected:
    // The engine is rebuilt before the object is created, so that the host lives in the engine
    // with the 0.1 second step.
    void SetUp() override {
        rebuildEngine(0.1);  // ten frames per second keeps second-waits readable
        host = create("Host")->addComponent<Host>();
        stepFrames(1);  // frame 0 done: the host has started
    }
    Host* host = nullptr;
};

using Seen = std::vector<std::string>;

}  // namespace

TEST_F(Routines, RunAtOnceToFirstWaitThenResumeNextFrameBeforeLateUpdate) {
    host->isMarkingLate = true;
    host->startRoutine(host->waitsOneFrame());
    EXPECT_EQ(host->seen, (Seen{"begin@1"}));
    stepFrames(2);
    // The counter already reads 1 when the routine starts, and the next frame to run is frame 1,
    // so both marks carry the same number.
    EXPECT_EQ(host->seen, (Seen{"begin@1", "after-frame@1", "late@1", "late@2"}));
}

TEST_F(Routines, SecondsWaitResumesOnFirstFrameAtOrPastTheDueTime) {
    host->startRoutine(host->waitsSeconds(0.25));  // started at t = 0.1
    stepFrames(2);                                  // t = 0.2, 0.3
    EXPECT_TRUE(host->seen.empty());
    stepFrames(1);                                  // t = 0.4 >= 0.35
    EXPECT_EQ(host->seen, (Seen{"after-seconds@3"}));
}

TEST_F(Routines, EndOfFrameWaitResumesAtEveryFrameEnd) {
    host->startRoutine(host->atEveryFrameEnd(3));
    stepFrames(4);
    // A wait begun during one frame's end is met at the end of the following frame, so three waits
    // take three frames. The fourth step adds nothing.
    EXPECT_EQ(host->seen, (Seen{"end@1", "end@2", "end@3"}));
}

TEST_F(Routines, UntilWaitsForCondition) {
    bool flag = false;
    host->startRoutine(host->untilFlag(&flag));
    stepFrames(3);
    EXPECT_TRUE(host->seen.empty());
    // Frames 1 to 3 have run with the flag down, so the next check falls in frame 4.
    flag = true;
    stepFrames(1);
    EXPECT_EQ(host->seen, (Seen{"flag@4"}));
}

TEST_F(Routines, StopByHandleAndByNameTakesEffectAtOnce) {
    RoutineHandle h = host->startRoutine(host->forever());
    host->startRoutine("named", host->forever());
    stepFrames(1);
    EXPECT_EQ(host->seen.size(), 2u);
    host->stopRoutine(h);
    host->stopRoutines("named");
    // Checked before another step, since stopping must not wait for the next frame.
    EXPECT_FALSE(engine().routines().isRunning(h));
    stepFrames(3);
    EXPECT_EQ(host->seen.size(), 2u);
    host->stopRoutine(h);  // a stale handle is harmless
}

TEST_F(Routines, HaltedForGoodWhenHostObjectIsSwitchedOffButNotWhenComponentIsDisabled) {
    host->startRoutine(host->forever());
    host->setEnabled(false);
    stepFrames(1);
    EXPECT_EQ(host->seen.size(), 1u);  // a disabled component keeps its routines
    // Switching the object off ends the routine, and switching it on again does not bring it back:
    // the list stays at one tick.
    host->gameObject()->setActive(false);
    host->gameObject()->setActive(true);
    stepFrames(2);
    EXPECT_EQ(host->seen.size(), 1u);
    EXPECT_EQ(engine().routines().runningCount(), 0u);
}

TEST_F(Routines, StartingOnInactiveObjectIsRefused) {
    host->gameObject()->setActive(false);
    RoutineHandle h = host->startRoutine(host->waitsOneFrame());
    // A refused start gives a handle that tests false, and not even the mark before the first wait
    // is made.
    EXPECT_FALSE(h);
    EXPECT_TRUE(host->seen.empty());
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 1u);
}

TEST_F(Routines, FailureEndsOnlyThatRoutine) {
    host->startRoutine(host->fails());
    host->startRoutine(host->forever());
    stepFrames(2);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "Routine '' of Host failed: routine broke"));
    // The failure falls in the first of the two frames, yet the other routine ticks in both.
    EXPECT_EQ(host->seen.size(), 2u);
}

TEST_F(Routines, DestroyingHostEndsItsRoutines) {
    host->startRoutine(host->forever());
    host->gameObject()->destroy();
    stepFrames(2);
    EXPECT_EQ(engine().routines().runningCount(), 0u);
}

TEST_F(Routines, DelayedNamedCallsRunOnceAndCanBeCancelled) {
    host->invoke("Ping", 0.25f);  // due at t = 0.35
    // Due at t = 0.15, so it runs in the first frame stepped, ahead of the call made before it.
    host->invoke("Ping", 0.05f);
    host->invoke("Say", 0.0f);    // needs an argument: logged, not run
    EXPECT_TRUE(host->isInvoking("Ping"));
    stepFrames(1);                // t = 0.2
    EXPECT_EQ(host->seen, (Seen{"ping@1"}));
    EXPECT_TRUE(logged().contains(LogLevel::Error, "Host.Say needs an argument"));
    // Drops the call still due at t = 0.35. Five more steps reach t = 0.7, so it would have run by
    // then.
    host->cancelInvoke("Ping");
    stepFrames(5);
    EXPECT_EQ(host->pings, 1);
    // An unknown name is reported by the call itself, with no frame stepped.
    host->invoke("Missing", 0.1f);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "Host has no operation Missing to call later"));
}

TEST_F(Routines, NamedMessagesReachEveryComponentWithThatOperation) {
    GameObject* o = host->gameObject();
    Host* second = o->addComponent<Host>();
    // The result counts the components that ran the operation, here both hosts on the object.
    EXPECT_EQ(o->sendMessage("Ping"), 2);
    EXPECT_EQ(o->sendMessage("Say", std::string("hi")), 2);
    EXPECT_EQ(second->seen.back(), "say:hi@1");
    EXPECT_EQ(o->sendMessage("NoSuchThing"), 0);
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
    EXPECT_EQ(o->sendMessage("Say", 3), 0);  // wrong argument kind
    // Each of the two hosts logs its own refusal of the int.
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 2u);
}

// Ended routines leave their frames and bookkeeping for the next ones to
// reuse; a reused one must start from its own arguments, leave the running
// ones alone, and not answer to the handle of the routine it replaced.
TEST_F(Routines, RoutinesStartedAgainAndAgainEachRunAsTheirOwn) {
    host->startRoutine("ticks", host->forever());
    RoutineHandle previous;
    for (int round = 0; round < 6; ++round) {
        const std::int64_t start = engine().time().frameCount();
        host->seen.clear();
        RoutineHandle shortOne = host->startRoutine(host->endsAfter("short" + std::to_string(round), 1));
        host->startRoutine(host->endsAfter("long" + std::to_string(round), 3));
        host->stopRoutine(previous);   // ended already; its bookkeeping may be this round's
        previous = shortOne;
        stepFrames(4);
        auto at = [&](const std::string& tag, std::int64_t frame) { return tag + "@" + std::to_string(start + frame); };
        // Offsets count from the first frame of the round. The short routine's single wait ends at
        // offset 0 and the long one's third wait at offset 2. The ticking routine was started
        // first, so its mark comes first within each frame.
        EXPECT_EQ(host->seen, (Seen{at("tick", 0), at("short" + std::to_string(round), 0), at("tick", 1), at("tick", 2),
                                    at("long" + std::to_string(round), 2), at("tick", 3)}))
            << "round " << round;
    }
}
