/*
 * Checks that switching one object on or off carries over to its group: the members with the same
 * index below the same master. The tests build a tree under a switched-off root, and show() then
 * wakes it in one go. After that they flip single objects and read activeSelf and the status field
 * of the others. What a component needs at waking, such as isMaster, index or isActive, is
 * therefore set in the addComponent callbacks, ahead of show().
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud/synch_status.h"
#include "platform/core/game_object.h"
#include "support/headless_world.h"

namespace {

// Builds a tree under an inactive root and then shows it, as a scene load
// does: masters wake before the members below them.
class SynchWorld : public HeadlessWorld {
protected:
    SynchWorld() {
        m_root = create("HUD");
        // Goes off before anything is added below it; otherwise a component would wake as it is
        // added, before the rest of its group exists.
        m_root->setActive(false);
    }

    GameObject* master(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = create(name, parent ? parent : m_root);
        o->addComponent<SynchStatus>([](SynchStatus& s) { s.isMaster = true; });
        return o;
    }
    GameObject* member(const std::string& name, GameObject* parent, int index, bool isShown = false) {
        GameObject* o = create(name, parent);
        // Set before the component is added, so isShown is the state the member finds on waking
        // and not a switch it reacts to.
        o->setActive(isShown);
        o->addComponent<SynchStatus>([&](SynchStatus& s) { s.index = index; });
        return o;
    }
    void show() { m_root->setActive(true); }
    // Compares the object's own switch, so an object below a hidden ancestor still counts as
    // shown.
    static bool shown(const std::vector<GameObject*>& objects, bool isShown) {
        for (GameObject* o : objects)
            if (o->activeSelf() != isShown) return false;
        return true;
    }

private:
    GameObject* m_root;
};

TEST_F(SynchWorld, OneMemberSwitchesItsGroupBothWaysAndLeavesOtherGroups) {
    GameObject* m = master("Display");
    GameObject* a = member("GearA", m, 1);
    GameObject* b = member("GearB", m, 1);
    // GearC hangs below a plain object, so both its search for the master and the switching of the
    // group have to pass a level without a SynchStatus.
    GameObject* c = member("GearC", create("Deep", m), 1);
    GameObject* flaps = member("Flaps", m, 2);
    show();
    ASSERT_TRUE(shown({a, b, c, flaps}, false));

    b->setActive(true);
    EXPECT_TRUE(shown({a, b, c}, true));
    EXPECT_FALSE(flaps->activeSelf());
    EXPECT_TRUE(a->getComponent<SynchStatus>()->status);

    // A different member than the one that switched the group on, and the one nested deeper.
    c->setActive(false);
    EXPECT_TRUE(shown({a, b, c}, false));
    EXPECT_FALSE(b->getComponent<SynchStatus>()->status);

    flaps->setActive(true);
    EXPECT_TRUE(shown({a, b, c}, false));
}

TEST_F(SynchWorld, HidingAnAncestorPropagatesNothingAndKeepsStatus) {
    GameObject* m = master("Display");
    GameObject* group = create("Left", m);
    GameObject* a = member("GearA", group, 1, true);
    GameObject* b = member("GearB", m, 1, false);
    show();
    ASSERT_TRUE(b->activeSelf()) << "a member shown at start switches its group on";

    // GearA becomes inactive through its parent while its own switch stays on. That must not pass
    // for GearA being switched off, or GearB would go off with it.
    group->setActive(false);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(a->getComponent<SynchStatus>()->status);
    group->setActive(true);
    EXPECT_TRUE(shown({a, b}, true));
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());
}

TEST_F(SynchWorld, MemberUnderASwitchedOffMasterFindsNoneAndLogsIt) {
    GameObject* m = create("Display", nullptr);
    // Moved below the switched-off root before the component is added, so this master too wakes in
    // show().
    m->setParent(scene().find("HUD"));
    m->addComponent<SynchStatus>([](SynchStatus& s) {
        s.isMaster = true;
        // A master that is not active does not count as one. GearA's search then ends empty: it
        // logs the warning, drops its own isActive and leaves GearB off.
        s.isActive = false;
    });
    GameObject* a = member("GearA", m, 1, true);
    GameObject* b = member("GearB", m, 1);
    show();
    EXPECT_TRUE(logged().contains(LogLevel::Warning, "GameObject GearA missing SynchStatus MasterParent!"));
    EXPECT_FALSE(a->getComponent<SynchStatus>()->isActive);
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(SynchWorld, SameGroupNumberUnderTwoMastersStaysApart) {
    GameObject* left = master("LeftDisplay");
    GameObject* right = master("RightDisplay");
    GameObject* leftA = member("GearA", left, 1);
    GameObject* leftB = member("GearB", left, 1);
    GameObject* rightA = member("GearA", right, 1);
    show();
    leftA->setActive(true);
    EXPECT_TRUE(leftB->activeSelf());
    EXPECT_FALSE(rightA->activeSelf());
}

TEST_F(SynchWorld, NestedMastersReachDownwardOnly) {
    GameObject* outer = master("Display");
    GameObject* inner = master("Panel", outer);
    GameObject* outerA = member("OuterA", outer, 1);
    GameObject* outerB = member("OuterB", outer, 1);
    GameObject* innerA = member("InnerA", inner, 1);
    GameObject* innerB = member("InnerB", inner, 1);
    GameObject* onInner = inner;   // a member on the master's own object binds to it
    onInner->addComponent<SynchStatus>([](SynchStatus& s) { s.index = 3; });
    show();
    // Panel carries two components: entry 0 is the master added by master(), entry 1 the member
    // with index 3.
    EXPECT_EQ(onInner->getComponents<SynchStatus>()[1]->masterParent.get(), inner->getComponent<SynchStatus>());

    // InnerA and OuterA share index 1, so the nearest master alone decides that InnerB follows and
    // the outer pair stays off.
    innerA->setActive(true);
    EXPECT_EQ(innerA->getComponent<SynchStatus>()->masterParent.get(), inner->getComponent<SynchStatus>());
    EXPECT_TRUE(innerB->activeSelf());
    EXPECT_FALSE(outerA->activeSelf());
    EXPECT_FALSE(outerB->activeSelf());

    innerA->setActive(false);
    innerB->setActive(false);
    // Display reaches its whole subtree, including members bound to Panel. Both inner members were
    // switched off just before, so OuterA must be what brings them back.
    outerA->setActive(true);
    EXPECT_TRUE(shown({outerA, outerB, innerA, innerB}, true));
}

}  // namespace
