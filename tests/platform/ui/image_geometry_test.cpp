/*
 * Checks the triangles that images hand to the UI draw list: partly filled pictures, sliced
 * borders, texture coordinates that repeat or clamp, drawing order and mask clipping. Tests set up
 * an image, build the draw list and compare its vertices or item bounds with values worked out by
 * hand. Elements are mostly anchored at the bottom left with the pivot in the same corner, so
 * vertex positions read directly as screen pixels. The list reflects the images as they were when
 * it was built, so it has to be built again after a change.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/ui_image.h"
#include "ui_world.h"

namespace {

using Fill = UiImage::FillMethod;

// Bottom-left anchored, pivot at the corner: element space is screen space
// shifted by the anchored position.
Layout at(Vector2 position, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }

class ImageWorld : public UiWorld {
protected:
    UiImage* image(const std::string& name, const Layout& layout, GameObject* parent = nullptr) {
        return element(name, layout, parent)->addComponent<UiImage>();
    }
    // Rebuilds the draw list on each call, so changes made just before are included. The pointer
    // refers into that list and should not be kept across another build. Null means that the
    // object has no draw item at all, which differs from an item with zero vertices.
    const UiDrawItem* drawnItem(const GameObject* o) {
        const UiDrawList& list = ui().buildDrawList();
        auto items = list.itemsOf(*o);
        return items.empty() ? nullptr : items.front();
    }
    Rect drawnBounds(const GameObject* o) {
        const UiDrawItem* item = drawnItem(o);
        // Reads the list drawnItem() has just built instead of building another, so the item still
        // belongs to it.
        return item ? ui().drawList().bounds(*item) : Rect{};
    }
};

struct FillCase {
    const char* name;
    Fill method;
    // Counts from the left or the bottom for straight fills, with 1 as the opposite edge. For
    // radial fills 0 is the bottom, 1 the right and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    Rect bounds;          // of the drawn triangles, screen pixels
    // A default, so that a row can stop after its bounds unless it needs another rectangle.
    Vector2 size{200, 100};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

    Vector2 position{0, 0};
};

class ImageFill : public ImageWorld, public ::testing::WithParamInterface<FillCase> {};

// Left edge of a 1/16 radial fill, about 58.6. The sweep of 22.5 degrees is measured as if the
// picture were square and then stretched with it, so along the bottom edge it covers tan(22.5) =
// 0.414 of the half width 100, not of the half height 50.
const float kSixteenth = 100 - 100 * std::tan(22.5f * 3.14159265f / 180);

// Clockwise from the bottom runs towards the left, so a quarter covers the lower left 100 x 50.
// Half a turn clockwise from the right passes the bottom and ends at the left, which is the whole
// lower half.
const FillCase kFillCases[] = {
    {"HorizontalFromTheLeft", Fill::Horizontal, 0, true, 0.25f, {0, 0, 50, 100}},
    {"HorizontalFromTheRight", Fill::Horizontal, 1, true, 0.25f, {150, 0, 50, 100}},
    {"VerticalFromTheBottom", Fill::Vertical, 0, true, 0.5f, {0, 0, 200, 50}},
    {"VerticalFromTheTop", Fill::Vertical, 1, true, 0.3f, {0, 70, 200, 30}},
    {"AmountAboveOneIsWhole", Fill::Horizontal, 0, true, 1.5f, {0, 0, 200, 100}},
    {"RadialQuarterFromTheBottomClockwise", Fill::Radial360, 0, true, 0.25f, {0, 0, 100, 50}},
    {"RadialQuarterFromTheBottomCounterClockwise", Fill::Radial360, 0, false, 0.25f, {100, 0, 100, 50}},
    {"RadialQuarterFromTheTopClockwise", Fill::Radial360, 2, true, 0.25f, {100, 50, 100, 50}},
    {"RadialHalfFromTheRightClockwise", Fill::Radial360, 1, true, 0.5f, {0, 0, 200, 50}},
    {"RadialSixteenthStopsPartWayAlongTheEdge", Fill::Radial360, 0, true, 1.0f / 16, {kSixteenth, 0, 100 - kSixteenth, 50}},
    {"RadialWhole", Fill::Radial360, 3, true, 1, {0, 0, 200, 100}},
    // Height -100 from y = 100: the rectangle runs downwards, and its
    // "bottom" origin with it.
    {"NegativeHeightFillsFromTheFlippedEdge", Fill::Vertical, 0, true, 0.3f, {0, 70, 200, 30}, {200, -100}, {0, 100}},
};

TEST_P(ImageFill, DrawsTheFilledPart) {
    const FillCase& c = GetParam();
    UiImage* img = image("Gauge", at(c.position, c.size));
    img->imageType = UiImage::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    // Takes the amount as given in the case; 1.5 must draw the same as 1.
    img->setFillAmount(c.amount);
    EXPECT_RECT_NEAR(drawnBounds(img->gameObject()), c.bounds, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFill, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageWorld, FillShowsNothingAtZeroAndItsTextureFollowsTheCut) {
    UiImage* img = image("Gauge", at({0, 0}, {200, 100}));
    img->sprite = "bar";
    img->imageType = UiImage::Type::Filled;
    // Below zero is clamped to 0. The image then still has its draw item, only without vertices,
    // hence the null check before the count.
    img->setFillAmount(-0.5f);
    EXPECT_EQ(img->fillAmount(), 0);
    ASSERT_NE(drawnItem(img->gameObject()), nullptr);
    EXPECT_EQ(drawnItem(img->gameObject())->vertexCount, 0u);

    img->setFillAmount(0.25f);
    float maxU = 0;
    // Calling drawnItem() rebuilds the list with the new amount. The largest u equals the amount
    // because the picture is cut off at a quarter, not squeezed into the smaller area; the default
    // method fills from the left.
    for (const UiVertex& v : ui().drawList().verticesOf(*drawnItem(img->gameObject()))) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST_F(ImageWorld, SlicedPictureKeepsItsCornersAndShrinksThemToFit) {
    // "rounded" keeps 16-pixel margins.
    UiImage* panel = image("Panel", at({0, 0}, {200, 100}));
    panel->sprite = "rounded";
    panel->imageType = UiImage::Type::Sliced;
    // The set merges vertices that share a column, leaving just the distinct x positions of the
    // slices. These values are exact in float, so comparing for equality works.
    std::set<float> xs;
    for (const UiVertex& v : ui().buildDrawList().verticesOf(*drawnItem(panel->gameObject()))) xs.insert(v.position.x);
    EXPECT_EQ(xs, (std::set<float>{0, 16, 184, 200}));

    // Two margins of 16 need 32 pixels but only 20 are there, so they shrink by 20 / 32 to 10
    // each. The middle column has no width left, and three positions remain instead of four.
    rectOf(panel->gameObject()).setSizeDelta({20, 20});
    xs.clear();
    for (const UiVertex& v : ui().buildDrawList().verticesOf(*drawnItem(panel->gameObject()))) xs.insert(v.position.x);
    EXPECT_EQ(xs, (std::set<float>{0, 10, 20}));
}

// A horizontal stretch of the drawn rectangle: u0 is the texture coordinate at x0 and u1 the one
// at x1.
struct Piece {
    float x0, x1, u0, u1;
    // Orders by left edge, so the test does not depend on the order in which the pieces are drawn.
    friend bool operator<(const Piece& a, const Piece& b) { return a.x0 < b.x0; }
};

struct UvCase {
    const char* name;
    const char* texture;
    Rect uvRect;
    std::vector<Piece> pieces;   // by screen x, each with the u range it shows
};
void PrintTo(const UvCase& c, std::ostream* os) { *os << c.name; }


class RawImageUv : public ImageWorld, public ::testing::WithParamInterface<UvCase> {};

// The uvRect spreads over 200 pixels. From 0.5 with width 1 it reaches 1.5, so a repeating texture
// is cut at u = 1, which falls on x = 100, and starts again at 0. From -0.25 it starts at 0.75 of
// the previous repeat. The clamped picture holds u = 0 until x = 100 and only then moves on to
// 0.5.
const UvCase kUvCases[] = {
    {"InsideOneRepeat", "tape_ticks", {0.25f, 0, 0.5f, 1}, {{0, 200, 0.25f, 0.75f}}},
    {"RepeatingTapeWrapsPastOne", "tape_ticks", {0.5f, 0, 1, 1}, {{0, 100, 0.5f, 1}, {100, 200, 0, 0.5f}}},
    {"RepeatingTapeBelowZero", "heading_tape", {-0.25f, 0, 0.5f, 1}, {{0, 100, 0.75f, 1}, {100, 200, 0, 0.25f}}},
    {"ClampedPictureShowsItsEdgeOutside", "circle", {-0.5f, 0, 1, 1}, {{0, 100, 0, 0}, {100, 200, 0, 0.5f}}},
};

TEST_P(RawImageUv, CutsTheRectangleIntoTexturePieces) {
    const UvCase& c = GetParam();
    GameObject* o = element("Tape", at({0, 0}, {200, 100}));
    auto* raw = o->addComponent<RawImage>();
    raw->texture = c.texture;
    raw->uvRect = c.uvRect;
    const UiDrawList& list = ui().buildDrawList();
    auto items = list.itemsOf(*o);
    // However many pieces there are, they must share one draw item.
    ASSERT_EQ(items.size(), 1u);
    auto vertices = list.verticesOf(*items[0]);
    std::vector<Piece> pieces;
    // Two triangles per piece; the bottom edge's two vertices give its x and u range.
    for (std::size_t i = 0; i + 6 <= vertices.size(); i += 6) {
        // The limits start beyond any real position, so the first vertex sets both ends.
        Piece p{1e9f, -1e9f, 0, 0};
        for (std::size_t k = i; k < i + 6; ++k) {
            if (vertices[k].position.x < p.x0) { p.x0 = vertices[k].position.x; p.u0 = vertices[k].uv.x; }
            if (vertices[k].position.x > p.x1) { p.x1 = vertices[k].position.x; p.u1 = vertices[k].uv.x; }
        }
        pieces.push_back(p);
    }
    std::sort(pieces.begin(), pieces.end());
    // Stops the test on a different count, since the loop below indexes both lists together.
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Positions are compared in pixels and u as a fraction of the texture, hence the tighter
        // tolerance for u.
        EXPECT_NEAR(pieces[i].x0, c.pieces[i].x0, 1e-3f) << i;
        EXPECT_NEAR(pieces[i].x1, c.pieces[i].x1, 1e-3f) << i;
        EXPECT_NEAR(pieces[i].u0, c.pieces[i].u0, 1e-5f) << i;
        EXPECT_NEAR(pieces[i].u1, c.pieces[i].u1, 1e-5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RawImageUv, ::testing::ValuesIn(kUvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageWorld, DrawOrderFollowsTheHierarchyAndMasksClipTheirChildren) {
    UiImage* back = image("Back", at({0, 0}, {400, 400}));
    UiImage* window = image("Window", at({100, 100}, {100, 50}));
    window->gameObject()->addComponent<Mask>()->showMaskGraphic = false;
    UiImage* inside = image("Inside", at({-50, -50}, {300, 300}), window->gameObject());
    UiImage* hidden = image("Hidden", at({0, 0}, {10, 10}), inside->gameObject());
    // Disables the component only; the object stays active, so its child is still drawn.
    hidden->setEnabled(false);
    UiImage* below = image("BelowHidden", at({0, 0}, {10, 10}), hidden->gameObject());
    UiImage* front = image("Front", at({0, 0}, {10, 10}));

    const UiDrawList& list = ui().buildDrawList();
    std::vector<std::string> order;
    // Items are listed in drawing order: a parent before its children, and siblings in the order
    // they were created.
    for (const auto& item : list.items) order.push_back(item.object->name());
    // The mask's own picture is hidden, a disabled image too, but not its children.
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Inside", "BelowHidden", "Front"}));

    // Inside covers 50 to 350 on both axes, far beyond the window, and its clip is the window's
    // own rectangle: 100 + 100 = 200 across and 100 + 50 = 150 up.
    const UiDrawItem& clipped = *list.itemsOf(*inside->gameObject()).front();
    ASSERT_TRUE(clipped.isClipped);
    EXPECT_FLOAT_EQ(clipped.clip.xMin, 100);
    EXPECT_FLOAT_EQ(clipped.clip.yMin, 100);
    EXPECT_FLOAT_EQ(clipped.clip.xMax, 200);
    EXPECT_FLOAT_EQ(clipped.clip.yMax, 150);
    // The clip reaches down through the disabled image to a grandchild of Inside, but not to Back
    // or Front, which lie outside the window's subtree.
    EXPECT_TRUE(list.itemsOf(*below->gameObject()).front()->isClipped);
    EXPECT_FALSE(list.itemsOf(*back->gameObject()).front()->isClipped);
    EXPECT_FALSE(list.itemsOf(*front->gameObject()).front()->isClipped);
}

}  // namespace
