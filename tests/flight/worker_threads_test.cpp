#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "flight_world.h"

namespace {

// The game's way of running the workers: real threads, started when the
// component is enabled and stopped when it is disabled. The engine runs its
// frames as fast as it can, so the main thread and the workers overlap
// freely; run this under ThreadSanitizer to check the sharing.
class DroneWorkerThreads : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.clock = std::make_unique<FixedClock>(0.02);
        options.folders = UserFolders::at(m_folder.path() / "documents", m_folder.path() / "data");
        options.workerMode = WorkerMode::Threads;
        options.logToConsole = false;
        m_engine = std::make_unique<Engine>(std::move(options));
        m_engine->addService(std::make_unique<PhysicsWorld>());
        m_engine->addService(std::make_unique<Input>(m_engine->log()));
    }

    // Runs frames (each a fixed step) until `done` holds; false if it never does.
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            m_engine->runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    static bool allRunning(const DroneMovementScript& d) {
        return d.motorsFullSpeedRecovery && d.motorsFullSpeedRecovery->isRunning() && d.dragManagerCalculation &&
               d.dragManagerCalculation->isRunning() && d.rotationCalculation && d.rotationCalculation->isRunning();
    }
    static bool noneRunning(const DroneMovementScript& d) {
        return !d.motorsFullSpeedRecovery->isRunning() && !d.dragManagerCalculation->isRunning() &&
               !d.rotationCalculation->isRunning();
    }
    static bool eachCycled(const DroneMovementScript& d, FlightExchange::CycleCounts since, std::uint64_t n) {
        const auto now = d.workerCycleCounts();
        return now.motors >= since.motors + n && now.drag >= since.drag + n && now.rotation >= since.rotation + n;
    }

    TempFolder m_folder;
    std::unique_ptr<Engine> m_engine;
};

TEST_F(DroneWorkerThreads, RunWhileEnabledAndTouchNothingAfterDisable) {
    DroneMovement* drone = makeTestDrone(m_engine->scene(), {0, 10, 0}, [](DroneMovement& d) {
        hoverOnFeed(d);
        d.CustomFeed_pitch = 0.3f;
    });
    ASSERT_TRUE(allRunning(*drone));

    ASSERT_TRUE(runUntil([&] { return eachCycled(*drone, {}, 5); }));
    // The workers' results reach the component.
    ASSERT_TRUE(runUntil([&] { return drone->proppelerForces[0].y > 0 && drone->rollForce.x > 0; }));
    EXPECT_GE(drone->currentDrag, drone->minDrag);

    // A profile switch while the workers run.
    Profile p;
    p.maxThrottleForce = drone->maxThrottleForce;
    p.minDrag = 0;
    p.maxDrag = 4;
    p.speedValueCurve = std::make_shared<const ResponseCurve>(ResponseCurve::constant(0.25f));
    p.inputThrottleCurve = drone->inputThrottleCurve;
    drone->profiles[0] = p;
    drone->_profileIndex = 0;
    drone->UpdateValuesFromEditor();
    drone->profiles[0] = Profile{};   // the profile lets go of its curve; the drone still holds it
    ASSERT_TRUE(runUntil([&] { return drone->currentDrag == 1.0f; }));

    drone->setEnabled(false);
    EXPECT_TRUE(noneRunning(*drone));
    const auto stopped = drone->workerCycleCounts();
    for (int i = 0; i < 20; ++i) {
        m_engine->runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto later = drone->workerCycleCounts();
    EXPECT_EQ(later.motors, stopped.motors);
    EXPECT_EQ(later.drag, stopped.drag);
    EXPECT_EQ(later.rotation, stopped.rotation);

    // Enabling again makes three new workers.
    drone->setEnabled(true);
    EXPECT_TRUE(allRunning(*drone));
    EXPECT_TRUE(runUntil([&] { return eachCycled(*drone, later, 2); }));

    // Destroying the object disables the component first.
    drone->gameObject()->destroy();
    m_engine->runFrame();
}

}  // namespace
