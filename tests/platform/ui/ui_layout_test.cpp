/*
 * Checks that layout work waits for a reader and stays limited to what changed. Setters and
 * Transform writes leave the snapshot out of date, and the next getter, draw list build or raycast
 * brings it up to date in one pass. Every fixture builds a small scene on the canvas of UiWorld
 * and runs one frame before its changes, since the first placement would otherwise be counted with
 * them. Pass counts then show when work happens, placedCount() shows how much, and corners, bounds
 * and hits show whether the result is right.
 */
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_image.h"
#include "ui_world.h"

namespace {

// With anchors and pivot at zero, the position is the lower-left corner measured from the
// parent's, and the size delta is the whole size. On the canvas, at({100, 100}, {400, 200}) spans
// x 100 to 500 and y 100 to 300.
Layout at(Vector2 position, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }

// A panel with a badge pinned to its top-right corner, laid out once, so
// what follows goes through the snapshot rather than a first placement.
class UiLayoutSnapshot : public UiWorld {
protected:
    UiLayoutSnapshot() {
        panel = element("Panel", at({100, 100}, {400, 200}));
        panel->addComponent<UiImage>();
        // Anchors and pivot at 1 put the badge's top-right corner on the panel's, at (500, 300),
        // so the badge starts out at x 460 to 500 and y 280 to 300.
        badge = element("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}}, panel);
        badge->addComponent<UiImage>();
        stepFrames(1);
        // Taken after the first frame, so that the initial placement is not counted against the
        // tests.
        settled = ui().layoutPassCount();
    }
    std::uint64_t passesSinceSettled() { return ui().layoutPassCount() - settled; }

    GameObject* panel;
    GameObject* badge;
    std::uint64_t settled = 0;
};

TEST_F(UiLayoutSnapshot, SettersOnlyMarkTheLayoutAndTheNextGetterSeesItAtOnce) {
    rectOf(panel).setSizeDelta({600, 300});
    rectOf(panel).setAnchoredPosition({200, 50});
    rectOf(badge).setSizeDelta({60, 30});
    EXPECT_EQ(passesSinceSettled(), 0u) << "no setter lays anything out";

    // The panel now reaches from (200, 50) to (800, 350), and the badge hangs from that corner:
    // 800 - 60 = 740 and 350 - 30 = 320.
    EXPECT_RECT_NEAR(screenBox(badge), (Rect{740, 320, 60, 30}), 1e-3f);
    EXPECT_EQ(rectOf(panel).rect().size(), (Vector2{600, 300}));
    EXPECT_EQ(passesSinceSettled(), 1u) << "one pass for all three changes, then the getters read it";
}

TEST_F(UiLayoutSnapshot, NothingChangedRunsNoPassWhileSwitchingAndDrawingReadTheSnapshot) {
    stepFrames(3);
    ui().buildDrawList();
    ui().raycast({150, 150});
    // Showing and hiding need no new layout: the walk reads those flags.
    badge->setActive(false);
    // This takes away the panel's own picture only. The badge is a separate object and needs its
    // own switch to leave the list.
    panel->getComponent<UiImage>()->setEnabled(false);
    EXPECT_TRUE(ui().buildDrawList().items.empty());
    EXPECT_EQ(passesSinceSettled(), 0u);

    // A direct Transform write is noticed: the next reader gets one pass.
    badge->setActive(true);
    panel->transform().setPosition({1000, 500, 0});
    // The panel's image is still disabled, so the badge is drawn although its parent is not. The
    // panel's corner is at (1000 + 400, 500 + 200), which puts the badge at (1360, 680).
    const auto items = ui().buildDrawList().itemsOf(*badge);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_RECT_NEAR(ui().drawList().bounds(*items[0]), (Rect{1360, 680, 40, 20}), 1e-3f);
    EXPECT_EQ(rectOf(panel).anchoredPosition(), (Vector2{1000, 500}));
    EXPECT_EQ(passesSinceSettled(), 1u);
    // The one pass has taken the written position into the anchored position, so idle frames find
    // nothing left to do.
    stepFrames(2);
    EXPECT_EQ(passesSinceSettled(), 1u);
}

TEST_F(UiLayoutSnapshot, HeadlessFramesBuildNoDrawListUnlessAScreenshotIsTaken) {
    NullRenderer* renderer = engine().addService(std::make_unique<NullRenderer>());
    stepFrames(2);
    EXPECT_TRUE(ui().drawList().items.empty()) << "nothing turns it into pixels";

    // The request has to come before the frame: it is what makes the next frame build the list.
    ASSERT_TRUE(renderer->saveScreenshot(documentsDir() / "shot.png"));
    stepFrames(1);
    ASSERT_EQ(ui().drawList().items.size(), 2u);
    // A parent comes before its children in the list, so the panel is item 0 and the badge item 1.
    EXPECT_EQ(ui().drawList().items[1].object, badge);
}

// A pass after changes places only the subtrees of the changed elements,
// and leaves every element where a pass over all of them would put it.
struct SubtreeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They get
    // every element as an argument and use the ones they need.
    void (*change)(RectTransform& left, RectTransform& badge, RectTransform& dot, RectTransform& right,
                   RectTransform& bar);
    // Objects the pass has to place: the changed ones and all that lies below them, each counted
    // once.
    std::size_t placed;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, failures would show the parameter as raw bytes.
void PrintTo(const SubtreeCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutSubtrees : public UiWorld, public ::testing::WithParamInterface<SubtreeCase> {};

const SubtreeCase kSubtreeCases[] = {
    {"MovedLeafPlacesOnlyItself",
     [](RectTransform&, RectTransform&, RectTransform& dot, RectTransform&, RectTransform&) {
         dot.setAnchoredPosition({-7, 3});
     },
     1},
    {"ResizedPanelPlacesItsSubtree",
     [](RectTransform& left, RectTransform&, RectTransform&, RectTransform&, RectTransform&) {
         left.setSizeDelta({520, 260});
     },
     3},
    {"RepivotedPanelPlacesItsSubtree",
     [](RectTransform& left, RectTransform&, RectTransform&, RectTransform&, RectTransform&) {
         left.setPivot({1, 1});
     },
     3},
    {"TransformWriteOnAParentPlacesWhatIsBelowIt",
     [](RectTransform&, RectTransform& badge, RectTransform&, RectTransform&, RectTransform&) {
         // Written past the RectTransform on purpose of the case: the badge and the dot below it
         // are placed, the panel above them is not.
         badge.gameObject()->transform().setLocalPosition({-30, -12, 0});
     },
     2},
    {"StretchedChildFollowsItsResizedParent",
     [](RectTransform&, RectTransform&, RectTransform&, RectTransform& right, RectTransform&) {
         // Right spans half the canvas width and all its height, so it shrinks from 860 x 980 to
         // 660 x 580. Bar takes half of that width and goes from 430 to 330 without being touched
         // itself.
         right.setSizeDelta({-300, -500});
     },
     2},
    {"ChangesInTwoSubtreesPlaceBoth",
     [](RectTransform&, RectTransform&, RectTransform& dot, RectTransform&, RectTransform& bar) {
         dot.setAnchoredPosition({4, 4});
         // Bar narrows from 430 to 215. Dot and Bar are leaves of different subtrees, so the count
         // is 1 + 1, and neither Left nor Right is placed.
         bar.setAnchorMax({0.25f, 1});
     },
     2},
    {"ChangedParentAndChildPlaceTheSubtreeOnce",
     [](RectTransform& left, RectTransform&, RectTransform& dot, RectTransform&, RectTransform&) {
         dot.setAnchoredPosition({4, 4});
         left.setAnchoredPosition({150, 120});
         // Dot is changed twice and also lies below the changed Left, yet Left, Badge and Dot
         // still add up to 3.
         dot.setSizeDelta({12, 12});
     },
     3},
    {"MovedCanvasPlacesEverything",
     [](RectTransform& left, RectTransform&, RectTransform&, RectTransform&, RectTransform&) {
         // The canvas goes back over the screen; its elements follow it.
         left.gameObject()->parent()->transform().setPosition({0, 0, 0});
         // Left is below the canvas anyway, so its own change adds nothing to the canvas and its
         // five elements.
         left.setAnchoredPosition({120, 100});
     },
     6},
};

TEST_P(UiLayoutSubtrees, PlaceOnlyWhatChangedAndMatchAWholePass) {
    GameObject* left = element("Left", at({100, 100}, {400, 200}));
    GameObject* badge = element("Badge", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}}, left);
    GameObject* dot = element("Dot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8, 8}}, badge);
    GameObject* right = element("Right", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}});
    GameObject* bar = element("Bar", {{0, 0}, {0.5f, 1}, {0, 0}, {10, 0}, {0, 0}}, right);
    GameObject* const all[] = {canvasObject(), left, badge, dot, right, bar};
    stepFrames(1);
    auto places = [&] {
        std::vector<std::array<Vector3, 4>> out;
        // Corners depend on position, size, pivot and all the parents, so a stale value anywhere
        // in the chain shows up here.
        for (GameObject* o : all) out.push_back(rectOf(o).worldCorners());
        return out;
    };
    const auto before = places();

