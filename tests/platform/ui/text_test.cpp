/*
 * Checks what happens to a label's text before it is laid out. parseRichText splits markup into
 * coloured runs, tested from a table. A Text component is then followed through buildDrawList,
 * which applies the canvas scale, rotation and outline.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/outline.h"
#include "platform/core/rich_text.h"
#include "platform/ui/text.h"
#include "ui_world.h"

namespace {

struct MarkupCase {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, Color>> runs;
};
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }


// The alpha of one half makes it visible that a tag's alpha is multiplied by the label's: opaque
// red becomes 0.5, and 80 in hex becomes 128 / 255 * 0.5, about 0.25.
const Color kBase{0.2f, 0.2f, 0.2f, 0.5f};

class RichText : public ::testing::TestWithParam<MarkupCase> {};

// A closing tag returns to the enclosing colour, so "z" is green again and not kBase. Dropped
// style tags do not split the text, which leaves one run, and tags that cannot be used remain as
// visible characters.
const MarkupCase kMarkupCases[] = {
    {"PlainTextKeepsItsSpaces", "  12  ", {{"  12  ", kBase}}},
    {"NamedColourWithTheLabelsAlpha", "a<color=red>b</color>c",
     {{"a", kBase}, {"b", {1, 0, 0, 0.5f}}, {"c", kBase}}},
    {"HexColourAndNesting", "<color=#00ff00>x<color=#0000ff80>y</color>z</color>",
     {{"x", {0, 1, 0, 0.5f}}, {"y", {0, 0, 1, 128.0f / 255 * 0.5f}}, {"z", {0, 1, 0, 0.5f}}}},
    {"StyleTagsAreDropped", "<b>bold</b> <i>it</i> <size=40>big</size>", {{"bold it big", kBase}}},
    {"UnknownTagsAndStrayClosersStayText", "<hello> 3 < 4 </color>", {{"<hello> 3 < 4 </color>", kBase}}},
    {"BadColourStaysText", "<color=nope>x", {{"<color=nope>x", kBase}}},
};

TEST_P(RichText, SplitsIntoColouredRuns) {
    const MarkupCase& c = GetParam();
    auto runs = parseRichText(c.text, kBase);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].first) << i;
        EXPECT_TRUE(Color::approximately(runs[i].color, c.runs[i].second, 1e-3f)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RichText, ::testing::ValuesIn(kMarkupCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Label = UiWorld;

// At this screen size the canvas scale is one half: font size 60 becomes 30 pixels, the 300 by 80
// box becomes 150 by 40 and the outline distance of 2 becomes 1.
TEST_F(Label, DrawsItsTextAtTheCanvasScaleWithItsOutlineSwitch) {
    ui().setScreenSize({960, 540});
    GameObject* o = element("Speed", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 80}});
    rectOf(o).setLocalEulerAngles({0, 0, 30});
    auto* label = o->addComponent<Text>();
    label->text = "  36.00";
    label->fontSize = 60;
    label->alignment = TextAnchor::MiddleRight;
    auto* outline = o->addComponent<Outline>();
    outline->effectDistance = {2, -2};

    auto items = ui().buildDrawList().itemsOf(*o);
    ASSERT_EQ(items.size(), 1u);
    const UiTextDraw& t = items[0]->text;
    EXPECT_EQ(t.plainText, "  36.00");
    EXPECT_FLOAT_EQ(t.pixelSize, 30);
    EXPECT_NEAR(t.size.x, 150, 1e-3f);
    EXPECT_NEAR(t.size.y, 40, 1e-3f);
    EXPECT_NEAR(t.rotationDegrees, 30, 1e-3f);
    EXPECT_EQ(t.alignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(t.hasOutline);
    EXPECT_NEAR(t.outlineDistance.x, 1, 1e-5f);

    outline->setEnabled(false);
    label->fontSize = 20;
    // Component changes show up in a newly built draw list, so the items are fetched again before
    // checking.
    items = ui().buildDrawList().itemsOf(*o);
    EXPECT_FALSE(items[0]->text.hasOutline);
    EXPECT_FLOAT_EQ(items[0]->text.pixelSize, 10);
}

}  // namespace
