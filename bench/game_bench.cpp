// The whole game's cost per frame, beside its floor.
//
// BM_GameFrameHeadless: one frame of the benchmark scene (bench_world.h) as
// `dronesim run --headless` runs it (lockstep workers, null back ends, 60
// frames per game second), so simulated seconds per game second is
// (1/60) / frame time. The figures use the thread's CPU time (the "cpu"
// column); the wall time beside it shows what the shared machine added.
//
// BM_BareBulletTick: the floor, Bullet alone with nothing of ours around it
// but the settings the game gives Bullet: the scene's colliders as the game
// builds them (same shapes and margins, statics asleep so no step refreshes
// their bounds, triggers as no-response objects), the drone as one compound
// body about its centre of mass, no world gravity and no Bullet damping
// (gravity and drag are applied to the velocities before each step with the
// game's formula), no gyroscopic term, deterministic pairs, the split-impulse
// threshold, the plane's contact points and the game's box-ground test. The
// drone flies the course of a demo-pilot lap recorded from the game at set-up:
// before each step it gets the velocity change the game's forces gave the
// game's drone at that step. A tick covers one game frame: the same fixed
// steps of 0.02 s the engine's accumulator runs. Run both with
// --benchmark_enable_random_interleaving so the ratio's sides share the
// machine's moods.
//
// BM_GameFrameCpu: 10,000 frames of the game loop as the window runs it
// (threaded workers, 120 frames a second), on the null renderer so GPU work
// is left out; median and 99th percentile of the main thread's CPU time per
// frame, and of its wall time.
//
// Bullet is used directly here, unlike anywhere outside src/platform: the
// floor must not go through our wrapper.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench_world.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_ground_contact.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kFrameSeconds = 1.0f / 60;
// A little more than one lap of the race (about 26.5 s) at 0.02 s a step.
constexpr int kRecordedSteps = 1600;

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quaternion q) {
    q = q.normalized();
    return {q.x, q.y, q.z, q.w};
}
Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The collider's shape as the game's physics world builds it; null for a plane.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0;
};
BuiltShape makeShape(const Collider& collider) {
    const ColliderShape s = collider.shape();
    const Vector3 scale = absolute(collider.transform().lossyScale());
    BuiltShape built;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            const Vector3 half = Vector3::scale(absolute(s.size), scale) * 0.5f;
            auto box = std::make_unique<btBoxShape>(toBt(half));
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
            built.volume = 8 * half.x * half.y * half.z;
            built.shape = std::move(box);
            break;
        }
        case ColliderShapeKind::Sphere: {
            const float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
            built.volume = 4.0f / 3.0f * Mathf::kPi * r * r * r;
            built.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShapeKind::Capsule: {
            const int axis = s.direction >= 0 && s.direction <= 2 ? s.direction : 1;
            const float r = std::fabs(s.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float straight = 2 * std::max(0.0f, std::fabs(s.height) * scale[axis] * 0.5f - r);
            built.volume = Mathf::kPi * r * r * (straight + 4.0f / 3.0f * r);
            if (axis == 0) built.shape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 2) built.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            else built.shape = std::make_unique<btCapsuleShape>(r, straight);
            break;
        }
        case ColliderShapeKind::Plane: built.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0); break;
    }
    return built;
}

// The collider's pose in the world: its object's, moved by its centre.
btTransform poseOf(const Collider& collider) {
    const Transform& t = collider.transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(collider.center)));
}

// What the game's drone did at each fixed step of a demo-pilot lap: the
// velocities it had at the start of the step (after the last one).
struct RecordedLap {
    struct Step {
        Vector3 position;
        Vector3 velocity;
        Vector3 angularVelocity;
    };
    Vector3 startPosition;
    Quaternion startRotation;
    float drag = 0;
    float angularDrag = 0;
    std::vector<Step> steps;
};

class StepRecorder : public Component {
public:
    DRONESIM_COMPONENT(StepRecorder)
    RecordedLap* lap = nullptr;
    void fixedUpdate() override {
        const Rigidbody* body = gameObject()->getComponent<Rigidbody>();
        if (lap->steps.empty()) {
            lap->startPosition = transform().position();
            lap->startRotation = transform().rotation();
            lap->drag = body->drag;
            lap->angularDrag = body->angularDrag;
        }
        lap->steps.push_back({transform().position(), body->velocity(), body->angularVelocity()});
    }
};

const ComponentType& StepRecorder::type() {
    static const ComponentType t = ComponentType::define<StepRecorder, Component>("StepRecorder");
    return t;
}

