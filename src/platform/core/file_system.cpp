#include "platform/core/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string reasonOf(int err) { return std::generic_category().message(err); }

// Appended rather than "'" + path.string(): GCC 12 warns falsely (-Wrestrict)
// about that chain in optimised builds.
std::string quoted(const fs::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

std::string describe(std::string_view verb, const fs::path& path, const std::string& reason) {
    return "Cannot " + std::string(verb) + " " + quoted(path) + ": " + reason;
}

Status failure(std::string_view verb, const fs::path& path, const std::string& reason) {
    return Status::failure(describe(verb, path, reason));
}

// Closes on every return path, so no early return leaks a descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // errno of a failed close, 0 on success. A failed close can be the first
    // report of a failed write on some file systems, so writers check it.
    int close() {
        if (m_fd < 0) return 0;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

std::mutex g_faultMutex;
AtomicWriteFaultHook g_faultHook;

AtomicWriteFaultHook currentFaultHook() {
    std::lock_guard lock(g_faultMutex);
    return g_faultHook;
}

// Makes a finished rename survive power loss. Some file systems refuse fsync
// on a folder; the rename itself has happened by then, so that is not an error.
void syncFolder(const fs::path& folder) {
    const fs::path target = folder.empty() ? fs::path(".") : folder;
    FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen()) ::fsync(fd.get());
}

bool existsAtAll(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// errno, 0 on success. Never replaces an existing `to`: the kernel's
// no-replace rename where it has one, else a hard link (which fails on an
// existing name as one step) and the removal of the old name.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // File systems without links: the check and the rename are two steps;
    // only a concurrent writer of the same name could slip between them.
    if (existsAtAll(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

constexpr std::string_view kTempMark = ".tmp-";

// The writer's process id of a temporary file name ".<name>.tmp-<pid>-<n>",
// 0 when the name is not of that form.
pid_t temporaryFileWriter(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return 0;
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark < 2) return 0;
    const std::string_view rest = name.substr(mark + kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    auto allDigits = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)) || dash > 9) return 0;
    long pid = 0;
    for (char c : rest.substr(0, dash)) pid = pid * 10 + (c - '0');
    return static_cast<pid_t>(pid);
}

bool isProcessRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

struct WriteOutcome {
    Status status = Status::success();
    bool isTaken = false;
};

WriteOutcome writeAtomically(const fs::path& path, std::string_view contents, bool mayReplace) {
    static std::atomic<std::uint64_t> s_counter{0};
    const std::string name = path.filename().string();
    if (name.empty()) return {failure("write", path, "not a file name")};

    const fs::path folder = path.parent_path();
    (void)removeStaleTemporaryFiles(folder.empty() ? fs::path(".") : folder);
    const AtomicWriteFaultHook hook = currentFaultHook();

    // A name can be taken by a temporary file that an earlier process of
    // the same id left behind; the next number is then tried.
    fs::path temp;
    FileDescriptor fd(-1);
    for (int attempt = 0; attempt < 100 && !fd.isOpen(); ++attempt) {
        temp = folder / ("." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(s_counter.fetch_add(1)));
        fd = FileDescriptor(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.isOpen() && errno != EEXIST) break;
    }
    if (!fd.isOpen()) return {failure("write", path, reasonOf(errno))};

    auto abandon = [&](const std::string& reason) {
        fd.close();
        ::unlink(temp.c_str());
        return failure("write", path, reason);
    };
    // Returns true when the write must stop at `stage`; `out` is then set.
    auto faultAt = [&](std::string_view stage, Status& out) {
        const AtomicWriteFault fault = hook ? hook(stage) : AtomicWriteFault::None;
        if (fault == AtomicWriteFault::Fail) {
            out = abandon(reasonOf(ENOSPC));
            return true;
        }
        if (fault == AtomicWriteFault::Crash) {
            fd.close();
            out = failure("write", path, "simulated crash at " + std::string(stage));
            return true;
        }
        return false;
    };

    Status stopped = Status::success();
    if (faultAt("temp-opened", stopped)) return {stopped};

    const char* data = contents.data();
    std::size_t remaining = contents.size();
    while (remaining > 0) {
        const ssize_t written = ::write(fd.get(), data, std::min<std::size_t>(remaining, 1u << 30));
        if (written < 0) {
            if (errno == EINTR) continue;
            return {abandon(reasonOf(errno))};
        }
        data += written;
        remaining -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd.get()) != 0) return {abandon(reasonOf(errno))};
    if (const int err = fd.close(); err != 0) return {abandon(reasonOf(err))};

    if (faultAt("after-temp-written", stopped)) return {stopped};

    const int renameError = mayReplace ? (::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno)
                                       : renameNoReplace(temp, path);
    if (renameError == EEXIST) return {abandon("the target already exists"), true};
    if (renameError != 0) return {abandon(reasonOf(renameError))};
    syncFolder(folder);
    return {};
}

