/*
 * Checks which objects get a new subtree version when something in a scene changes. Each case
 * builds the same small tree, notes the versions, makes one change and compares. Changes to
 * children, names and components show on the changed place and its ancestors, while active state
 * and transforms show nowhere.
 */
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/headless_world.h"

namespace {

class Part : public Component {
public:
    DRONESIM_COMPONENT(Part)
};

const ComponentType& Part::type() {
    static const ComponentType t = ComponentType::define<Part, Component>("Part");
    return t;
}

// Track > Gate > Anchor, Track > Gate > Spare, Track > Sign; World (Part) >
// Spark. The bits name the objects whose subtree versions a change moves.
enum : unsigned { kTrack = 1, kGate = 2, kAnchor = 4, kSign = 8, kWorld = 16, kSpark = 32 };

struct Tree {
    Scene& scene;
    GameObject* track;
    GameObject* gate;
    GameObject* anchor;
    GameObject* spare;
    GameObject* sign;
    GameObject* world;
    GameObject* spark;
};

struct SubtreeCase {
    const char* name;
    void (*change)(Tree& tree);
    unsigned moved;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SubtreeCase& c, std::ostream* os) { *os << c.name; }

// When Track moves under World only World is marked: Track had no parent to lose it, and what
// Track holds stays the same.
const SubtreeCase kSubtreeCases[] = {
    {"ChildCreatedDeepInside", [](Tree& t) { t.scene.createObject("Light", t.anchor); }, kAnchor | kGate | kTrack},
    {"ChildCreatedInAnotherRoot", [](Tree& t) { t.scene.createObject("Ember", t.spark); }, kSpark | kWorld},
    {"RootCreated", [](Tree& t) { t.scene.createObject("Spark"); }, 0},
    {"TreeCopiedIn", [](Tree& t) { t.scene.instantiate(*t.spark, t.sign); }, kSign | kTrack},
    {"ChildDestroyed",
     [](Tree& t) {
         // The object goes at the end of a frame, so one has to run before the change shows.
         // DestroyAsked makes the same call without it.
         t.spare->destroy();
         t.scene.engine().runFrames(1);
     },
     kGate | kTrack},
    {"Renamed", [](Tree& t) { t.gate->setName("Gate7"); }, kGate | kTrack},
    {"ComponentAdded", [](Tree& t) { t.sign->addComponent<Part>(); }, kSign | kTrack},
    {"ComponentRemoved",
     [](Tree& t) {
         t.world->getComponent<Part>()->destroy();
         t.scene.engine().runFrames(1);
     },
     kWorld},
    // Both places change; what the moved object holds does not.
    {"MovedToAnotherRoot", [](Tree& t) { t.anchor->setParent(t.spark); }, kGate | kTrack | kSpark | kWorld},
    {"MovedToTheRoots", [](Tree& t) { t.anchor->setParent(nullptr); }, kGate | kTrack},
    {"SubtreeMovedUnderAnotherRoot", [](Tree& t) { t.track->setParent(t.world); }, kWorld},
    {"SwitchedOffAndOn",
     [](Tree& t) {
         t.gate->setActive(false);
         t.gate->setActive(true);
     },
     0},
    {"TransformWritten", [](Tree& t) { t.anchor->transform().setPosition({1, 2, 3}); }, 0},
    // Still there until the end of the frame.
    {"DestroyAsked", [](Tree& t) { t.spare->destroy(); }, 0},
};

class SubtreeVersion : public HeadlessWorld, public ::testing::WithParamInterface<SubtreeCase> {};

TEST_P(SubtreeVersion, MovesOnTheChangedPlaceAndItsAncestorsOnly) {
    // Members start as null where a parent must exist first, and are filled in below from the top
    // down.
    Tree t{scene(), create("Track"), nullptr, nullptr, nullptr, nullptr, create("World"), nullptr};
    t.gate = create("Gate", t.track);
    t.anchor = create("Anchor", t.gate);
    t.spare = create("Spare", t.gate);
    t.sign = create("Sign", t.track);
    t.world->addComponent<Part>();
    t.spark = create("Spark", t.world);
    // Runs a frame before the versions are noted, so that building the tree does not count as part
    // of the change.
    stepFrames(1);
    GameObject* const watched[] = {t.track, t.gate, t.anchor, t.sign, t.world, t.spark};
    std::uint64_t before[6];
    for (int i = 0; i < 6; ++i) before[i] = watched[i]->subtreeVersion();

    GetParam().change(t);
    // Tests only whether a version differs, not by how much. Renaming Gate expects bits 0 and 1,
    // so Track and Gate must differ and the other four must not.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(watched[i]->subtreeVersion() != before[i], (GetParam().moved & (1u << i)) != 0)
            << watched[i]->name();
}

INSTANTIATE_TEST_SUITE_P(GameObject, SubtreeVersion, ::testing::ValuesIn(kSubtreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
