#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/number_format.h"
#include "telemetry/shown_value.h"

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
// and starts afresh on another label or with other decimals.
TEST(ShownFixed, ShowsTheTextOfEveryValueAndFormatsAnewForAnotherLabelOrDecimals) {
    std::string text;
    std::string other;
    ShownFixed shown;
    for (float value = -3.0f; value < 3.0f; value += 0.0371f) {
        shown.show(text, &text, value, 1);
        ASSERT_EQ(text, fixedText(value, 1)) << value;
    }
    // Creeping up on each half, and back, many values per text.
    for (float value = -0.3f; value < 0.3f; value += 0.00017f) {
        shown.show(text, &text, value, 2);
        ASSERT_EQ(text, fixedText(value, 2)) << value;
    }
    for (float value = 0.3f; value > -0.3f; value -= 0.00017f) {
        shown.show(text, &text, value, 2);
        ASSERT_EQ(text, fixedText(value, 2)) << value;
    }
    shown.show(text, &text, 0.04f, 1);
    ASSERT_EQ(text, "0.0");
    shown.show(text, &text, 0.04f, 2);
    EXPECT_EQ(text, "0.04");
    shown.show(other, &other, 0.04f, 2);
    EXPECT_EQ(other, "0.04");
    shown.show(text, &text, NAN, 2);
    EXPECT_EQ(text, "NaN");
    shown.show(text, &text, -0.0f, 2);
    EXPECT_EQ(text, "0.00");
}

}  // namespace