// "16 MiB", "64 KiB", or bytes.
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// The file's bytes exactly as stored, at most `maxBytes` of them.
Result<std::string> readFileBytes(const fs::path& path, std::size_t maxBytes) {
    using Out = Result<std::string>;
    // Without O_NONBLOCK opening a pipe would wait for a writer forever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) return Out::failure(describe("read", path, reasonOf(errno)));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Out::failure(describe("read", path, reasonOf(errno)));
    if (S_ISDIR(info.st_mode)) return Out::failure(describe("read", path, "it is a folder"));
    if (!S_ISREG(info.st_mode)) return Out::failure(describe("read", path, "it is not a regular file"));
    const std::string tooLarge = "it is larger than " + sizeText(maxBytes);
    if (static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0)) > maxBytes)
        return Out::failure(describe("read", path, tooLarge));

    // One byte more than the stated size, so a file of the stated size ends
    // in one read; files that grow (or report no size) take more rounds, up
    // to one byte past the limit, which tells that the limit was passed.
    std::string bytes(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxBytes) return Out::failure(describe("read", path, tooLarge));
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Out::failure(describe("read", path, reasonOf(errno)));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) return Out::failure(describe("read", path, tooLarge));
    bytes.resize(used);
    return bytes;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Broken surrogates and a dangling odd byte become U+FFFD rather than failing
// the read: a damaged file still shows everything that can be shown.
std::string utf16ToUtf8(std::string_view bytes, bool isBigEndian) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return isBigEndian ? (char32_t(first) << 8) | second : (char32_t(second) << 8) | first;
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t unit = unitAt(i);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < bytes.size()) {
                const char32_t low = unitAt(i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            appendUtf8(out, kReplacement);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    if (i < bytes.size()) appendUtf8(out, kReplacement);
    return out;
}

std::string decodeText(std::string bytes) {
    auto startsWith = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
    if (startsWith("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        return bytes;
    }
    if (startsWith("\xFF\xFE")) return utf16ToUtf8(std::string_view(bytes).substr(2), false);
    if (startsWith("\xFE\xFF")) return utf16ToUtf8(std::string_view(bytes).substr(2), true);
    return bytes;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    if (text.empty()) return lines;

    // Files written on Linux have no CR at all: a memchr walk per line is
    // several times faster than testing every byte for two values.
    if (std::memchr(cursor, '\r', text.size()) == nullptr) {
        lines.reserve(static_cast<std::size_t>(std::count(cursor, end, '\n')) + 1);
        while (cursor < end) {
            const auto* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
            if (lineEnd == nullptr) lineEnd = end;
            lines.emplace_back(cursor, lineEnd);
            cursor = lineEnd + 1;
        }
        return lines;
    }

    const char* lineStart = cursor;
    for (; cursor < end; ++cursor) {
        if (*cursor != '\n' && *cursor != '\r') continue;
        lines.emplace_back(lineStart, cursor);
        if (*cursor == '\r' && cursor + 1 < end && cursor[1] == '\n') ++cursor;
        lineStart = cursor + 1;
    }
    if (lineStart < end) lines.emplace_back(lineStart, end);
    return lines;
}

}  // namespace

fs::path joinPath(const fs::path& a, const fs::path& b) { return a / b; }

std::string lastPathComponent(const fs::path& path) {
    std::string last;
    for (const fs::path& part : path)
        if (!part.filename().empty()) last = part.filename().string();
    return last;
}

bool folderExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

Status createFolders(const fs::path& path) {
    if (path.empty()) return Status::failure("Cannot create a folder: no path given");
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return failure("create folder", path, ec.message());
    if (!folderExists(path)) return failure("create folder", path, "a file is in the way");
    return Status::success();
}

Status createEmptyTextFile(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.isOpen()) return failure("create", path, reasonOf(errno));
    if (const int err = fd.close(); err != 0) return failure("create", path, reasonOf(err));
    return Status::success();
}

