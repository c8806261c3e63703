// The cost of the assisted drone (DroneMainScript): one fixed step and one
// frame of it against the physics step they ride on, in the same world.
// The drone flies a banking circle 3 m over the ground among a few static
// obstacles, in fly-by-wire with turbulence, pitch and throttle keys held,
// and feeds a head-up display (whose own step is not run here): every part
// of its step and frame does its work (ground probe, battery watch, engine
// formula, channels, hover mapping, forces).
//
// Each iteration times the three parts apart (the drone's step, the physics
// step, the drone's frame) and reports per iteration:
//   drone_ns   = the drone's step + frame,
//   physics_ns = the physics step,
//   ratio      = drone_ns / physics_ns.
// The clock reads cost some tens of nanoseconds each and are counted in
// drone_ns, so the ratio is an upper bound.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bare_engine.h"
#include "assisted/drone_main_script.h"
#include "hud/drone_hud.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr float kStep = 0.02f;

struct DroneWorld {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    Rigidbody* body = nullptr;
    DroneMainScript* drone = nullptr;
    float time = 0;

    DroneWorld() {
        engine = bench::bareEngine(kStep);
        physics = engine->addService(std::make_unique<PhysicsWorld>());
        auto* input = engine->addService(std::make_unique<Input>(engine->log()));
        auto* script = input->addDevice(std::make_unique<ScriptedInput>());
        script->press(KeyCode::W, 0);
        script->press(KeyCode::R, 0);
        Scene& scene = engine->scene();

        scene.createObject("Ground")->addComponent<PlaneCollider>();
        for (int i = 0; i < 8; ++i) {
            GameObject* rock = scene.createObject("Obstacle");
            rock->transform().setPosition({-14.0f + 4.0f * static_cast<float>(i), 1, 12.0f * static_cast<float>(i % 2)});
            rock->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {2, 2, 2}; });
        }
        GameObject* panel = scene.createObject("HUD");
        panel->addComponent<RectTransform>();
        auto* hud = panel->addComponent<DroneHUD>();
        GameObject* rig = scene.createObject("DroneRig");
        GameObject* o = scene.createObject("Drone", rig);
        o->transform().setPosition({0, 3, 0});
        o->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 0.1f, 0.5f}; });
        body = o->addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 1; });
        drone = o->addComponent<DroneMainScript>([&](DroneMainScript& d) {
            d.mode = ControlType::FlyByWire;
            d.droneHUD = hud;
        });
        engine->runFrames(3);   // wakes everything, holds the keys, builds the world
        hud->isActive = false;
        hud->fuelTarget = 1;
        hud->fuel = 100;
    }

    // A banking circle of 6 m/s, 3 m up, turning at 0.5 rad/s: the drone's
    // forces are computed every step, its path is the benchmark's.
    void steer() {
        time += kStep;
        const float heading = 0.5f * time;
        body->setPosition({12 * std::sin(heading), 3, 12 * std::cos(heading)});
        body->setVelocity({6 * std::cos(heading), 0, -6 * std::sin(heading)});
        body->setAngularVelocity({0.1f * std::sin(time), 0.5f, 0.2f * std::cos(0.5f * time)});
    }
};

void BM_DroneMainStepAndFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    DroneWorld world;
    Clock::duration droneTime{}, physicsTime{};
    for (auto _ : state) {
        world.steer();
        const auto t0 = Clock::now();
        world.drone->fixedUpdate();
        const auto t1 = Clock::now();
        world.physics->physicsStep(*world.engine, kStep);
        const auto t2 = Clock::now();
        world.drone->update();
        const auto t3 = Clock::now();
        droneTime += (t1 - t0) + (t3 - t2);
        physicsTime += t2 - t1;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double droneNs = std::chrono::duration<double, std::nano>(droneTime).count() / iterations;
    const double physicsNs = std::chrono::duration<double, std::nano>(physicsTime).count() / iterations;
    state.counters["drone_ns"] = droneNs;
    state.counters["physics_ns"] = physicsNs;
    state.counters["ratio"] = physicsNs > 0 ? droneNs / physicsNs : 0;
    benchmark::DoNotOptimize(world.drone->inputForce);
}
BENCHMARK(BM_DroneMainStepAndFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
