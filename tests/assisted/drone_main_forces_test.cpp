/*
 * Measures the forces the assisted drone puts on its body: hover lift, tilt assist, behaviour near
 * the ground and turbulence. A case tunes the drone before it wakes, holds keys on scripted input,
 * runs frames, and reads the force back as a change of velocity or rotation rate. That reading
 * needs frames of exactly one physics step, which the fixture's default clock gives. The
 * frame-rate cases run frames with no step or two, so they count the steps and divide by the
 * count.
 */
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "drone_main_world.h"
#include "platform/core/engine.h"

namespace {

// Counts the physics steps that ran.
class StepCounter : public Component {
public:
    DRONESIM_COMPONENT(StepCounter)
    void fixedUpdate() override { ++steps; }
    // Runs on from the counter's creation, so a measurement takes the difference of two readings.
    int steps = 0;
};

const ComponentType& StepCounter::type() {
    static const ComponentType t = ComponentType::define<StepCounter, Component>("StepCounter");
    return t;
}

class DroneForces : public DroneMainWorld {
protected:
    // The velocity change of the next frame's one step, in g × step: the
    // force in weights acting on the 1 kg drone.
    Vector3 nextStepPush() {
        const Vector3 before = body->velocity();
        stepFrames(1);
        // Valid where a frame is one step: g × step is 0.1962 m/s, so a velocity gain of 0.1962
        // m/s reads as a push of one weight.
        return (body->velocity() - before) * (1 / (kG * kStep));
    }
};

// ---------------------------------------------------------------- hover

struct OneWayCase {
    const char* name;
    float stick;
    float throttle;   // as mapped: lift / throttleFactor
};
// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of the struct's raw bytes.
void PrintTo(const OneWayCase& c, std::ostream* os) { *os << c.name; }

class OneWayHover : public DroneForces, public ::testing::WithParamInterface<OneWayCase> {};

// Defaults: throttleFactor 2 (hover at 0.5), dead zone 0.1. The stick is the
// throttle key at a weight of `stick`.
TEST_P(OneWayHover, MidStickHoldsHoverAndFullStickLiftsFourWeights) {
    makeDrone([&](DroneMainScript& d) { d.throttleKeyFactor = GetParam().stick; });
    hold(KeyCode::R);
    stepFrames(3);
    // Multiplying by the default throttleFactor of 2 turns mapped throttle into weights: 0.5 gives
    // 1 weight, which is hover, and the full stick's 2.0 gives 4.
    EXPECT_NEAR(nextStepPush().y, GetParam().throttle * 2, 1e-3);
    EXPECT_NEAR(nextStepPush().y, GetParam().throttle * 2, 1e-3) << "the next step lifts the same";
}

// The band is 0.5 ± 0.05. Below it the stick passes through; above it the expected values lie on a
// line from 0.5 at mid-stick to 2 at full stick, so 0.6 gives 0.5 + 0.1 × 3 = 0.8.
INSTANTIATE_TEST_SUITE_P(Sticks, OneWayHover,
                         ::testing::Values(OneWayCase{"BelowTheBandRisesToHover", 0.3f, 0.3f},
                                           OneWayCase{"BandLowerEdgeHovers", 0.45f, 0.5f},
                                           OneWayCase{"BandUpperEdgeHovers", 0.55f, 0.5f},
                                           OneWayCase{"AboveTheBandRisesToThrottleFactor", 0.6f, 0.8f},
                                           OneWayCase{"FullStick", 1.0f, 2.0f}),
                         [](const auto& info) { return info.param.name; });

struct TwoWayCase {
    const char* name;
    float stick;
    bool isUpsideDown;
    float throttle;
};
void PrintTo(const TwoWayCase& c, std::ostream* os) { *os << c.name; }

class TwoWayHover : public DroneForces, public ::testing::WithParamInterface<TwoWayCase> {};

TEST_P(TwoWayHover, CentreHoldsHoverAlongWorldUp) {
    const Vector3 euler{0, 0, GetParam().isUpsideDown ? 180.0f : 0.0f};
    makeDrone(
        [&](DroneMainScript& d) {
            d.BiDirThrottle = true;
            d.throttleKeyFactor = GetParam().stick;
        },
        {0, 10, 0}, euler);
    hold(KeyCode::R);
    stepFrames(1);
    // With BiDirThrottle the mapped value is expected in inputForce itself, so no velocity is
    // measured; HoverAtFrameRate, which is one-way, finds the unmapped stick there.
    EXPECT_NEAR(drone->inputForce.y, GetParam().throttle, 1e-6);
}

// Within the band the result is hover, 0.5. Outside it hover is added, 0.3 + 0.5 = 0.8, but a
// stick past a half stays as it is. Rolled by 180°, the drone gets the hover value with its sign
// turned.
INSTANTIATE_TEST_SUITE_P(Sticks, TwoWayHover,
                         ::testing::Values(TwoWayCase{"InsideTheBandHovers", 0.05f, false, 0.5f},
                                           TwoWayCase{"OutsideTheBandIsOffsetByHover", 0.3f, false, 0.8f},
                                           TwoWayCase{"BeyondHalfIsLeftAlone", 0.6f, false, 0.6f},
                                           TwoWayCase{"UpsideDownHoverPointsDown", 0.05f, true, -0.5f}),
                         [](const auto& info) { return info.param.name; });

// The mapping is applied to the frame's stick in every step: at 30 frames per
// second a frame runs one or two steps, at 144 mostly none, and the lift at
// a stick of 0.6 is 0.8 × 2 weights in every step all the same.
class HoverAtFrameRate : public DroneForces, public ::testing::WithParamInterface<int> {};

TEST_P(HoverAtFrameRate, LiftDoesNotDependOnTheFrameRate) {
    // Replaces the world the constructor built, so it has to run before the counter and the drone
    // are created.
    build(1.0 / GetParam());
    auto* counter = create("Counter")->addComponent<StepCounter>();
    makeDrone([](DroneMainScript& d) { d.throttleKeyFactor = 0.6f; });
    hold(KeyCode::R);
    stepFor(0.1);
    const float before = body->velocity().y;
    const int stepsBefore = counter->steps;
    stepFor(1.0);
    const int steps = counter->steps - stepsBefore;
    // One second holds about 50 steps of 0.02 s. The bound leaves room for rounding at the ends
    // and keeps the division below from resting on too few steps.
    ASSERT_GT(steps, 40);
    EXPECT_NEAR((body->velocity().y - before) / (static_cast<float>(steps) * kG * kStep), 1.6f, 1e-3);
    EXPECT_NEAR(drone->inputForce.y, 0.6f, 1e-6) << "the frame's stick";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, HoverAtFrameRate, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

// ---------------------------------------------------------------- attitude

struct AssistCase {
    const char* name;
    Vector3 euler;
    Vector3 push;   // weights
};
void PrintTo(const AssistCase& c, std::ostream* os) { *os << c.name; }

class ThrustAssist : public DroneForces, public ::testing::WithParamInterface<AssistCase> {};

// Manual mode, no input: only the assist pushes, along the ground.
TEST_P(ThrustAssist, PushesAlongTheGroundPastFifteenDegrees) {
    makeDrone([](DroneMainScript& d) { d.mode = ControlType::Manual; }, {0, 10, 0}, GetParam().euler);
    stepFrames(1);
    const Vector3 push = nextStepPush();
    EXPECT_NEAR(push.x, GetParam().push.x, 1e-4);
    EXPECT_NEAR(push.y, GetParam().push.y, 1e-4);
    EXPECT_NEAR(push.z, GetParam().push.z, 1e-4);
}

const float kSin16 = std::sin(16 * 0.017453292f);
// 14° lies under the threshold and gives no push. A positive pitch pushes towards +z and a
// positive roll towards −x, both by twice the sine of the tilt, about 0.55 weights at 16°.
INSTANTIATE_TEST_SUITE_P(Tilts, ThrustAssist,
                         ::testing::Values(AssistCase{"Pitch14", {14, 0, 0}, {0, 0, 0}},
                                           AssistCase{"Pitch16", {16, 0, 0}, {0, 0, 2 * kSin16}},
                                           AssistCase{"RollLeft16", {0, 0, 16}, {-2 * kSin16, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

class GroundedFlyByWire : public DroneForces, public ::testing::WithParamInterface<bool> {};

// Nose-down stick and full throttle: on the ground the drone tilts and
// lifts, but is not pushed along.
TEST_P(GroundedFlyByWire, TiltsWithoutAHorizontalPushOnTheGround) {
    const bool isOnGround = GetParam();
    if (isOnGround) makeFloor(0.85f);   // 0.15 below the drone's centre: inside the probe
    makeDrone([](DroneMainScript& d) { d.mode = ControlType::FlyByWire; }, {0, 1, 0});
    hold(KeyCode::W);
    hold(KeyCode::R);
    stepFrames(2);
    // The box's underside is at 0.95 and the floor's top at 0.85, so the drone counts as grounded
    // through the probe without touching. A wrong state here would void the checks below.
    ASSERT_EQ(drone->isGrounded, isOnGround);
    const Vector3 push = nextStepPush();
    EXPECT_GT(body->angularVelocity().x, 0.1f) << "the nose goes down";
    EXPECT_GT(push.y, 3.9f) << "full throttle lifts 2 × 2 weights along world up";
    const float along = std::hypot(push.x, push.z);
    if (isOnGround) {
        EXPECT_LT(along, 1e-5f);
    } else {
        EXPECT_GT(along, 1.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GroundedFlyByWire, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnTheGround" : "InTheAir"; });

// ---------------------------------------------------------------- turbulence

struct TurbulenceCase {
    const char* name;
    bool isBlocked;
    bool isOnGround;
    float speed;
    float strength;   // times the turbulence of a flying drone at 1 m/s
};
void PrintTo(const TurbulenceCase& c, std::ostream* os) { *os << c.name; }

class Turbulence : public DroneForces, public ::testing::WithParamInterface<TurbulenceCase> {
protected:
    // The rotation rate one step of turbulence gives, from the same seed.
    float shake(const TurbulenceCase& c) {
        // A new world per call, so the reference shake and the measured one start from the same
        // state, without the earlier drone or floor.
        build(kStep);
        if (c.isOnGround) makeFloor(9.85f);
        makeDrone([](DroneMainScript& d) { d.useTurbulence = true; });
        drone->isBlocked = c.isBlocked;
        body->setVelocity({c.speed, 0, 0});
        stepFrames(1);   // the ground probe
        const Vector3 before = body->angularVelocity();
        stepFrames(1);
        return (body->angularVelocity() - before).length();
    }
};

TEST_P(Turbulence, ShakesABlockedDroneInTheAirFiveTimesHarder) {
    const float flying = shake({"Flying", false, false, 1, 1});
    // The reference divides the result below, so it must be clearly above zero.
    ASSERT_GT(flying, 1e-3f);
    EXPECT_NEAR(shake(GetParam()) / flying, GetParam().strength, 1e-3);
}

// Five times the shake needs a blocked drone that is both airborne and moving: at 0.05 m/s or on
// the ground the expected shake is zero.
INSTANTIATE_TEST_SUITE_P(States, Turbulence,
                         ::testing::Values(TurbulenceCase{"BlockedInTheAir", true, false, 1, 5},
                                           TurbulenceCase{"BlockedOnTheGround", true, true, 1, 0},
                                           TurbulenceCase{"BlockedAtRestInTheAir", true, false, 0.05f, 0},
                                           TurbulenceCase{"FlyingOnTheGround", false, true, 1, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
