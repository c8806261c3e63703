/*
 * Checks a settings file kept as JSON: exact round trips, writes only after a change, a save cut
 * off halfway, and a copy of damaged contents made before they are replaced. Each test gets its
 * own temporary folder and a log captured in memory. Opening another store on the same file plays
 * the part of the next program start. The tests then compare what that store reads, the bytes on
 * disk and the logged messages.
 */
#include "platform/core/settings_store.h"

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/file_system.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the folder as well, since the fixture leaves it out. The temporary stream closes at the
// end of its statement, so the bytes are written when this returns.
void putBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for tests within one process.
        static int s_next = 0;
        m_root = fs::temp_directory_path() /
                 ("dronesim-settings-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        fs::create_directories(m_root);
        // The data folder itself does not exist yet: the first save creates it.
        file = m_root / "data" / "settings.json";
        log.setConsoleEnabled(false);
        log.addSink(capture);
    }
    ~SettingsStoreTest() override {
        // Cleared here too, because a test that ends early on a failed ASSERT would otherwise hand
        // its fault to the next one.
        setAtomicWriteFaultForTesting({});
        // With an error code remove_all() reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Counts every entry, so a temporary file left beside the settings shows up.
    std::size_t filesInDataFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++count;
        return count;
    }

    fs::path file;
    Log log;
    std::shared_ptr<LogCapture> capture = std::make_shared<LogCapture>();

private:
    fs::path m_root;
};

