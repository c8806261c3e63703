/*
 * Checks stepping through a list of sprite names, and the switches for an image, a mask and the
 * mask's graphic. The table cases send their steps by method name through callMethod to an image
 * that starts as "authored", a name in none of the lists, so finding it again means that no step
 * changed the sprite. The other tests call the methods directly and read the flags of the image
 * and the mask. The stored indexSprite links the steps of a case and may lie outside the list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud/toogle_img.h"
#include "platform/core/game_object.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_image.h"
#include "support/headless_world.h"

namespace {

// A step is an operation with its argument as a button or script sends it.
struct Step {
    const char* method;
    // Empty braces stand for a call without an argument.
    MessageArg arg;
};

struct SpriteCase {
    const char* name;
    std::vector<std::string> sprites;
    int startIndex;
    std::vector<Step> steps;
    std::string expectedSprite;
    int expectedIndex;
};

class SpriteStepping : public HeadlessWorld, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SpriteStepping, ShowsTheEntryAndKeepsTheIndex) {
    const SpriteCase& c = GetParam();
    GameObject* o = create("Gear");
    auto* image = o->addComponent<UiImage>([](UiImage& i) { i.sprite = "authored"; });
    auto* toggle = o->addComponent<ToogleImg>([&](ToogleImg& t) {
        t.image = image;
        t.sprites = c.sprites;
        t.indexSprite = c.startIndex;
    });
    for (const Step& step : c.steps) {
        std::string error;
        // Stops at a call that was not accepted, so that it cannot pass for a step that rightly
        // changed nothing.
        ASSERT_TRUE(toggle->callMethod(step.method, step.arg, &error)) << step.method << ": " << error;
    }
    EXPECT_EQ(image->sprite, c.expectedSprite);
    EXPECT_EQ(toggle->indexSprite, c.expectedIndex);
}

const std::vector<std::string> kThree = {"up", "moving", "down"};

// Next wraps by modulo: after 7 it gives (7 + 1) % 3 = 2, "down". From -3 it gives -2, which must
// come out as 1, "moving"; the plain C++ remainder would stay at -2. Back wraps only below zero: 0
// goes to 2, but 7 goes to 6, still outside the three entries, so the image keeps "authored". A
// setSprite of -1 leaves the stored index alone and shows its entry again.
INSTANTIATE_TEST_SUITE_P(
    ToogleImg, SpriteStepping,
    ::testing::Values(
        SpriteCase{"NextFromTheLastWrapsToTheFirst", kThree, 2, {{"setSpriteNext", {}}}, "up", 0},
        SpriteCase{"BackFromTheFirstWrapsToTheLast", kThree, 0, {{"setSpriteBack", {}}}, "down", 2},
        SpriteCase{"SevenIsStoredAndShowsNothingNew", kThree, 0, {{"setSprite", 7}}, "authored", 7},
        SpriteCase{"NextAfterSevenShowsEightModuloThree", kThree, 0, {{"setSprite", 7}, {"setSpriteNext", {}}},
                   "down", 2},
        SpriteCase{"BackAfterSevenStaysOutOfRange", kThree, 0, {{"setSprite", 7}, {"setSpriteBack", {}}},
                   "authored", 6},
        SpriteCase{"MinusOneReappliesTheStoredEntry", kThree, 1, {{"setSprite", -1}}, "moving", 1},
        SpriteCase{"NoArgumentReappliesTheStoredEntry", kThree, 1, {{"setSprite", {}}}, "moving", 1},
        SpriteCase{"ANameShowsItWithoutTouchingTheIndex", kThree, 1, {{"setSprite", std::string("lamp")}},
                   "lamp", 1},
        SpriteCase{"AnEmptyNameShowsNothingNew", kThree, 1, {{"setSprite", std::string()}}, "authored", 1},
        SpriteCase{"AnEmptyEntryShowsNothingNew", {"up", "", "down"}, 0, {{"setSpriteNext", {}}}, "authored", 1},
        SpriteCase{"NegativeStoredIndexShowsNothingAndNextComesBackIn", kThree, -3,
                   {{"setSprite", {}}, {"setSpriteNext", {}}}, "moving", 1},
        SpriteCase{"NextOnAnEmptyListDoesNothing", {}, 0, {{"setSpriteNext", {}}}, "authored", 0},
        SpriteCase{"BackOnAnEmptyListDoesNothing", {}, 0, {{"setSpriteBack", {}}}, "authored", 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ToogleImgSwitches : public HeadlessWorld {};

TEST_F(ToogleImgSwitches, ImageMaskAndMaskGraphicFlipAndSet) {
    GameObject* o = create("Panel");
    auto* image = create("Art", o)->addComponent<UiImage>();
    auto* mask = o->addComponent<Mask>();
    auto* toggle = o->addComponent<ToogleImg>([&](ToogleImg& t) {
        t.image = image;
        t.mask = mask;
    });
    // Image and mask start enabled, so the first flip of either has to switch it off.
    toggle->toogleImg();
    EXPECT_FALSE(image->enabled());
    toggle->setImg(true);
    EXPECT_TRUE(image->enabled());
    toggle->disableImg();
    EXPECT_FALSE(image->enabled());

    toggle->toogleMask();
    EXPECT_FALSE(mask->enabled());
    toggle->enableMask();
    EXPECT_TRUE(mask->enabled());

    // The graphic has a flag of its own, showMaskGraphic, apart from the mask's enabled state.
    toggle->toogleMaskGraph();
    EXPECT_FALSE(mask->showMaskGraphic);
    toggle->toogleMaskGraph();
    EXPECT_TRUE(mask->showMaskGraphic);
    toggle->disableMaskGraph();
    EXPECT_FALSE(mask->showMaskGraphic);

    // Image and graphic were left off above, so an enabling call that got through in spite of
    // isActive being false would show in the checks below.
    toggle->isActive = false;
    toggle->enableImg();
    toggle->enableMaskGraph();
    toggle->setSprite(std::string("lamp"));
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(mask->showMaskGraphic);
    EXPECT_TRUE(image->sprite.empty());
}

TEST_F(ToogleImgSwitches, MissingElementsAreSkipped) {
    // Image and mask stay unset here; the list is filled so that stepping would have somewhere to
    // go.
    auto* toggle = create("Empty")->addComponent<ToogleImg>([](ToogleImg& t) { t.sprites = {"up", "down"}; });
    toggle->setSpriteNext();
    toggle->toogleImg();
    toggle->toogleMask();
    toggle->toogleMaskGraph();
    // With two entries, a step that ignored the missing image would have moved the index to 1.
    EXPECT_EQ(toggle->indexSprite, 0) << "no image: stepping does nothing either";
}

}  // namespace
