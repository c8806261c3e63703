/*
 * Tests the object through which the flight workers and the main thread pass inputs, results and
 * failures. The failure tests cover a single pending text that is handed over once, first on one
 * thread and then across two. The lockstep test drives two exchanges with identical inputs, one
 * through the combined step and one through separate publish and cycle calls, and demands equal
 * bits after every step. Both exchanges live through all steps, because motor health and rotation
 * outputs carry over from one step to the next.
 */
#include "flight/flight_exchange.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// While a failure waits, a later report is dropped, so the text that survives is the earliest one.
// Taking it empties the slot, and the next report is accepted again.
TEST(FlightExchange, AFailureIsTakenOnceAndTheFirstTextWins) {
    FlightExchange exchange;
    EXPECT_EQ(exchange.takeFailure(), std::nullopt);
    exchange.reportFailure("motors: first");
    exchange.reportFailure("drag: second");
    EXPECT_EQ(exchange.takeFailure(), std::optional<std::string>("motors: first"));
    EXPECT_EQ(exchange.takeFailure(), std::nullopt);
    exchange.reportFailure("rotation: later");
    EXPECT_EQ(exchange.takeFailure(), std::optional<std::string>("rotation: later"));
}

// The main thread looks every frame without locking while nothing failed; a
// worker's report must still reach it.
TEST(FlightExchange, AFailureReportedByAWorkerThreadIsNeverLost) {
    // Each round uses a new exchange and a new thread, to give the race many chances to fall
    // differently.
    for (int round = 0; round < 200; ++round) {
        FlightExchange exchange;
        std::thread worker([&exchange] { exchange.reportFailure("worker failed"); });
        // Polls without pause, as the reader may look before, during or after the report. A lost
        // report would show as a test that never ends, not as a failed expectation.
        std::optional<std::string> taken;
        while (!taken) taken = exchange.takeFailure();
        worker.join();
        EXPECT_EQ(*taken, "worker failed");
        EXPECT_EQ(exchange.takeFailure(), std::nullopt);
    }
}

bool isSameBits(const FlightExchange::Results& a, const FlightExchange::Results& b) {
    // Compares bytes, not values: 0 and −0 count as different, while NaNs with the same bits count
    // as equal. Going member by member keeps padding between members out of the comparison.
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    return same(a.motors.proppelerForces, b.motors.proppelerForces) &&
           same(a.motors.proppelerForceBasedOnJoystickInput, b.motors.proppelerForceBasedOnJoystickInput) &&
           same(a.proppelerSpeedPercentage, b.proppelerSpeedPercentage) && same(a.currentDrag, b.currentDrag) &&
           same(a.rotation.currentYawThrottle, b.rotation.currentYawThrottle) &&
           same(a.rotation.currentPitchThrottle, b.rotation.currentPitchThrottle) &&
           same(a.rotation.currentRollThrottle, b.rotation.currentRollThrottle) &&
           same(a.rotation.yawThrottleForce, b.rotation.yawThrottleForce) &&
           same(a.rotation.pitchThrottleForce, b.rotation.pitchThrottleForce) &&
           same(a.rotation.rollThrottleForce, b.rotation.rollThrottleForce) &&
           same(a.rotation.rollForce, b.rotation.rollForce);
}

// The lockstep step is the three publish calls and the three cycles folded
// together: over steps with changing sticks, a strike, a curve switch and a
// switch to keyboard mode (whose cycle keeps earlier outputs) both give the
// same bits, cycle counts and version changes.
TEST(FlightExchange, LockstepStepGivesWhatPublishingAndTheThreeCyclesGive) {
    const CurveRef first = std::make_shared<const ResponseCurve>(ResponseCurve::linear(0, 0.25f, 1, 1));
    const CurveRef second = std::make_shared<const ResponseCurve>(ResponseCurve::linear(0, 0, 1, 0.5f));
    FlightExchange stepped;
    FlightExchange separate;
    for (int step = 0; step < 6; ++step) {
        // Runs from −0.7 to 0.8 in steps of 0.3, so both signs occur.
        const float stick = 0.3f * static_cast<float>(step) - 0.7f;
        // Steps 0 to 2 use the first curve and 3 to 5 the second, so the switch falls in the
        // middle of the run.
        const CurveRef& curve = step < 3 ? first : second;
        MotorsCycleInputs motors;
        motors.Horizontal_D = stick;
        motors.Vertical_W = -stick;
        motors.Horizontal_L = 0.5f * stick;
        motors.throttleForce = {0.1f, 4.9f, -0.2f};
        motors.maxThrottleForce = 4.905f;
        motors.fixedDeltaTime = 0.02f;
        DragCycleInputs drag;
        drag.velocity = 40 + 7 * static_cast<float>(step);
        drag.maxSpeed = 100;
        drag.minDrag = 0.5f;
        drag.maxDrag = 2;
        drag.deltaTime = 1.0f / 60;
        drag.dragValueCurve = curve;
        RotationCycleInputs rotation;
        // Only step 4 is in keyboard mode. It comes after feed steps, so there are earlier curve
        // outputs to keep, and step 5 returns to the feed.
        rotation.customFeed = step != 4;
        rotation.Vertical_W = rotation.Vertical_S = stick;
        rotation.Horizontal_D = rotation.Horizontal_A = -stick;
        rotation.Horizontal_J = rotation.Horizontal_L = 0.5f * stick;
        rotation.inputYawThrottleCurve = rotation.inputPitchThrottleCurve = rotation.inputRollThrottleCurve = curve;
        rotation.maxRotateForce = rotation.maxPitchForce = rotation.maxRollForce = 0.05f;
        rotation.ourDroneTransformUp = {0, 1, 0};
        rotation.ourDroneTransformRight = {1, 0, 0};
        rotation.ourDroneTransformForward = {0, 0, 1};
        rotation.fixedDeltaTime = 0.02f;
        // The strike goes to both exchanges before their cycles run, and the remaining steps then
        // compare the recovery as well.
        if (step == 2) {
            stepped.setProppelerSpeedPercentage(1, 0.4f);
            separate.setProppelerSpeedPercentage(1, 0.4f);
        }

        // Only a change of version is required, not a particular increase.
        const std::uint64_t versionBefore = stepped.resultsVersion();
        const FlightExchange::Results r = stepped.stepLockstep(motors, drag, rotation);
        // All three inputs are published before any cycle runs, so that each cycle works on this
        // step's values and not on those of the step before.
        separate.publishMotors(motors);
        separate.publishDrag(drag);
        separate.publishRotation(rotation);
        separate.runMotorsCycle();
        separate.runDragCycle();
        separate.runRotationCycle();
        // The returned copy and the stored results are checked separately, since a step could
        // return the right values and store others.
        EXPECT_TRUE(isSameBits(r, separate.results())) << "step " << step;
        EXPECT_TRUE(isSameBits(stepped.results(), separate.results())) << "step " << step;
        EXPECT_NE(stepped.resultsVersion(), versionBefore) << "step " << step;
    }
    EXPECT_EQ(stepped.cycleCounts().motors, separate.cycleCounts().motors);
    EXPECT_EQ(stepped.cycleCounts().drag, separate.cycleCounts().drag);
    EXPECT_EQ(stepped.cycleCounts().rotation, separate.cycleCounts().rotation);
}

}  // namespace
