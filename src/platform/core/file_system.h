#pragma once
#include <cstddef>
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

// The largest file of each kind the game reads, in bytes. A path may name
// anything (a device such as /dev/zero, a pipe, a file that never ends), so
// every read states its kind's limit and a bigger file fails the read
// instead of filling memory. Each is far above any real file of its kind.
namespace FileSizeLimit {
// A scene, or the scene list: the shipped race is about 160 KiB.
inline constexpr std::size_t kScene = 16u << 20;
// The key and axis bindings (assets/input.json, about 4 KiB).
inline constexpr std::size_t kInputSettings = 1u << 20;
// An input script of keys and sticks at given frames.
inline constexpr std::size_t kInputScript = 64u << 20;
// The stored settings: a handful of keys.
inline constexpr std::size_t kSettings = 1u << 20;
// A flight record or ghost: about 8 KiB per second of flight at 60 samples
// a second, so this holds about nine hours.
inline constexpr std::size_t kFlightRecord = 256u << 20;
// The desktop's user-dirs.dirs.
inline constexpr std::size_t kUserDirs = 64u << 10;
}  // namespace FileSizeLimit

// The whole file as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 (LE or
// BE, told by its mark) is converted. Line ends are left as they are. Only a
// regular file (or a link to one) is read, at most `maxBytes` of it as
// stored; a folder, device or pipe, or a larger file, fails with a reason.
// Opening never waits (a pipe without a writer fails at once).
Result<std::string> readTextFile(const std::filesystem::path& path, std::size_t maxBytes);
// The file's lines, decoded as readTextFile does, split at LF, CR LF or a lone
// CR. A final line end adds no empty line, but empty lines before it stay
// ("a\n\n" gives {"a", ""}); an empty file gives no lines.
Result<std::vector<std::string>> readAllLines(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `contents` as a new file at `path`, durably and whole as above, but
// never over anything already there: when the name is taken it fails with
// `isTaken` set, so the caller can try another name. Two processes that
// write the same name at once cannot both succeed.
struct NewFileStatus {
    Status status = Status::success();
    bool isTaken = false;
};
[[nodiscard]] NewFileStatus writeNewTextFile(const std::filesystem::path& path, std::string_view contents);

// Every atomic write into a folder first removes the temporary files that
// earlier writes left there when their process died mid-write: names of the
// form above whose process id is no longer running. Files of a running
// writer (this process included) and every other name are left alone.
// Returns how many were removed. Also callable on its own.
int removeStaleTemporaryFiles(const std::filesystem::path& folder);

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
