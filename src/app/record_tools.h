#pragma once
#include <filesystem>
#include <iosfwd>

namespace CLI {
class App;
}

// `dronesim record ...`: tools for flight record files, for players and for
// tests. Every tool reads a file exactly as the game does (the same reader,
// the same failures) and returns an exit status: 0 done, 1 the file is
// missing, unreadable or has a bad line (the reason, with the line number,
// goes to `err`), or the output cannot be written.

// Every sample again in the canonical line form, one per line: a file the
// game wrote comes back byte for byte; any other readable file comes out as
// the game would have written it.
int recordDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Sample count, duration at `framesPerSecond` (one sample per frame), distance
// flown (along the recorded positions), top speed (of the recorded
// velocities) and altitude range; as text, or as one JSON object.
int recordInfo(const std::filesystem::path& file, double framesPerSecond, bool asJson, std::ostream& out,
               std::ostream& err);

// An SVG picture of the flight: the path seen from above (x right, z up) and
// the altitude over the samples. Replaces `svgFile` whole.
int recordPlot(const std::filesystem::path& file, const std::filesystem::path& svgFile, std::ostream& out,
               std::ostream& err);

// Adds "record" with "dump", "info" and "plot" to the command line. A tool
// that fails ends parsing with CLI::RuntimeError carrying its status, so the
// command line exits with a non-zero status and prints nothing more.
void addRecordCommands(CLI::App& app);
