/*
 * Runs the file layer against a real disk: splitting decoded text into lines, replacing files
 * atomically, moving them, making folders, reading within a size limit and clearing abandoned
 * temporaries. Each test that touches the disk makes its own TempFolder, prepares input with
 * putBytes and inspects the outcome with bytesOf and names, so the calls under test do not vouch
 * for their own bytes. Tables of cases drive the parameterised tests and supply their names. The
 * fault tests install a hook in the writer and must clear it again, or it would reach later
 * writes.
 */
#include "platform/core/file_system.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// 1u << 20 is 1,048,576, far above the inputs that use it, so the limit does not decide those
// results; the boundary itself is tested with 16 bytes further down.
constexpr std::size_t kLimit = 1u << 20;

// Owns one folder on disk for the length of a test. Tests declare it first, so it is destroyed
// after the other locals.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders within one process: process 4321 gets names ending in -4321-0, then -4321-1. The
        // counter is a plain int, so create folders from one thread.
        static int s_next = 0;
        m_path = fs::temp_directory_path() /
                 ("dronesim-files-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        // With an error_code, remove_all reports a failure to delete instead of throwing it; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const fs::path& name) const { return m_path / name; }
    // Names in the folder, sorted: shows whether a write left a temporary file.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // The iterator includes names that start with a dot, so hidden temporaries show up too,
        // but it does not descend into subfolders.
        for (const auto& entry : fs::directory_iterator(m_path)) out.push_back(entry.path().filename().string());
        // Directory order is unspecified. Sorting compares bytes, so a leading dot comes before
        // capitals and capitals before small letters.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path m_path;
};

std::string bytesOf(const fs::path& path) {
    // A file that cannot be opened also yields an empty string, so use fileExists to tell a
    // missing file from an empty one.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBytes(const fs::path& path, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the function returns. Opening truncates a file that already exists.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The text with a UTF-16 byte-order mark, in the given byte order.
std::string utf16(std::u16string_view text, bool isBigEndian) {
    std::string out;
    // Splits one 16-bit unit into two bytes: U+20AC goes out as AC 20 in little-endian order and
    // as 20 AC in big-endian order.
    auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += isBigEndian ? high : low;
        out += isBigEndian ? low : high;
    };
    // The mark passes through the same lambda as the text, so it comes out as FF FE or FE FF and
    // announces the order of what follows.
    put(0xFEFF);
    // This walks code units, not characters: U+1F600 is written as the pair D83D DE00, and a lone
    // surrogate passes through unchecked, which one of the cases needs.
    for (char16_t unit : text) put(unit);
    return out;
}

// The bytes go to disk exactly as given; the expected lines are UTF-8 without their line ends.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class ReadAllLinesTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadAllLinesTest, SplitsDecodedTextIntoLines) {
    TempFolder folder;
    putBytes(folder / "in.txt", GetParam().bytes);
    Result<std::vector<std::string>> lines = readAllLines(folder / "in.txt", kLimit);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(lines.value(), GetParam().lines);
}

// A line end closes a line and does not open another, so "a\nb" and "a\nb\n" both give two lines,
// "\n" gives one empty line and an empty file gives none. CR LF counts as one end: "a\r\n\rb" is
// "a", then an empty line closed by the lone CR, then "b". Literals such as "\xA2" "a" are split
// because the hex escape would otherwise swallow the "a".
const ReadCase kReadCases[] = {
    {"EmptyFile", "", {}},
    {"NoFinalLineEnd", "a\nb", {"a", "b"}},
    {"Lf", "a\nb\n", {"a", "b"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LoneCr", "a\rb\r", {"a", "b"}},
    {"MixedEndsKeepEmptyLines", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
    {"EmptyLineBeforeTheEndIsKept", "a\n\n", {"a", ""}},
    {"OnlyALineEnd", "\n", {""}},
    {"Utf8BomDropped", "\xEF\xBB\xBF\xE2\x80\xA2" "a\r\nb", {"\xE2\x80\xA2" "a", "b"}},
    {"Utf16LittleEndian", utf16(u"\u00E9\r\n\u20AC\U0001F600\n", false), {"\xC3\xA9", "\xE2\x82\xAC\xF0\x9F\x98\x80"}},
    {"Utf16BigEndian", utf16(u"\u00E9\r\n\u20AC\U0001F600\n", true), {"\xC3\xA9", "\xE2\x82\xAC\xF0\x9F\x98\x80"}},
    {"Utf16LoneSurrogateReplaced", utf16(u"\xD800" "a", false), {"\xEF\xBF\xBD" "a"}},
};
// The name field becomes part of the test name, so it must be unique in its table and use letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(FileSystem, ReadAllLinesTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileSystem, WriteAllLinesEndsEveryLineAndReplacesTheWholeFile) {
    TempFolder folder;
    const fs::path file = folder / "out.txt";
    // The old content is longer than the new, so overwriting in place without truncating would
    // leave a tail that the byte comparison catches.
    putBytes(file, "an older, much longer content\nthat must not survive\n");

    const std::vector<std::string> lines = {"a", "", "\xE2\x80\xA2 \xC3\xBC"};
    ASSERT_TRUE(writeAllLines(file, lines).ok());
    EXPECT_EQ(bytesOf(file), "a\n\n\xE2\x80\xA2 \xC3\xBC\n");
    EXPECT_EQ(readAllLines(file, kLimit).value(), lines);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});

    // No lines means zero bytes, not a single line end; reading "\n" back would give one empty
    // line instead of none.
    ASSERT_TRUE(writeAllLines(file, {}).ok());
    EXPECT_EQ(bytesOf(file), "");
}

