/*
 * Checks where UI rectangles land on screen for given anchors, pivots, offsets and sizes, and how
 * the canvas scales with the screen. Two table-driven suites turn each case into an element or a
 * canvas setting and compare the result with expected numbers. The CanvasLayout tests then change
 * sizes, parents, positions and rotations of existing elements, some with a frame stepped in
 * between and some without, so they also fix when a change must be visible. Expected boxes are x,
 * y, width, height in pixels, with y running up.
 */
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "ui_world.h"

namespace {

struct LayoutCase {
    const char* name;
    Layout layout;
    // Keeps its sign, unlike the screen box: a height of -60 stays -60 here while the box reports
    // 60.
    Vector2 rectSize;
    Rect screen;   // the rectangle's screen box
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }


class RectLayout : public UiWorld, public ::testing::WithParamInterface<LayoutCase> {};

// The canvas is the whole 1920 x 1080 screen at scale 1.
const LayoutCase kLayoutCases[] = {
    {"PointAnchorsAtTheCentre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
     {100, 50}, {910, 515, 100, 50}},
    {"StretchedBothWaysInsetByTheSizeDelta", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
     {1900, 1040}, {10, 20, 1900, 1040}},
    {"BottomLeftCornerWithItsPivot", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50}},
     {100, 50}, {30, 40, 100, 50}},
    {"TopRightCornerPulledInwards", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
     {100, 50}, {1810, 1020, 100, 50}},
    {"StretchedAcrossOnlyWithAFixedHeight", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {-100, 30}},
     {1820, 30}, {50, 625, 1820, 30}},
    {"NegativeHeightGrowsDownFromABottomPivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {20, -60}},
     {20, -60}, {950, 480, 20, 60}},
    {"NegativeHeightGrowsUpFromATopPivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {20, -60}},
     {20, -60}, {950, 540, 20, 60}},
};

// Worked through for StretchedAcrossOnlyWithAFixedHeight: the anchors span 1920 across, so the
// width is 1920 - 100 = 1820 and the left edge 960 - 910 = 50. Vertically the anchors meet at 540,
// the offset lifts the pivot to 640, and half of the height 30 below it gives 625.
TEST_P(RectLayout, PlacesTheRectangleOnScreen) {
    const LayoutCase& c = GetParam();
    GameObject* e = element("E", c.layout);
    EXPECT_FLOAT_EQ(rectOf(e).rect().width, c.rectSize.x);
    EXPECT_FLOAT_EQ(rectOf(e).rect().height, c.rectSize.y);
    EXPECT_RECT_NEAR(screenBox(e), c.screen, 1e-3f);
    // The anchored position reads back as it was set.
    EXPECT_EQ(rectOf(e).anchoredPosition(), c.layout.position);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    Vector2 screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float scale;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }


class CanvasScale : public UiWorld, public ::testing::WithParamInterface<ScaleCase> {};

// The blend is geometric, not linear: at 1280 x 1080 the ratios are 2/3 and 1, and halfway gives
// sqrt(2/3) = 0.8165 rather than 0.8333. When both ratios agree, as in DoubleSize, the match value
// makes no difference.
const ScaleCase kScaleCases[] = {
    {"ReferenceScreen", {1920, 1080}, 0.5f, 1},
    {"DoubleSize", {3840, 2160}, 0.3f, 2},
    {"NarrowFollowingWidth", {1280, 1080}, 0, 2.0f / 3.0f},
    {"NarrowFollowingHeight", {1280, 1080}, 1, 1},
    {"NarrowHalfway", {1280, 1080}, 0.5f, 0.81649658f},
};

TEST_P(CanvasScale, FollowsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    canvas().matchWidthOrHeight = c.match;
    ui().setScreenSize(c.screen);
    // Lays out directly, without a frame, once both the match and the screen size are in place.
    ui().layout();
    EXPECT_NEAR(canvas().scale(), c.scale, 1e-5f);
    // The canvas rectangle is the screen in canvas units, centred on it.
    EXPECT_NEAR(rectOf(canvasObject()).rect().width * c.scale, c.screen.x, 1e-2f);
    // The parentheses round the Rect keep the preprocessor from splitting its commas into extra
    // macro arguments.
    EXPECT_RECT_NEAR(screenBox(canvasObject()), (Rect{0, 0, c.screen.x, c.screen.y}), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CanvasLayout = UiWorld;

TEST_F(CanvasLayout, ElementsScaleWithTheScreenAndKeepTheirAnchors) {
    GameObject* corner = element("Corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
    GameObject* knob = element("Knob", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 200}, {50, 50}});
    ui().setScreenSize({960, 540});
    stepFrames(1);
    // Both ratios are 0.5, so the offset of -20 becomes 10 pixels and the size 100 x 50: 960 - 10
    // - 100 = 850 and 540 - 10 - 50 = 480.
    EXPECT_RECT_NEAR(screenBox(corner), (Rect{850, 480, 100, 50}), 1e-3f);
    // World positions are screen pixels; world scale carries the canvas scale.
    EXPECT_NEAR(rectOf(knob).position().x, 150, 1e-3f);
    EXPECT_NEAR(rectOf(knob).position().y, 100, 1e-3f);
    // The length of a scale of 0.5 on x, y and z, so the depth axis has to shrink with the other
    // two.
    EXPECT_NEAR(rectOf(knob).lossyScale().length(), 0.5f * std::sqrt(3.0f), 1e-5f);
    // Anchored values stay in canvas units; only the pixels they lead to have halved.
    EXPECT_EQ(rectOf(corner).anchoredPosition(), (Vector2{-20, -20}));
}

TEST_F(CanvasLayout, ChildrenFollowTheirParentsSizeAtOnce) {
    GameObject* panel = element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    GameObject* badge = element("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}}, panel);
    GameObject* fill = element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}}, panel);
    // No frame is stepped after this, so the children's boxes must already follow. The panel now
    // spans 660 to 1260 and 390 to 690: the badge hangs from its top right corner, and the fill
    // stays 5 units inside each edge.
    rectOf(panel).setSizeDelta({600, 300});
    EXPECT_RECT_NEAR(screenBox(badge), (Rect{1220, 670, 40, 20}), 1e-3f);
    EXPECT_RECT_NEAR(screenBox(fill), (Rect{665, 395, 590, 290}), 1e-3f);
}

