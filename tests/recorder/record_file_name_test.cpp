/*
 * Checks how a recording gets its file name: the time stamp, the verdict on a typed name, and the
 * choice of a path that is still free. The typed names are rows of one table, run through a single
 * parameterised body that reads the expected text as a kept name or as part of a problem message,
 * depending on the verdict. The path test works on a real temporary folder, and its steps build on
 * one another, so their order matters.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "recorder/record_file_name.h"
#include "support/headless_world.h"

// The stamp is day, month, year, hour, minute, second, with the hour folded into 1 to 12: 14:07:09
// becomes 02 07 09 and hour 0 becomes 12. Noon and midnight both show 12, so the stamp alone
// cannot tell them apart. The last field, 999 in one row, leaves no trace in the text.
TEST(RecordFileName, StampUsesTheTwelveHourClockWithoutMark) {
    const struct {
        LocalDateTime when;
        const char* stamp;
    } cases[] = {
        {{2021, 3, 5, 14, 7, 9, 0}, "05 03 2021 02 07 09"},
        {{2026, 1, 1, 0, 0, 0, 0}, "01 01 2026 12 00 00"},   // midnight
        {{2026, 12, 31, 12, 59, 59, 999}, "31 12 2026 12 59 59"},   // noon
        {{2026, 7, 9, 11, 5, 0, 0}, "09 07 2026 11 05 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(recordFileStamp(c.when), c.stamp);
}

struct NameCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    std::string typed;
    RecordNameVerdict verdict;
    std::string nameOrProblem;   // the kept name, or a piece of the problem
};

class RecordNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RecordNames, TypedNamesAreTrimmedAndUnsafeOnesRefused) {
    const NameCase& c = GetParam();
    const RecordName checked = checkRecordName(c.typed);
    EXPECT_EQ(checked.verdict, c.verdict) << c.typed;
    // A refusal is matched by a fragment of its message, so the rest of the wording may change.
    // Usable and Empty share the other branch: both must leave the problem empty, and for Empty
    // the expected name is "" as well.
    if (c.verdict == RecordNameVerdict::Refused) {
        EXPECT_NE(checked.problem.find(c.nameOrProblem), std::string::npos) << checked.problem;
    } else {
        EXPECT_EQ(checked.name, c.nameOrProblem);
        EXPECT_TRUE(checked.problem.empty());
    }
}

// The explicit length 3 keeps the bytes after the NUL, where a plain literal would end at "a".
// Literals such as "\x9C" "b" are split because a hex escape would otherwise take the b as a
// further digit. The last two rows sit on either side of the limit: kLongestRecordName characters
// pass, one more is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordNames,
    ::testing::Values(
        NameCase{"Plain", "Test", RecordNameVerdict::Usable, "Test"},
        NameCase{"SpacesInsideKept", "  Lap 2 best  ", RecordNameVerdict::Usable, "Lap 2 best"},
        NameCase{"NonAscii", "Vol \xC3\xA9t\xC3\xA9", RecordNameVerdict::Usable, "Vol \xC3\xA9t\xC3\xA9"},
        NameCase{"DotsInside", "run..2.final", RecordNameVerdict::Usable, "run..2.final"},
        NameCase{"Empty", "", RecordNameVerdict::Empty, ""},
        NameCase{"OnlyWhiteSpace", " \t ", RecordNameVerdict::Empty, ""},
        NameCase{"ParentFolder", "..", RecordNameVerdict::Refused, "dot"},
        NameCase{"CurrentFolder", ".", RecordNameVerdict::Refused, "dot"},
        NameCase{"Hidden", ".profile", RecordNameVerdict::Refused, "dot"},
        NameCase{"EscapesUpward", "../../escape", RecordNameVerdict::Refused, "/"},
        NameCase{"AbsolutePath", "/tmp/x", RecordNameVerdict::Refused, "/"},
        NameCase{"Backslash", "..\\x", RecordNameVerdict::Refused, "\\"},
        NameCase{"ControlCharacter", std::string("a\0b", 3), RecordNameVerdict::Refused, "control"},
        NameCase{"Newline", "a\nb", RecordNameVerdict::Refused, "control"},
        NameCase{"RightToLeftOverride", "flight\xE2\x80\xAEtxt.exe", RecordNameVerdict::Refused, "direction"},
        NameCase{"RightToLeftIsolate", "\xE2\x81\xA7" "abc", RecordNameVerdict::Refused, "direction"},
        NameCase{"RightToLeftMark", "abc\xE2\x80\x8F", RecordNameVerdict::Refused, "direction"},
        NameCase{"ArabicLetterMark", "a\xD8\x9C" "b", RecordNameVerdict::Refused, "direction"},
        NameCase{"C1Control", "a\xC2\x85" "b", RecordNameVerdict::Refused, "control"},
        NameCase{"RightToLeftLettersKept", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", RecordNameVerdict::Usable,
                 "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
        NameCase{"Reserved", "what?", RecordNameVerdict::Refused, "?"},
        NameCase{"BrokenUtf8", "a\xC3", RecordNameVerdict::Refused, "plain text"},
        NameCase{"OverlongUtf8Slash", "a\xC0\xAF", RecordNameVerdict::Refused, "plain text"},
        NameCase{"TooLong", std::string(kLongestRecordName + 1, 'x'), RecordNameVerdict::Refused, "too long"},
        NameCase{"LongestAllowed", std::string(kLongestRecordName, 'x'), RecordNameVerdict::Usable,
                 std::string(kLongestRecordName, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordFileName, FreePathNeverPicksAnExistingFile) {
    TempFolder folder;
    EXPECT_EQ(freeRecordPath(folder.path(), "FlightRecord x"), folder.path() / "FlightRecord x.txt");
    // The stream is a temporary, so the file is closed and on disk before the next call looks for
    // it. The numbering then starts at (2), not (1).
    std::ofstream(folder.path() / "FlightRecord x.txt") << "old";
    EXPECT_EQ(freeRecordPath(folder.path(), "FlightRecord x"), folder.path() / "FlightRecord x (2).txt");
    std::filesystem::create_directory(folder.path() / "FlightRecord x (2).txt");   // a folder is in the way too
    EXPECT_EQ(freeRecordPath(folder.path(), "FlightRecord x"), folder.path() / "FlightRecord x (3).txt");
}
