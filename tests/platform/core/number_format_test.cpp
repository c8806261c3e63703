/*
 * Pins down the exact text that numbers and bools are written as, and which texts are accepted
 * when read back. Most checks are tables: a case struct holds input and expected result, a
 * parameterised test compares them, and the case's name becomes part of the test name. Two random
 * tests join both directions by writing a float, parsing the text and comparing values. The
 * formatting tables share one rule that is easy to break: rounding works on the short decimal form
 * of a float, not on its binary value.
 */
#include "platform/core/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Works for any case struct with a name member. GoogleTest needs these names to be unique within a
// suite and made of letters, digits or underscores.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// ---- custom patterns ----

struct PatternCase {
    const char* name;
    // Float initialisers are widened to double, so the formatter can't see which type a value came
    // from. 0.45f arrives as about 0.44999999 and must still give 0.5 with one decimal, while the
    // double 1.00000001 must keep all its digits.
    double value;
    const char* pattern;
    const char* expected;
};

class NumberFormatPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(NumberFormatPattern, WritesTheReadoutText) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(formatPattern(c.value, c.pattern), c.expected);
}

// A 0 forces a digit and a # shows one only if needed, so 0.04 with "#.#" gives an empty text and
// 0.06 gives ".1". Halves round away from zero, and the sign is decided after rounding: with
// "#0.00", -0.004 becomes "0.00" but -0.005 becomes "-0.01". After the first point, further points
// are dropped and their digit places count as decimals, so 1.5 with "0.0.0" gives "1.50".
const PatternCase kPatternCases[] = {
    {"NegativeWiderThanPattern", -150, "000", "-150"},
    {"ZerosPadOnTheLeft", 5, "000", "005"},
    {"TwoDigitPattern", 7, "00", "07"},
    {"HalfRoundsUpToOne", 0.5, "0", "1"},
    {"HalfAwayFromZero", 2.5, "0", "3"},
    {"NegativeHalfAwayFromZero", -2.5, "0", "-3"},
    {"BelowHalfRoundsDown", 2.4999, "0", "2"},
    {"FloatHalfRoundsAsWritten", 0.05f, "0.0", "0.1"},
    {"FloatBelowHalfInBinaryRoundsAsWritten", 0.45f, "0.0", "0.5"},
    {"CarryAddsADigit", 9.96, "0.0", "10.0"},
    {"DecimalsPaddedWithZeros", 0.5, "#0.00", "0.50"},
    {"DecimalsRounded", 3.14159, "#0.00", "3.14"},
    {"NegativeRoundingToZeroHasNoSign", -0.004, "#0.00", "0.00"},
    {"NegativeRoundingAwayKeepsSign", -0.005, "#0.00", "-0.01"},
    {"NegativeZero", -0.0, "0.0", "0.0"},
    {"HashesHideLeadingZeros", 7, "##0", "7"},
    {"IntegerDigitsBeyondHashes", 1234, "##0", "1234"},
    {"FractionBelowUnitsShowsZero", 0.3, "##0", "0"},
    {"NegativeFractionToZeroHasNoSign", -0.3, "##0", "0"},
    {"HashPatternWithDecimal", 12.34, "##0.0", "12.3"},
    {"HashPatternRoundsSmallValueUp", 0.05, "##0.0", "0.1"},
    {"AllHashesZeroIsEmpty", 0.04, "#.#", ""},
    {"AllHashesNegativeZeroIsEmpty", -0.04, "#.#", ""},
    {"AllHashesFractionOnly", 0.06, "#.#", ".1"},
    {"AllHashesNoPointWithoutDecimals", 3, "#.##", "3"},
    {"AllHashesRounded", 1.25f, "#.#", "1.3"},
    {"LeadingDecimalZerosAlwaysShown", 0.004, "0.000", "0.004"},
    {"TinyValueIsZero", 1e-10, "0.0", "0.0"},
    {"LargeFloatWritesAllIntegerDigits", 1e20f, "0", "100000000000000000000"},
    {"OnlyFirstPointCounts", 1.5, "0.0.0", "1.50"},
    {"LiteralsCopied", 90, "0\xC2\xB0", "90\xC2\xB0"},
    {"LiteralAfterDigits", -42.5, "0 m", "-43 m"},
    {"DoubleKeepsItsOwnDigits", 1.00000001, "0.00000000", "1.00000001"},
    {"NaN", kNaN, "0.0", "NaN"},
    {"NegativeInfinity", -kInf, "##0", "-Infinity"},
};
INSTANTIATE_TEST_SUITE_P(, NumberFormatPattern, testing::ValuesIn(kPatternCases), caseName<PatternCase>);

