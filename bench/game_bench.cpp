// The whole game's cost per frame, beside its floor.
//
// BM_GameFrameHeadless: one frame of the benchmark scene (bench_world.h) as
// `dronesim run --headless` runs it (lockstep workers, null back ends, 60
// frames per game second), so simulated seconds per wall second is
// (1/60) / frame time.
//
// BM_BareBulletTick: Bullet alone, with the same colliders (copied from the
// loaded scene, triggers included) and one body of the drone's colliders and
// mass pushed by four forces at its propellers, no engine and no component;
// each tick covers the same game time in the same fixed steps as a game
// frame, so the ratio of the two is the engine's and the game's overhead.
// Run both with --benchmark_enable_random_interleaving so the ratio's two
// sides share the machine's moods.
//
// BM_GameFrameCpu: 10,000 frames of the game loop as the window runs it
// (threaded workers, 120 frames a second), on the null renderer so GPU work
// is left out; median and 99th percentile of the main thread's frame time.
//
// Bullet is used directly here, unlike anywhere outside src/platform: the
// floor must not go through our wrapper.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench_world.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr int kWarmUpFrames = 120;

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quaternion q) {
    q = q.normalized();
    return {q.x, q.y, q.z, q.w};
}

// The collider's shape at its object's scale; null for a plane.
std::unique_ptr<btCollisionShape> makeShape(const Collider& collider) {
    const ColliderShape shape = collider.shape();
    const Vector3 s = collider.transform().lossyScale();
    const Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const float largest = std::max({scale.x, scale.y, scale.z});
    switch (shape.kind) {
        case ColliderShapeKind::Box: return std::make_unique<btBoxShape>(toBt(Vector3::scale(shape.size, scale) * 0.5f));
        case ColliderShapeKind::Sphere: return std::make_unique<btSphereShape>(shape.radius * largest);
        case ColliderShapeKind::Capsule: {
            const float radius = shape.radius * largest;
            const float straight = std::max(0.0f, shape.height * largest - 2 * radius);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
        case ColliderShapeKind::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    }
    return nullptr;
}

// The collider's pose in the world: its object's, moved by its centre.
btTransform poseOf(const Collider& collider) {
    const Transform& t = collider.transform();
    const Vector3 centre = t.rotation() * Vector3::scale(collider.center, t.lossyScale());
    return btTransform(toBt(t.rotation()), toBt(t.position() + centre));
}

class BareBulletWorld {
public:
    explicit BareBulletWorld(bench::GameWorld& game) {
        m_configuration.setPlaneConvexMultipointIterations();
        m_world.setGravity(toBt(game.physics->gravity()));
        m_fixedStep = game.engine->time().fixedDeltaTime();

        Rigidbody* drone = game.playerBody();
        if (!drone) bench::giveUp("the benchmark scene has no Rigidbody to fly");
        const btTransform dronePose(toBt(drone->transform().rotation()), toBt(drone->transform().position()));

        auto compound = std::make_unique<btCompoundShape>();
        for (GameObject* object : game.engine->scene().allObjects()) {
            if (!object->activeInHierarchy()) continue;
            for (Collider* collider : object->getComponents<Collider>()) {
                if (!collider->enabled()) continue;
                auto shape = makeShape(*collider);
                if (collider->attachedRigidbody() == drone && !collider->isTrigger) {
                    compound->addChildShape(dronePose.inverse() * poseOf(*collider), shape.get());
                } else {
                    auto still = std::make_unique<btCollisionObject>();
                    still->setCollisionShape(shape.get());
                    still->setWorldTransform(poseOf(*collider));
                    if (collider->isTrigger)
                        still->setCollisionFlags(still->getCollisionFlags() |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    m_world.addCollisionObject(still.get());
                    m_still.push_back(std::move(still));
                }
                m_shapes.push_back(std::move(shape));
            }
        }
        // The propellers' places on a quadcopter of the game's size.
        m_propellers = {{0.2f, 0, 0.2f}, {-0.2f, 0, 0.2f}, {-0.2f, 0, -0.2f}, {0.2f, 0, -0.2f}};

        m_mass = drone->mass > 0 ? drone->mass : 1;
        btVector3 inertia(0, 0, 0);
        compound->calculateLocalInertia(m_mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = dronePose;
        m_body = std::make_unique<btRigidBody>(info);
        m_body->setActivationState(DISABLE_DEACTIVATION);
        m_body->setDamping(0.5f, 0.5f);
        m_world.addRigidBody(m_body.get());
        m_compound = std::move(compound);
    }
    ~BareBulletWorld() {
        m_world.removeRigidBody(m_body.get());
        for (auto& still : m_still) m_world.removeCollisionObject(still.get());
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // Hover thrust split over the four propellers, slightly uneven so the
    // body turns and the solver has real work.
    void tick(float frameSeconds) {
        const btMatrix3x3& basis = m_body->getWorldTransform().getBasis();
        const btVector3 up = basis * btVector3(0, 1, 0);
        const float share = m_mass * 9.81f / 4;
        for (std::size_t i = 0; i < m_propellers.size(); ++i) {
            const float trim = 1 + 0.02f * static_cast<float>(i);
            m_body->applyForce(up * (share * trim), basis * toBt(m_propellers[i]));
        }
        m_world.stepSimulation(frameSeconds, 1, m_fixedStep);
    }
    btVector3 position() const { return m_body->getWorldTransform().getOrigin(); }

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_still;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btRigidBody> m_body;
    std::vector<Vector3> m_propellers;
    float m_mass = 1;
    float m_fixedStep = 0.02f;
};

void BM_GameFrameHeadless(benchmark::State& state) {
    bench::GameWorld world;
    world.engine->runFrames(kWarmUpFrames);
    for (auto _ : state) world.engine->runFrame();
    state.SetLabel(world.sceneName + (world.isPiloted ? " + DemoPilot" : " + held sticks"));
}
BENCHMARK(BM_GameFrameHeadless)->Repetitions(9)->Unit(benchmark::kMicrosecond);

void BM_BareBulletTick(benchmark::State& state) {
    bench::GameWorld game;
    game.engine->runFrame();   // places every object and wakes the colliders
    BareBulletWorld bare(game);
    for (int i = 0; i < kWarmUpFrames; ++i) bare.tick(1.0f / 60);
    for (auto _ : state) bare.tick(1.0f / 60);
    benchmark::DoNotOptimize(bare.position());
    state.SetLabel(game.sceneName);
}
BENCHMARK(BM_BareBulletTick)->Repetitions(9)->Unit(benchmark::kMicrosecond);

// Every frame timed alone; the iteration time reported is their median.
void BM_GameFrameCpu(benchmark::State& state) {
    constexpr int kFrames = 10'000;
    bench::GameWorld world({WorkerMode::Threads, 1.0 / 120.0});
    world.engine->runFrames(kWarmUpFrames);
    std::vector<double> frames;
    frames.reserve(kFrames);
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.engine->runFrame();
            frames.push_back(bench::secondsSince(start));
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1e3;
    state.counters["max_ms"] = frames.back() * 1e3;
    state.SetLabel(world.sceneName + (world.isPiloted ? " + DemoPilot" : " + held sticks"));
}
BENCHMARK(BM_GameFrameCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
