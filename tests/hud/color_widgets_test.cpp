/*
 * Checks how ColorImg and ColorTxt pick a palette entry and pass its colour to an image, a raw
 * image or a label. The Palettes cases run the same call on both widgets and compare the shown
 * colour and the stored index. The ColorWidgets tests cover which target is used, the entry taken
 * from the authored colour and the update on enable. Fields are set in the addComponent callback,
 * which runs before the component is first enabled.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud/color_img.h"
#include "hud/color_txt.h"
#include "platform/core/game_object.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "support/headless_world.h"

namespace {

// Differs from the palette colours, so a target that was left alone can be told from one that was
// painted.
const Color kAuthored{0.2f, 0.4f, 0.6f, 1};
const Color kPalette[] = {Color::red(), Color::green(), Color::blue()};

// One palette call on an image and on a label that show kAuthored; `expected`
// -1 means the authored colour stays.
struct PaletteCase {
    const char* name;
    // The number of leading kPalette entries the widget gets; it must not exceed the array's
    // three.
    int paletteSize;
    int startIndex;
    bool isActive;
    // -2: toogleColor(); otherwise setColor(op).
    int op;
    int expected;
    // The index afterwards. It stays at startIndex when the call is refused, so a later toggle
    // still starts from the entry in use.
    int expectedIndex;
};

class Palettes : public HeadlessWorld, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(Palettes, ApplyAnEntryOnlyWhenItExists) {
    const PaletteCase& c = GetParam();
    std::vector<Color> colors(kPalette, kPalette + c.paletteSize);
    auto* image = create("Lamp")->addComponent<UiImage>([](UiImage& i) { i.color = kAuthored; });
    // No target is named here: the widget finds the UiImage on its own object, which is why the
    // image is added first.
    auto* byImage = image->gameObject()->addComponent<ColorImg>([&](ColorImg& w) {
        w.colors = colors;
        w.indexColor = c.startIndex;
        w.isActive = c.isActive;
    });
    auto* label = create("Caption")->addComponent<Text>([](Text& t) { t.color = kAuthored; });
    auto* byLabel = label->gameObject()->addComponent<ColorTxt>([&](ColorTxt& w) {
        w.colors = colors;
        w.indexColor = c.startIndex;
        w.isActive = c.isActive;
    });
    // The toggle needs a marker of its own, -2, because -1 is a real argument under test:
    // setColor(-1) must change nothing.
    if (c.op == -2) {
        byImage->toogleColor();
        byLabel->toogleColor();
    } else {
        byImage->setColor(c.op);
        byLabel->setColor(c.op);
    }
    // The sign is tested first, so -1 is never used as an array index.
    const Color want = c.expected < 0 ? kAuthored : kPalette[c.expected];
    EXPECT_EQ(image->color, want);
    EXPECT_EQ(label->color, want);
    EXPECT_EQ(byImage->indexColor, c.expectedIndex);
    EXPECT_EQ(byLabel->indexColor, c.expectedIndex);
}

// Toggling goes from entry 0 to 1 and from another entry back to 0, so index 2 of three gives 0,
// not a step onwards. With a single entry there is no 1 to show and the toggle does nothing. Index
// 3 of three is refused rather than clamped, leaving the index at 1.
INSTANTIATE_TEST_SUITE_P(
    ColorWidgets, Palettes,
    ::testing::Values(PaletteCase{"OneEntryToggleDoesNothing", 1, 0, true, -2, -1, 0},
                      PaletteCase{"OneEntrySetOneDoesNothing", 1, 0, true, 1, -1, 0},
                      PaletteCase{"OneEntrySetZeroApplies", 1, 0, true, 0, 0, 0},
                      PaletteCase{"ToggleFromZeroShowsOne", 2, 0, true, -2, 1, 1},
                      PaletteCase{"ToggleFromElsewhereShowsZero", 3, 2, true, -2, 0, 0},
                      PaletteCase{"LastEntryApplies", 3, 0, true, 2, 2, 2},
                      PaletteCase{"PastTheEndKeepsEverything", 3, 1, true, 3, -1, 1},
                      PaletteCase{"NegativeKeepsEverything", 3, 1, true, -1, -1, 1},
                      PaletteCase{"SwitchedOffKeepsEverything", 3, 0, false, 1, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ColorWidgets : public HeadlessWorld {};

TEST_F(ColorWidgets, ImageAndRawImageSetInTheSceneBothTakeTheColour) {
    GameObject* o = create("Gauge");
    auto* image = o->addComponent<UiImage>();
    auto* raw = create("Tape", o)->addComponent<RawImage>();
    // Targets named explicitly are both painted, even though the raw image sits on a child object.
    o->addComponent<ColorImg>([&](ColorImg& w) {
        w.image = image;
        w.rawImage = raw;
        w.colors = {Color::red(), Color::green()};
    })->setColor(1);
    EXPECT_EQ(image->color, Color::green());
    EXPECT_EQ(raw->color, Color::green());
}

TEST_F(ColorWidgets, OwnRawImageIsTakenOnlyWithoutAnImage) {
    GameObject* both = create("Both");
    auto* image = both->addComponent<UiImage>();
    auto* rawBeside = both->addComponent<RawImage>();
    auto* onBoth = both->addComponent<ColorImg>([](ColorImg& w) { w.colors = {Color::red()}; });
    auto* raw = create("RawOnly")->addComponent<RawImage>();
    auto* onRaw = raw->gameObject()->addComponent<ColorImg>([](ColorImg& w) { w.colors = {Color::red()}; });
    onBoth->setColor(0);
    onRaw->setColor(0);
    EXPECT_EQ(image->color, Color::red());
    // White is the raw image's untouched colour: when the widget looks for a target itself, the
    // UiImage on the same object wins.
    EXPECT_EQ(rawBeside->color, Color::white());
    EXPECT_EQ(raw->color, Color::red());
}

TEST_F(ColorWidgets, AuthoredColourBecomesEntryZeroSoTogglingReturnsToIt) {
    auto* image = create("Lamp")->addComponent<UiImage>([](UiImage& i) { i.color = kAuthored; });
    // With updateIndexZero the black in entry 0 is only a placeholder that the target's own colour
    // replaces. The first toggle goes from 0 to 1 and shows red; the second goes back to 0 and
    // shows the authored colour instead of black.
    auto* byImage = image->gameObject()->addComponent<ColorImg>([](ColorImg& w) {
        w.updateIndexZero = true;
        w.colors = {Color::black(), Color::red()};
    });
    auto* label = create("Caption")->addComponent<Text>([](Text& t) { t.color = kAuthored; });
    auto* byLabel = label->gameObject()->addComponent<ColorTxt>([](ColorTxt& w) {
        w.updateIndexZero = true;
        w.colors = {Color::black(), Color::red()};
    });
    byImage->toogleColor();
    byLabel->toogleColor();
    EXPECT_EQ(image->color, Color::red());
    EXPECT_EQ(label->color, Color::red());
    byImage->toogleColor();
    byLabel->toogleColor();
    EXPECT_EQ(image->color, kAuthored);
    EXPECT_EQ(label->color, kAuthored);
}

TEST_F(ColorWidgets, ReenabledPanelShowsTheLastEntryAgainWithUpdateOnEnable) {
    GameObject* panel = create("Panel");
    auto* image = create("Lamp", panel)->addComponent<UiImage>();
    image->gameObject()->addComponent<ColorImg>([](ColorImg& w) {
        w.updateOnEnable = true;
        w.indexColor = 1;
        w.colors = {Color::black(), Color::red()};
    });
    EXPECT_EQ(image->color, Color::red()) << "applied when first enabled";
    // Painting over the colour by hand makes the next check meaningful: only a fresh update on
    // enable can bring the red back. The parent is switched, so the lamp is re-enabled through the
    // hierarchy.
    image->color = Color::white();
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(image->color, Color::red());
}

}  // namespace
