#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

// File and folder operations for game code. None of them throws: every
// failure comes back as a Status or Result whose text names the path and the
// reason. Text is UTF-8 in memory; paths are taken as given (relative ones
// resolve against the current folder).

// `b` appended to `a` with the platform separator; an absolute `b` replaces `a`.
std::filesystem::path joinPath(const std::filesystem::path& a, const std::filesystem::path& b);
// The last non-empty component ("a/b.txt" → "b.txt", "a/b/" → "b"); "" for "" or "/".
std::string lastPathComponent(const std::filesystem::path& path);

bool folderExists(const std::filesystem::path& path);
// A regular file (or a link to one); false for folders.
bool fileExists(const std::filesystem::path& path);
// Creates the folder and any missing parents; success when it already exists.
Status createFolders(const std::filesystem::path& path);

// Creates the file, or empties an existing one. The folder must exist.
Status createEmptyTextFile(const std::filesystem::path& path);

// Replaces the file with `contents` so that a reader (or the next start after
// a crash or power loss) sees either the old file whole or the new one whole,
// never a mix: the bytes go to a hidden temporary file in the same folder
// (".<name>.tmp-<pid>-<n>"), are flushed to disk, then renamed over the
// target. On failure the temporary file is removed and the old target is
// untouched. The folder must exist.
Status writeTextFileAtomically(const std::filesystem::path& path, std::string_view contents);
// Each line followed by "\n" (the last too), UTF-8 without a byte-order mark,
// written atomically as above.
Status writeAllLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The whole file as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 (LE or
// BE, told by its mark) is converted. Line ends are left as they are.
Result<std::string> readTextFile(const std::filesystem::path& path);
// The file's lines, decoded as readTextFile does, split at LF, CR LF or a lone
// CR. A final line end adds no empty line, but empty lines before it stay
// ("a\n\n" gives {"a", ""}); an empty file gives no lines.
Result<std::vector<std::string>> readAllLines(const std::filesystem::path& path);

// Renames a file; fails when `from` is missing or not a file, or when
// anything already exists at `to` (it is never replaced). Works across
// file systems by copying.
Status moveFile(const std::filesystem::path& from, const std::filesystem::path& to);
// A durable byte-for-byte copy; fails when anything already exists at `to`.
Status copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// What a test makes an atomic write do at one of its stages.
enum class AtomicWriteFault {
    None,
    // The stage fails like a full disk: the write cleans up and reports it.
    Fail,
    // The process "dies" here: the write stops at once and reports failure,
    // leaving the temporary file behind as a real crash would.
    Crash,
};
// Called at each stage of every atomic write: "temp-opened" (nothing written
// yet) and "after-temp-written" (temporary file complete and flushed, not yet
// renamed). Empty to switch off. Process-wide; tests only.
using AtomicWriteFaultHook = std::function<AtomicWriteFault(std::string_view stage)>;
void setAtomicWriteFaultForTesting(AtomicWriteFaultHook hook);