RecordedLap recordLap() {
    bench::GameWorld game;
    Rigidbody* drone = game.playerBody();
    if (!drone) bench::giveUp("the benchmark scene has no Rigidbody to fly");
    RecordedLap lap;
    drone->gameObject()->addComponent<StepRecorder>([&](StepRecorder& r) { r.lap = &lap; });
    while (static_cast<int>(lap.steps.size()) < kRecordedSteps) game.engine->runFrame();
    return lap;
}

class BareBulletWorld {
public:
    BareBulletWorld(bench::GameWorld& game, RecordedLap lap, bool usesGameGroundTest) : m_lap(std::move(lap)) {
        m_configuration.setPlaneConvexMultipointIterations(3, 3);
        m_groundBox.m_swapped = true;
        if (usesGameGroundTest) {
            m_dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &m_boxGround);
            m_dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &m_groundBox);
        }
        m_world.setGravity(btVector3(0, 0, 0));
        m_world.setForceUpdateAllAabbs(false);
        m_world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        m_world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        m_gravity = game.physics->gravity();
        m_fixedStep = game.engine->time().fixedDeltaTime();

        Rigidbody* drone = game.playerBody();
        if (!drone) bench::giveUp("the benchmark scene has no Rigidbody to fly");
        const Transform& droneT = drone->transform();
        const btTransform dronePose(toBt(droneT.rotation()), toBt(droneT.position()));

        struct Part {
            btTransform local;
            btCollisionShape* shape;
            float volume;
        };
        std::vector<Part> parts;
        for (GameObject* object : game.engine->scene().allObjects()) {
            if (!object->activeInHierarchy()) continue;
            for (Collider* collider : object->getComponents<Collider>()) {
                if (!collider->enabled()) continue;
                BuiltShape built = makeShape(*collider);
                Rigidbody* body = collider->attachedRigidbody();
                if (body && body != drone) continue;   // the replay drone and the like stay out
                if (body == drone && !collider->isTrigger) {
                    parts.push_back({dronePose.inverse() * poseOf(*collider), built.shape.get(), built.volume});
                } else {
                    auto still = std::make_unique<btCollisionObject>();
                    still->setCollisionShape(built.shape.get());
                    int flags = btCollisionObject::CF_STATIC_OBJECT;
                    if (collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                    still->setCollisionFlags(flags);
                    still->setWorldTransform(poseOf(*collider));
                    m_world.addCollisionObject(still.get());
                    still->forceActivationState(ISLAND_SLEEPING);
                    m_still.push_back(std::move(still));
                }
                m_shapes.push_back(std::move(built.shape));
            }
        }

        // About the centre of mass, as the game places its bodies.
        float totalVolume = 0;
        for (const Part& part : parts) totalVolume += part.volume;
        Vector3 automatic;
        for (const Part& part : parts)
            automatic += fromBt(part.local.getOrigin()) * (totalVolume > 0 ? part.volume / totalVolume : 0);
        m_centreOfMass = drone->centerOfMass->value_or(automatic);
        m_compound = std::make_unique<btCompoundShape>(false);
        const btTransform shift(btQuaternion::getIdentity(), toBt(-m_centreOfMass));
        for (const Part& part : parts) m_compound->addChildShape(shift * part.local, part.shape);

        m_mass = drone->mass > 0 ? drone->mass : 1;
        btVector3 inertia(0, 0, 0);
        m_compound->calculateLocalInertia(m_mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, m_compound.get(), inertia);
        m_body = std::make_unique<btRigidBody>(info);
        m_body->setFlags(0);
        m_body->forceActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(m_body.get());
        restartLap();
    }
    ~BareBulletWorld() {
        m_world.removeRigidBody(m_body.get());
        for (auto& still : m_still) m_world.removeCollisionObject(still.get());
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    void tick(float frameSeconds) {
        m_accumulator += frameSeconds;
        while (m_accumulator + 1e-9 >= m_fixedStep) {
            m_accumulator -= m_fixedStep;
            step();
        }
    }
    btVector3 position() const { return m_body->getWorldTransform().getOrigin(); }
    // How far the bare drone strayed from the game drone's recorded course
    // (contacts on the pad at the start differ a little).
    float largestStrayMetres() const { return m_largestStray; }

private:
    void restartLap() {
        const btTransform objectT(toBt(m_lap.startRotation), toBt(m_lap.startPosition));
        m_body->setCenterOfMassTransform(objectT * btTransform(btQuaternion::getIdentity(), toBt(m_centreOfMass)));
        m_body->setLinearVelocity(toBt(m_lap.steps[0].velocity));
        m_body->setAngularVelocity(toBt(m_lap.steps[0].angularVelocity));
        m_next = 1;
    }

    // The game's force application: the velocity change of this step's
    // forces, gravity, then drag as v / (1 + drag × step).
    void step() {
        if (m_next >= m_lap.steps.size()) restartLap();
        const float dt = m_fixedStep;
        const RecordedLap::Step& want = m_lap.steps[m_next++];
        const Vector3 v = fromBt(m_body->getLinearVelocity());
        const Vector3 w = fromBt(m_body->getAngularVelocity());
        const Vector3 forcesDv = want.velocity * (1 + m_lap.drag * dt) - v - m_gravity * dt;
        const Vector3 torquesDw = want.angularVelocity * (1 + m_lap.angularDrag * dt) - w;
        m_body->setLinearVelocity(toBt((v + forcesDv + m_gravity * dt) / (1 + m_lap.drag * dt)));
        m_body->setAngularVelocity(toBt((w + torquesDw) / (1 + m_lap.angularDrag * dt)));
        m_world.stepSimulation(dt, 0, dt);
        const btTransform objectT =
            m_body->getCenterOfMassTransform() * btTransform(btQuaternion::getIdentity(), toBt(-m_centreOfMass));
        const float stray = (fromBt(objectT.getOrigin()) - want.position).length();
        m_largestStray = std::max(m_largestStray, stray);
    }

    btDefaultCollisionConfiguration m_configuration;
    BoxGroundContact::CreateFunc m_boxGround;
    BoxGroundContact::CreateFunc m_groundBox;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_still;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btRigidBody> m_body;
    RecordedLap m_lap;
    std::size_t m_next = 1;
    Vector3 m_centreOfMass;
    Vector3 m_gravity;
    float m_largestStray = 0;
    float m_mass = 1;
    float m_fixedStep = 0.02f;
    double m_accumulator = 0;
};