TEST_F(SettingsStoreTest, ValuesComeBackExactlyWithTheirTypes) {
    // Chosen for their edges: 0.1f has no exact binary form, -0.0f differs from zero only in its
    // sign bit, 1e-45f becomes the smallest subnormal, and 16777217.0f is already rounded to
    // 16777216 as a float.
    const float floats[] = {0.1f, 61.25f, 3.0f, -0.0f, FLT_MAX, FLT_MIN, 1e-45f, 16777217.0f};
    {
        SettingsStore store(file, log);
        for (int i = 0; i < int(std::size(floats)); ++i) store.setFloat("float" + std::to_string(i), floats[i]);
        store.setInt("laps", -7);
        store.setInt("most", INT_MAX);
        store.setString("pilot", "Ace \"\xE2\x80\xA2\" <color=red>\n");
        ASSERT_TRUE(store.save().ok());
    }
    SettingsStore reloaded(file, log);
    // Compares bit patterns, because == would accept 0.0f in place of -0.0f.
    for (int i = 0; i < int(std::size(floats)); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.getFloat("float" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    EXPECT_EQ(reloaded.getInt("laps"), -7);
    EXPECT_EQ(reloaded.getInt("most"), INT_MAX);
    EXPECT_EQ(reloaded.getString("pilot"), "Ace \"\xE2\x80\xA2\" <color=red>\n");

    // A value of another type reads as the fallback, as does a missing key.
    EXPECT_EQ(reloaded.getInt("float1", 5), 5);
    EXPECT_EQ(reloaded.getFloat("laps", 2.5f), -7.0f);   // a whole number is a float too
    EXPECT_EQ(reloaded.getString("laps", "none"), "none");
    EXPECT_EQ(reloaded.getFloat("missing", 9.0f), 9.0f);
    EXPECT_FALSE(reloaded.hasKey("missing"));

    const std::vector<std::string> keys = reloaded.keys();
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.size(), std::size(floats) + 3);
    const auto entries = reloaded.entries();
    ASSERT_EQ(entries.size(), keys.size());
    // The order is by key: float0 to float7, laps, most, then pilot.
    EXPECT_EQ(entries.back().first, "pilot");
    EXPECT_TRUE(std::holds_alternative<std::string>(entries.back().second));
    EXPECT_TRUE(capture->entries().empty());
}

TEST_F(SettingsStoreTest, WritesOnlyWhenSomethingChanged) {
    SettingsStore store(file, log);
    ASSERT_TRUE(store.save().ok());
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing written";

    store.setInt("laps", 1);
    ASSERT_TRUE(store.save().ok());
    ASSERT_TRUE(fs::exists(file));

    // A marker written behind the store's back shows whether the next save writes.
    const std::string marker = "{\"marker\": 1}";
    putBytes(file, marker);
    ASSERT_TRUE(store.save().ok());
    // Removing a key that is not there is no change, so the marker must survive the next save as
    // well.
    store.deleteKey("not there");
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(bytesOf(file), marker);

    // Removing a real key is a change. The save writes the store's own values over the whole file,
    // so the marker, which this store never read, disappears.
    store.deleteKey("laps");
    ASSERT_TRUE(store.save().ok());
    EXPECT_FALSE(SettingsStore(file, log).hasKey("marker"));
}

TEST_F(SettingsStoreTest, UnsavedChangesAreSavedOnDestruction) {
    {
        SettingsStore store(file, log);
        // The scope ends without a save() call, so the value found afterwards can only come from
        // the destructor.
        store.setFloat("best", 59.5f);
    }
    EXPECT_EQ(SettingsStore(file, log).getFloat("best"), 59.5f);
}

TEST_F(SettingsStoreTest, CrashMidSaveLeavesTheOldFileAndALaterSaveRetries) {
    SettingsStore store(file, log);
    store.setFloat("best", 61.5f);
    ASSERT_TRUE(store.save().ok());

    store.setFloat("best", 59.25f);
    // The hook is asked at named stages of a write. Stopping at this one leaves a temporary file
    // beside the settings file, which has not been replaced yet.
    setAtomicWriteFaultForTesting([](std::string_view stage) {
        return stage == "after-temp-written" ? AtomicWriteFault::Crash : AtomicWriteFault::None;
    });
    EXPECT_FALSE(store.save().ok());
    setAtomicWriteFaultForTesting({});
    ASSERT_EQ(capture->texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(capture->texts(LogLevel::Error)[0].find(file.string()), std::string::npos);
    EXPECT_EQ(store.getFloat("best"), 59.25f) << "the change stays in memory";

    // What the next start would see: the old file whole, the crash's leftover ignored.
    EXPECT_EQ(filesInDataFolder(), 2u);
    capture->clear();
    EXPECT_EQ(SettingsStore(file, log).getFloat("best"), 61.5f);
    EXPECT_TRUE(capture->entries().empty());

    // No setter has run since the failure, so this write happens only because the failed save left
    // the change pending.
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(SettingsStore(file, log).getFloat("best"), 59.25f);
}

TEST_F(SettingsStoreTest, OpeningRemovesTheTemporaryFileOfAKilledSave) {
    // Yields the id of a process that has really ended. The child leaves through _exit() so that
    // it does not run the parent's exit handlers or flush its copied buffers.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);   // its id now names no running writer
    const fs::path leftover = file.parent_path() / (".settings.json.tmp-" + std::to_string(child) + "-0");
    putBytes(file, "{\"best\": 61.5}");
    // Cut short and with another value, so reading it in place of the real file would not give
    // 61.5.
    putBytes(leftover, "{\"best\": 5");
    SettingsStore store(file, log);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(store.getFloat("best"), 61.5f);
    EXPECT_EQ(filesInDataFolder(), 1u);
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefused) {
    SettingsStore store(file, log);
    // JSON has no notation for NaN or infinity. Each is turned away by the setter with one
    // warning, and no key is made.
    store.setFloat("best", NAN);
    store.setFloat("worst", INFINITY);
    EXPECT_FALSE(store.hasKey("best"));
    EXPECT_FALSE(store.hasKey("worst"));
    EXPECT_EQ(capture->texts(LogLevel::Warning).size(), 2u);
}

struct UnusableCase {
    const char* name;
    const char* stored;   // the value under "best" in the file
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*replace)(SettingsStore&);
};

class UnusableEntryTest : public SettingsStoreTest, public ::testing::WithParamInterface<UnusableCase> {};

// A file that parses whole can still hold a value its reader cannot use (a
// negative lap time, a text); replacing that entry must not lose it unseen.
TEST_P(UnusableEntryTest, IsCopiedAsideBeforeItIsReplacedOnlyWhenMarked) {
    const std::string contents = std::string("{\"best\": ") + GetParam().stored + ", \"laps\": 2}";
    putBytes(file, contents);
    const fs::path aside = fs::path(file).concat(".corrupt");
    {
        SettingsStore store(file, log);
        store.markUnusable("laps");   // marked but never replaced: no copy for it
        store.setInt("other", 1);
        ASSERT_TRUE(store.save().ok());
    }
    EXPECT_FALSE(fs::exists(aside));
    // Taken after the first store has rewritten the file, since these are the bytes the second
    // store opens and has to copy aside.
    const std::string before = bytesOf(file);
    {
        SettingsStore store(file, log);
        // The mark comes before the change, so the store knows about it when the entry is
        // replaced.
        store.markUnusable("best");
        GetParam().replace(store);
        ASSERT_TRUE(store.save().ok());
    }
    // The copy holds the whole file, not just the marked entry.
    EXPECT_EQ(bytesOf(aside), before);
    EXPECT_TRUE(capture->texts(LogLevel::Warning).empty());
}

// Deleting counts as replacing, for one key or for all. The stored 0 is a valid number, so it is
// the mark alone that makes it unusable.
const UnusableCase kUnusableCases[] = {
    {"NegativeReplaced", "-5", [](SettingsStore& s) { s.setFloat("best", 20.5f); }},
    {"TextReplaced", "\"fast\"", [](SettingsStore& s) { s.setFloat("best", 20.5f); }},
    {"ZeroDeleted", "0", [](SettingsStore& s) { s.deleteKey("best"); }},
    {"AllDeleted", "0", [](SettingsStore& s) { s.deleteAll(); }},
};
INSTANTIATE_TEST_SUITE_P(SettingsStore, UnusableEntryTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    std::string contents;
    // The full list of entries that can still be read; the test compares their count as well as
    // their values.
    std::vector<std::pair<std::string, float>> kept;
};

class DamagedSettingsTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, WarnsOnceAndKeepsTheFileUntilASettingChanges) {
    const DamagedCase& c = GetParam();
    putBytes(file, c.contents);
    {
        SettingsStore store(file, log);
        EXPECT_EQ(store.entries().size(), c.kept.size());
        for (const auto& [key, value] : c.kept) EXPECT_EQ(store.getFloat(key), value) << key;
        const auto warnings = capture->texts(LogLevel::Warning);
        // One warning covers the file however many values were dropped; the last case drops four.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        ASSERT_TRUE(store.save().ok());
    }
    EXPECT_EQ(bytesOf(file), c.contents) << "neither save() nor destruction may write without a change";
    EXPECT_FALSE(fs::exists(fs::path(file).concat(".corrupt")));

