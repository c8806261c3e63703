#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/number_format.h"
#include "platform/ui/shown_value.h"

namespace {

std::string fixedText(float value, int decimals) {
    char buffer[kMaxFloatFixedText];
    return std::string(buffer, writeFixed(buffer, value, decimals));
}

// The floats from `steps` float steps below `around` to as many above.
std::vector<float> floatsAround(float around, int steps) {
    std::vector<float> out;
    float value = around;
    for (int i = 0; i < steps; ++i) value = std::nextafter(value, -INFINITY);
    for (int i = 0; i <= 2 * steps; ++i) {
        out.push_back(value);
        value = std::nextafter(value, INFINITY);
    }
    return out;
}

// Around the halves where the text changes (decimal halves whose floats lie
// below or above them, zero's unsigned text, negative texts), every float a
// text's range holds gives that text, and a float clear of the halves is held
// by the range of its own text.
TEST(FixedTextRange, HoldsOnlyFloatsThatGiveTheCoveredText) {
    struct Case {
        float half;
        int decimals;
    } cases[] = {
        {0.5f, 0}, {-0.5f, 0}, {12.5f, 0}, {-114.5f, 0}, {355.5f, 0}, {0.05f, 1}, {-0.05f, 1}, {0.45f, 1},
        {2.675f, 2}, {44.445f, 2}, {-0.005f, 2}, {0.0f, 2}, {1048576.5f, 0}, {16777216.0f, 0}, {0.0005f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.half) + " F" + std::to_string(c.decimals));
        const std::vector<float> floats = floatsAround(c.half, 40);
        for (float covered : floats) {
            const std::string text = fixedText(covered, c.decimals);
            FixedTextRange range;
            range.cover(text, c.decimals);
            for (float other : floats) {
                if (!range.holds(other)) continue;
                EXPECT_EQ(fixedText(other, c.decimals), text) << other << " held by " << text;
            }
        }
        // Well inside a rounding step (where floats are fine enough to be
        // clear of its halves) the value is held by its own text's range.
        const float step = std::pow(10.0f, static_cast<float>(-c.decimals));
        if (16 * (std::nextafter(std::fabs(c.half), INFINITY) - std::fabs(c.half)) > step) continue;
        for (float inside : {c.half + 0.25f * step, c.half - 0.25f * step}) {
            FixedTextRange range;
            range.cover(fixedText(inside, c.decimals), c.decimals);
            EXPECT_TRUE(range.holds(inside)) << inside;
        }
    }
}

TEST(FixedTextRange, TextsThatDoNotReadBackHoldNothing) {
    for (const char* text : {"NaN", "Infinity", "-Infinity", "", "1234567890123456"}) {
        FixedTextRange range;
        range.cover(text, 0);
        EXPECT_FALSE(range.holds(0)) << text;
        EXPECT_FALSE(range.holds(1234567890123456.0f)) << text;
        EXPECT_FALSE(range.holds(NAN)) << text;
    }
    FixedTextRange unset;
    EXPECT_FALSE(unset.holds(0));
}

