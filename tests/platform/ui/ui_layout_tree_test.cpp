/*
 * Checks which scene changes make the layout look at the object tree again. The fixture lays out a
 * HUD beside plain objects, and each case applies one change through the Hud it is handed. Changes
 * outside every canvas must leave both the snapshot's list and the pass count alone, while changes
 * in or of a canvas must show up for the very next reader. The expected list comes from an
 * independent walk over the live tree, and raycasts confirm that hits agree with it.
 */
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_image.h"
#include "ui_world.h"

namespace {

// Position is the lower-left corner and size the full extent, as anchors and pivot are all zero.
Layout at(Vector2 position, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }

// What the cases change: a HUD (a panel, a switched-off card, a frame
// without an image, a group without a rectangle) beside a world that
// changes under it (a lamp on a post) and an element outside every canvas.
struct Hud {
    // Holds references and plain pointers and owns nothing, so it is usable only while the
    // fixture's engine and scene exist.
    Hud(Scene& s, Engine& e, GameObject* c) : scene(s), engine(e), canvas(c) {}
    Scene& scene;
    Engine& engine;
    GameObject* canvas;
    GameObject* panel = nullptr;
    GameObject* card = nullptr;
    GameObject* frame = nullptr;
    GameObject* group = nullptr;
    GameObject* post = nullptr;
    GameObject* lamp = nullptr;
    GameObject* loose = nullptr;
    // The case functions see only the Hud, not the fixture's helpers, so it brings its own. Unlike
    // the fixture's element(), a null parent here means no parent at all, not the canvas. The 100
    // x 100 box starts at the position: (700, 300) reaches to (800, 400).
    GameObject* element(const std::string& name, Vector2 position, GameObject* parent) const {
        GameObject* o = scene.createObject(name, parent);
        o->addComponent<RectTransform>([&](RectTransform& rt) {
            rt.setAnchorMin({0, 0});
            rt.setAnchorMax({0, 0});
            rt.setPivot({0, 0});
            rt.setAnchoredPosition(position);
            rt.setSizeDelta({100, 100});
        });
        return o;
    }
};

// The HUD laid out once.
class UiLayoutTree : public UiWorld {
protected:
    // The base constructor has already created the canvas, so it can be passed on here.
    UiLayoutTree() : hud{scene(), engine(), canvasObject()} {
        hud.panel = element("Panel", at({100, 100}, {400, 200}));
        hud.panel->addComponent<UiImage>();
        hud.card = hud.element("Card", {700, 300}, hud.canvas);
        hud.card->addComponent<UiImage>();
        // Switched off but still in the tree, so it stays in the list that the snapshot is
        // compared with.
        hud.card->setActive(false);
        hud.frame = hud.element("Frame", {1000, 100}, hud.canvas);
        hud.group = create("Group", hud.canvas);
        // Neither Group nor Spacer has a RectTransform; they show that the snapshot also lists
        // objects without a rectangle.
        create("Spacer", hud.group);
        hud.post = create("Post");
        hud.lamp = create("Lamp", hud.post);
        // Has a rectangle and an image but no canvas above it, so no hit test finds it until a
        // case moves it under one.
        hud.loose = hud.element("Loose", {800, 100}, nullptr);
        hud.loose->addComponent<UiImage>();
        stepFrames(1);
        settled = ui().layoutPassCount();
    }
    std::uint64_t passesSinceSettled() { return ui().layoutPassCount() - settled; }

    // The objects of the snapshot, in its order.
    std::vector<GameObject*> listed() {
        // Brings the snapshot up to date first. With nothing changed this adds no pass, which is
        // why the tests may call it and still expect a count of zero.
        ui().layout();
        std::vector<GameObject*> out;
        for (const UiLayout::Entry& e : ui().layoutSnapshot().entries()) out.push_back(e.object);
        return out;
    }
    // What the snapshot must list: every object below the drawn canvases, depth first.
    std::vector<GameObject*> walked() {
        std::vector<GameObject*> out;
        // Visits parents before children and skips nothing for being inactive or lacking a
        // rectangle, so it gives Canvas, Panel, Card, Frame, Group, Spacer for the untouched HUD.
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            out.push_back(o);
            for (GameObject* c : o->children()) walk(c);
        };
        for (Canvas* c : ui().canvases()) walk(c->gameObject());
        return out;
    }
    std::string hitAt(Vector2 point) {
        GameObject* hit = ui().raycast(point);
        return hit ? hit->name() : "";
    }

    Hud hud;
    std::uint64_t settled = 0;
};

