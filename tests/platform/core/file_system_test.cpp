#include "platform/core/file_system.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class TempFolder {
public:
    TempFolder() {
        static int s_next = 0;
        m_path = fs::temp_directory_path() /
                 ("dronesim-files-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const fs::path& name) const { return m_path / name; }
    // Names in the folder, sorted: shows whether a write left a temporary file.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(m_path)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path m_path;
};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The text with a UTF-16 byte-order mark, in the given byte order.
std::string utf16(std::u16string_view text, bool isBigEndian) {
    std::string out;
    auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += isBigEndian ? high : low;
        out += isBigEndian ? low : high;
    };
    put(0xFEFF);
    for (char16_t unit : text) put(unit);
    return out;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class ReadAllLinesTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadAllLinesTest, SplitsDecodedTextIntoLines) {
    TempFolder folder;
    putBytes(folder / "in.txt", GetParam().bytes);
    Result<std::vector<std::string>> lines = readAllLines(folder / "in.txt");
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(lines.value(), GetParam().lines);
}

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
INSTANTIATE_TEST_SUITE_P(FileSystem, ReadAllLinesTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileSystem, WriteAllLinesEndsEveryLineAndReplacesTheWholeFile) {
    TempFolder folder;
    const fs::path file = folder / "out.txt";
    putBytes(file, "an older, much longer content\nthat must not survive\n");

    const std::vector<std::string> lines = {"a", "", "\xE2\x80\xA2 \xC3\xBC"};
    ASSERT_TRUE(writeAllLines(file, lines).ok());
    EXPECT_EQ(bytesOf(file), "a\n\n\xE2\x80\xA2 \xC3\xBC\n");
    EXPECT_EQ(readAllLines(file).value(), lines);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});

    ASSERT_TRUE(writeAllLines(file, {}).ok());
    EXPECT_EQ(bytesOf(file), "");
}

struct FaultCase {
    const char* name;
    const char* stage;
    AtomicWriteFault fault;
    bool isTempLeftBehind;
};

class AtomicWriteFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { setAtomicWriteFaultForTesting({}); }
};

TEST_P(AtomicWriteFaultTest, OldFileSurvivesWhole) {
    TempFolder folder;
    const fs::path file = folder / "record.txt";
    ASSERT_TRUE(writeAllLines(file, {"old 1", "old 2"}).ok());

    const FaultCase c = GetParam();
    setAtomicWriteFaultForTesting([c](std::string_view stage) {
        return stage == c.stage ? c.fault : AtomicWriteFault::None;
    });
    const Status status = writeAllLines(file, {"new 1", "new 2", "new 3"});
    setAtomicWriteFaultForTesting({});

    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
    EXPECT_EQ(readAllLines(file).value(), (std::vector<std::string>{"old 1", "old 2"}));
    EXPECT_EQ(folder.names().size(), c.isTempLeftBehind ? 2u : 1u);
}

const FaultCase kFaultCases[] = {
    {"DiskFullBeforeWriting", "temp-opened", AtomicWriteFault::Fail, false},
    {"DiskFullBeforeRename", "after-temp-written", AtomicWriteFault::Fail, false},
    {"CrashBeforeRename", "after-temp-written", AtomicWriteFault::Crash, true},
};
INSTANTIATE_TEST_SUITE_P(FileSystem, AtomicWriteFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileSystem, FailuresComeBackAsTextNamingThePath) {
    TempFolder folder;
    const fs::path missingFolder = folder / "missing" / "out.txt";
    const Status written = writeAllLines(missingFolder, {"a"});
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.error().find(missingFolder.string()), std::string::npos) << written.error();
    EXPECT_FALSE(folderExists(folder / "missing"));

    const Result<std::vector<std::string>> missingFile = readAllLines(folder / "nothing.txt");
    EXPECT_FALSE(missingFile.ok());
    EXPECT_NE(missingFile.error().find("nothing.txt"), std::string::npos) << missingFile.error();

    fs::create_directory(folder / "sub");
    EXPECT_FALSE(readTextFile(folder / "sub").ok());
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
    EXPECT_FALSE(createFolders(file / "x").ok());
    EXPECT_FALSE(createFolders(file).ok());

    ASSERT_TRUE(createEmptyTextFile(file).ok());
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(bytesOf(file), "");
    ASSERT_TRUE(createEmptyTextFile(nested / "new.txt").ok());
    EXPECT_TRUE(fileExists(nested / "new.txt"));
}

TEST(FileSystem, PathComponents) {
    EXPECT_EQ(joinPath("a", "b.txt"), fs::path("a/b.txt"));
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.txt", "b.txt"}, {"a/b/", "b"}, {"name", "name"}, {"/", ""}, {"", ""}};
    for (const auto& [path, last] : cases) EXPECT_EQ(lastPathComponent(path), last) << path;
}

enum class Source { Missing, File, Folder };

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
    if (std::string(c.reason).empty()) {
        ASSERT_TRUE(moved.ok()) << moved.error();
        EXPECT_FALSE(fs::exists(from));
        EXPECT_EQ(bytesOf(to), "source");
        return;
    }
    ASSERT_FALSE(moved.ok());
    EXPECT_NE(moved.error().find(c.reason), std::string::npos) << moved.error();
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

}  // namespace