// A drifting read-out shows, step by step, exactly the text of its value,
// and starts afresh on another label or in another format.
TEST(ShownNumber, ShowsTheTextOfEveryValueAndFormatsAnewForAnotherLabelOrFormat) {
    const ReadoutFormat tenths{1, 1, 0};
    const ReadoutFormat hundredths{2, 1, 0};
    std::string text;
    std::string other;
    ShownNumber shown;
    for (float value = -3.0f; value < 3.0f; value += 0.0371f) {
        shown.show(text, &text, value, tenths);
        ASSERT_EQ(text, fixedText(value, 1)) << value;
    }
    // Creeping up on each half, and back, many values per text.
    for (float value = -0.3f; value < 0.3f; value += 0.00017f) {
        shown.show(text, &text, value, hundredths);
        ASSERT_EQ(text, fixedText(value, 2)) << value;
    }
    for (float value = 0.3f; value > -0.3f; value -= 0.00017f) {
        shown.show(text, &text, value, hundredths);
        ASSERT_EQ(text, fixedText(value, 2)) << value;
    }
    shown.show(text, &text, 0.04f, tenths);
    ASSERT_EQ(text, "0.0");
    shown.show(text, &text, 0.04f, hundredths);
    EXPECT_EQ(text, "0.04");
    shown.show(text, &text, 0.04f, ReadoutFormat{2, 1, 6});
    EXPECT_EQ(text, "  0.04");
    shown.show(other, &other, 0.04f, hundredths);
    EXPECT_EQ(other, "0.04");
    shown.show(text, &text, NAN, hundredths);
    EXPECT_EQ(text, "NaN");
    shown.show(text, &text, -0.0f, hundredths);
    EXPECT_EQ(text, "0.00");
}

// The value shown again after another value on the same label (a reading
// that swings between two texts) is written again, and a double that is no
// float (a quantised climb rate) is shown by its own digits.
TEST(ShownNumber, WritesEveryChangeOfTextIncludingSwingsBackAndDoubles) {
    const ReadoutFormat tenths{1, 1, 4};
    std::string text;
    ShownNumber shown;
    for (int i = 0; i < 6; ++i) {
        const double value = i % 2 == 0 ? 1.04 : 1.06;
        shown.show(text, &text, value, tenths);
        EXPECT_EQ(text, i % 2 == 0 ? " 1.0" : " 1.1") << i;
    }
    for (int steps = -30; steps <= 30; ++steps) {
        const double value = static_cast<double>(steps) * static_cast<double>(0.05f);
        shown.show(text, &text, value, tenths);
        ASSERT_EQ(text, padLeft(formatPattern(value, "0.0"), 4)) << steps;
    }
}

// The read-out formats write what the custom patterns with their zeros,
// padded by padLeft, write: around halves, at zero of both signs, for
// numbers too long for the width, for doubles that are no floats and for
// the values that are not finite.
TEST(ReadoutFormat, WritesWhatItsPatternPaddedWrites) {
    struct Case {
        const char* pattern;
        ReadoutFormat format;
    } cases[] = {
        {"0", {0, 1, 0}},   {"00", {0, 2, 0}},   {"000", {0, 3, 0}}, {"0.0", {1, 1, 0}},
        {"0", {0, 1, 5}},   {"000", {0, 3, 4}},  {"0.0", {1, 1, 4}}, {"0", {0, 1, 3}},
    };
    std::vector<double> values{0.0, -0.0, 0.5, -0.5, 0.04, -0.04, 0.05, -0.05, 0.45, 9.5, -9.5, 99.5, -99.5,
                               359.6, -359.6, 1234567.0, -98765.4, 1e20, -1e20, 3.4e38, NAN, INFINITY, -INFINITY,
                               1.3, -1.3, 0.1 * 13, 0.1 * -7, 2.675, 1e-40};
    for (float half : {0.5f, 12.5f, -114.5f, 0.05f, -0.45f, 355.5f, 99.95f})
        for (float v : floatsAround(half, 6)) values.push_back(v);
    for (int i = -400; i <= 400; ++i) {
        values.push_back(static_cast<float>(i) * 0.0137f);
        values.push_back(static_cast<double>(i) * static_cast<double>(0.1f));
    }
    for (const Case& c : cases) {
        for (double value : values) {
            const std::string expected = padLeft(formatPattern(value, c.pattern), c.format.width);
            std::string text = "old text";
            showReadout(text, value, c.format);
            ASSERT_EQ(text, expected) << value << " in " << c.pattern << " width " << c.format.width;
            std::string shownText;
            ShownNumber shown;
            shown.show(shownText, &shownText, value, c.format);
            ASSERT_EQ(shownText, expected) << value << " in " << c.pattern;
        }
    }
}

}  // namespace
