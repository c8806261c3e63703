#pragma once
#include "platform/ui/text_style.h"

// What text layout needs of a font: how tall a line is per em and how far
// each character moves the pen. A back end answers for the faces it draws
// with; FixedFontMetrics stands in for headless runs and tests.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Line height (ascent − descent) per em of the regular face: labels give
    // em sizes, lines are laid out by their height.
    virtual float lineHeightPerEm() const = 0;
    // How far `c` moves the pen in a line `lineHeight` units tall in
    // `style`, in the same units. A character the face lacks still answers
    // (with the advance of whatever the face draws for it).
    virtual float advance(char32_t c, float lineHeight, FontStyle style) const = 0;
};

// Every character advances the same share of the line height, and a line is
// `linePerEm` ems tall: layouts that tests can work out by hand.
class FixedFontMetrics : public FontMetrics {
public:
    explicit FixedFontMetrics(float advancePerLine = 0.5f, float linePerEm = 1.0f)
        : m_advancePerLine(advancePerLine), m_linePerEm(linePerEm) {}

    float lineHeightPerEm() const override { return m_linePerEm; }
    float advance(char32_t, float lineHeight, FontStyle) const override { return lineHeight * m_advancePerLine; }

private:
    float m_advancePerLine;
    float m_linePerEm;
};
