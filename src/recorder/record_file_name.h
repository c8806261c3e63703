#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct LocalDateTime;

// Names of flight record files. Stored records are found by these names, so
// their form never changes: "FlightRecord " + stamp + ".txt", or the
// player's name N as N + ".txt" or N + " FlightRecord " + stamp + ".txt".

// "dd MM yyyy hh mm ss" with the hour on the 12-hour clock (01 to 12, no
// morning or afternoon mark): 5 March 2021 14:07:09 is "05 03 2021 02 07 09".
std::string recordFileStamp(const LocalDateTime& when);

// What the save panel makes of a name the player typed.
enum class RecordNameVerdict {
    Empty,     // nothing but white space: the file keeps its stamped name
    Usable,    // `name` is a plain file name inside the records folder
    Refused,   // `problem` says why, in words for the panel
};

struct RecordName {
    RecordNameVerdict verdict = RecordNameVerdict::Empty;
    // The typed text without surrounding white space.
    std::string name;
    std::string problem;
};

// The typed text is outside input: it must never name a file outside the
// records folder, a hidden file or one other systems cannot copy. Surrounding
// white space is dropped; a name is refused when it has a path separator
// ("/" or "\"), a control character (C0 or C1), a text-direction mark or
// embedding (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069:
// they make a name display as another), one of < > : " | ? *, invalid UTF-8,
// starts with "." (so "." and ".." too) or is longer than
// kLongestRecordName bytes (the stamped form must still fit a file name).
RecordName checkRecordName(std::string_view typed);
inline constexpr std::size_t kLongestRecordName = 200;

// `folder` / (stem + ".txt") when nothing is there, else the first free
// `folder` / (stem + " (k).txt") for k = 2, 3, ... An existing record is
// never chosen, so a save can never replace one. Empty after 9999 tries.
std::optional<std::filesystem::path> freeRecordPath(const std::filesystem::path& folder, const std::string& stem);
