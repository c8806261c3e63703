/*
 * Checks which changes to the object tree also move the scene's layout version, a narrower signal
 * than the tree version. A component class counts as a layout node through its type table, either
 * marked directly or by inheriting from a marked class. For each case the test builds the same
 * small tree, runs a frame, notes both versions, applies one change and compares. The tree version
 * must grow in each case, while the layout version must change exactly when the case says so.
 */
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/headless_world.h"

namespace {

// Stand-ins for the UI's canvases and rectangles (layout nodes) and for
// anything else a scene carries.
class Node : public Component {
public:
    DRONESIM_COMPONENT(Node)
};
class SubNode : public Node {
public:
    DRONESIM_COMPONENT(SubNode)
};
class Plain : public Component {
public:
    DRONESIM_COMPONENT(Plain)
};

const ComponentType& Node::type() {
    // layoutNode() is the mark that sets this class apart from Plain, whose definition is
    // otherwise the same.
    static const ComponentType t = ComponentType::define<Node, Component>("Node").layoutNode();
    return t;
}
const ComponentType& SubNode::type() {
    // There is no mark here: SubNode counts as a node through its parent class, which
    // InheritedNodeAddedOutside verifies.
    static const ComponentType t = ComponentType::define<SubNode, Node>("SubNode");
    return t;
}
const ComponentType& Plain::type() {
    static const ComponentType t = ComponentType::define<Plain, Component>("Plain");
    return t;
}

// Ui (Node) > Panel (nothing) > Leaf (SubNode); Ui > Spacer (nothing);
// World (Plain) > Light; Holder (nothing) > Nested (Node).
struct Tree {
    // The pointers only refer to objects in the scene. A case may destroy some of them, so do not
    // use them after the change has run.
    Engine& engine;
    GameObject* ui;
    GameObject* panel;
    GameObject* leaf;
    GameObject* spacer;
    GameObject* outside;
    GameObject* light;
    GameObject* holder;
    GameObject* nested;
};

struct TreeCase {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and reach everything through the
    // Tree.
    void (*change)(Tree& tree);
    bool movesLayoutTree;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

// The layout version moves when the change happens at or below an object with a node, when a node
// itself comes or goes, or when the subtree that changes holds one. A node elsewhere under the
// same parent does not count: a new child of Holder sits beside Nested and leaves the version
// alone.
const TreeCase kTreeCases[] = {
    // What a race does to the world around the HUD.
    {"RootCreatedElsewhere", [](Tree& t) { t.engine.scene().createObject("Spark"); }, false},
    {"ChildAddedOutside", [](Tree& t) { t.engine.scene().createObject("Bulb", t.light); }, false},
    {"PlainTreeCopied", [](Tree& t) { t.engine.scene().instantiate(*t.outside); }, false},
    {"PlainObjectDestroyedOutside",
     [](Tree& t) {
         // destroy() takes effect at the end of the frame, so the case runs one itself for the
         // tree to have changed before the versions are compared.
         t.light->destroy();
         t.engine.runFrames(1);
     },
     false},
    {"PlainComponentAddedOutside", [](Tree& t) { t.light->addComponent<Plain>(); }, false},
    {"PlainComponentRemovedOutside",
     [](Tree& t) {
         t.outside->getComponent<Plain>()->destroy();
         t.engine.runFrames(1);
     },
     false},
    {"PlainObjectRenamedOutside", [](Tree& t) { t.light->setName("Lamp"); }, false},
    {"PlainObjectReparentedOutside", [](Tree& t) { t.light->setParent(nullptr); }, false},
    // Beside a node, not in it: nothing a layout reads.
    {"ChildAddedToAnAncestorOfANode", [](Tree& t) { t.engine.scene().createObject("Other", t.holder); }, false},

    {"ChildAddedBelowAnObjectInsideANode", [](Tree& t) { t.engine.scene().createObject("Row", t.panel); }, true},
    {"PlainObjectInsideANodeDestroyed",
     [](Tree& t) {
         // Spacer carries no component; it matters because its parent Ui is a node.
         t.spacer->destroy();
         t.engine.runFrames(1);
     },
     true},
    {"PlainComponentAddedInsideANode", [](Tree& t) { t.panel->addComponent<Plain>(); }, true},
    {"ObjectInsideANodeRenamed", [](Tree& t) { t.panel->setName("Frame"); }, true},
    {"NodeAddedOutside", [](Tree& t) { t.light->addComponent<Node>(); }, true},
    {"InheritedNodeAddedOutside", [](Tree& t) { t.light->addComponent<SubNode>(); }, true},
    {"NodeRemoved",
     [](Tree& t) {
         t.leaf->getComponent<SubNode>()->destroy();
         t.engine.runFrames(1);
     },
     true},
    {"PlainObjectMovedIntoANode", [](Tree& t) { t.light->setParent(t.panel); }, true},
    {"PlainObjectMovedOutOfANode", [](Tree& t) { t.spacer->setParent(t.outside); }, true},
    {"SubtreeHoldingANodeMovedBetweenPlainParents", [](Tree& t) { t.nested->setParent(t.outside); }, true},
    {"SubtreeHoldingANodeMovedToTheRoots", [](Tree& t) { t.nested->setParent(nullptr); }, true},
    {"SubtreeHoldingANodeDestroyed",
     [](Tree& t) {
         // Neither Holder nor anything above it is a node. The change counts because of Nested
         // below, so looking upwards alone would miss it.
         t.holder->destroy();
         t.engine.runFrames(1);
     },
     true},
    {"SubtreeHoldingANodeCopied", [](Tree& t) { t.engine.scene().instantiate(*t.holder); }, true},
};

class LayoutTreeVersion : public HeadlessWorld, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(LayoutTreeVersion, MovesOnlyForChangesInOrOfALaidOutTree) {
    // The initialisers follow the order of the members. The nulls are panel, leaf, spacer, light
    // and nested, whose parents must exist before they can be created below.
    Tree tree{engine(), create("Ui"), nullptr, nullptr, nullptr, create("World"), nullptr, create("Holder"), nullptr};
    tree.ui->addComponent<Node>();
    tree.panel = create("Panel", tree.ui);
    tree.leaf = create("Leaf", tree.panel);
    tree.leaf->addComponent<SubNode>();
    tree.spacer = create("Spacer", tree.ui);
    tree.outside->addComponent<Plain>();
    tree.light = create("Light", tree.outside);
    tree.nested = create("Nested", tree.holder);
    tree.nested->addComponent<Node>();
    // This frame runs before the versions are read, so work that the set-up leaves for a first
    // frame is not charged to the case.
    stepFrames(1);
    const std::uint64_t treeBefore = scene().treeVersion();
    const std::uint64_t layoutBefore = scene().layoutTreeVersion();

    GetParam().change(tree);
    // Without this check, a case that expects no layout change could pass simply because its
    // change did nothing.
    EXPECT_GT(scene().treeVersion(), treeBefore) << "every case changes the tree";
    EXPECT_EQ(scene().layoutTreeVersion() != layoutBefore, GetParam().movesLayoutTree);
}

INSTANTIATE_TEST_SUITE_P(Scene, LayoutTreeVersion, ::testing::ValuesIn(kTreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