// The hook answers with the fault at the named stage. The flag tells whether the temporary is
// still in the folder after the failed write.
struct FaultCase {
    const char* name;
    const char* stage;
    AtomicWriteFault fault;
    bool isTempLeftBehind;
};

class AtomicWriteFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // TearDown also runs when an ASSERT leaves the test body early, so the hook cannot stay
    // installed for the next test.
    void TearDown() override { setAtomicWriteFaultForTesting({}); }
};

TEST_P(AtomicWriteFaultTest, OldFileSurvivesWhole) {
    TempFolder folder;
    const fs::path file = folder / "record.txt";
    // The old content is written before the hook is installed, so this write runs without a fault.
    ASSERT_TRUE(writeAllLines(file, {"old 1", "old 2"}).ok());

    const FaultCase c = GetParam();
    setAtomicWriteFaultForTesting([c](std::string_view stage) {
        // The comparison is by characters, and other stages proceed normally. If the writer
        // stopped announcing a stage under this name, no fault would occur, the write would
        // succeed and the ASSERT_FALSE below would fail.
        return stage == c.stage ? c.fault : AtomicWriteFault::None;
    });
    const Status status = writeAllLines(file, {"new 1", "new 2", "new 3"});
    setAtomicWriteFaultForTesting({});

    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
    EXPECT_EQ(readAllLines(file, kLimit).value(), (std::vector<std::string>{"old 1", "old 2"}));
    // The folder holds record.txt alone, or record.txt and the temporary, hence one or two names.
    EXPECT_EQ(folder.names().size(), c.isTempLeftBehind ? 2u : 1u);
}

// Fail is an error the writer lives to see, so it removes its temporary. Crash imitates a process
// that stops there, so the temporary remains. All three cases strike before the rename, which is
// why the old file must still be whole.
const FaultCase kFaultCases[] = {
    {"DiskFullBeforeWriting", "temp-opened", AtomicWriteFault::Fail, false},
    {"DiskFullBeforeRename", "after-temp-written", AtomicWriteFault::Fail, false},
    {"CrashBeforeRename", "after-temp-written", AtomicWriteFault::Crash, true},
};
INSTANTIATE_TEST_SUITE_P(FileSystem, AtomicWriteFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileSystem, FailuresComeBackAsTextNamingThePath) {
    TempFolder folder;
    // The parent folder is deliberately not created: the write must fail, and the folderExists
    // check shows that it does not make the parent on the way.
    const fs::path missingFolder = folder / "missing" / "out.txt";
    const Status written = writeAllLines(missingFolder, {"a"});
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.error().find(missingFolder.string()), std::string::npos) << written.error();
    EXPECT_FALSE(folderExists(folder / "missing"));

    const Result<std::vector<std::string>> missingFile = readAllLines(folder / "nothing.txt", kLimit);
    EXPECT_FALSE(missingFile.ok());
    EXPECT_NE(missingFile.error().find("nothing.txt"), std::string::npos) << missingFile.error();

    // A folder in place of a file must be refused for reading and for writing, and the refused
    // write must leave the folder standing.
    fs::create_directory(folder / "sub");
    EXPECT_FALSE(readTextFile(folder / "sub", kLimit).ok());
    EXPECT_FALSE(writeTextFileAtomically(folder / "sub", "x").ok());
    EXPECT_TRUE(folderExists(folder / "sub"));
}