// ---- fixed decimals and the format-string dispatch ----

struct FixedCase {
    const char* name;
    double value;
    // Selects the writer: F or f with a digit count means fixed decimals, the letter alone means
    // two, an empty string means general text, and a custom pattern such as "0.00" is handled as
    // in the table above.
    const char* format;
    const char* expected;
};

class NumberFormatFixed : public testing::TestWithParam<FixedCase> {};

TEST_P(NumberFormatFixed, WritesEveryDecimal) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.format), c.expected);
}

// Decimals past the short form are filled with zeros: 0.1f with F10 gives 0.1000000000, although
// the float itself is nearer 0.1000000015. Likewise 2.675f lies just below the half in binary but
// gives 2.68. A carry may lengthen the integer part, as in 99.995f to 100.00.
const FixedCase kFixedCases[] = {
    {"StickZero", 0, "F5", "0.00000"},
    {"StickQuarter", 0.25f, "F5", "0.25000"},
    {"StickNegativeHalf", -0.5f, "F5", "-0.50000"},
    {"StickFull", 1, "F5", "1.00000"},
    {"StickNegativeFull", -1, "F5", "-1.00000"},
    {"SmallFraction", 0.05f, "F5", "0.05000"},
    {"OneDecimal", 350.2f, "F1", "350.2"},
    {"WholeNumberGetsDecimal", 90, "F1", "90.0"},
    {"RoundsToZero", 0.04f, "F1", "0.0"},
    {"NegativeRoundsToZeroWithoutSign", -0.04f, "F1", "0.0"},
    {"FloatHalfAwayFromZero", 0.05f, "f1", "0.1"},
    {"NegativeFloatHalfAwayFromZero", -0.05f, "F1", "-0.1"},
    {"NoDecimalsHalfUp", 2.5, "F0", "3"},
    {"NoDecimalsNegativeHalf", -2.5, "f0", "-3"},
    {"FloatRoundsAsWritten", 2.675f, "f2", "2.68"},
    {"DoubleHalfUp", 0.125, "F2", "0.13"},
    {"CarryThroughInteger", 99.995f, "F2", "100.00"},
    {"NoDecimalsLargeValue", 1234567.0f, "F0", "1234567"},
    {"BelowLastDecimal", 1e-7f, "F5", "0.00000"},
    {"ManyDecimalsFromFloatDigits", 0.1f, "F10", "0.1000000000"},
    {"LargeValueAllIntegerDigits", 1e10f, "F1", "10000000000.0"},
    {"DoubleKeepsItsOwnDigits", 1.00000001, "F8", "1.00000001"},
    {"LetterAloneMeansTwoDecimals", 1.5, "F", "1.50"},
    {"NaN", kNaN, "F1", "NaN"},
    {"Infinity", kInf, "F5", "Infinity"},
    {"CustomPatternIsNotFixed", 5, "0.00", "5.00"},
    {"EmptyFormatIsGeneral", 12.5, "", "12.5"},
};
INSTANTIATE_TEST_SUITE_P(, NumberFormatFixed, testing::ValuesIn(kFixedCases), caseName<FixedCase>);

// The direct call must agree with the F strings; these values also appear in the table above with
// F5 and F0.
TEST(NumberFormat, FixedCallMatchesFormatString) {
    EXPECT_EQ(formatFixed(0.05f, 5), "0.05000");
    EXPECT_EQ(formatFixed(-1.0, 5), "-1.00000");
    EXPECT_EQ(formatFixed(2.5, 0), "3");
}

