/*
 * These tests fix the text form of a flight record: one sample per line, eleven fields joined by
 * '#', with parentheses around the four vectors. The first half formats and parses single lines in
 * memory, covering the worked example, a table of good and bad lines, random samples and values
 * that have no number text. The second half writes raw bytes to a temporary file and reads them
 * back through readFlightRecordFile, to cover encodings, line ends and error positions. Both
 * halves share kWorkedLine as the reference text, so a change to the layout of a line shows up in
 * nearly every test here.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "recorder/flight_record_format.h"
#include "support/headless_world.h"

namespace {

// Shows a different number style for each group of fields: five decimals for the sticks, the
// shortest general form for position and the two drags, one decimal for the other three vectors.
// Position is joined by bare commas, the other vectors by a comma and a space.
const char* kWorkedLine =
    "0.00000#0.25000#-0.50000#1.00000#(12.5,3.75,-40.125)#(350.2, 90.0, 0.0)#(0.0, -1.2, 3.1)#(0.1, 0.5, 2.0)#0.5#"
    "0.05#False";

// The values that go into kWorkedLine. Some carry more digits than the line keeps, so rounding is
// tested too: rotation z 0.04 is stored as 0.0, velocity y -1.24 as -1.2 and velocity z 3.14159 as
// 3.1.
DataReadingStructure workedSample() {
    return {0, 0.25f, -0.5f, 1, {12.5f, 3.75f, -40.125f}, {350.2f, 90, 0.04f}, {0.012f, -1.24f, 3.14159f},
            {0.1f, 0.5f, 2}, 0.5f, 0.05f, "False"};
}

// Compares part by part with gtest's float tolerance of four units in the last place, so expected
// values must already be rounded the way the file stores them.
void expectVector(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

}  // namespace

TEST(FlightRecordFormat, WritesTheWorkedExampleLine) {
    EXPECT_EQ(formatRecordLine(workedSample()), kWorkedLine);
    // The "x" shows that appendRecordLine adds to the text it is given instead of replacing it,
    // and that the line end comes from it and not from formatRecordLine.
    std::string appended = "x";
    appendRecordLine(appended, workedSample());
    EXPECT_EQ(appended, std::string("x") + kWorkedLine + "\n");
}

TEST(FlightRecordFormat, ReadsTheWorkedExampleBackAtStoredPrecision) {
    auto read = parseRecordLine(kWorkedLine);
    ASSERT_TRUE(read.ok()) << read.error();
    const DataReadingStructure& s = read.value();
    EXPECT_EQ(s.Roll, 0.0f);
    EXPECT_EQ(s.Pitch, 0.25f);
    EXPECT_EQ(s.Yaw, -0.5f);
    EXPECT_EQ(s.Throttle, 1.0f);
    expectVector(s.Position, {12.5f, 3.75f, -40.125f});
    // The sample had 0.04 for z, but the line holds 0.0, so zero is what comes back. The lost
    // digits are gone once the line is written.
    expectVector(s.Rotation, {350.2f, 90, 0});
    expectVector(s.Velocity, {0, -1.2f, 3.1f});
    expectVector(s.AngularVelocity, {0.1f, 0.5f, 2});
    EXPECT_EQ(s.Drag, 0.5f);
    EXPECT_EQ(s.AngularDrag, 0.05f);
    EXPECT_EQ(s.LeftHanded, "False");
}

TEST(FlightRecordFormat, TinyPositionUsesExponentFormAndRoundTrips) {
    DataReadingStructure s = workedSample();
    // One value for each side of the switch to exponents: 0.0000032 becomes 3.2E-06 and 1e7
    // becomes 1E+07, while -0.0001 is still written as a plain decimal.
    s.Position = {0.0000032f, 1e7f, -0.0001f};
    std::string line = formatRecordLine(s);
    EXPECT_NE(line.find("#(3.2E-06,1E+07,-0.0001)#"), std::string::npos) << line;
    auto back = parseRecordLine(line);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().Position.x, 0.0000032f);
}

// One line and the verdict expected for it. Valid cases leave errorPart empty, and the test does
// not look at it for them.
struct LineCase {
    const char* name;
    std::string line;
    bool isValid;
    const char* errorPart;  // a piece of the failure reason
};

class FlightRecordLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(FlightRecordLines, AcceptOrRefuse) {
    const LineCase& c = GetParam();
    auto read = parseRecordLine(c.line);
    EXPECT_EQ(read.ok(), c.isValid) << c.line;
    // error() is read for refused lines alone; an accepted line has no reason to search.
    if (!c.isValid) {
        EXPECT_NE(read.error().find(c.errorPart), std::string::npos) << read.error();
    }
}

// The accepted cases show how lenient the reader is: surplus fields and vector parts are dropped
// and the layout text is not checked. An empty line still splits into one empty field, hence "has
// 1 field,". The range cases sit on both sides of the largest float, about 3.4028E+38:
// 3.402823E+38 reads, while -4e38, 1e39 and 1e400 are refused and quoted in the reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightRecordLines,
    ::testing::Values(
        LineCase{"CommaWithoutSpaceReadsTheSame",
                 "0#0#0#0#(1,2,3)#(350.2,90.0,0.0)#(0.0,-1.2,3.1)#(0.1,0.5,2.0)#0.5#0.05#False", true, ""},
        LineCase{"TwelfthFieldIgnored", std::string(kWorkedLine) + "#extra", true, ""},
        LineCase{"ExtraVectorPartsIgnored", "0#0#0#0#(1,2,3,4)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", true, ""},
        LineCase{"LayoutNotCheckedWhenReading", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#maybe", true, ""},
        LineCase{"ExponentAndSignFormsRead",
                 "+0.5#-1e-3#2.5E+00#1E0#(1e-05,3.2E-07,1.234568E+07)#(1,2,3)#(1,2,3)#(1,2,3)#5e-1#.05#True", true, ""},
        LineCase{"PaddedVectorLongerThanAnyWrittenOne",
                 "0#0#0#0#(" + std::string(200, ' ') + "1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", true, ""},
        LineCase{"EmptyLine", "", false, "has 1 field,"},
        LineCase{"TenFields", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0", false, "10 fields"},
        LineCase{"VectorWithTwoParts", "0#0#0#0#(1,2)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false, "position"},
        LineCase{"StickNotANumber", "0#x#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false, "pitch"},
        LineCase{"DragNotANumber", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)##0#True", false, "drag"},
        LineCase{"NotANumberTextRefused", "NaN#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false, "roll"},
        LineCase{"DragPastTheFloatRange", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#1e400#0#True", false,
                 "drag \"1e400\" is beyond the float range"},
        LineCase{"StickPastTheFloatRange", "0#0#-4e38#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false,
                 "yaw \"-4e38\" is beyond the float range"},
        LineCase{"PositionPastTheFloatRange", "0#0#0#0#(1,2,1e39)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false,
                 "position \"(1,2,1e39)\" is beyond the float range"},
        LineCase{"SpinPastTheFloatRange", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1, -1e300, 3)#0#0#True", false,
                 "angular velocity"},
        LineCase{"LargestFloatStillReads", "0#0#0#0#(3.402823E+38,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", true, ""},
        LineCase{"CommaDecimalRefused", "0,5#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false, "roll"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlightRecordFormat, FirstBadLineFailsTheWholeReadWithItsNumber) {
    std::vector<std::string> lines = {kWorkedLine, kWorkedLine, ""};
    auto read = parseRecordLines(lines);
    ASSERT_FALSE(read.ok());
    // rfind with position 0 can match at the very start alone, which makes it a "starts with"
    // check; the tests below use it the same way.
    EXPECT_EQ(read.error().rfind("line 3 ", 0), 0u) << read.error();
    EXPECT_TRUE(parseRecordLines({}).ok());
}

// The generator has a fixed seed, so a failing sample comes up again on the next run with the same
// library.
TEST(FlightRecordFormat, ParsedLinesWriteBackToTheSameText) {
    // What the writer produces must read back to values that write the same
    // line again: playback and `record dump` both rely on it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> stick(-1, 1), metres(-5000, 5000), degrees(0, 359.9f), speed(-80, 80);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 2000; ++i) {
        // Scales a stick value by a power of two from 2^-36 to 2^36, roughly 1.5e-11 to 6.9e10, so
        // that the general form is tried with both plain decimals and exponents.
        const float tiny = std::ldexp(stick(random), exponent(random) * 3);
        DataReadingStructure s{stick(random), stick(random), stick(random), stick(random),
                               {metres(random), tiny, metres(random) * 1e4f},
                               {degrees(random), degrees(random), degrees(random)},
                               {speed(random), speed(random), speed(random)},
                               {speed(random), speed(random), speed(random)},
                               std::abs(tiny), std::abs(stick(random)), i % 2 ? "True" : "False"};
        const std::string line = formatRecordLine(s);
        auto back = parseRecordLine(line);
        ASSERT_TRUE(back.ok()) << line << ": " << back.error();
        // Compares text, not values: the first write rounds, so the parsed floats may differ from
        // the sample, but a second write must change nothing more.
        ASSERT_EQ(formatRecordLine(back.value()), line);
        // The general form keeps seven significant digits (to within one unit
        // of the seventh: the engine rounds the shortest digits, not the float).
        const double seventhDigit = std::pow(10.0, std::floor(std::log10(std::abs(s.Position.y))) - 6);
        // The tolerance follows the size of the value. For y = 1234.567 the logarithm's whole part
        // is 3, and 3 - 6 gives 10^-3, one unit of the seventh digit.
        ASSERT_NEAR(back.value().Position.y, s.Position.y, seventhDigit) << line;
    }
}

// The reader refuses NaN as a number, so storing one as it is would make the whole file
// unreadable. The test puts such values in a stick, in both vector styles and in drag, and expects
// a zero in the style of the field: 0.00000, 0 or 0.0.
TEST(FlightRecordFormat, ValuesWithoutNumberTextAreStoredAsZeroSoTheFileStaysReadable) {
    DataReadingStructure s = workedSample();
    s.Roll = std::numeric_limits<float>::quiet_NaN();
    s.Position.x = std::numeric_limits<float>::infinity();
    s.Velocity.y = -std::numeric_limits<float>::infinity();
    s.Drag = std::numeric_limits<float>::quiet_NaN();
    const std::string line = formatRecordLine(s);
    EXPECT_EQ(line.rfind("0.00000#", 0), 0u) << line;
    EXPECT_NE(line.find("#(0,3.75,-40.125)#"), std::string::npos) << line;
    EXPECT_NE(line.find("#(0.0, 0.0, 3.1)#"), std::string::npos) << line;
    // Drag has no text check of its own; a NaN left there would make this parse fail.
    EXPECT_TRUE(parseRecordLine(line).ok()) << line;
}

// ------------------------------------------------------------------ files

struct FileCase {
    const char* name;
    // A std::string and not a C string, because the UTF-16 cases contain zero bytes.
    std::string bytes;
};

class FlightRecordFiles : public ::testing::TestWithParam<FileCase> {
protected:
    // Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at
    // the end of its statement, so the bytes are on file before the path is handed to the reader.
    std::filesystem::path write(const std::string& bytes) {
        const auto path = m_folder.path() / "record.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TempFolder m_folder;
};

namespace {

// Widens ASCII text to UTF-16 by adding a zero byte to each character, behind the byte order mark:
// 'A' becomes 41 00 in little endian and 00 41 in big endian. Text beyond ASCII would come out
// wrong.
std::string utf16(const std::string& ascii, bool isBigEndian) {
    std::string out = isBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (isBigEndian) out += '\0';
        out += c;
        if (!isBigEndian) out += '\0';
    }
    return out;
}

// Written just as formatRecordLine would write it, with 4.0 in one vector and plain 1 in another,
// so the test can format the parsed sample and compare it with this text.
const std::string kSecondLine =
    "1.00000#-1.00000#0.00000#0.50000#(1,2,3)#(4.0, 5.0, 6.0)#(7.0, 8.0, 9.0)#(0.0, 0.0, 0.0)#1#2#True";

}  // namespace

TEST_P(FlightRecordFiles, EveryAcceptedEncodingAndLineEndReadsTheSameSamples) {
    auto read = readFlightRecordFile(write(GetParam().bytes));
    ASSERT_TRUE(read.ok()) << read.error();
    // Exactly two samples means that a carriage return with line feed counts as one line end and
    // that a final line end does not open a third, empty line.
    ASSERT_EQ(read.value().size(), 2u);
    EXPECT_EQ(formatRecordLine(read.value()[0]), kWorkedLine);
    EXPECT_EQ(formatRecordLine(read.value()[1]), kSecondLine);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, FlightRecordFiles,
    ::testing::Values(FileCase{"LineFeed", std::string(kWorkedLine) + "\n" + kSecondLine + "\n"},
                      FileCase{"NoFinalLineEnd", std::string(kWorkedLine) + "\n" + kSecondLine},
                      FileCase{"CarriageReturnLineFeed", std::string(kWorkedLine) + "\r\n" + kSecondLine + "\r\n"},
                      FileCase{"LoneCarriageReturn", std::string(kWorkedLine) + "\r" + kSecondLine + "\r"},
                      FileCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF" + std::string(kWorkedLine) + "\n" + kSecondLine + "\n"},
                      FileCase{"Utf16LittleEndian", utf16(std::string(kWorkedLine) + "\r\n" + kSecondLine + "\r\n", false)},
                      FileCase{"Utf16BigEndian", utf16(std::string(kWorkedLine) + "\n" + kSecondLine + "\n", true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlightRecordFile, AnyBadLineFailsTheWholeFileAndAnEmptyFileHasNoSamples) {
    TempFolder folder;
    const auto path = folder.path() / "record.txt";
    const struct {
        std::string bytes;
        const char* errorStart;
    } cases[] = {
        {std::string(kWorkedLine) + "\n" + kSecondLine + "\n\n", "line 3 has 1 field,"},   // trailing empty line
        {std::string(kWorkedLine) + "\n0#0#0\n" + kSecondLine + "\n", "line 2 has 3 fields"},
        {std::string(kWorkedLine) + "\r\n" + kSecondLine + "#x\r\n0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#zero#True",
         "line 3 bad angular drag"},
        {std::string(kWorkedLine) + "\n" + kSecondLine + "\n0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#1e400#0#True\n",
         "line 3 drag \"1e400\" is beyond the float range"},
    };
    for (const auto& c : cases) {
        // Opening the stream for output empties the file, so one path serves all the cases without
        // bytes left from the one before.
        std::ofstream(path, std::ios::binary) << c.bytes;
        auto read = readFlightRecordFile(path);
        ASSERT_FALSE(read.ok()) << c.errorStart;
        EXPECT_EQ(read.error().rfind(c.errorStart, 0), 0u) << read.error();
    }
    // Leaves a file of zero bytes where the last case was. That reads as a flight with no samples,
    // while the missing file below is an error.
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    auto empty = readFlightRecordFile(path);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().empty());
    EXPECT_FALSE(readFlightRecordFile(folder.path() / "missing.txt").ok());
}
