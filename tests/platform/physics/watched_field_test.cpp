#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "physics_fixture.h"
#include "platform/core/component_type.h"
#include "platform/core/scene.h"
#include "platform/fields/field_context.h"
#include "platform/fields/scene_json.h"

namespace {

// Scene data applied to a live component, the way the loader applies a
// scene entry's fields to a component that already exists.
class PlainContext : public FieldContext {
public:
    bool requestReference(ReferenceRequest) override { return fail("takes no references"); }
};

void setFromSceneData(Component& c, const std::string& field, const SceneJson& value) {
    const FieldInfo* info = c.componentType().findField(field);
    ASSERT_NE(info, nullptr) << field;
    PlainContext context;
    ASSERT_TRUE(info->set(&c, value, context)) << context.failure();
}

// How a field is written once the collider or body has joined the world.
enum class WritePath {
    Assigned,     // game code assigning the public field
    SceneData,    // the field's scene codec
    OnACopy,      // assigned on a copy of the object (a template instance), the original gone
};

std::string pathName(WritePath p) {
    switch (p) {
        case WritePath::Assigned: return "Assigned";
        case WritePath::SceneData: return "SceneData";
        case WritePath::OnACopy: return "OnACopy";
    }
    return "";
}

// A collider on "Target" at (0, 0, 5), a ray along +z from the origin before
// and after one of its fields is written: the second must see the write,
// however it was made.
struct ColliderWrite {
    const char* name;
    std::function<Collider*(GameObject&)> make;
    float distanceBefore;
    const char* field;
    SceneJson value;
    std::function<void(Collider&)> assign;
    float distanceAfter;   // below 0: no hit (triggers are not asked for)
};

void PrintTo(const ColliderWrite& c, std::ostream* out) { *out << c.name; }

BoxCollider* box(GameObject& o) { return o.addComponent<BoxCollider>(); }
CapsuleCollider* capsule(GameObject& o, int direction, float height) {
    return o.addComponent<CapsuleCollider>([&](CapsuleCollider& c) {
        c.direction = direction;
        c.height = height;
    });
}

const ColliderWrite kColliderWrites[] = {
    {"BoxSize", box, 4.5f, "size", SceneJson::array({1, 1, 4}),
     [](Collider& c) { static_cast<BoxCollider&>(c).size = {1, 1, 4}; }, 3},
    {"BoxCentre", box, 4.5f, "center", SceneJson::array({0, 0, -2}), [](Collider& c) { c.center = {0, 0, -2}; },
     2.5f},
    {"BoxTrigger", box, 4.5f, "isTrigger", true, [](Collider& c) { c.isTrigger = true; }, -1},
    {"SphereRadius", [](GameObject& o) -> Collider* { return o.addComponent<SphereCollider>(); }, 4.5f, "radius", 2,
     [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2; }, 3},
    {"CapsuleHeight", [](GameObject& o) -> Collider* { return capsule(o, 2, 1); }, 4.5f, "height", 4,
     [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 4; }, 3},
    {"CapsuleRadius", [](GameObject& o) -> Collider* { return capsule(o, 1, 4); }, 4.5f, "radius", 1,
     [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1; }, 4},
    {"CapsuleDirection", [](GameObject& o) -> Collider* { return capsule(o, 1, 4); }, 4.5f, "direction", 2,
     [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 2; }, 3},
};

class ColliderFieldWrite : public PhysicsFixture,
                           public ::testing::WithParamInterface<std::tuple<ColliderWrite, WritePath>> {
protected:
    std::optional<float> distance() {
        auto hit = physics->raycast({0, 0, 0}, Vector3::forward(), 100, false);
        return hit ? std::optional<float>(hit->distance) : std::nullopt;
    }
};

TEST_P(ColliderFieldWrite, IsSeenByTheNextRayCast) {
    const auto& [c, path] = GetParam();
    GameObject* target = at("Target", {0, 0, 5});
    Collider* collider = c.make(*target);
    if (path == WritePath::OnACopy) {
        GameObject* copy = scene().instantiate(*target);
        target->setActive(false);
        collider = copy->getComponent<Collider>();
        stepFrames(1);   // the copy joins at the next frame
    }
    auto before = distance();
    ASSERT_TRUE(before);
    ASSERT_NEAR(*before, c.distanceBefore, 1e-3f);

    if (path == WritePath::SceneData)
        setFromSceneData(*collider, c.field, c.value);
    else
        c.assign(*collider);
    auto after = distance();
    if (c.distanceAfter < 0) {
        EXPECT_FALSE(after);
    } else {
        ASSERT_TRUE(after);
        EXPECT_NEAR(*after, c.distanceAfter, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ColliderFieldWrite,
                         ::testing::Combine(::testing::ValuesIn(kColliderWrites),
                                            ::testing::Values(WritePath::Assigned, WritePath::SceneData,
                                                              WritePath::OnACopy)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + pathName(std::get<1>(info.param));
                         });

// A free 1 kg body pushed by 1 N at its object's origin for a step, after
// one of its fields was written: the step must use the written value.
struct BodyWrite {
    const char* name;
    const char* field;
    SceneJson value;
    std::function<void(Rigidbody&)> assign;
    Vector3 velocity;          // after the step
    Vector3 angularVelocity;
};

void PrintTo(const BodyWrite& c, std::ostream* out) { *out << c.name; }

const BodyWrite kBodyWrites[] = {
    {"Mass", "mass", 4, [](Rigidbody& r) { r.mass = 4; }, {0.25f * 0.02f, 0, 0}, {}},
    // Held in place: the force moves it no more.
    {"Kinematic", "isKinematic", true, [](Rigidbody& r) { r.isKinematic = true; }, {}, {}},
    // The push now passes 0.5 m below the centre: 0.5 N·m about z, against
    // the box's 1/6 kg·m² moved 0.5 m off its centre, 5/12 kg·m².
    {"CentreOfMass", "centerOfMass", SceneJson::array({0, 0.5f, 0}),
     [](Rigidbody& r) { r.centerOfMass = Vector3{0, 0.5f, 0}; }, {0.02f, 0, 0}, {0, 0, 0.5f / (5.0f / 12) * 0.02f}},
};

class BodyFieldWrite : public PhysicsFixture,
                       public ::testing::WithParamInterface<std::tuple<BodyWrite, WritePath>> {};

TEST_P(BodyFieldWrite, IsUsedByTheNextStep) {
    const auto& [c, path] = GetParam();
    GameObject* o = at("Box", {0, 10, 0});
    addBox(o, {1, 1, 1});
    Rigidbody* body = addFreeBody(o);
    if (path == WritePath::OnACopy) {
        GameObject* copy = scene().instantiate(*o);
        o->setActive(false);
        body = copy->getComponent<Rigidbody>();
    }
    stepFrames(1);   // joined and built
    ASSERT_EQ(body->velocity(), Vector3::zero());

    if (path == WritePath::SceneData)
        setFromSceneData(*body, c.field, c.value);
    else
        c.assign(*body);
    body->addForceAtPosition({1, 0, 0}, body->transform().position());
    stepFrames(1);
    expectNear(body->velocity(), c.velocity, 1e-6f);
    expectNear(body->angularVelocity(), c.angularVelocity, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, BodyFieldWrite,
                         ::testing::Combine(::testing::ValuesIn(kBodyWrites),
                                            ::testing::Values(WritePath::Assigned, WritePath::SceneData,
                                                              WritePath::OnACopy)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + pathName(std::get<1>(info.param));
                         });

// A write that leaves the value as built costs no rebuild, and nothing
// written costs nothing however often the world is brought up to date.
class WatchedFieldTest : public PhysicsFixture {};

TEST_F(WatchedFieldTest, OnlyAWriteThatChangesAShapeRebuildsIt) {
    BoxCollider* target = addBox(at("Target", {0, 0, 5}), {1, 1, 1});
    ASSERT_TRUE(physics->raycast({0, 0, 0}, Vector3::forward(), 100));
    const std::uint64_t built = physics->colliderUpdateCount();

    target->size = {1, 1, 1};
    target->isTrigger = false;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(physics->raycast({0, 0, 0}, Vector3::forward(), 100));
    stepFrames(3);
    EXPECT_EQ(physics->colliderUpdateCount(), built);

    target->size = {1, 1, 3};
    auto hit = physics->raycast({0, 0, 0}, Vector3::forward(), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    EXPECT_EQ(physics->colliderUpdateCount(), built + 1);
}

}  // namespace