// ---- general float text ----

struct FloatCase {
    const char* name;
    float value;
    const char* expected;
};

class NumberFormatFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(NumberFormatFloat, WritesAtMostSevenDigits) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(formatFloat(c.value), c.expected);
}

// Text has at most seven significant digits, without trailing zeros. Plain notation covers zero
// and magnitudes from 0.0001 to below 1E+07; others use an exponent with a sign and at least two
// digits. The choice is made after rounding: 9.9999997e-5f rounds up to 0.0001 and so leaves
// exponent form, while 9.999999e-5f stays in it. The literal 9999999.5f is already 10000000 as a
// float, because floats of that size are one apart.
const FloatCase kFloatCases[] = {
    {"Fraction", 12.5f, "12.5"},
    {"TwoDecimals", 3.75f, "3.75"},
    {"NegativeThreeDecimals", -40.125f, "-40.125"},
    {"Half", 0.5f, "0.5"},
    {"SmallFraction", 0.05f, "0.05"},
    {"TenthNotItsBinaryExpansion", 0.1f, "0.1"},
    {"Integer", 7.0f, "7"},
    {"IntegerWithZeros", 100.0f, "100"},
    {"Zero", 0.0f, "0"},
    {"NegativeZero", -0.0f, "0"},
    {"ThirdRoundedDown", 1.0f / 3.0f, "0.3333333"},
    {"TwoThirdsRoundedUp", 2.0f / 3.0f, "0.6666667"},
    {"CarryThroughNines", 1.0000995e-3f, "0.0010001"},
    {"SevenDigits", 123456.7f, "123456.7"},
    {"Million", 1e6f, "1000000"},
    {"LargestWithoutExponent", 9999999.0f, "9999999"},
    {"TenMillionUsesExponent", 1e7f, "1E+07"},
    {"HalfBelowTenMillionIsTenMillion", 9999999.5f, "1E+07"},
    {"EightDigitsRoundedInExponentForm", 12345678.0f, "1.234568E+07"},
    {"SmallestWithoutExponent", 0.0001f, "0.0001"},
    {"RoundsUpOutOfExponentForm", 9.9999997e-5f, "0.0001"},
    {"SevenNinesInExponentForm", 9.999999e-5f, "9.999999E-05"},
    {"ExponentMinusFive", 1e-5f, "1E-05"},
    {"RoundsUpIntoExponentForm", 9.9999997e-6f, "1E-05"},
    {"SevenNinesBelowExponentMinusFive", 9.999999e-6f, "9.999999E-06"},
    {"MantissaWithDecimal", 3.2e-7f, "3.2E-07"},
    {"RecordPosition", 0.0000032f, "3.2E-06"},
    {"NegativeExponentForm", -1.5e-10f, "-1.5E-10"},
    {"LargeExponent", 1e30f, "1E+30"},
    {"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), "1E-45"},
    {"NaN", kNaN, "NaN"},
    {"Infinity", kInf, "Infinity"},
    {"NegativeInfinity", -kInf, "-Infinity"},
};
INSTANTIATE_TEST_SUITE_P(, NumberFormatFloat, testing::ValuesIn(kFloatCases), caseName<FloatCase>);

// Whatever the writer gives, reading it back must land within half a unit of the
// seventh digit (plus the float's own rounding), and a value read from a record
// must write the same number again, so re-recording a playback loses nothing.
TEST(NumberFormatRoundTrip, RandomFloatsReadBackWithinSevenDigits) {
    // A fixed seed keeps the sequence the same on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    // Drawing bit patterns rather than values spreads the samples over all exponents, including
    // subnormals and both signs.
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 5000) {
        const std::uint32_t pattern = bits(random);
        float value = 0;
        static_assert(sizeof value == sizeof pattern);
        std::memcpy(&value, &pattern, sizeof value);
        // Beyond 1e38 the seven-digit text can round past the largest float.
        if (!std::isfinite(value) || std::fabs(value) >= 1e38f) {
            continue;
        }
        ++checked;
        const std::string text = formatFloat(value);
        const std::optional<float> read = parseFloat(text);
        ASSERT_TRUE(read) << text;
        // The gap to the next float above. It keeps the tolerance meaningful for subnormals, where
        // the relative part is smaller than the spacing between floats.
        const double ulp = std::nextafter(std::fabs(value), kInf) - std::fabs(value);
        // Half a unit of the seventh digit is at most 5e-7 of the value, the worst case being a
        // mantissa of 1.000000. The difference is taken in double so that it isn't rounded itself.
        EXPECT_LE(std::fabs(static_cast<double>(*read) - value), 5e-7 * std::fabs(value) + ulp)
            << text << " from " << value;
        // From the first reading on, writing and parsing must change nothing.
        EXPECT_EQ(parseFloat(formatFloat(*read)), *read) << text;
    }
}