// Changes of the scene outside every canvas, as a race makes them on each
// gate pass: the layout must not look at the HUD's tree again.
struct OutsideCase {
    const char* name;
    // Takes the Hud by reference and captures nothing, as it is stored as a plain function
    // pointer.
    void (*change)(Hud& hud);
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutOutside : public UiLayoutTree, public ::testing::WithParamInterface<OutsideCase> {};

const OutsideCase kOutsideCases[] = {
    {"SparkComesAndGoes",
     [](Hud& h) {
         GameObject* spark = h.scene.createObject("Spark");
         h.scene.createObject("Glow", spark);
         // A frame runs while the spark exists and another after its removal, so both its coming
         // and its going are met by a running engine.
         h.engine.runFrames(1);
         spark->destroy();
         h.engine.runFrames(1);
     }},
    {"ChildAddedToAPlainObject", [](Hud& h) { h.scene.createObject("Bulb", h.lamp); }},
    {"PlainTreeCopied", [](Hud& h) { h.scene.instantiate(*h.post); }},
    {"PlainObjectDestroyed",
     [](Hud& h) {
         h.lamp->destroy();
         h.engine.runFrames(1);
     }},
    {"PlainObjectReparented", [](Hud& h) { h.lamp->setParent(nullptr); }},
    {"PlainObjectRenamed", [](Hud& h) { h.lamp->setName("Beacon"); }},
    {"PlainObjectSwitchedOffAndOn",
     [](Hud& h) {
         // The frame in between lets the engine run with the post off, so the two switches do not
         // simply cancel out.
         h.post->setActive(false);
         h.engine.runFrames(1);
         h.post->setActive(true);
     }},
};

TEST_P(UiLayoutOutside, LeavesTheLayoutAsItIs) {
    const std::vector<GameObject*> before = listed();
    // Stops here if the starting snapshot is already wrong, as comparing later lists with it would
    // then prove nothing.
    ASSERT_EQ(before, walked());
    GetParam().change(hud);
    // Frames, the list, a hit test and a draw list build all come before the count is checked, so
    // a pass started by any of these readers would be noticed.
    stepFrames(2);
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(hitAt({150, 150}), "Panel");
    ui().buildDrawList();
    EXPECT_EQ(passesSinceSettled(), 0u) << "a change outside every canvas ran a layout pass";
}

INSTANTIATE_TEST_SUITE_P(Tree, UiLayoutOutside, ::testing::ValuesIn(kOutsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes in or of a canvas: the next reader sees the new tree at once.
struct InsideCase {
    const char* name;
    void (*change)(Hud& hud);
    // Lies inside the element the case is about, or inside the panel when the change should not
    // affect hits. For example, Card covers (700, 300) to (800, 400) and is probed at (750, 350).
    Vector2 point;
    const char* hit;
};
void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutInside : public UiLayoutTree, public ::testing::WithParamInterface<InsideCase> {};

const InsideCase kInsideCases[] = {
    {"ElementMovedUnderTheCanvas", [](Hud& h) { h.loose->setParent(h.canvas, false); }, {850, 150}, "Loose"},
    {"ElementMovedOutOfTheCanvas", [](Hud& h) { h.panel->setParent(nullptr); }, {150, 150}, ""},
    {"ObjectSwitchedOnUnderTheCanvas", [](Hud& h) { h.card->setActive(true); }, {750, 350}, "Card"},
    {"ElementGetsAnImage", [](Hud& h) { h.frame->addComponent<UiImage>(); }, {1050, 150}, "Frame"},
    {"ElementLosesItsImage",
     [](Hud& h) {
         // Only the image goes. Panel keeps its rectangle and its place in the list, but there is
         // nothing left to hit.
         h.panel->getComponent<UiImage>()->destroy();
         h.engine.runFrames(1);
     },
     {150, 150}, ""},
    {"ElementDestroyed",
     [](Hud& h) {
         h.panel->destroy();
         h.engine.runFrames(1);
     },
     {150, 150}, ""},
    {"PlainObjectUnderTheCanvasDestroyed",
     [](Hud& h) {
         // Child 0 is Spacer. Hits stay the same, so it is the comparison of the lists that
         // catches a stale snapshot.
         h.group->child(0)->destroy();
         h.engine.runFrames(1);
     },
     {150, 150}, "Panel"},
    {"PlainObjectMovedUnderTheCanvas", [](Hud& h) { h.lamp->setParent(h.group); }, {150, 150}, "Panel"},
    {"PlainObjectAddedUnderTheCanvas", [](Hud& h) { h.scene.createObject("Row", h.group); }, {150, 150}, "Panel"},
    {"CanvasCreated",
     [](Hud& h) {
         GameObject* overlay = h.scene.createObject("Overlay");
         overlay->addComponent<Canvas>();
         // Placed under the second canvas, so the list must hold the trees of both canvases, in
         // the order of canvases().
         h.element("Badge", {1200, 600}, overlay)->addComponent<UiImage>();
     },
     {1250, 650}, "Badge"},
    {"CanvasDestroyed",
     [](Hud& h) {
         // The Hud's pointers into this tree must not be used afterwards; the test goes on through
         // the UI system and the probe point only.
         h.canvas->destroy();
         h.engine.runFrames(1);
     },
     {150, 150}, ""},
    {"CanvasDisabled", [](Hud& h) { h.canvas->getComponent<Canvas>()->setEnabled(false); }, {150, 150}, ""},
    {"CanvasEnabledAgain",
     [](Hud& h) {
         h.canvas->getComponent<Canvas>()->setEnabled(false);
         // This frame runs with the canvas disabled, so enabling it has to bring back a tree that
         // had been left out.
         h.engine.runFrames(1);
         h.canvas->getComponent<Canvas>()->setEnabled(true);
     },
     {150, 150}, "Panel"},
    {"CanvasObjectSwitchedOff", [](Hud& h) { h.canvas->setActive(false); }, {150, 150}, ""},
    {"CanvasRemovedLeavesAPlainTree",
     [](Hud& h) {
         // The objects stay alive here, but without the Canvas component they no longer belong to
         // any drawn tree.
         h.canvas->getComponent<Canvas>()->destroy();
         h.engine.runFrames(1);
     },
     {150, 150}, ""},
};

TEST_P(UiLayoutInside, IsSeenByTheNextReader) {
    GetParam().change(hud);
    // Checked before any further frame, so the reader itself has to notice the change.
    EXPECT_EQ(listed(), walked());
    EXPECT_EQ(hitAt(GetParam().point), GetParam().hit);
    // The same checks after a frame make sure that regular updates neither lose the change nor
    // bring the old tree back.
    stepFrames(1);
    EXPECT_EQ(listed(), walked());
    EXPECT_EQ(hitAt(GetParam().point), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Tree, UiLayoutInside, ::testing::ValuesIn(kInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