void BM_GameFrameHeadless(benchmark::State& state) {
    bench::GameWorld world;
    world.engine->runFrames(kWarmUpFrames);
    for (auto _ : state) world.engine->runFrame();
    state.SetLabel(world.sceneName + world.pilotLabel());
}
BENCHMARK(BM_GameFrameHeadless)->Repetitions(9)->Unit(benchmark::kMicrosecond);

void bareTick(benchmark::State& state, bool usesGameGroundTest) {
    static const RecordedLap lap = recordLap();
    bench::GameWorld game;
    game.engine->runFrame();   // places every object and wakes the colliders
    BareBulletWorld bare(game, lap, usesGameGroundTest);
    for (int i = 0; i < kWarmUpFrames; ++i) bare.tick(kFrameSeconds);
    for (auto _ : state) bare.tick(kFrameSeconds);
    benchmark::DoNotOptimize(bare.position());
    // Millimetres: the counter's own units would print metres as "m" (milli).
    state.counters["stray_mm"] = bare.largestStrayMetres() * 1e3;
    state.SetLabel(game.sceneName + " + recorded lap");
}

void BM_BareBulletTick(benchmark::State& state) { bareTick(state, true); }
BENCHMARK(BM_BareBulletTick)->Repetitions(9)->Unit(benchmark::kMicrosecond);

// The same floor with Bullet's own box-ground test, for the share the game's
// shortcut takes off the step.
void BM_BareBulletTickFullGroundTest(benchmark::State& state) { bareTick(state, false); }
BENCHMARK(BM_BareBulletTickFullGroundTest)->Repetitions(9)->Unit(benchmark::kMicrosecond);

// Every frame timed alone; the counters are medians and percentiles of them.
void BM_GameFrameCpu(benchmark::State& state) {
    constexpr int kFrames = 10'000;
    bench::GameWorldOptions options;
    options.workerMode = WorkerMode::Threads;
    options.frameSeconds = 1.0 / 120.0;
    bench::GameWorld world(options);
    world.engine->runFrames(kWarmUpFrames);
    std::vector<double> wall;
    std::vector<double> cpu;
    wall.reserve(kFrames);
    cpu.reserve(kFrames);
    for (auto _ : state) {
        wall.clear();
        cpu.clear();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuSeconds();
            world.engine->runFrame();
            cpu.push_back(threadCpuSeconds() - cpuStart);
            wall.push_back(bench::secondsSince(start));
        }
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_ms"] = cpu[cpu.size() / 2] * 1e3;
    state.counters["p99_ms"] = cpu[cpu.size() * 99 / 100] * 1e3;
    state.counters["max_ms"] = cpu.back() * 1e3;
    state.counters["wall_median_ms"] = wall[wall.size() / 2] * 1e3;
    state.counters["wall_p99_ms"] = wall[wall.size() * 99 / 100] * 1e3;
    state.counters["wall_max_ms"] = wall.back() * 1e3;
    state.SetLabel(world.sceneName + world.pilotLabel());
}
BENCHMARK(BM_GameFrameCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