// The float nearest a decimal of at most seven digits always comes back exactly
// (its shortest digits are at most seven long), as 3.2E-06 must.
TEST(NumberFormatRoundTrip, SevenDigitDecimalsReadBackExactly) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> mantissa(1000000, 9999999);
    // With a seven-digit mantissa these limits give values from 1e-44, which is subnormal but not
    // zero, up to 9.999999e37, which is below the largest float. No sample can overflow or vanish.
    std::uniform_int_distribution<int> exponent(-50, 31);
    for (int i = 0; i < 3000; ++i) {
        // For example, 3200000 and -12 give "3200000e-12", the same number as 3.2E-06.
        const std::string decimal = std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random));
        const std::optional<float> value = parseFloat(decimal);
        ASSERT_TRUE(value) << decimal;
        EXPECT_EQ(parseFloat(formatFloat(*value)), *value) << decimal << " wrote " << formatFloat(*value);
    }
}

// ---- vectors, the record line, other texts ----

TEST(NumberFormatVector, ComponentsHaveOneDecimal) {
    EXPECT_EQ(formatVector3(350.2f, 90, 0.04f), "(350.2, 90.0, 0.0)");
    EXPECT_EQ(formatVector3(0.012f, -1.24f, 3.14159f), "(0.0, -1.2, 3.1)");
    // The sign follows the rounded component: -0.05 keeps it as -0.1, -0.04 loses it as 0.0.
    EXPECT_EQ(formatVector3(-0.05f, 0.05f, -0.04f), "(-0.1, 0.1, 0.0)");
    EXPECT_EQ(formatVector3(1e20f, -0.0f, 0.25f), "(100000000000000000000.0, 0.0, 0.3)");
    EXPECT_EQ(formatVector3(kNaN, kInf, -kInf), "(NaN, Infinity, -Infinity)");
}

TEST(NumberFormat, RecordLineOfTheWorkedSampleIsExact) {
    // Fields are joined by # and use different writers. The first bracketed group holds general
    // floats with bare commas, so -40.125 keeps three decimals; formatVector3 would cut it to
    // -40.1 and put a space after each comma.
    const std::string line = formatNumber(0.0f, "F5") + "#" + formatNumber(0.25f, "F5") + "#" +
                             formatNumber(-0.5f, "F5") + "#" + formatNumber(1.0f, "F5") + "#(" +
                             formatFloat(12.5f) + "," + formatFloat(3.75f) + "," + formatFloat(-40.125f) + ")#" +
                             formatVector3(350.2f, 90, 0.04f) + "#" + formatVector3(0.012f, -1.24f, 3.14159f) + "#" +
                             formatVector3(0.1f, 0.5f, 2) + "#" + formatFloat(0.5f) + "#" + formatFloat(0.05f) + "#" +
                             formatBool(false);
    EXPECT_EQ(line,
              "0.00000#0.25000#-0.50000#1.00000#(12.5,3.75,-40.125)#(350.2, 90.0, 0.0)#(0.0, -1.2, 3.1)#"
              "(0.1, 0.5, 2.0)#0.5#0.05#False");
}