TEST_F(CanvasLayout, DirectTransformWritesBecomeTheAnchoredPosition) {
    GameObject* panel = element("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    GameObject* dot = element("Dot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}}, panel);
    // The panel's centre, the dot's anchor, is at (300, 200), so this world position must be
    // turned back into an offset of (50, 50).
    dot->transform().setPosition({350, 250, 0});
    EXPECT_EQ(rectOf(dot).anchoredPosition(), (Vector2{50, 50}));
    // The parent then grows: the dot keeps its offset from the centre anchor.
    rectOf(panel).setSizeDelta({600, 200});
    // Panel's left edge, half its new width, then the kept offset. The height did not change, so y
    // stays at 250.
    EXPECT_NEAR(rectOf(dot).position().x, 100 + 300 + 50, 1e-3f);
    EXPECT_NEAR(rectOf(dot).position().y, 250, 1e-3f);
}

TEST_F(CanvasLayout, RotationTurnsTheRectangleAboutItsPivot) {
    GameObject* needle = element("Needle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {20, 100}});
    // The pivot is the bottom centre at (960, 540). A quarter turn makes the height of 100 run
    // from x = 960 to 860, and the width of 20 straddle y = 540.
    rectOf(needle).setLocalEulerAngles({0, 0, 90});
    // Counter-clockwise on screen: the needle now points left from its pivot.
    EXPECT_RECT_NEAR(screenBox(needle), (Rect{860, 530, 100, 20}), 1e-3f);

    GameObject* frame = element("Frame");
    rectOf(frame).setLocalEulerAngles({0, 0, 30});
    GameObject* pointer = element("Pointer", {}, frame);
    // Sets a world angle under a parent already turned by 30, so the local angle has to come out
    // as 90 - 30 = 60.
    rectOf(pointer).setEulerAngles({0, 0, 90});
    EXPECT_NEAR(rectOf(pointer).eulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(rectOf(pointer).localEulerAngles().z, 60, 1e-3f);
}

}  // namespace

// The layout keeps each element's child rectangles between tree changes:
// children moved, added or removed after a layout must still be placed (or
// skipped) by the next one.
TEST_F(CanvasLayout, ChildrenMovedAddedOrRemovedAfterALayoutFollowTheirNewParents) {
    GameObject* a = element("A", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    GameObject* b = element("B", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    GameObject* badge = element("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}}, a);
    // Runs a layout with the badge still under A, so the changes below meet child lists that have
    // already been used.
    stepFrames(1);

    // With false the badge keeps its anchors and offset and is placed afresh against B, not held
    // where it was on screen. B's top right corner then moves to (400, 250), which puts the badge
    // at (360, 230).
    badge->setParent(b, false);
    rectOf(b).setSizeDelta({300, 150});
    EXPECT_RECT_NEAR(screenBox(badge), (Rect{360, 230, 40, 20}), 1e-3f);
    // The old parent must no longer drag the badge along.
    rectOf(a).setSizeDelta({600, 300});
    EXPECT_RECT_NEAR(screenBox(badge), (Rect{360, 230, 40, 20}), 1e-3f);

    GameObject* dot = element("Dot", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}, a);
    // A now starts at 960 - 400 = 560 and 540 - 200 = 340, the corner the newly added dot is
    // anchored to.
    rectOf(a).setSizeDelta({800, 400});
    EXPECT_RECT_NEAR(screenBox(dot), (Rect{560, 340, 10, 10}), 1e-3f);

    dot->destroy();
    stepFrames(1);
    // Resizing A after the dot is gone must get through without it; the only visible check is that
    // the badge under B has not moved.
    rectOf(a).setSizeDelta({500, 250});
    stepFrames(1);
    EXPECT_RECT_NEAR(screenBox(badge), (Rect{360, 230, 40, 20}), 1e-3f);
}
