#include <gtest/gtest.h>

#include "recorder/flight_record_format.h"

namespace {

const char* kWorkedLine =
    "0.00000#0.25000#-0.50000#1.00000#(12.5,3.75,-40.125)#(350.2, 90.0, 0.0)#(0.0, -1.2, 3.1)#(0.1, 0.5, 2.0)#0.5#"
    "0.05#False";

DataReadingStructure workedSample() {
    return {0, 0.25f, -0.5f, 1, {12.5f, 3.75f, -40.125f}, {350.2f, 90, 0.04f}, {0.012f, -1.24f, 3.14159f},
            {0.1f, 0.5f, 2}, 0.5f, 0.05f, "False"};
}

void expectVector(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

}  // namespace

TEST(FlightRecordFormat, WritesTheWorkedExampleLine) {
    EXPECT_EQ(formatRecordLine(workedSample()), kWorkedLine);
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
    expectVector(s.Rotation, {350.2f, 90, 0});
    expectVector(s.Velocity, {0, -1.2f, 3.1f});
    expectVector(s.AngularVelocity, {0.1f, 0.5f, 2});
    EXPECT_EQ(s.Drag, 0.5f);
    EXPECT_EQ(s.AngularDrag, 0.05f);
    EXPECT_EQ(s.LeftHanded, "False");
}

TEST(FlightRecordFormat, TinyPositionUsesExponentFormAndRoundTrips) {
    DataReadingStructure s = workedSample();
    s.Position = {0.0000032f, 1e7f, -0.0001f};
    std::string line = formatRecordLine(s);
    EXPECT_NE(line.find("#(3.2E-06,1E+07,-0.0001)#"), std::string::npos) << line;
    auto back = parseRecordLine(line);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().Position.x, 0.0000032f);
}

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
    if (!c.isValid) {
        EXPECT_NE(read.error().find(c.errorPart), std::string::npos) << read.error();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlightRecordLines,
    ::testing::Values(
        LineCase{"CommaWithoutSpaceReadsTheSame",
                 "0#0#0#0#(1,2,3)#(350.2,90.0,0.0)#(0.0,-1.2,3.1)#(0.1,0.5,2.0)#0.5#0.05#False", true, ""},
        LineCase{"TwelfthFieldIgnored", std::string(kWorkedLine) + "#extra", true, ""},
        LineCase{"ExtraVectorPartsIgnored", "0#0#0#0#(1,2,3,4)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", true, ""},
        LineCase{"LayoutNotCheckedWhenReading", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#maybe", true, ""},
        LineCase{"EmptyLine", "", false, "1 fields"},
        LineCase{"TenFields", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0", false, "10 fields"},
        LineCase{"VectorWithTwoParts", "0#0#0#0#(1,2)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false, "position"},
        LineCase{"StickNotANumber", "0#x#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)#0#0#True", false, "pitch"},
        LineCase{"DragNotANumber", "0#0#0#0#(1,2,3)#(1,2,3)#(1,2,3)#(1,2,3)##0#True", false, "drag"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlightRecordFormat, FirstBadLineFailsTheWholeReadWithItsNumber) {
    std::vector<std::string> lines = {kWorkedLine, kWorkedLine, ""};
    auto read = parseRecordLines(lines);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().rfind("line 3 ", 0), 0u) << read.error();
    EXPECT_TRUE(parseRecordLines({}).ok());
}
