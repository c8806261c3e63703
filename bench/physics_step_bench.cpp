// The cost of one physics step in a world the size of a race scene: one
// dynamic drone (a box hull and four propeller spheres on child objects) and
// 45 static colliders (eight gates of four bars with a trigger detector each,
// the ground plane, four obstacles).
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRingRadius = 20;
constexpr int kGates = 8;

struct RaceWorld {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    GameObject* drone = nullptr;
    Rigidbody* body = nullptr;

    RaceWorld() {
        EngineOptions options;
        options.clock = std::make_unique<FixedClock>(kStep);
        auto folder = std::filesystem::temp_directory_path() / "dronesim-bench";
        options.folders = UserFolders::at(folder / "documents", folder / "data");
        options.logToConsole = false;
        engine = std::make_unique<Engine>(std::move(options));
        physics = engine->addService(std::make_unique<PhysicsWorld>());
        Scene& scene = engine->scene();

        scene.createObject("Ground")->addComponent<PlaneCollider>();
        for (int g = 0; g < kGates; ++g) {
            float angle = 360.0f * static_cast<float>(g) / kGates;
            float rad = angle * Mathf::kDeg2Rad;
            GameObject* gate = scene.createObject("Gate");
            gate->transform().setPosition({kRingRadius * std::sin(rad), 0, kRingRadius * std::cos(rad)});
            // The opening faces along the ring.
            gate->transform().setEulerAngles({0, angle + 90, 0});
            struct Bar {
                Vector3 at;
                Vector3 size;
            };
            for (Bar bar : {Bar{{-1.6f, 1.5f, 0}, {0.2f, 3, 0.2f}}, Bar{{1.6f, 1.5f, 0}, {0.2f, 3, 0.2f}},
                            Bar{{0, 3.1f, 0}, {3.4f, 0.2f, 0.2f}}, Bar{{0, 0.1f, 0}, {3.4f, 0.2f, 0.2f}}}) {
                GameObject* part = scene.createObject("Bar", gate);
                part->transform().setLocalPosition(bar.at);
                part->addComponent<BoxCollider>([&](BoxCollider& b) { b.size = bar.size; });
            }
            GameObject* detector = scene.createObject("Detector", gate);
            detector->transform().setLocalPosition({0, 1.6f, 0});
            detector->addComponent<BoxCollider>([](BoxCollider& b) {
                b.size = {3, 2.8f, 0.5f};
                b.isTrigger = true;
            });
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* rock = scene.createObject("Obstacle");
            rock->transform().setPosition({-6.0f + 4.0f * static_cast<float>(i), 1, 3.0f * static_cast<float>(i % 2)});
            rock->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {2, 2, 2}; });
        }

        drone = scene.createObject("Drone");
        drone->transform().setPosition({0, 1.6f, kRingRadius});
        drone->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.3f, 0.08f, 0.3f}; });
        for (Vector3 p : {Vector3{0.2f, 0.04f, 0.2f}, Vector3{-0.2f, 0.04f, 0.2f}, Vector3{-0.2f, 0.04f, -0.2f},
                          Vector3{0.2f, 0.04f, -0.2f}}) {
            GameObject* prop = scene.createObject("Prop", drone);
            prop->transform().setLocalPosition(p);
            prop->addComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.08f; });
        }
        body = drone->addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 0.8f; });
        engine->runFrame();   // wakes everything and builds the world
    }

    // Flies the ring through the gates at 10 m/s: a hover force, the velocity
    // along the ring and a pull back onto it and to the gates' height.
    void steer() {
        Vector3 p = drone->transform().position();
        Vector3 outward = Vector3{p.x, 0, p.z}.normalized();
        Vector3 tangent{outward.z, 0, -outward.x};
        float off = Vector3{p.x, 0, p.z}.length() - kRingRadius;
        body->setVelocity(tangent * 10 - outward * (2 * off) + Vector3{0, 2 * (1.6f - p.y), 0});
        body->addForce(-physics->gravity() * body->mass);
    }
};

void BM_PhysicsStepRaceScene(benchmark::State& state) {
    RaceWorld world;
    for (auto _ : state) {
        world.steer();
        world.physics->physicsStep(*world.engine, kStep);
    }
    benchmark::DoNotOptimize(world.drone->transform().position());
}
BENCHMARK(BM_PhysicsStepRaceScene)->Repetitions(9)->ReportAggregatesOnly(true);

// The same world with the drone resting on the ground: contacts are live.
void BM_PhysicsStepRaceSceneOnGround(benchmark::State& state) {
    RaceWorld world;
    world.drone->transform().setPosition({0, 0.5f, kRingRadius - 5});
    for (int i = 0; i < 100; ++i) world.physics->physicsStep(*world.engine, kStep);
    for (auto _ : state) world.physics->physicsStep(*world.engine, kStep);
    benchmark::DoNotOptimize(world.drone->transform().position());
}
BENCHMARK(BM_PhysicsStepRaceSceneOnGround)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
