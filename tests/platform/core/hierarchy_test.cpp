/*
 * Exercises the object tree in a headless world: lookups, world poses composed through parents,
 * change counts, rotation conventions and the copying of templates. Two component classes, one
 * derived from the other, carry a number, so a list of found components can be compared as a list
 * of ints. Both record themselves in one static slot when they wake, which shows who woke last.
 * That slot is shared by the tests, so a test must fill or reset it before relying on it.
 * Destruction takes effect at the end of a frame, so a frame is stepped before its result is
 * checked.
 */
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/mathf.h"
#include "support/headless_world.h"

namespace {

class Base : public Component {
public:
    DRONESIM_COMPONENT(Base)
    static inline Ref<Base> current;
    int value = 0;
    // Each instance that wakes overwrites the slot. Derived inherits this handler and therefore
    // writes to the same slot.
    void awake() override { current = this; }
};

// Adds nothing to Base, so that a search for either class shows whether inheritance is taken into
// account.
class Derived : public Base {
public:
    DRONESIM_COMPONENT(Derived)
};

const ComponentType& Base::type() {
    static const ComponentType t = ComponentType::define<Base, Component>("Base");
    return t;
}
const ComponentType& Derived::type() {
    // Naming Base as the parent is what lets a search for Base find a Derived as well.
    static const ComponentType t = ComponentType::define<Derived, Base>("Derived");
    return t;
}

void expectNear(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

using Hierarchy = HeadlessWorld;

}  // namespace

TEST_F(Hierarchy, ClassWideSlotReadsEmptyOnceItsInstanceIsDestroyed) {
    GameObject* o = create("Player");
    o->addComponent<Base>();
    EXPECT_TRUE(Base::current);
    o->destroy();
    EXPECT_TRUE(Base::current);  // destruction happens at the frame's end
    stepFrames(1);
    EXPECT_FALSE(Base::current);
    EXPECT_EQ(Base::current.get(), nullptr);
}

TEST_F(Hierarchy, FindsHonourActivityTagsInheritanceAndOrder) {
    GameObject* root = create("Root");
    GameObject* a = create("A", root);
    GameObject* b = create("B", root);
    GameObject* deep = create("Deep", b);
    // Components are added in the order 1, 3, 2, while the tree order is Root, A, B, Deep. The
    // expected {1, 2, 3} therefore proves that the search follows the tree and not the order of
    // adding.
    root->addComponent<Base>()->value = 1;
    deep->addComponent<Derived>()->value = 3;
    a->addComponent<Derived>()->value = 2;
    deep->setTag("Player");
    // Deep itself is never switched off; it counts as inactive because its parent B is.
    b->setActive(false);

    EXPECT_EQ(scene().find("Deep"), nullptr);             // active objects only
    EXPECT_EQ(scene().findByPath("Root/B/Deep"), deep);   // any object by path
    EXPECT_EQ(root->findChild("B"), b);                   // inactive children included
    EXPECT_EQ(scene().findWithTag("Player"), nullptr);
    EXPECT_EQ(deep->root(), root);

    auto values = [](const std::vector<Base*>& found) {
        std::vector<int> v;
        for (auto* c : found) v.push_back(c->value);
        return v;
    };
    EXPECT_EQ(values(root->getComponentsInChildren<Base>(true)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(values(root->getComponentsInChildren<Base>(false)), (std::vector<int>{1, 2}));
    // The upward search begins at the object itself and goes to the root: Deep gives 3, B has no
    // component, Root gives 1.
    EXPECT_EQ(values(deep->getComponentsInParent<Base>(true)), (std::vector<int>{3, 1}));
    // Root's own component is a Base and does not qualify, so the first Derived in tree order is
    // A's.
    EXPECT_EQ(root->getComponentInChildren<Derived>()->value, 2);

    // Switching B back on is enough to make Deep findable again, by tag and by a path given to
    // find.
    b->setActive(true);
    EXPECT_EQ(scene().findWithTag("Player"), deep);
    EXPECT_EQ(scene().find("Root/B/Deep"), deep);
}

TEST_F(Hierarchy, WorldPoseComposesThroughParentsAndSurvivesReparenting) {
    GameObject* parent = create("Parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = create("Child", parent);
    child->transform().setLocalPosition({0, 0, 1});

    // Forward of a parent turned right by 90 degrees is +x; scale 2 doubles it.
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    // The inverse undoes the steps in reverse: 12 - 10 leaves (2, 0, 0), turning back gives (0, 0,
    // 2), and dividing by the scale gives (0, 0, 1).
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    EXPECT_NEAR(child->transform().lossyScale().length(), 2 * std::sqrt(3.0f), 1e-4f);

    // Without a parent, local and world values coincide, so keeping the world pose means the
    // child's local scale goes from 1 to 2 and its local heading from 0 to 90.
    child->setParent(nullptr);
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().eulerAngles(), {0, 90, 0});
    expectNear(child->transform().localScale(), {2, 2, 2});
}

// Readers skip recomposing a world pose while its change count stands, so
// every write that can move an object must be counted on it.
TEST_F(Hierarchy, ChangeCountGrowsWithEveryWriteToTheObjectOrAnAncestor) {
    GameObject* root = create("Root");
    GameObject* child = create("Child", root);
    GameObject* grandChild = create("GrandChild", child);
    GameObject* sibling = create("Sibling", root);
    GameObject* elsewhere = create("Elsewhere");
    // The writes go to root, two levels above the object whose count is read. They run in this
    // order on the same objects, and the last one hangs root below elsewhere, so it has to stay
    // last.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"local position", [&] { root->transform().setLocalPosition({1, 0, 0}); }},
        {"local rotation", [&] { root->transform().setLocalEulerAngles({0, 30, 0}); }},
        {"local scale", [&] { root->transform().setLocalScale({2, 2, 2}); }},
        {"world pose", [&] { root->transform().setPositionAndRotation({0, 1, 0}, Quaternion::identity()); }},
        {"move in the tree", [&] { root->setParent(elsewhere, true); }},
    };
    for (const auto& [what, write] : writes) {
        const std::uint64_t before = grandChild->transform().changeCount();
        const std::uint64_t elsewhereBefore = elsewhere->transform().changeCount();
        write();
        EXPECT_GT(grandChild->transform().changeCount(), before) << what;
        EXPECT_EQ(elsewhere->transform().changeCount(), elsewhereBefore) << what << ": a parent is not moved";
    }
    // Counting goes downwards only: a write to child must show neither on its sibling nor on its
    // parent.
    const std::uint64_t siblingBefore = sibling->transform().changeCount();
    const std::uint64_t rootBefore = root->transform().changeCount();
    child->transform().setLocalPosition({0, 0, 3});
    EXPECT_EQ(sibling->transform().changeCount(), siblingBefore);
    EXPECT_EQ(root->transform().changeCount(), rootBefore);
}

TEST_F(Hierarchy, DroneTurnKeepsPitchAndFlipsHeading) {
    // Turning a drone around: keep its pitch, add 180 to its heading, drop the roll.
    GameObject* drone = create("Drone");
    drone->transform().setEulerAngles({10, 350, 120});
    Vector3 e = drone->transform().eulerAngles();
    // The heading becomes 350 + 180 = 530, which reads back as 530 - 360 = 170; the pitch of 10
    // stays and the roll of 120 is replaced by 0.
    drone->transform().setEulerAngles({e.x, e.y + 180, 0});
    expectNear(drone->transform().eulerAngles(), {10, 170, 0});
}

TEST_F(Hierarchy, RotateAndLookAtFollowTheAxisConventions) {
    GameObject* o = create("O");
    o->transform().rotate({0, 90, 0});                       // turn right
    expectNear(o->transform().forward(), {1, 0, 0});
    // After the first turn, forward lies along the world's x axis, so turning about that axis
    // would leave it unchanged. Only a turn about the object's own right axis points it down.
    o->transform().rotate({90, 0, 0}, Space::Self);          // nose down about own right axis
    expectNear(o->transform().forward(), {0, -1, 0});
    o->transform().setRotation(Quaternion::identity());
    o->transform().setPosition({1, 2, 3});
    // The target is 7 units further along z with equal x and y, so forward must be exactly +z.
    o->transform().lookAt({1, 2, 10});
    expectNear(o->transform().forward(), {0, 0, 1});
    o->transform().translate({0, 0, 2});
    expectNear(o->transform().position(), {1, 2, 5});
}

TEST_F(Hierarchy, InstantiateCopiesTreeAndValuesAndWakesTheCopyAsAWhole) {
    GameObject* templ = scene().createTemplate("Spark");
    // The values are set on the template after the components are added, so the copy must take
    // over 7 and 8 and not the default 0.
    templ->addComponent<Base>()->value = 7;
    GameObject* part = scene().createObject("Part", templ);
    part->addComponent<Derived>()->value = 8;
    EXPECT_FALSE(templ->isLive());
    // Emptying the slot first ensures that what it holds afterwards was put there by the copy.
    Base::current.reset();

    GameObject* copy = scene().instantiate(*scene().templateNamed("Spark"), Vector3{1, 2, 3}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLive());
    EXPECT_EQ(copy->getComponent<Base>()->value, 7);
    EXPECT_EQ(copy->findChild("Part")->getComponent<Derived>()->value, 8);
    // Part has no offset of its own, so it lands exactly on the position given for the copy.
    expectNear(copy->findChild("Part")->transform().position(), {1, 2, 3});
    // The last to wake was the copy's child, not the template.
    EXPECT_EQ(Base::current.get(), copy->findChild("Part")->getComponent<Derived>());
}
