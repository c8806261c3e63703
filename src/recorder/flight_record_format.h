#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "recorder/data_reading_structure.h"

// The text form of flight records: one sample per line, eleven fields joined
// by "#": four sticks in "F5", the position as "(x,y,z)" in the general float
// form, rotation, velocity and angular velocity as "(x.x, y.y, z.z)", both
// drags in the general form, then "True"/"False". Files written years ago
// must keep reading, so this form never changes.

// The line for one sample, without a line terminator. A NaN or infinite value
// is written as 0, so whatever the drone did the file stays readable.
std::string formatRecordLine(const DataReadingStructure& sample);
// Appends the line and a "\n" (the writer's hot path: no temporary strings).
void appendRecordLine(std::string& out, const DataReadingStructure& sample);

// Parses one line. Fewer than eleven fields, a vector with fewer than three
// parts or a number that does not parse fail with a reason; fields after the
// eleventh and vector parts after the third are ignored; the stick layout is
// taken as written.
Result<DataReadingStructure> parseRecordLine(std::string_view line);

// All lines of a file's text in order; the first bad line fails the whole read
// and its 1-based number is in the error.
Result<std::vector<DataReadingStructure>> parseRecordLines(const std::vector<std::string>& lines);

// A whole record file as the game reads it: UTF-8 with or without a
// byte-order mark, or UTF-16 with one; lines end in LF, CR LF or a lone CR.
// A missing or unreadable file fails with the file system's reason; a bad
// line fails as parseRecordLines does.
Result<std::vector<DataReadingStructure>> readFlightRecordFile(const std::filesystem::path& path);