TEST(FileSystem, FoldersAndEmptyFiles) {
    TempFolder folder;
    const fs::path nested = folder / "a" / "b" / "c";
    ASSERT_TRUE(createFolders(nested).ok());
    EXPECT_TRUE(folderExists(nested));
    EXPECT_FALSE(fileExists(nested));
    EXPECT_TRUE(createFolders(nested).ok()) << "an existing folder is success";

    const fs::path file = nested / "f.txt";
    putBytes(file, "content");
    // f.txt is a regular file, so a folder can be made neither below it nor at its own path.
    EXPECT_FALSE(createFolders(file / "x").ok());
    EXPECT_FALSE(createFolders(file).ok());

    // On an existing file this call empties it, here from the seven bytes of "content" to none; on
    // a free name it creates the file.
    ASSERT_TRUE(createEmptyTextFile(file).ok());
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(bytesOf(file), "");
    ASSERT_TRUE(createEmptyTextFile(nested / "new.txt").ok());
    EXPECT_TRUE(fileExists(nested / "new.txt"));
}

TEST(FileSystem, PathComponents) {
    EXPECT_EQ(joinPath("a", "b.txt"), fs::path("a/b.txt"));
    // A trailing slash is ignored, so "a/b/" gives "b", where std::filesystem's filename() would
    // give an empty name. The root and the empty path have no last component.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.txt", "b.txt"}, {"a/b/", "b"}, {"name", "name"}, {"/", ""}, {"", ""}};
    for (const auto& [path, last] : cases) EXPECT_EQ(lastPathComponent(path), last) << path;
}

// What stands at the source path before the move. Missing needs no set-up, so the test has no
// branch for it.
enum class Source { Missing, File, Folder };

// A reason is a fragment that must occur in the error text, not the whole message.
struct MoveCase {
    const char* name;
    Source source;
    bool isTargetPresent;
    const char* reason;   // empty when the move succeeds
};

class MoveFileTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveFileTest, MovesOnlyOntoAFreeName) {
    TempFolder folder;
    const fs::path from = folder / "from.txt", to = folder / "to.txt";
    const MoveCase c = GetParam();
    if (c.source == Source::File) putBytes(from, "source");
    if (c.source == Source::Folder) fs::create_directory(from);
    if (c.isTargetPresent) putBytes(to, "target");

    const Status moved = moveFile(from, to);
    // A successful move needs both halves: the old name is gone and the new one holds the source's
    // bytes. The return keeps the checks for refused moves from running.
    if (std::string(c.reason).empty()) {
        ASSERT_TRUE(moved.ok()) << moved.error();
        EXPECT_FALSE(fs::exists(from));
        EXPECT_EQ(bytesOf(to), "source");
        return;
    }
    ASSERT_FALSE(moved.ok());
    EXPECT_NE(moved.error().find(c.reason), std::string::npos) << moved.error();
    // A refused move must leave both ends as they were. Only a File source has bytes to compare.
    if (c.source == Source::File) {
        EXPECT_EQ(bytesOf(from), "source");
    }
    if (c.isTargetPresent) {
        EXPECT_EQ(bytesOf(to), "target");
    }
}

const MoveCase kMoveCases[] = {
    {"ToAFreeName", Source::File, false, ""},
    {"SourceMissing", Source::Missing, false, "does not exist"},
    {"TargetExists", Source::File, true, "already exists"},
    {"SourceIsAFolder", Source::Folder, false, "folder"},
};
INSTANTIATE_TEST_SUITE_P(FileSystem, MoveFileTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- hostile paths

enum class Hostile { DevZero, DevUrandom, PipeWithoutWriter, LinkToDevZero, OneByteOverLimit, AtLimit };

struct HostileCase {
    const char* name;
    Hostile kind;
    const char* reason;   // empty when the read succeeds
};

class HostileReadTest : public ::testing::TestWithParam<HostileCase> {};

// Every reader of scenes, scripts, settings and records goes through this
// call, so a device or pipe given as a file must fail at once, not fill
// memory or wait for a writer.
TEST_P(HostileReadTest, ReadsOnlyRegularFilesWithinTheLimit) {
    TempFolder folder;
    // The expected text "larger than 16 bytes" in the case table repeats this number, so change
    // the two together.
    constexpr std::size_t kSmall = 16;
    fs::path path;
    switch (GetParam().kind) {
    case Hostile::DevZero: path = "/dev/zero"; break;
    case Hostile::DevUrandom: path = "/dev/urandom"; break;
    case Hostile::PipeWithoutWriter:
        path = folder / "pipe";
        // Opening a pipe for reading normally blocks until a writer opens it, so a reader that did
        // so here would hang the test instead of failing it.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Hostile::LinkToDevZero:
        path = folder / "scene.json";
        // The link has an ordinary file name, so the reader has to judge what the link leads to.
        fs::create_symlink("/dev/zero", path);
        break;
    case Hostile::OneByteOverLimit:
        path = folder / "big.txt";
        // 17 bytes must be refused while the AtLimit case accepts 16: the limit is inclusive.
        putBytes(path, std::string(kSmall + 1, 'x'));
        break;
    case Hostile::AtLimit:
        path = folder / "full.txt";
        putBytes(path, std::string(kSmall, 'x'));
        break;
    }
    const Result<std::string> read = readTextFile(path, kSmall);
    if (std::string(GetParam().reason).empty()) {
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value(), std::string(kSmall, 'x'));
        return;
    }
    ASSERT_FALSE(read.ok());
    // For the link this is the path the caller passed, not the device behind it.
    EXPECT_NE(read.error().find(path.string()), std::string::npos) << read.error();
    EXPECT_NE(read.error().find(GetParam().reason), std::string::npos) << read.error();
}

