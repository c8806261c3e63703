#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/ui/font_metrics.h"

struct UiTextDraw;

// One character placed on its line. Line breaks and carriage returns take no
// place of their own and never appear here.
struct LaidGlyph {
    char32_t c = 0;
    // Index into UiTextDraw::runs: the run whose colour it is drawn in.
    std::size_t run = 0;
    // Pen position from the line's left edge.
    float x = 0;
    // Byte index of the character in UiTextDraw::plainText.
    int byte = 0;
};

struct LaidLine {
    std::vector<LaidGlyph> glyphs;
    // Sum of the advances (a space that ends a wrapped line is dropped).
    float width = 0;
    // The line's left edge and top in element space.
    float left = 0;
    float top = 0;
};

// The editing caret: a bar `width` wide from (x, y) down the full line height.
struct TextCaret {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A label laid out in element space: the origin at the centre of its
// rectangle before rotation, x right and y down, in layout units (screen
// pixels divided by the back end's pixels per unit). A back end rotates
// about the origin, moves to the label's centre and draws each glyph's
// picture at its pen position.
struct TextLayout {
    // Height of one line (the em size times the face's line height per em);
    // 0 when the text is too small to draw, and then there are no lines.
    float lineHeight = 0;
    // The lines drawn: with vertical truncation only those that fit.
    std::vector<LaidLine> lines;
    // Set when the label has a caret and its line is drawn.
    std::optional<TextCaret> caret;
};

// Breaks `text` into lines and places them by its alignment, wrapping and
// truncation modes. Wrapping breaks after the last space of a line (the
// space goes) and a word longer than the line where it must; a truncated
// label keeps the lines whose full height fits its rectangle (half a unit of
// grace, so a rectangle sized to its lines keeps them all). Invalid UTF-8
// bytes read as U+FFFD, one per byte.
TextLayout layoutText(const UiTextDraw& text, const FontMetrics& font, Vector2 pixelsPerUnit = {1, 1});
