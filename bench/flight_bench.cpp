// The quadcopter's costs in the shipped test scene (quad_test, controller
// mode, sticks off centre so every term of the force model is live): the
// main thread's share of one fixed step, and one cycle of each background
// worker as the worker threads run it (locks and copies of the exchange
// included, the sleep not).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "cameras/cameras_components.h"
#include "flight/drone_movement.h"
#include "flight/flight_components.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_settings.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform_components.h"
#include "platform/scenes/asset_folder.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_file_catalog.h"

namespace {

constexpr float kStep = 0.02f;
constexpr Vector3 kHoverPoint{0, 20, 0};

[[noreturn]] void giveUp(const std::string& why) {
    std::cerr << "flight_bench: " << why << "\n";
    std::exit(1);
}

// The shipped scene on an engine whose frames are one fixed step each. The
// engine runs its workers as threads, and the drone is switched off after
// waking: its fixed-step handler, called by hand, then does exactly the main
// thread's share, and no worker thread competes for the exchange meanwhile.
// The worker cycles are run by hand too, so the forces it applies are real.
struct QuadWorld {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    DroneMovement* drone = nullptr;
    Rigidbody* body = nullptr;

    QuadWorld() {
        EngineOptions options;
        options.clock = std::make_unique<FixedClock>(kStep);
        options.workerMode = WorkerMode::Threads;
        const auto folder = std::filesystem::temp_directory_path() / "dronesim-bench";
        options.folders = UserFolders::at(folder / "documents", folder / "data");
        options.logToConsole = false;
        engine = std::make_unique<Engine>(std::move(options));
        physics = engine->addService(std::make_unique<PhysicsWorld>());

        const std::filesystem::path assets = findAssetsFolder("");
        auto settings = loadInputSettings(assets / "input.json");
        if (!settings) giveUp(settings.error());
        Input* input = engine->addService(std::make_unique<Input>(engine->log(), std::move(settings).value()));
        auto* sticks = input->addDevice(std::make_unique<ScriptedInput>());
        // Hover throttle, and some pitch, roll and yaw: curves, angle-lock
        // checks and every term of the mixing do real work.
        sticks->setAxis("Horizontal_UpDown", -0.5f, 0);
        sticks->setAxis("Vertical", 0.3f, 0);
        sticks->setAxis("Horizontal", -0.2f, 0);
        sticks->setAxis("Horizontal_Right", 0.4f, 0);

        ComponentRegistry registry;
        registerPlatformComponents(registry);
        registerFlightComponents(registry);
        registerCamerasComponents(registry);
        auto catalog = SceneFileCatalog::open(assets / "scenes", std::move(registry));
        if (!catalog) giveUp(catalog.error());
        engine->setSceneCatalog(std::move(catalog).value());
        if (Status loaded = engine->loadSceneNow("quad_test"); !loaded) giveUp(loaded.error());
        GameObject* quad = engine->scene().find("Quadcopter");
        drone = quad ? quad->getComponent<DroneMovement>() : nullptr;
        if (!drone) giveUp("quad_test has no Quadcopter with a DroneMovement");
        body = drone->OurDrone();

        engine->runFrame();   // wakes and starts everything
        drone->setEnabled(false);
        resetPose();
        for (int i = 0; i < 10; ++i) step();
    }

    // Back to the same pose, so millions of iterations fly the same moment.
    void resetPose() {
        drone->transform().setPosition(kHoverPoint);
        drone->transform().setEulerAngles({5, 30, -3});
        body->setVelocity({0, 0, 2});
        body->setAngularVelocity({0.2f, 0.4f, -0.1f});
    }
    void runWorkerCycles() {
        drone->MotorsForceLogic();
        drone->DragManagerCalculation();
        drone->RotationCalculation();
    }
    // One whole fixed step as the lockstep engine runs it.
    void step() {
        drone->fixedUpdate();
        runWorkerCycles();
        physics->physicsStep(*engine, kStep);
    }
};

// Only the flight model's fixed-step handler is timed; the worker cycles and
// the physics step around it (which use up the forces it adds) are not.
void BM_QuadcopterFixedStepMainThread(benchmark::State& state) {
    QuadWorld world;
    for (auto _ : state) {
        world.resetPose();
        const auto start = std::chrono::steady_clock::now();
        world.drone->fixedUpdate();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        world.runWorkerCycles();
        world.physics->physicsStep(*world.engine, kStep);
    }
    benchmark::DoNotOptimize(world.body->position());
}
BENCHMARK(BM_QuadcopterFixedStepMainThread)->UseManualTime()->Repetitions(9)->ReportAggregatesOnly(true);

void BM_MotorsForceLogicCycle(benchmark::State& state) {
    QuadWorld world;
    for (auto _ : state) world.drone->MotorsForceLogic();
    benchmark::DoNotOptimize(world.drone->workerCycleCounts());
}
BENCHMARK(BM_MotorsForceLogicCycle)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DragManagerCalculationCycle(benchmark::State& state) {
    QuadWorld world;
    for (auto _ : state) world.drone->DragManagerCalculation();
    benchmark::DoNotOptimize(world.drone->workerCycleCounts());
}
BENCHMARK(BM_DragManagerCalculationCycle)->Repetitions(9)->ReportAggregatesOnly(true);

// Argument 1: controller mode (three curves and the angle lock); 0: keyboard
// mode (the value sums only).
void BM_RotationCalculationCycle(benchmark::State& state) {
    QuadWorld world;
    world.drone->joystick_turned_on = state.range(0) != 0;
    world.step();   // publishes the mode
    for (auto _ : state) world.drone->RotationCalculation();
    benchmark::DoNotOptimize(world.drone->workerCycleCounts());
}
BENCHMARK(BM_RotationCalculationCycle)
    ->ArgName("controller")
    ->Arg(1)
    ->Arg(0)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
