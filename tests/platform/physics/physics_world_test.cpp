#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"

namespace {

// Two boxes in a row along +z, a ground plane below and a trigger zone further on.
class RaycastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        nearBox = at("Near", {0, 0, 5});
        addBox(nearBox, {1, 1, 1});
        addBox(at("Far", {0, 0, 10}), {1, 1, 1});
        at("Ground", {0, -2, 0})->addComponent<PlaneCollider>();
        addBox(at("Zone", {0, 0, 20}), {2, 2, 2}, true);
    }
    GameObject* nearBox = nullptr;
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hitTriggers;
    const char* expected;   // "" = no hit
    float distance;
    Vector3 normal;
};

class RaycastCases : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, ReportsTheNearestColliderAlongTheRay) {
    const RayCase& c = GetParam();
    auto hit = physics->raycast(c.origin, c.direction, c.maxDistance, c.hitTriggers);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(hit) << "hit " << hit->gameObject->name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), c.expected);
    EXPECT_EQ(hit->collider->gameObject(), hit->gameObject);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    expectNear(hit->point, c.origin + c.direction.normalized() * c.distance, 1e-3f);
    expectNear(hit->normal, c.normal, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, RaycastCases,
    ::testing::Values(
        RayCase{"FindsTheNearerOfTwo", {0, 0, 0}, {0, 0, 1}, 100, true, "Near", 4.5f, {0, 0, -1}},
        RayCase{"DirectionNeedNotBeUnitLength", {0, 0, 0}, {0, 0, 7}, 100, true, "Near", 4.5f, {0, 0, -1}},
        RayCase{"SkipsTheColliderItStartsIn", {0, 0, 5}, {0, 0, 1}, 100, true, "Far", 4.5f, {0, 0, -1}},
        RayCase{"StopsAtItsLength", {0, 0, 0}, {0, 0, 1}, 4.4f, true, "", 0, {}},
        RayCase{"PointingAwayFindsNothing", {0, 0, 0}, {0, 0, -1}, 100, true, "", 0, {}},
        RayCase{"ZeroDirectionFindsNothing", {0, 0, 0}, {0, 0, 0}, 100, true, "", 0, {}},
        RayCase{"HitsTheGroundPlaneFromAbove", {0, 5, 0}, {0, -1, 0}, 100, true, "Ground", 7, {0, 1, 0}},
        RayCase{"SlantedOntoTheGroundPlane", {0, 0, 0}, {0, -1, 1}, 100, true, "Ground", 2 * std::sqrt(2.0f),
                {0, 1, 0}},
        RayCase{"PassesUpThroughTheGroundPlane", {0, -5, 0}, {0, 1, 0}, 100, true, "", 0, {}},
        RayCase{"HitsTriggersUnlessAskedNot", {0, 0, 15}, {0, 0, 1}, 100, true, "Zone", 4, {0, 0, -1}},
        RayCase{"CanSkipTriggers", {0, 0, 15}, {0, 0, 1}, 100, false, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every ray of the table cast in one batch, after a move that only the
// batch's own update of the world can have seen.
TEST_F(RaycastTest, BatchAnswersAsTheRaysOneByOne) {
    const std::vector<RayCase> cases = {
        RayCase{"Near", {0, 0, 0}, {0, 0, 1}, 100, true, "", 0, {}},
        RayCase{"Inside", {0, 0, 5}, {0, 0, 1}, 100, true, "", 0, {}},
        RayCase{"Short", {0, 0, 0}, {0, 0, 1}, 4.4f, true, "", 0, {}},
        RayCase{"Zero", {0, 0, 0}, {0, 0, 0}, 100, true, "", 0, {}},
        RayCase{"Ground", {0, 0, 0}, {0, -1, 1}, 100, true, "", 0, {}},
        RayCase{"Trigger", {0, 0, 15}, {0, 0, 1}, 100, true, "", 0, {}},
        RayCase{"NoTrigger", {0, 0, 15}, {0, 0, 1}, 100, false, "", 0, {}},
    };
    nearBox->transform().setPosition({0, 0, 3});
    std::vector<PhysicsWorld::Ray> rays;
    for (const RayCase& c : cases) rays.push_back({c.origin, c.direction, c.maxDistance, c.hitTriggers});
    std::vector<std::optional<RaycastHit>> hits(rays.size());
    physics->raycasts(rays, hits);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RayCase& c = cases[i];
        auto alone = physics->raycast(c.origin, c.direction, c.maxDistance, c.hitTriggers);
        ASSERT_EQ(hits[i].has_value(), alone.has_value()) << c.name;
        if (!alone) continue;
        EXPECT_EQ(hits[i]->collider, alone->collider) << c.name;
        EXPECT_EQ(hits[i]->distance, alone->distance) << c.name;
        EXPECT_EQ(hits[i]->normal, alone->normal) << c.name;
    }
    ASSERT_TRUE(hits[0]);
    EXPECT_NEAR(hits[0]->distance, 2.5f, 1e-3) << "the moved box";
}

TEST_F(RaycastTest, SwitchedOffColliderIsMissedUntilItComesBack) {
    nearBox->setActive(false);
    auto hit = physics->raycast({0, 0, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Far");

    nearBox->setActive(true);
    hit = physics->raycast({0, 0, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, nearBox);
}

TEST_F(RaycastTest, MovedStaticColliderIsHitWhereItNowIs) {
    nearBox->transform().setPosition({0, 0, 3});
    auto hit = physics->raycast({0, 0, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
}

// A change made to the near box (or its object) between two ray casts along
// +z from the origin; the second cast must see it.
struct ChangeCase {
    const char* name;
    std::function<void(GameObject& box, BoxCollider& collider)> change;
    bool hitTriggers;
    const char* expected;   // the object hit
    float distance;
};

class RaycastAfterChange : public RaycastTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RaycastAfterChange, SeesTheColliderAsItNowIs) {
    const ChangeCase& c = GetParam();
    auto before = physics->raycast({0, 0, 0}, Vector3::forward(), 100, c.hitTriggers);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->gameObject, nearBox);

    c.change(*nearBox, *nearBox->getComponent<BoxCollider>());
    auto after = physics->raycast({0, 0, 0}, Vector3::forward(), 100, c.hitTriggers);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->gameObject->name(), c.expected);
    EXPECT_NEAR(after->distance, c.distance, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, RaycastAfterChange,
    ::testing::Values(
        ChangeCase{"MovedCloser", [](GameObject& o, BoxCollider&) { o.transform().setPosition({0, 0, 3}); }, true,
                   "Near", 2.5f},
        ChangeCase{"MovedOffTheRay", [](GameObject& o, BoxCollider&) { o.transform().setPosition({3, 0, 5}); },
                   true, "Far", 9.5f},
        ChangeCase{"GrownLonger", [](GameObject&, BoxCollider& b) { b.size = {1, 1, 4}; }, true, "Near", 3},
        ChangeCase{"ShrunkOffTheRay",
                   [](GameObject& o, BoxCollider& b) {
                       o.transform().setPosition({0.4f, 0, 5});
                       b.size = {0.1f, 1, 1};
                   },
                   true, "Far", 9.5f},
        ChangeCase{"CentreShifted", [](GameObject&, BoxCollider& b) { b.center = {0, 0, -2}; }, true, "Near", 2.5f},
        ChangeCase{"ScaledByTheObject", [](GameObject& o, BoxCollider&) { o.transform().setLocalScale({1, 1, 3}); },
                   true, "Near", 3.5f},
        ChangeCase{"TurnedIntoATrigger", [](GameObject&, BoxCollider& b) { b.isTrigger = true; }, false, "Far", 9.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, KinematicBodyIsHitWhereItWasPlaced) {
    GameObject* lift = at("Lift", {0, 0, 30});
    addBox(lift, {1, 1, 1});
    Rigidbody* body = lift->addComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    ASSERT_TRUE(physics->raycast({0, 0, 25}, Vector3::forward(), 10));

    body->setPosition({0, 0, 27});
    auto hit = physics->raycast({0, 0, 25}, Vector3::forward(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, lift);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3);
}

// Gate detectors take turns: at every pass one leaves the world and another
// joins, the joining one in the room the other left. Each must count as
// itself, with nothing carried over from the one before.
TEST_F(RaycastTest, CollidersTakingTurnsEachCountAsThemselves) {
    GameObject* first = at("First", {0, 5, 5});
    BoxCollider* firstBox = addBox(first, {-1, 1, 1});
    GameObject* second = at("Second", {0, 5, 8});
    SphereCollider* secondSphere = addSphere(second, 1, true);
    secondSphere->setEnabled(false);
    stepFrames(1);
    ASSERT_TRUE(logged().contains(LogLevel::Error, "BoxCollider size (-1, 1, 1) is negative or not a number: using its magnitude (0 if not a number)"));

    for (int pass = 0; pass < 6; ++pass) {
        const bool isFirst = pass % 2 == 0;
        firstBox->setEnabled(isFirst);
        secondSphere->setEnabled(!isFirst);
        stepFrames(1);
        auto hit = physics->raycast({0, 5, 0}, Vector3::forward(), 100);
        ASSERT_TRUE(hit) << pass;
        EXPECT_EQ(hit->gameObject, isFirst ? first : second) << pass;
        EXPECT_NEAR(hit->distance, isFirst ? 4.5f : 7.0f, 1e-3f) << pass;
        EXPECT_EQ(hit->collider->isTrigger, !isFirst) << pass;
        EXPECT_EQ(physics->raycast({0, 5, 0}, Vector3::forward(), 100, false).has_value(), isFirst) << pass;
    }

    // A newcomer's bad size is its own to report, whatever joined before it.
    logged().clear();
    addBox(at("Newcomer", {0, 5, 3}), {1, -2, 1});
    stepFrames(1);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "BoxCollider size (1, -2, 1) is negative or not a number: using its magnitude (0 if not a number)"));
    auto hit = physics->raycast({0, 5, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Newcomer");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, CollidersThatNeitherMoveNorChangeCostNoUpdate) {
    ASSERT_TRUE(physics->raycast({0, 0, 0}, Vector3::forward(), 100));
    stepFrames(1);
    const std::uint64_t settled = physics->colliderUpdateCount();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(physics->raycast({0, 0, 0}, Vector3::forward(), 100));
        stepFrames(1);
    }
    EXPECT_EQ(physics->colliderUpdateCount(), settled);

    nearBox->transform().setPosition({0, 0, 4});
    ASSERT_TRUE(physics->raycast({0, 0, 0}, Vector3::forward(), 100));
    ASSERT_TRUE(physics->raycast({0, 0, 0}, Vector3::forward(), 100));
    EXPECT_EQ(physics->colliderUpdateCount(), settled + 1);
}

TEST_F(RaycastTest, NamesWhichColliderOfACompoundBodyWasHit) {
    GameObject* drone = at("Drone", {10, 0, 0});
    GameObject* arm = at("Arm", {0, 0, 2}, drone);
    BoxCollider* armCollider = addBox(arm, {0.5f, 0.5f, 0.5f});
    BoxCollider* hullCollider = addBox(drone, {1, 1, 1});
    addFreeBody(drone);

    auto hit = physics->raycast({10, 0, 5}, Vector3::back(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, armCollider);
    EXPECT_EQ(hit->gameObject, arm);
    EXPECT_NEAR(hit->distance, 2.75f, 1e-3);

    hit = physics->raycast({10, 5, 0}, Vector3::down(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, hullCollider);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
}

// A ray reaches the box around a sphere long before the sphere itself, and
// a small box in that corner before either: the box's hit is the answer,
// though the sphere is reached first. Both static, and as parts of a body.
class RaycastNearerPart : public RaycastTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RaycastNearerPart, IsFoundThoughAnotherIsReachedFirst) {
    GameObject* ball = at("Ball", {10, 0, 10});
    addSphere(ball, 1);
    GameObject* corner = at("Corner", {0.7f, 0.7f, -0.6f}, GetParam() ? ball : nullptr);
    if (!GetParam()) corner->transform().setLocalPosition({10.7f, 0.7f, 9.4f});
    addBox(corner, {0.2f, 0.2f, 0.2f});
    if (GetParam()) addFreeBody(ball);

    auto hit = physics->raycast({10.7f, 0.7f, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, corner);
    EXPECT_NEAR(hit->distance, 9.3f, 1e-3);
    // Without the corner box, the sphere is hit well behind it.
    corner->setActive(false);
    hit = physics->raycast({10.7f, 0.7f, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, ball);
    EXPECT_NEAR(hit->distance, 10 - std::sqrt(0.02f), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Raycast, RaycastNearerPart, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PartsOfABody" : "Static"; });

TEST_F(RaycastTest, FollowsTheEnginesRotationOfAShape) {
    // A thin 4 m slab turned 30 degrees to the right: its long axis points to
    // +x+z, so a ray along +x at z = 1.5 meets its near face at x = 0.7506.
    GameObject* slab = at("Slab", {0, 0, 0});
    slab->transform().setEulerAngles({0, 30, 0});
    addBox(slab, {0.2f, 1, 4});
    auto hit = physics->raycast({-10, 0, 1.5f}, Vector3::right(), 30);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, slab);
    EXPECT_NEAR(hit->point.x, 0.7506f, 1e-3);
    expectNear(hit->normal, {-std::cos(Mathf::kPi / 6), 0, std::sin(Mathf::kPi / 6)}, 1e-3f);
}

TEST_F(RaycastTest, ScaledObjectsScaleTheirShapes) {
    GameObject* big = at("Big", {0, 0, 30});
    big->transform().setLocalScale({1, 1, 4});
    addBox(big, {1, 1, 1});
    GameObject* ball = at("Ball", {0, 0, 40});
    ball->transform().setLocalScale({3, 1, 1});
    addSphere(ball, 0.5f);

    auto hit = physics->raycast({0, 0, 25}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3, 1e-3);   // face at 30 - 2
    hit = physics->raycast({0, 0, 35}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3);   // radius 0.5 × 3
}

TEST_F(RaycastTest, CapsuleLiesAlongItsDirectionAxis) {
    GameObject* pipe = at("Pipe", {0, 0, 30});
    pipe->addComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.radius = 0.5f;
        c.height = 3;
        c.direction = 0;
    });
    auto fromSide = physics->raycast({5, 0, 30}, Vector3::left(), 10);
    ASSERT_TRUE(fromSide);
    EXPECT_NEAR(fromSide->distance, 3.5f, 1e-3);   // the cap's tip at x = 1.5
    auto fromAbove = physics->raycast({1, 5, 30}, Vector3::down(), 10);
    ASSERT_TRUE(fromAbove);
    EXPECT_NEAR(fromAbove->distance, 4.5f, 1e-3);   // over the straight part
    EXPECT_FALSE(physics->raycast({0, 5, 31}, Vector3::down(), 6));   // beside it, short of the ground
}

// Lifts a drone by four propeller forces that wobble with time and the seeded
// random generator, so it tumbles into the obstacles.
class WobblyPilot : public Component {
public:
    DRONESIM_COMPONENT(WobblyPilot)
    std::vector<GameObject*> props;
    void fixedUpdate() override {
        auto* body = gameObject()->getComponent<Rigidbody>();
        float t = time().time();
        for (std::size_t i = 0; i < props.size(); ++i) {
            float lift = 2.8f + 1.5f * std::sin(3 * t + static_cast<float>(i)) + engine().random().range(-0.5f, 0.5f);
            body->addForceAtPosition(transform().up() * lift, props[i]->transform().position());
        }
        body->addRelativeTorque({0, 0.02f, 0});
    }
};

const ComponentType& WobblyPilot::type() {
    static const ComponentType t = ComponentType::define<WobblyPilot, Component>("WobblyPilot");
    return t;
}

class PhysicsWorldTest : public PhysicsFixture {
protected:
    struct Run {
        std::vector<float> poses;
        int collisions = 0;
    };

    Run flyOnce() {
        freshWorld();
        at("Ground", {0, 0, 0})->addComponent<PlaneCollider>();
        for (int i = 0; i < 6; ++i) {
            float x = 1.5f * static_cast<float>(i - 3);
            GameObject* post = at("Post", {x, 1, 1.2f + 0.3f * static_cast<float>(i % 2)});
            addBox(post, {0.4f, 2, 0.4f});
        }
        GameObject* drone = at("Drone", {0, 0.5f, 0});
        addBox(drone, {0.5f, 0.1f, 0.5f});
        std::vector<GameObject*> props;
        for (Vector3 p : {Vector3{0.3f, 0.05f, 0.3f}, Vector3{-0.3f, 0.05f, 0.3f}, Vector3{-0.3f, 0.05f, -0.3f},
                          Vector3{0.3f, 0.05f, -0.3f}}) {
            props.push_back(at("Prop", p, drone));
            addSphere(props.back(), 0.1f);
        }
        addSphere(at("Feeler", {0, 0, 0.5f}, drone), 0.15f, true);
        Rigidbody* body = drone->addComponent<Rigidbody>();
        drone->addComponent<WobblyPilot>([&](WobblyPilot& p) { p.props = props; });
        ContactJournal* j = journal(drone);
        body->setVelocity({0.5f, 0, 1});

        Run run;
        for (int frame = 0; frame < 300; ++frame) {
            stepFrames(1);
            Vector3 p = drone->transform().position();
            Quaternion q = drone->transform().rotation();
            Vector3 v = body->velocity();
            run.poses.insert(run.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
        }
        run.collisions = j->count("collisionEnter") + j->count("triggerEnter");
        return run;
    }
};

TEST_F(PhysicsWorldTest, TwoIdenticalRunsGiveBitIdenticalPoses) {
    Run first = flyOnce();
    Run second = flyOnce();
    // Not a vacuous match: the drone flew, turned and hit things.
    EXPECT_GT(first.collisions, 2);
    ASSERT_EQ(first.poses.size(), second.poses.size());
    EXPECT_EQ(std::memcmp(first.poses.data(), second.poses.data(), first.poses.size() * sizeof(float)), 0);
}

// Rays aimed all around the surfaces of shapes of every kind, turned,
// scaled and set off-centre, alone and as parts of a moving body, many of
// them grazing, among a ring of posts, while static colliders move, leave
// and join between the batches: leaving out the exact test of the colliders
// a ray passes clear of, or finding the candidates through the world's own
// bounds instead of Bullet's broadphase, must not change one bit of any
// answer.
struct RayShortcut {
    const char* name;
    PhysicsWorldOptions options;
};

void PrintTo(const RayShortcut& c, std::ostream* out) { *out << c.name; }

class RayShortcuts : public PhysicsFixture, public ::testing::WithParamInterface<RayShortcut> {
protected:
    struct Answer {
        std::string object;   // "" = no hit
        float numbers[7] = {};   // distance, point, normal
    };
    struct Result {
        std::vector<Answer> answers;
        int hits = 0;
        int bodyHits = 0;
        std::map<std::string, int> hitsOn;   // by object
    };

    Result castAll(PhysicsWorldOptions options) {
        freshWorld(options);
        GameObject* slab = at("Slab", {0, 1, 8});
        slab->transform().setEulerAngles({10, 30, 0});
        slab->transform().setLocalScale({2, 1, 0.5f});
        addBox(slab, {0.2f, 1, 4})->center = {0.1f, 0, 0.3f};
        GameObject* ball = at("Ball", {-6, 0, 4});
        ball->transform().setLocalScale({1.5f, 1, 1});
        addSphere(ball, 0.7f);
        for (int axis = 0; axis < 3; ++axis) {
            GameObject* post = at("Post" + std::to_string(axis), {6, 0, 3.0f * static_cast<float>(axis)});
            post->transform().setEulerAngles({0, 20, 15});
            post->addComponent<CapsuleCollider>([&](CapsuleCollider& c) {
                c.radius = 0.3f;
                c.height = 2.5f;
                c.direction = axis;
            });
        }
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * Mathf::kPi / 8;
            GameObject* picket = at("Picket" + std::to_string(i), {9 * std::cos(angle), 0, 9 * std::sin(angle)});
            picket->transform().setEulerAngles({0, static_cast<float>(i) * 11, 0});
            addBox(picket, {0.3f, 3, 0.3f});
        }
        GameObject* ground = at("Ground", {0, -3, 0});
        ground->transform().setEulerAngles({4, 0, -3});
        ground->addComponent<PlaneCollider>();
        BoxCollider* zone = addBox(at("Zone", {0, 0, -6}), {2, 2, 2}, true);
        // Boxes that rays stop just short of or just inside.
        addBox(at("Edge", {0, 5, -8}), {1, 1, 1});
        GameObject* edgeBody = at("EdgeBody", {3, 5, -8});
        addBox(edgeBody, {1, 1, 1});
        addFreeBody(edgeBody);
        // Two boxes in the same place: as near as each other, the older one counts.
        addBox(at("TwinA", {-3, 0, -4}), {1, 1, 1});
        addBox(at("TwinB", {-3, 0, -4}), {1, 1, 1});
        // A pack of bodies flying in a row, each a compound of parts that
        // a ray through the pack crosses one after another.
        GameObject* drones[3] = {};
        for (int i = 0; i < 3; ++i) {
            const float f = static_cast<float>(i);
            GameObject* drone = drones[i] = at("Drone" + std::to_string(i), {-1.2f * f, 0.05f * f, -1.6f * f});
            drone->transform().setEulerAngles({0, 45 + 7 * f, 5 - 3 * f});
            addBox(drone, {0.4f, 0.1f, 0.4f});
            GameObject* arm = at("Arm", {0.4f, 0, 0.4f}, drone);
            arm->transform().setEulerAngles({0, 30, 0});
            addBox(arm, {0.3f, 0.02f, 0.3f});
            addBox(at("OtherArm", {-0.4f, 0, -0.4f}, drone), {0.3f, 0.02f, 0.3f});
            addSphere(at("Nose", {0, 0, 0.5f}, drone), 0.1f);
            addFreeBody(drone)->setVelocity({3, 0, 4});
        }
        stepFrames(2);   // the moving bodies' bounds now reach ahead

        // The bodies first, before they move on.
        const Vector3 targets[] = {drones[0]->transform().position(), drones[2]->transform().position(),
                                   {0, 1, 8}, {-6, 0, 4}, {6, 0, 0}, {6, 0, 3}, {6, 0, 6}, {0, -3, 0},
                                   {0, 0, -6}, {9, 0, 0}, {0, 0, 9}, {-3, 0, -4}};
        Random random(7);
        Result result;
        int batch = 0;
        for (const Vector3& target : targets) {
            // Between batches, statics are placed anew, leave and join.
            switch (batch++) {
                case 3: ball->transform().setPosition({-5.5f, 0, 4}); break;
                case 4: zone->setEnabled(false); break;
                case 5: addBox(at("Late", {3, 0, -3}), {1, 2, 1}); break;
                case 6: zone->setEnabled(true); break;
                case 7: slab->transform().setEulerAngles({10, 35, 0}); break;
                default: break;
            }
            std::vector<PhysicsWorld::Ray> rays;
            // Level rays that graze the thin parts of a body and the slab,
            // passing within millimetres of their faces, hitting or not.
            for (GameObject* grazed : {drones[0], drones[2], slab}) {
                const Vector3 centre = grazed->transform().position();
                for (int i = 0; i < 24; ++i) {
                    const float height = 0.0025f * static_cast<float>(i - 12);
                    const float angle = 0.4f * static_cast<float>(i);
                    const Vector3 way{std::cos(angle), 0, std::sin(angle)};
                    rays.push_back({centre + Vector3{0, height + 0.05f, 0} - way * 3.0f, way, 6, false});
                }
            }
            // Rays that end a hair's breadth before or beyond a face, straight
            // down or slanted.
            for (float faceX : {0.0f, 3.0f}) {
                const Vector3 face{faceX + 0.1f, 5.5f, -8.1f};
                for (const Vector3 way : {Vector3{0, -1, 0}, Vector3{1, -2, 0.5f}.normalized()})
                    for (float gap : {-0.002f, -0.0005f, 0.0001f, 0.0005f, 0.0009f, 0.002f, 0.008f}) {
                        const float before = gap / -way.y;
                        rays.push_back({face - way * 3.0f, way, 3.0f - before, false});
                    }
            }
            for (int i = 0; i < 150; ++i) {
                Vector3 aim = target + Vector3{random.range(-2.0f, 2.0f), random.range(-2.0f, 2.0f),
                                               random.range(-2.0f, 2.0f)} * random.range(0.0f, 1.0f);
                Vector3 origin = target + Vector3{random.range(-9.0f, 9.0f), random.range(-2.0f, 4.0f),
                                                  random.range(-9.0f, 9.0f)};
                rays.push_back({origin, aim - origin, random.range(2.0f, 20.0f), random.value() < 0.5f});
            }
            // Every other batch in threes, as a caller that casts a fan of rays.
            std::vector<std::optional<RaycastHit>> hits(rays.size());
            for (std::size_t i = 0; i < rays.size(); i += 3) {
                const std::size_t n = std::min<std::size_t>(3, rays.size() - i);
                if (batch % 2 == 0) {
                    physics->raycasts(std::span(rays).subspan(i, n), std::span(hits).subspan(i, n));
                } else {
                    for (std::size_t k = i; k < i + n; ++k) {
                        const PhysicsWorld::Ray& r = rays[k];
                        hits[k] = physics->raycast(r.origin, r.direction, r.maxDistance, r.hitTriggers);
                    }
                }
            }
            for (const auto& hit : hits) {
                Answer a;
                if (hit) {
                    a.object = hit->gameObject->name();
                    float numbers[7] = {hit->distance, hit->point.x, hit->point.y, hit->point.z,
                                        hit->normal.x, hit->normal.y, hit->normal.z};
                    std::memcpy(a.numbers, numbers, sizeof numbers);
                    ++result.hits;
                    result.bodyHits += hit->collider->attachedRigidbody() != nullptr;
                    ++result.hitsOn[a.object];
                }
                result.answers.push_back(a);
            }
            stepFrames(1);   // Bullet sorts its resting statics into its other tree
        }
        return result;
    }
};

TEST_P(RayShortcuts, AnswerBitForBitAsBulletsFullTest) {
    Result quick = castAll(GetParam().options);
    Result full = castAll({.skipsClearRayTests = false, .usesOwnRayBounds = false});
    // Not vacuous: many rays hit, some of them the moving body's parts, and many missed.
    EXPECT_GT(full.hits, 300);
    EXPECT_GT(full.bodyHits, 10);
    for (const char* part : {"Drone0", "Drone2", "Arm", "OtherArm", "Nose", "TwinA", "Edge", "EdgeBody"})
        EXPECT_GT(full.hitsOn[part], 0) << part;
    EXPECT_EQ(full.hitsOn["TwinB"], 0);
    EXPECT_LT(full.hits, static_cast<int>(full.answers.size()) - 300);
    ASSERT_EQ(quick.answers.size(), full.answers.size());
    for (std::size_t i = 0; i < full.answers.size(); ++i) {
        EXPECT_EQ(quick.answers[i].object, full.answers[i].object) << "ray " << i;
        EXPECT_EQ(std::memcmp(quick.answers[i].numbers, full.answers[i].numbers, sizeof full.answers[i].numbers), 0)
            << "ray " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, RayShortcuts,
    ::testing::Values(RayShortcut{"ClearTestsSkipped", {.skipsClearRayTests = true, .usesOwnRayBounds = false}},
                      RayShortcut{"OwnBounds", {.skipsClearRayTests = false, .usesOwnRayBounds = true}},
                      RayShortcut{"Both", {.skipsClearRayTests = true, .usesOwnRayBounds = true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
