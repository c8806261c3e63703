/*
 * Lays a label out in one forward pass over its runs: each character is decoded, measured and put
 * on the last line, and a line that grows too wide is split on the spot. Only when every line has
 * its final width are the lines counted against the rectangle's height, aligned and searched for
 * the caret. Lines that do not fit are dropped last, because placement and the caret search still
 * work on the full set.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/ui_draw_list.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The character at the front of `s` and its length in bytes; a byte that
// starts no valid sequence (stray continuation, overlong form, surrogate,
// past U+10FFFF, cut short) reads as one replacement character.
std::pair<char32_t, int> decodeUtf8(std::string_view s) {
    // `s` must not be empty; layoutText only calls this while bytes of the run remain.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return {b0, 1};
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
        least = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    if (s.size() < static_cast<std::size_t>(length)) return {kReplacement, 1};
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) return {kReplacement, 1};
        c = (c << 6) | (b & 0x3F);
    }
    // `least` is the smallest value that needs this many bytes. E0 80 80 decodes to 0, below
    // 0x800, so only its first byte is consumed and the two left over are then read as strays, one
    // replacement character each.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacement, 1};
    return {c, length};
}

}  // namespace

TextLayout layoutText(const UiTextDraw& t, const FontMetrics& font, Vector2 pixelsPerUnit) {
    TextLayout out;
    const float size = t.pixelSize / pixelsPerUnit.y * font.lineHeightPerEm();
    // Written as a negated comparison so that a NaN size also returns the empty layout.
    if (!(size > 0.5f)) return out;
    out.lineHeight = size;
    const FontStyle style = t.fontStyle;
    const float boxW = t.size.x / pixelsPerUnit.x;
    const float boxH = t.size.y / pixelsPerUnit.y;

    std::vector<LaidLine>& lines = out.lines;
    // There is a line from the start, so lines.back() is valid even for empty text and a caret has
    // somewhere to stand.
    lines.emplace_back();
    const bool isWrapping = t.horizontalOverflow == HorizontalWrapMode::Wrap && boxW > 0;
    // Runs on across all runs, so glyph positions index the joined text rather than a single run.
    int byte = 0;
    for (std::size_t runIndex = 0; runIndex < t.runs.size(); ++runIndex) {
        const std::string_view text = t.runs[runIndex].text;
        std::size_t p = 0;
        while (p < text.size()) {
            const auto [c, length] = decodeUtf8(text.substr(p));
            const int at = byte;
            p += static_cast<std::size_t>(length);
            byte += length;
            if (c == '\n') {
                lines.emplace_back();
                continue;
            }
            if (c == '\r') continue;
            const float advance = font.advance(c, size, style);
            LaidLine& line = lines.back();
            // A space never starts a new line; it may hang past the edge until the next other
            // character breaks the line. The test for glyphs lets a character wider than the box
            // stand on an empty line instead of leaving that line blank.
            if (isWrapping && line.width + advance > boxW && !line.glyphs.empty() && c != ' ') {
                std::size_t split = line.glyphs.size();
                // Looks back for the last space but stops before index 0, since breaking there
                // would leave an empty line. If none is found, `split` stays at the glyph count,
                // the line is kept whole and the new character starts the next one.
                for (std::size_t i = line.glyphs.size(); i-- > 1;)
                    if (line.glyphs[i].c == ' ') {
                        split = i;
                        break;
                    }
                LaidLine next;
                // With advances of 10 and a box 40 wide, "ab cd" breaks at d: split is 2 and shift
                // is 30, so c moves to x 0 on a line of width 10, "ab" keeps width 20, and d lands
                // at x 10.
                if (split < line.glyphs.size()) {
                    // The word after the space moves down whole, keeping its spacing.
                    const float shift = split + 1 < line.glyphs.size() ? line.glyphs[split + 1].x : line.width;
                    for (std::size_t i = split + 1; i < line.glyphs.size(); ++i) {
                        LaidGlyph g = line.glyphs[i];
                        g.x -= shift;
                        next.glyphs.push_back(g);
                    }
                    next.width = line.width - shift;
                    line.glyphs.resize(split);
                    line.width = line.glyphs.empty()
                                     ? 0
                                     : line.glyphs.back().x + font.advance(line.glyphs.back().c, size, style);
                }
                lines.push_back(std::move(next));
            }
            // Fetched again because push_back may have moved the lines, leaving `line` dangling.
            LaidLine& target = lines.back();
            target.glyphs.push_back({c, runIndex, target.width, at});
            target.width += advance;
        }
    }

    const float advanceY = size * t.lineSpacing;
    std::size_t shown = lines.size();
    // With size 20, spacing 1 and a height of 40, the second line ends at 40 and fits while the
    // third would end at 60, so two are shown.
    if (t.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        while (shown < lines.size() && static_cast<float>(shown) * advanceY + size <= boxH + 0.5f) ++shown;
    }
    const float total = shown > 0 ? static_cast<float>(shown - 1) * advanceY + size : 0;
    // Relies on the order of TextAnchor: MiddleRight is 5, giving row 1 and column 2.
    const int row = static_cast<int>(t.alignment) / 3;   // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(t.alignment) % 3;
    const float top = row == 0 ? -boxH * 0.5f : (row == 1 ? -total * 0.5f : boxH * 0.5f - total);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        LaidLine& line = lines[li];
        line.left = column == 0 ? -boxW * 0.5f : (column == 1 ? -line.width * 0.5f : boxW * 0.5f - line.width);
        line.top = top + static_cast<float>(li) * advanceY;
    }

    if (t.caret >= 0) {
        // Before the first character at or after the caret's byte, else at
        // the end of the text.
        std::size_t caretLine = lines.size() - 1;
        float caretX = lines.back().width;
        bool isFound = false;
        for (std::size_t li = 0; li < lines.size() && !isFound; ++li)
            for (const LaidGlyph& g : lines[li].glyphs)
                if (g.byte >= t.caret) {
                    caretLine = li;
                    caretX = g.x;
                    isFound = true;
                    break;
                }
        // An empty truncated label still shows the caret of its first line.
        if (caretLine < std::max<std::size_t>(shown, 1)) {
            const LaidLine& line = lines[caretLine];
            // The bar is 6% of the line height but at least one unit wide: 1.2 at height 20, 1 at
            // height 10.
            out.caret = TextCaret{line.left + caretX, line.top, std::max(1.0f, size * 0.06f), size};
        }
    }
    lines.resize(shown);
    return out;
}