Status writeTextFileAtomically(const fs::path& path, std::string_view contents) {
    return writeAtomically(path, contents, true).status;
}

NewFileStatus writeNewTextFile(const fs::path& path, std::string_view contents) {
    if (existsAtAll(path)) return {failure("write", path, "the target already exists"), true};
    WriteOutcome outcome = writeAtomically(path, contents, false);
    return {std::move(outcome.status), outcome.isTaken};
}

int removeStaleTemporaryFiles(const fs::path& folder) {
    const pid_t self = ::getpid();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const pid_t writer = temporaryFileWriter(name);
        if (writer <= 0 || writer == self || isProcessRunning(writer)) continue;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

Status writeAllLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 1;
    std::string contents;
    contents.reserve(size);
    for (const auto& line : lines) {
        contents += line;
        contents += '\n';
    }
    return writeAtomically(path, contents, true).status;
}

Result<std::string> readTextFile(const fs::path& path, std::size_t maxBytes) {
    Result<std::string> bytes = readFileBytes(path, maxBytes);
    if (!bytes) return bytes;
    return decodeText(std::move(bytes).value());
}

Result<std::vector<std::string>> readAllLines(const fs::path& path, std::size_t maxBytes) {
    Result<std::string> text = readTextFile(path, maxBytes);
    if (!text) return Result<std::vector<std::string>>::failure(text.error());
    return splitLines(text.value());
}

Status moveFile(const fs::path& from, const fs::path& to) {
    auto refuse = [&](const std::string& reason) {
        return Status::failure("Cannot move " + quoted(from) + " to " + quoted(to) + ": " + reason);
    };
    std::error_code ec;
    const fs::file_status source = fs::symlink_status(from, ec);
    if (!fs::exists(source)) return refuse("the source file does not exist");
    if (fs::is_directory(source)) return refuse("the source is a folder");
    if (existsAtAll(to)) return refuse("the target already exists");

    const int err = renameNoReplace(from, to);
    if (err == 0) {
        syncFolder(to.parent_path());
        return Status::success();
    }
    if (err == EEXIST) return refuse("the target already exists");
    if (err != EXDEV) return refuse(reasonOf(err));

    // Another file system: copy, then remove the source; never keep both
    // halves of a move that did not finish.
    if (Status copied = copyFile(from, to); !copied) return refuse(copied.error());
    if (::unlink(from.c_str()) != 0) {
        const int unlinkError = errno;
        ::unlink(to.c_str());
        return refuse(reasonOf(unlinkError));
    }
    return Status::success();
}

Status copyFile(const fs::path& from, const fs::path& to) {
    if (existsAtAll(to)) return failure("copy to", to, "the target already exists");
    // Copies are of files the game itself reads, all far below this.
    Result<std::string> bytes = readFileBytes(from, FileSizeLimit::kFlightRecord);
    if (!bytes) return Status::failure(bytes.error());
    return writeAtomically(to, bytes.value(), false).status;
}

void setAtomicWriteFaultForTesting(AtomicWriteFaultHook hook) {
    std::lock_guard lock(g_faultMutex);
    g_faultHook = std::move(hook);
}