    {
        SettingsStore store(file, log);
        // The first change lets the store write again, and the damaged contents must reach the
        // .corrupt copy when it does.
        store.setInt("laps", 3);
        ASSERT_TRUE(store.save().ok());
    }
    EXPECT_EQ(bytesOf(fs::path(file).concat(".corrupt")), c.contents);
    capture->clear();
    // The rewritten file holds the kept values and the new one, and opens without a warning.
    SettingsStore repaired(file, log);
    EXPECT_EQ(repaired.getInt("laps"), 3);
    for (const auto& [key, value] : c.kept) EXPECT_EQ(repaired.getFloat(key), value) << key;
    EXPECT_TRUE(capture->texts(LogLevel::Warning).empty());
}

// A file that does not parse whole keeps nothing, so CutShort loses even its readable 61.5. In the
// last case 1e99 is beyond a float and is dropped, while 9999999999 is too big for an int but
// still reads as a float.
const DamagedCase kDamagedCases[] = {
    {"EmptyFile", "", {}},
    {"CutShort", "{\"best\": 61.5", {}},
    {"NotAnObject", "[61.5]", {}},
    {"SomeValuesUnusable",
     "{\"best\": 61.5, \"flag\": true, \"list\": [1], \"none\": null, \"huge\": 1e99, \"big\": 9999999999}",
     {{"best", 61.5f}, {"big", 9999999999.0f}}},
};
INSTANTIATE_TEST_SUITE_P(SettingsStore, DamagedSettingsTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