const HostileCase kHostileCases[] = {
    {"DevZero", Hostile::DevZero, "not a regular file"},
    {"DevUrandom", Hostile::DevUrandom, "not a regular file"},
    {"PipeWithoutWriter", Hostile::PipeWithoutWriter, "not a regular file"},
    {"LinkToDevZero", Hostile::LinkToDevZero, "not a regular file"},
    {"OneByteOverLimit", Hostile::OneByteOverLimit, "larger than 16 bytes"},
    {"AtLimit", Hostile::AtLimit, ""},
};
INSTANTIATE_TEST_SUITE_P(FileSystem, HostileReadTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- new files

TEST(FileSystem, NewFileNeverReplacesAndOneOfManyWritersWins) {
    TempFolder folder;
    const fs::path file = folder / "FlightRecord.txt";
    putBytes(file, "earlier record\n");
    // isTaken sets a name already in use apart from other failures, which the status alone reports
    // just as an error.
    const NewFileStatus onTaken = writeNewTextFile(file, "mine\n");
    EXPECT_FALSE(onTaken.status.ok());
    EXPECT_TRUE(onTaken.isTaken);
    EXPECT_EQ(bytesOf(file), "earlier record\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"FlightRecord.txt"});

    // Writers that all found the name free: exactly one may get it.
    const fs::path contested = folder / "contested.txt";
    constexpr int kWriters = 8;
    // Each thread stores into its own element and the vector has its full size before they start,
    // so no lock is needed.
    std::vector<NewFileStatus> outcomes(kWriters);
    {
        std::vector<std::thread> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] { outcomes[i] = writeNewTextFile(contested, "writer " + std::to_string(i)); });
        // The joins must come before the outcomes are read, as they make the threads' results
        // visible here.
        for (auto& writer : writers) writer.join();
    }
    int wins = 0;
    for (int i = 0; i < kWriters; ++i) {
        if (outcomes[i].status.ok()) {
            ++wins;
            // If writer 3 won, the file must read "writer 3": whole, and not overwritten by a
            // later loser.
            EXPECT_EQ(bytesOf(contested), "writer " + std::to_string(i));
        } else {
            EXPECT_TRUE(outcomes[i].isTaken) << outcomes[i].status.error();
        }
    }
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"FlightRecord.txt", "contested.txt"}));
}

// ---------------------------------------------------------------- stale temporaries

// The id of a process that has ended.
pid_t endedProcessId() {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it neither runs the exit handlers nor flushes the buffers
    // it inherited from the test program.
    if (child == 0) ::_exit(0);
    // Waiting reaps the child. Until then it would remain a zombie whose id still counts as in
    // use.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(FileSystem, AWriteRemovesOnlyTemporariesOfEndedWriters) {
    TempFolder folder;
    const std::string dead = std::to_string(endedProcessId());
    const std::string self = std::to_string(::getpid());
    // The parent process is a handy example of another process that is still running.
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> kept = {
        ".settings.json.tmp-" + self + "-0",       // this process may be writing it
        ".settings.json.tmp-" + running + "-3",    // so may a running one
        ".settings.json.tmp-x" + dead + "-1",      // not our pattern
        ".notes.tmp-" + dead,                      // not our pattern
        "FlightRecord.tmp-" + dead + "-1",         // not hidden: not ours
        "settings.json",
    };
    for (const auto& name : kept) putBytes(folder / name, "x");
    // These two fit the pattern: a leading dot, ".tmp-", the id of an ended process and a number.
    // The second belongs to a different file, so one write also clears what other files' writers
    // left in the folder.
    putBytes(folder / (".settings.json.tmp-" + dead + "-0"), "half a file");
    putBytes(folder / (".FlightRecord 01 02 2026 03 04 05.txt.tmp-" + dead + "-12"), "half a record");

    const Status written = writeTextFileAtomically(folder / "settings.json", "{}\n");
    ASSERT_TRUE(written.ok()) << written.error();
    // settings.json is already in the list and is replaced in place, so the eight files shrink to
    // the six kept ones.
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
}

}  // namespace