TEST(NumberFormat, IntegerAndBoolTexts) {
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-42), "-42");
    // The magnitude of LLONG_MIN doesn't fit in a long long, so a writer that negates first would
    // overflow here.
    EXPECT_EQ(formatInt(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(formatInt(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(formatBool(true), "True");
    EXPECT_EQ(formatBool(false), "False");
}

// The width is a minimum: longer text is returned whole. It counts characters, not bytes, so the
// last text, three characters in four bytes, still gets one space at width 4.
TEST(NumberFormat, PadLeftRightAlignsToWidth) {
    EXPECT_EQ(padLeft("7", 3), "  7");
    EXPECT_EQ(padLeft("-1.5", 5), " -1.5");
    EXPECT_EQ(padLeft("123", 3), "123");
    EXPECT_EQ(padLeft("12345", 3), "12345");
    EXPECT_EQ(padLeft("", 2), "  ");
    EXPECT_EQ(padLeft("5", 0), "5");
    EXPECT_EQ(padLeft("90\xC2\xB0", 4), " 90\xC2\xB0");   // "°" is one character, two bytes
}

// ---- parsing ----

struct ParseFloatCase {
    const char* name;
    const char* text;
    // An empty optional means the text must be refused, which keeps a failure apart from a parsed
    // 0.
    std::optional<float> expected;
};

class ParseFloat : public testing::TestWithParam<ParseFloatCase> {};

TEST_P(ParseFloat, ReadsOnlyInvariantNumbers) {
    const ParseFloatCase& c = GetParam();
    EXPECT_EQ(parseFloat(c.text), c.expected);
}

// Outer white space is ignored, but the rest must be one complete number. Out-of-range values
// aren't refused: they become infinity or zero, although the word Infinity is. 16777217 lies
// halfway between two floats and goes to the even one, 16777216. The long 1.0000000596... text
// lies just above such a midpoint; reading it as a double first would land on the midpoint and
// then round down to 1 instead of up.
const ParseFloatCase kParseFloatCases[] = {
    {"Plain", "1.5", 1.5f},
    {"SurroundingWhiteSpace", " \t1.5\r\n", 1.5f},
    {"SpaceAfterVectorComma", " 90.0", 90.0f},
    {"LeadingMinus", "-0.25", -0.25f},
    {"LeadingPlus", "+3", 3.0f},
    {"PointFirst", ".5", 0.5f},
    {"PointLast", "5.", 5.0f},
    {"LeadingZeros", "007.50", 7.5f},
    {"ExponentForm", "1E-05", 1e-5f},
    {"RecordPosition", "3.2E-06", 3.2e-6f},
    {"LowerCaseExponentWithPlus", "2.5e+3", 2500.0f},
    {"ExponentWithoutSign", "-.5e1", -5.0f},
    {"NearestFloat", "0.1", 0.1f},
    {"TieGoesToEven", "16777217", 16777216.0f},
    {"RoundedOnceNotViaDouble", "1.00000005960464477539062500001", 1.00000012f},
    {"LargestFloat", "3.4028235E+38", FLT_MAX},
    {"SmallestSubnormal", "1E-45", std::numeric_limits<float>::denorm_min()},
    {"OverflowIsInfinity", "1e39", kInf},
    {"NegativeOverflowIsNegativeInfinity", "-1e39", -kInf},
    {"UnderflowIsZero", "1e-50", 0.0f},
    {"HugeExponentIsInfinity", "1e99999999999999999999", kInf},
    {"HugeNegativeExponentIsZero", "-1e-99999999999999999999", -0.0f},
    {"ZeroWithHugeExponent", "0e999999999", 0.0f},
    {"Empty", "", std::nullopt},
    {"OnlyWhiteSpace", " \t ", std::nullopt},
    {"CommaDecimal", "1,5", std::nullopt},
    {"TwoPoints", "1.2.3", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"InfWord", "inf", std::nullopt},
    {"InfinityWord", "Infinity", std::nullopt},
    {"NanWord", "nan", std::nullopt},
    {"PointAlone", ".", std::nullopt},
    {"SignAlone", "-", std::nullopt},
    {"ExponentWithoutMantissa", "e5", std::nullopt},
    {"ExponentWithoutDigits", "1e", std::nullopt},
    {"ExponentSignWithoutDigits", "1e+", std::nullopt},
    {"TwoSigns", "+-1", std::nullopt},
    {"SpaceAfterSign", "- 1", std::nullopt},
    {"SpaceInside", "1 2", std::nullopt},
    {"Suffix", "1.5f", std::nullopt},
    {"GroupSeparator", "1_000", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(, ParseFloat, testing::ValuesIn(kParseFloatCases), caseName<ParseFloatCase>);

// Needs signbit because -0.0 == 0.0, so the equality checks in the table can't notice a lost sign.
TEST(ParseNegativeZero, KeepsItsSign) {
    const std::optional<float> single = parseFloat("-0");
    const std::optional<double> wide = parseDouble("-0.0");
    ASSERT_TRUE(single && wide);
    EXPECT_TRUE(std::signbit(*single));
    EXPECT_TRUE(std::signbit(*wide));
}

// Uses values that a detour through float would spoil: 1.00000001 would become 1, and 1e39 would
// become infinity.
TEST(ParseDouble, ReadsWithDoublePrecisionAndRange) {
    EXPECT_EQ(parseDouble("0.1"), 0.1);
    EXPECT_EQ(parseDouble(" -2.5e-3 "), -0.0025);
    EXPECT_EQ(parseDouble("1.00000001"), 1.00000001);
    EXPECT_EQ(parseDouble("1e39"), 1e39);
    EXPECT_EQ(parseDouble("4.9e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(parseDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseDouble("1e"), std::nullopt);
    EXPECT_EQ(parseDouble("nan"), std::nullopt);
}

struct ParseIntCase {
    const char* name;
    const char* text;
    std::optional<long long> expected;
};

class ParseInt : public testing::TestWithParam<ParseIntCase> {};

TEST_P(ParseInt, ReadsOnlyDecimalIntegers) {
    const ParseIntCase& c = GetParam();
    EXPECT_EQ(parseInt(c.text), c.expected);
}

// Overflow is refused rather than clamped, unlike parseFloat, which yields infinity.
// 9223372036854775808 is one past the largest value, yet the same digits with a minus sign are
// valid.
const ParseIntCase kParseIntCases[] = {
    {"Plain", "42", 42},
    {"SurroundingWhiteSpace", " \t42\r\n", 42},
    {"Negative", "-7", -7},
    {"LeadingPlus", "+7", 7},
    {"LeadingZeros", "007", 7},
    {"Largest", "9223372036854775807", LLONG_MAX},
    {"Smallest", "-9223372036854775808", LLONG_MIN},
    {"Overflow", "9223372036854775808", std::nullopt},
    {"Empty", "", std::nullopt},
    {"SignAlone", "+", std::nullopt},
    {"TwoSigns", "+-7", std::nullopt},
    {"Decimal", "1.0", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"Hexadecimal", "0x1", std::nullopt},
    {"SpaceInside", "1 2", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(, ParseInt, testing::ValuesIn(kParseIntCases), caseName<ParseIntCase>);

struct ParseBoolCase {
    const char* name;
    const char* text;
    std::optional<bool> expected;
};

class ParseBool : public testing::TestWithParam<ParseBoolCase> {};

TEST_P(ParseBool, ReadsTrueOrFalseInAnyCase) {
    const ParseBoolCase& c = GetParam();
    // Compares whole optionals, so a parsed false isn't mistaken for a refused text.
    EXPECT_EQ(parseBool(c.text), c.expected);
}

const ParseBoolCase kParseBoolCases[] = {
    {"True", "True", true},
    {"False", "False", false},
    {"UpperCase", "TRUE", true},
    {"MixedCase", "fAlSe", false},
    {"SurroundingWhiteSpace", " \ttrue\r\n", true},
    {"Empty", "", std::nullopt},
    {"Prefix", "Tru", std::nullopt},
    {"Number", "1", std::nullopt},
    {"OtherWord", "yes", std::nullopt},
    {"TwoWords", "True False", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(, ParseBool, testing::ValuesIn(kParseBoolCases), caseName<ParseBoolCase>);

}   // namespace
