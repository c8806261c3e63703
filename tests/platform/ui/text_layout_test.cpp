/*
 * Runs layoutText on small labels and checks line breaks, line and glyph positions, byte indices
 * and the caret. Positions are measured from the centre of the box with y growing downward, so a
 * 30 by 40 box has its upper left corner at -15, -20. Two tables drive the parameterised tests,
 * one for lines and one for carets, and single tests cover wrapping, scaling, multi-byte text and
 * rich text. The last test takes its input from a real Text component through the draw list
 * instead of the label helper.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "ui_world.h"

namespace {

// Lines 10 units tall, every character 5 wide.
const FixedFontMetrics kFont{0.5f, 1.0f};

// Gives the text as one white run and repeats it as plainText, since the two have to agree. A
// pixelSize of 10 with kFont makes the expected numbers easy to work out: five characters are 25
// wide and two lines are 20 tall.
UiTextDraw label(const std::string& text, Vector2 box, TextAnchor alignment = TextAnchor::UpperLeft) {
    UiTextDraw t;
    t.runs = {{text, Color::white()}};
    t.plainText = text;
    t.pixelSize = 10;
    t.size = box;
    t.alignment = alignment;
    return t;
}

// What a line shows, for plain ASCII labels.
std::string lineText(const LaidLine& line) {
    std::string s;
    // The cast keeps one byte of each character, so a line with characters beyond ASCII would not
    // compare equal to its source text.
    for (const LaidGlyph& g : line.glyphs) s += static_cast<char>(g.c);
    return s;
}

// The position of a line's upper left corner relative to the centre of the box. For "c" centred in
// a 40 wide box, left is -2.5, half its width of 5.
struct PlacedLine {
    std::string text;
    float left;
    float top;
};

struct LayoutCase {
    const char* name;
    const char* text;
    Vector2 box;
    TextAnchor alignment;
    HorizontalWrapMode horizontal;
    VerticalWrapMode vertical;
    float lineSpacing;
    std::vector<PlacedLine> lines;
};
// GoogleTest finds this by argument-dependent lookup and names the case in its messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

using H = HorizontalWrapMode;
using V = VerticalWrapMode;
using A = TextAnchor;

// A 30 wide box holds six characters, so "ab cd " fills the first line, "ef" moves down and the
// space at the break is dropped. Vertically the block is aligned as a whole: three lines need 30
// units, which a 29.5 tall box still accepts but a 25 tall one cuts to two. In the lower right
// case the block is 20 tall, so its top is 20 - 20 = 0, and "ab" starts at 20 - 10 = 10.
const LayoutCase kLayoutCases[] = {
    {"WrapBreaksAfterTheLastSpaceAndDropsIt", "ab cd ef", {30, 40}, A::UpperLeft, H::Wrap, V::Overflow, 1,
     {{"ab cd", -15, -20}, {"ef", -15, -10}}},
    {"WrapBreaksAWordLongerThanTheLine", "abcdefgh", {30, 40}, A::UpperLeft, H::Wrap, V::Overflow, 1,
     {{"abcdef", -15, -20}, {"gh", -15, -10}}},
    {"WrapKeepsRepeatedSpacesInsideALine", "a  b", {30, 40}, A::UpperLeft, H::Wrap, V::Overflow, 1,
     {{"a  b", -15, -20}}},
    {"OverflowBreaksOnlyAtLineBreaks", "ab cd ef\r\ngh", {30, 40}, A::UpperLeft, H::Overflow, V::Overflow, 1,
     {{"ab cd ef", -15, -20}, {"gh", -15, -10}}},
    {"TruncateKeepsOnlyLinesThatFit", "a\nb\nc", {30, 25}, A::UpperLeft, H::Wrap, V::Truncate, 1,
     {{"a", -15, -12.5f}, {"b", -15, -2.5f}}},
    {"TruncateGivesHalfAUnitOfGrace", "a\nb\nc", {30, 29.5f}, A::UpperLeft, H::Wrap, V::Truncate, 1,
     {{"a", -15, -14.75f}, {"b", -15, -4.75f}, {"c", -15, 5.25f}}},
    {"VerticalOverflowDrawsEveryLine", "a\nb\nc", {30, 5}, A::UpperLeft, H::Wrap, V::Overflow, 1,
     {{"a", -15, -2.5f}, {"b", -15, 7.5f}, {"c", -15, 17.5f}}},
    {"MiddleCenterCentresTheBlockAndEachLine", "ab\nc", {40, 40}, A::MiddleCenter, H::Wrap, V::Overflow, 1,
     {{"ab", -5, -10}, {"c", -2.5f, 0}}},
    {"LowerRightSitsInTheCorner", "ab\nc", {40, 40}, A::LowerRight, H::Wrap, V::Overflow, 1,
     {{"ab", 10, 0}, {"c", 15, 10}}},
    {"LineSpacingSpreadsTheLines", "a\nb", {40, 40}, A::UpperCenter, H::Wrap, V::Overflow, 1.5f,
     {{"a", -2.5f, -20}, {"b", -2.5f, -5}}},
};

class TextLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutCases, PlacesEachLine) {
    const LayoutCase& c = GetParam();
    UiTextDraw t = label(c.text, c.box, c.alignment);
    t.horizontalOverflow = c.horizontal;
    t.verticalOverflow = c.vertical;
    t.lineSpacing = c.lineSpacing;

    const TextLayout layout = layoutText(t, kFont);
    // Line height stays 10 even in the case with a lineSpacing of 1.5; the spacing only widens the
    // step between tops, there from -20 to -5.
    EXPECT_FLOAT_EQ(layout.lineHeight, 10);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the
    // expected count.
    ASSERT_EQ(layout.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(lineText(layout.lines[i]), c.lines[i].text) << "line " << i;
        EXPECT_FLOAT_EQ(layout.lines[i].left, c.lines[i].left) << "line " << i;
        EXPECT_FLOAT_EQ(layout.lines[i].top, c.lines[i].top) << "line " << i;
    }
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Five characters fit in 25, so "e" overflows and takes the whole word "cde" down with it. Its pen
// positions restart at 0, while byte still counts from the start of the full text, giving 3 for
// "c". The first line is 10 wide, not 15, because the space at the break is not counted.
TEST(TextLayout, AWrappedWordKeepsItsPenPositionsFromItsNewLineStart) {
    const TextLayout layout = layoutText(label("ab cde", {25, 40}), kFont);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 10);
    const std::vector<LaidGlyph>& word = layout.lines[1].glyphs;
    ASSERT_EQ(word.size(), 3u);
    EXPECT_FLOAT_EQ(word[0].x, 0);
    EXPECT_FLOAT_EQ(word[2].x, 10);
    EXPECT_EQ(word[0].byte, 3);
    EXPECT_FLOAT_EQ(layout.lines[1].width, 15);
}

// Box and font sizes are in screen pixels and the layout is in units, so at two pixels per unit
// the 60 by 40 box spans 30 by 20. Its right edge is then at 15 and its top at -10. Each of the
// two characters is 6.25 wide.
TEST(TextLayout, SizesFollowTheFacesLineHeightAndTheBackEndsPixelsPerUnit) {
    UiTextDraw t = label("ab", {60, 40}, TextAnchor::UpperRight);
    t.pixelSize = 20;
    // Two screen pixels per unit, lines 1.25 em tall: 20 px em → 12.5 units.
    const TextLayout layout = layoutText(t, FixedFontMetrics{0.5f, 1.25f}, {2, 2});
    EXPECT_FLOAT_EQ(layout.lineHeight, 12.5f);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 12.5f);
    EXPECT_FLOAT_EQ(layout.lines[0].left, 15 - 12.5f);
    EXPECT_FLOAT_EQ(layout.lines[0].top, -10);

    // Half a pixel is too small to lay out: the result is a zero line height and no lines.
    t.pixelSize = 0.5f;
    const TextLayout tiny = layoutText(t, kFont);
    EXPECT_EQ(tiny.lineHeight, 0);
    EXPECT_TRUE(tiny.lines.empty());
}

// The bytes are "5" at 0, the degree sign at 1 and 2, "C" at 3, the stray byte at 4 and "!" at 5.
// Five glyphs of 5 units give the width of 25.
TEST(TextLayout, MultiByteCharactersCountOnceAndKeepTheirByteIndex) {
    // "°" is two bytes; a stray continuation byte reads as one replacement character.
    const TextLayout layout = layoutText(label("5°C\x80!", {100, 40}), kFont);
    ASSERT_EQ(layout.lines.size(), 1u);
    const std::vector<LaidGlyph>& g = layout.lines[0].glyphs;
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[1].c, U'°');
    EXPECT_EQ(g[2].byte, 3);
    EXPECT_EQ(g[3].c, U'\uFFFD');
    EXPECT_EQ(g[4].byte, 5);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 25);
}

// The caret is a byte offset into the text, not a character count: in "a°b" offset 3 stands before
// "b", two characters in, at -20 + 10 = -10.
struct CaretCase {
    const char* name;
    const char* text;
    int caret;
    Vector2 box;
    VerticalWrapMode vertical;
    // Expected caret's x and y; no caret when `isShown` is false.
    bool isShown;
    float x;
    float y;
};
void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

// In the wrapped case four characters fit in 20, so "cd" moves to the second line and byte 4, the
// "d", is at -10 + 5 = -5. An empty text still shows its caret, but a caret on a line cut by
// truncation disappears with it.
const CaretCase kCaretCases[] = {
    {"BeforeTheCharacterAtItsByte", "abc", 1, {40, 40}, V::Overflow, true, -15, -20},
    {"AfterTheLastCharacterAtTheEnd", "abc", 3, {40, 40}, V::Overflow, true, -5, -20},
    {"AtTheLeftOfAnEmptyField", "", 0, {40, 40}, V::Truncate, true, -20, -20},
    {"OnTheWrappedLine", "ab cd", 4, {20, 40}, V::Overflow, true, -5, -10},
    {"BeforeAMultiByteCharacter", "a°b", 3, {40, 40}, V::Overflow, true, -10, -20},
    {"HiddenWithItsTruncatedLine", "a\nb", 3, {40, 12}, V::Truncate, false, 0, 0},
};

class TextCaretCases : public ::testing::TestWithParam<CaretCase> {};

TEST_P(TextCaretCases, StandsWhereTheNextCharacterWouldBeDrawn) {
    const CaretCase& c = GetParam();
    UiTextDraw t = label(c.text, c.box);
    t.verticalOverflow = c.vertical;
    t.caret = c.caret;
    const TextLayout layout = layoutText(t, kFont);
    // Checked before the early return and the dereferences below, which need a caret to be
    // present.
    ASSERT_EQ(layout.caret.has_value(), c.isShown);
    if (!c.isShown) return;
    EXPECT_FLOAT_EQ(layout.caret->x, c.x);
    EXPECT_FLOAT_EQ(layout.caret->y, c.y);
    EXPECT_FLOAT_EQ(layout.caret->height, 10);
    EXPECT_FLOAT_EQ(layout.caret->width, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCaretCases, ::testing::ValuesIn(kCaretCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, NoCaretWithoutOne) { EXPECT_FALSE(layoutText(label("abc", {40, 40}), kFont).caret); }

using LabelLayout = UiWorld;

// The player reads "ok hot rotor now", and the red run crosses the first line break. This shows
// that glyphs keep their run when a word is moved to another line.
TEST_F(LabelLayout, RichTextRunsColourTheirGlyphsAcrossAWrap) {
    GameObject* o = element("Status", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {70, 40}});
    auto* text = o->addComponent<Text>();
    text->text = "ok <color=red>hot rotor</color> now";
    text->fontSize = 20;
    text->color = Color::white();

    auto items = ui().buildDrawList().itemsOf(*o);
    ASSERT_EQ(items.size(), 1u);
    const UiTextDraw& t = items[0]->text;
    const TextLayout layout = layoutText(t, kFont, {1, 1});
    // 20 px lines, characters 10 wide: seven fit in 70.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(lineText(layout.lines[0]), "ok hot");
    EXPECT_EQ(lineText(layout.lines[1]), "rotor");
    EXPECT_EQ(lineText(layout.lines[2]), "now");
    // A glyph's run is an index into the runs of the draw item it was laid out from; at() throws
    // on a bad index instead of reading past the end.
    auto colorOf = [&](const LaidGlyph& g) { return t.runs.at(g.run).color; };
    EXPECT_EQ(colorOf(layout.lines[0].glyphs[0]), Color::white());
    EXPECT_EQ(colorOf(layout.lines[0].glyphs[3]), Color(1, 0, 0, 1));
    for (const LaidGlyph& g : layout.lines[1].glyphs) EXPECT_EQ(colorOf(g), Color(1, 0, 0, 1));
    EXPECT_EQ(colorOf(layout.lines[2].glyphs[0]), Color::white());
    // Bytes count in the text a player reads, tags left out.
    EXPECT_EQ(layout.lines[1].glyphs[0].byte, 7);
}

}  // namespace
