#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_image.h"
#include "ui_world.h"

namespace {

Layout at(Vector2 position, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }

// A panel with a badge pinned to its top-right corner, laid out once, so
// what follows goes through the snapshot rather than a first placement.
class UiLayoutSnapshot : public UiWorld {
protected:
    UiLayoutSnapshot() {
        panel = element("Panel", at({100, 100}, {400, 200}));
        panel->addComponent<UiImage>();
        badge = element("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}}, panel);
        badge->addComponent<UiImage>();
        stepFrames(1);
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
    panel->getComponent<UiImage>()->setEnabled(false);
    EXPECT_TRUE(ui().buildDrawList().items.empty());
    EXPECT_EQ(passesSinceSettled(), 0u);

    // A direct Transform write is noticed: the next reader gets one pass.
    badge->setActive(true);
    panel->transform().setPosition({1000, 500, 0});
    const auto items = ui().buildDrawList().itemsOf(*badge);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_RECT_NEAR(ui().drawList().bounds(*items[0]), (Rect{1360, 680, 40, 20}), 1e-3f);
    EXPECT_EQ(rectOf(panel).anchoredPosition(), (Vector2{1000, 500}));
    EXPECT_EQ(passesSinceSettled(), 1u);
    stepFrames(2);
    EXPECT_EQ(passesSinceSettled(), 1u);
}

TEST_F(UiLayoutSnapshot, HeadlessFramesBuildNoDrawListUnlessAScreenshotIsTaken) {
    NullRenderer* renderer = engine().addService(std::make_unique<NullRenderer>());
    stepFrames(2);
    EXPECT_TRUE(ui().drawList().items.empty()) << "nothing turns it into pixels";

    ASSERT_TRUE(renderer->saveScreenshot(documentsDir() / "shot.png"));
    stepFrames(1);
    ASSERT_EQ(ui().drawList().items.size(), 2u);
    EXPECT_EQ(ui().drawList().items[1].object, badge);
}

// Hit tests after changes made since the last pass: each case changes the
// laid-out scene, then the topmost target must be found at its new place.
struct HitCase {
    const char* name;
    void (*change)(GameObject* back, GameObject* top, GameObject* window);
    Vector2 point;
    const char* hit;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutHits : public UiWorld, public ::testing::WithParamInterface<HitCase> {};

const HitCase kHitCases[] = {
    {"LaterSiblingIsOnTop", [](GameObject*, GameObject*, GameObject*) {}, {120, 120}, "Top"},
    {"MovedBySetterLeavesItsOldPlace",
     [](GameObject*, GameObject* top, GameObject*) {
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
    image("Content", {0, -20}, {300, 100}, window);
    stepFrames(1);

    GetParam().change(back, top, window);
    GameObject* hit = ui().raycast(GetParam().point);
    EXPECT_EQ(hit ? hit->name() : "", GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Snapshot, UiLayoutHits, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
