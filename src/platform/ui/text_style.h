#pragma once

// Where a label's lines sit inside its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// Italic is drawn upright (the overlay carries upright faces only).
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Wrap: lines break at spaces (a word longer than the line breaks where it
// must). Overflow: only explicit line breaks end a line.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit the rectangle's height are not drawn.
// Overflow: every line is drawn.
enum class VerticalWrapMode { Truncate, Overflow };
