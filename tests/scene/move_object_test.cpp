/*
 * Checks a component that carries one object, the cargo, to the pose of another, either at once or
 * by easing. Most tests build a mover, goal and cargo, tune the fields before the mover wakes,
 * step a few frames and look at poses and active flags. Probe components write to a shared journal
 * when their object is switched on or off, which shows how often and in which order completion
 * actions run.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "scene/move_object.h"
#include "scene_world.h"

namespace {

void expectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The mover sits at the origin; the goal 10 m along x, turned 90 degrees
// about up; the cargo starts at the origin, unturned.
class ObjectMover : public SceneWorld {
protected:
    // The tune callback comes after the default references are set, so a test can replace them,
    // even with null. The three objects are created here, so the pointers below are null until
    // this has been called.
    MoveObject* makeMover(const std::function<void(MoveObject&)>& tune) {
        goal = create("Goal");
        goal->transform().setPositionAndRotation({10, 0, 0}, Quaternion::euler(0, 90, 0));
        cargo = create("Cargo");
        self = create("Mover");
        self->addComponent<Probe>();
        return self->addComponent<MoveObject>([&](MoveObject& m) {
            m.moveObj = cargo;
            m.toObj = goal;
            tune(m);
        });
    }
    // The cargo starts unturned, so its angle to the identity rotation is how far it has turned so
    // far.
    float cargoTurnDegrees() const { return Quaternion::angle(Quaternion::identity(), cargo->transform().rotation()); }

    GameObject* goal = nullptr;
    GameObject* cargo = nullptr;
    GameObject* self = nullptr;
};

struct EaseCase {
    const char* name;
    double frameSeconds;
    float translateFactor;
    float rotateFactor;
    bool clampRotateFactor;
    float moveFraction;   // of the way to the goal after one frame
    float turnFraction;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class MoverEasing : public ObjectMover, public ::testing::WithParamInterface<EaseCase> {};

// The engine is rebuilt with the case's frame length before anything is created in it, and the
// services have to be added again to the new one.
TEST_P(MoverEasing, OneFrameBlendsByRateTimesFrameClampedToOne) {
    const EaseCase& c = GetParam();
    rebuildEngine(c.frameSeconds);
    addServices();
    // Raises the limit on a frame's length; a lower one could cut the 0.6 s frame short and spoil
    // its case.
    engine().time().setMaximumDeltaTime(1);
    makeMover([&](MoveObject& m) {
        m.smoothLook = true;
        m.translateFactor = c.translateFactor;
        m.rotateFactor = c.rotateFactor;
        m.clampRotateFactor = c.clampRotateFactor;
    });
    stepFrames(1);
    // The goal is 10 m and 90 degrees away, so the fractions scale directly to metres and degrees.
    expectNear(cargo->transform().position(), {10 * c.moveFraction, 0, 0});
    EXPECT_NEAR(cargoTurnDegrees(), 90 * c.turnFraction, 0.05f);
}

// At 1/60 s a rate of 2 blends 1/30 of the way, about 0.33 m, and a rate of 10 blends 1/6, or 15
// degrees. A 0.6 s frame gives 1.2, cut to 1, and -1 also goes all the way. With the clamp on, the
// rotate factor itself is limited to 0.2 to 0.8 and used without the frame time: 10 becomes 0.8,
// or 72 degrees, and 0.1 becomes 0.2, or 18 degrees.
INSTANTIATE_TEST_SUITE_P(
    MoveObject, MoverEasing,
    ::testing::Values(EaseCase{"DefaultRatesAt60Fps", 1.0 / 60, 2, 10, false, 1.0f / 30, 1.0f / 6},
                      EaseCase{"FrameAboveHalfASecondSnaps", 0.6, 2, 10, false, 1, 1},
                      EaseCase{"MinusOneSnaps", 1.0 / 60, -1, -1, false, 1, 1},
                      EaseCase{"ZeroLeavesThePoseAlone", 1.0 / 60, 0, 0, false, 0, 0},
                      EaseCase{"ClampedRotationBlendStopsAtEightTenths", 1.0 / 60, 2, 10, true, 1.0f / 30, 0.8f},
                      EaseCase{"ClampedRotationBlendStartsAtTwoTenths", 1.0 / 60, 2, 0.1f, true, 1.0f / 30, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// Both arrival tests are off, which in ease mode counts as arrived on the first frame; in snap
// mode the mover goes on following and hasFinished stays false.
TEST_F(ObjectMover, SnapModeFollowsTheOffsetAlongTheMoverAxesAndNeverArrives) {
    MoveObject* mover = makeMover([](MoveObject& m) {
        m.positionOffSet = {0, 1, 2};
        m.runActionOnComplete = true;
        m.translateGap = -1;
        m.rotateAngle = -1;
    });
    // Turned 90 degrees about up, the mover's forward is world +x.
    self->transform().setRotation(Quaternion::euler(0, 90, 0));
    stepFrames(3);
    // From the goal at (10, 0, 0), the offset adds 1 up and 2 along the mover's forward, which is
    // +x here: (12, 1, 0).
    expectNear(cargo->transform().position(), {12, 1, 0});
    EXPECT_NEAR(Quaternion::angle(cargo->transform().rotation(), goal->transform().rotation()), 0, 0.01f);
    EXPECT_FALSE(mover->hasFinished);
}

// The lamp is toggled rather than disabled, so a second run of the actions within the three frames
// would show up as another journal entry.
TEST_F(ObjectMover, WithoutArrivalTestsActionsRunOnTheFirstEaseFrameOnlyUntilReenabled) {
    GameObject* lamp = create("Lamp");
    lamp->addComponent<Probe>();
    MoveObject* mover = makeMover([&](MoveObject& m) {
        m.smoothLook = true;
        m.runActionOnComplete = true;
        m.translateGap = -1;
        m.rotateAngle = -1;
        m.actions.toggleObjs = {lamp};
    });
    // Drops what the probes wrote during setup, so that the journal holds just the entries from
    // the frames below.
    journal.clear();
    stepFrames(3);
    EXPECT_EQ(journal, std::vector<std::string>{"Lamp disabled"});
    EXPECT_TRUE(mover->hasFinished);

    // Enabling the component again rearms it, and its next frame runs the actions once more.
    mover->setEnabled(false);
    mover->setEnabled(true);
    stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Lamp disabled", "Lamp enabled"}));
}

// The cargo jumps to the goal on the first frame because of the -1 factor, but the distance that
// counts is from the mover's own object, still 10 m away. Completion comes once that object is
// moved onto the goal.
TEST_F(ObjectMover, ArrivalIsMeasuredAgainstTheMoversOwnObject) {
    makeMover([](MoveObject& m) {
        m.smoothLook = true;
        m.translateFactor = -1;
        m.rotate = false;
        m.disableOnComplete = true;
    });
    stepFrames(2);
    expectNear(cargo->transform().position(), {10, 0, 0});
    EXPECT_TRUE(self->activeSelf()) << "the cargo reached the goal, not the mover";

    self->transform().setPosition({10, 0, 0});
    stepFrames(1);
    EXPECT_FALSE(self->activeSelf());
}

TEST_F(ObjectMover, SnapGapPutsTheCargoExactlyOnTheTargetOnArrival) {
    MoveObject* mover = makeMover([](MoveObject& m) {
        // Without a target object the mover's own object at the origin becomes the target.
        m.toObj = nullptr;   // the mover's own object
        m.smoothLook = true;
        m.rotate = false;
        m.translateGap = 1;
        m.snapGap = true;
        m.disableOnComplete = true;
    });
    cargo->transform().setPosition({0.5f, 0, 0});
    stepFrames(1);
    // Compared exactly, without a tolerance: easing from 0.5 m would leave a remainder, and it is
    // the snap that removes it.
    EXPECT_EQ(cargo->transform().position(), Vector3::zero());
    EXPECT_TRUE(mover->hasFinished);
    EXPECT_FALSE(self->activeSelf());
}

// The goal is listed first in disableObjs but must be switched off last. No frame is stepped, so
// the effects come from run() itself, which leaves the mover's own object active.
TEST_F(ObjectMover, RunComparesAgainstTheTargetAndSwitchesItOffLast) {
    GameObject* other = create("Other");
    other->addComponent<Probe>();
    MoveObject* mover = makeMover([&](MoveObject&) {});
    // Added after makeMover() because the goal doesn't exist before it; the journal is cleared
    // afterwards to drop the setup entries.
    goal->addComponent<Probe>();
    mover->actions.disableObjs = {goal, other};
    journal.clear();
    mover->run();
    EXPECT_EQ(journal, (std::vector<std::string>{"Other disabled", "Goal disabled"}));
    EXPECT_TRUE(mover->disableOnComplete);
    EXPECT_TRUE(self->activeSelf());
}

// With nothing to carry, the mover switches off its whole object on the first frame and isn't left
// marked as moving.
TEST_F(ObjectMover, MissingCargoSwitchesTheMoverOff) {
    MoveObject* mover = makeMover([](MoveObject& m) { m.moveObj = nullptr; });
    stepFrames(1);
    EXPECT_FALSE(self->activeSelf());
    EXPECT_FALSE(mover->isMoving);
}

}  // namespace