    GetParam().change(rectOf(left), rectOf(badge), rectOf(dot), rectOf(right), rectOf(bar));
    ui().layout();
    // The count belongs to the latest pass, so it is checked before anything else can cause
    // another one.
    EXPECT_EQ(ui().layoutSnapshot().placedCount(), GetParam().placed);
    const auto after = places();
    EXPECT_NE(after, before) << "the change moved something";

    // A new object changes the tree: the next pass places every element.
    create("Spare", canvasObject());
    ui().layout();
    // The canvas, the five elements and Spare, which counts although it has no RectTransform.
    ASSERT_EQ(ui().layoutSnapshot().placedCount(), 7u);
    // Compared exactly, without a tolerance: the partial pass must arrive at the same floats as
    // the whole one.
    EXPECT_EQ(places(), after);
}

// The case names become test names, so they must be unique within the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Snapshot, UiLayoutSubtrees, ::testing::ValuesIn(kSubtreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hit tests after changes made since the last pass: each case changes the
// laid-out scene, then the topmost target must be found at its new place.
struct HitCase {
    const char* name;
    void (*change)(GameObject* back, GameObject* top, GameObject* window);
    // A screen position; with the canvas at scale 1 it can be compared directly with the element
    // positions below.
    Vector2 point;
    const char* hit;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutHits : public UiWorld, public ::testing::WithParamInterface<HitCase> {};

const HitCase kHitCases[] = {
    {"LaterSiblingIsOnTop", [](GameObject*, GameObject*, GameObject*) {}, {120, 120}, "Top"},
    {"MovedBySetterLeavesItsOldPlace",
     [](GameObject*, GameObject* top, GameObject*) {
         // Top now spans x 250 to 350 and y 0 to 100. It no longer covers (120, 120), where Back
         // shows through, but does cover (260, 20) in the next case.
         top->getComponent<RectTransform>()->setAnchoredPosition({250, 0});
     },
     {120, 120}, "Back"},
    {"MovedBySetterIsHitAtItsNewPlace",
     [](GameObject*, GameObject* top, GameObject*) {
         top->getComponent<RectTransform>()->setAnchoredPosition({250, 0});
     },
     {260, 20}, "Top"},
    {"SwitchedOffTargetLetsPointersThrough",
     [](GameObject*, GameObject* top, GameObject*) { top->getComponent<UiImage>()->raycastTarget = false; },
     {120, 120}, "Back"},
    {"MaskedChildOutsideItsMask", [](GameObject*, GameObject*, GameObject*) {}, {150, 320}, "Back"},
    {"MaskedChildInsideItsMask", [](GameObject*, GameObject*, GameObject*) {}, {50, 320}, "Content"},
    {"MaskMovedByATransformWriteClipsAtItsNewPlace",
     [](GameObject*, GameObject*, GameObject* window) { window->transform().setPosition({100, 300, 0}); },
     {150, 320}, "Content"},
    {"MaskSwitchedOffClipsNothing",
     [](GameObject*, GameObject*, GameObject* window) { window->getComponent<Mask>()->setEnabled(false); },
     {250, 300}, "Content"},
    {"InactiveParentHidesItsSubtree",
     [](GameObject*, GameObject*, GameObject* window) { window->setActive(false); }, {50, 320}, "Back"},
    {"NothingThere", [](GameObject*, GameObject*, GameObject*) {}, {500, 500}, ""},
};

// Back, Top and Window are siblings in the order they are created, and the later one wins where
// they overlap, so reordering these calls changes the expected hits.
TEST_P(UiLayoutHits, FindTheTopmostTargetAfterAChange) {
    auto image = [&](const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = element(name, at(position, size), parent);
        o->addComponent<UiImage>();
        return o;
    };
    GameObject* back = image("Back", {0, 0}, {400, 400});
    GameObject* top = image("Top", {100, 100}, {100, 100});
    GameObject* window = image("Window", {0, 300}, {100, 50});
    window->addComponent<Mask>()->showMaskGraphic = false;
    // Content spans x 0 to 300 and y 280 to 380, but the mask leaves only Window's x 0 to 100 and
    // y 300 to 350. So (50, 320) finds Content and (150, 320) falls through to Back, until Window
    // moves to x 100 or its mask is disabled.
    image("Content", {0, -20}, {300, 100}, window);
    stepFrames(1);

    GetParam().change(back, top, window);
    GameObject* hit = ui().raycast(GetParam().point);
    EXPECT_EQ(hit ? hit->name() : "", GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Snapshot, UiLayoutHits, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
