/*
 * Checks how SettingsModel turns the raw entries of a settings file into usable values, and what
 * it writes back. SettingsFile supplies a store on a file in a temporary folder; a test writes
 * that file first, puts a model on the store, then reads values or sets them. What was saved is
 * checked through a second store on the same file, which sees only what reached the disk.
 */
#include <filesystem>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "settings/settings_model.h"
#include "support/headless_world.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of its statement, so the text is on disk when
// this returns.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A file that can't be opened gives an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsFile : public ::testing::Test {
protected:
    SettingsFile() { m_log.addSink(m_capture); }

    fs::path file() const { return m_folder.path() / "settings.json"; }
    // Opened on first use, so a test can write the file before the store reads it.
    SettingsStore& store() {
        if (!m_store) m_store = std::make_unique<SettingsStore>(file(), m_log);
        return *m_store;
    }
    LogCapture& logged() { return *m_capture; }

private:
    TempFolder m_folder;
    Log m_log;
    std::shared_ptr<LogCapture> m_capture = std::make_shared<LogCapture>();
    // Declared last and so destroyed first, while the log and the folder still exist.
    std::unique_ptr<SettingsStore> m_store;
};

// One entry as the file holds it and what the model must make of it. An empty json means that no
// file is written.
struct StoredCase {
    const char* name;
    const char* json;      // the value of "camera.fov" or "video.vsync" as the file holds it
    const char* key;
    float expected;
    const char* warning;   // empty: none expected
};

const StoredCase kStoredCases[] = {
    {"MissingReadsTheDefault", "", "camera.fov", 70, ""},
    {"NumberInRangeIsUsed", "95.5", "camera.fov", 95.5f, ""},
    {"WholeNumberCountsForANumber", "100", "camera.fov", 100, ""},
    {"RangeEndsAreInRange", "130", "camera.fov", 130, ""},
    {"AboveTheRangeIsRefused", "131", "camera.fov", 70, "'camera.fov' is 131, outside 60 to 130"},
    {"BelowTheRangeIsRefused", "-5", "camera.fov", 70, "'camera.fov' is -5, outside 60 to 130"},
    {"TextIsRefused", "\"wide\"", "camera.fov", 70, "'camera.fov' is text, not a number"},
    {"SwitchTakesZeroOrOne", "0", "video.vsync", 0, ""},
    {"SwitchRefusesAFraction", "0.5", "video.vsync", 1, "'video.vsync' is 0.5, not a whole number"},
    {"SwitchRefusesTwo", "2", "video.vsync", 1, "'video.vsync' is 2, outside 0 or 1"},
};

class StoredValue : public SettingsFile, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValue, ReadsAsUsableValueOrDefaultWithOneWarning) {
    const StoredCase& c = GetParam();
    // The json text goes in unquoted, so "wide" carries its own quotes to become a JSON string and
    // 95.5 stays a number.
    if (*c.json) write(file(), std::string("{\"") + c.key + "\": " + c.json + "}");
    // The model gets a log of its own, so messages from the store, which writes to the fixture's
    // log, don't count as its warnings.
    Log log;
    auto capture = std::make_shared<LogCapture>();
    log.addSink(capture);
    SettingsModel checked(store(), log);
    EXPECT_FLOAT_EQ(checked.value(c.key), c.expected);
    // A refused entry counts as not stored although the file holds it: 131 reads as 70 and
    // isStored is false.
    EXPECT_EQ(checked.isStored(c.key), *c.json && !*c.warning);
    const auto warnings = capture->texts(LogLevel::Warning);
    if (*c.warning) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    } else {
        EXPECT_TRUE(warnings.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsModel, StoredValue, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One hand-edited entry going bad must cost the player that setting only,
// and the bad file must be kept aside before the game ever replaces it.
TEST_F(SettingsFile, DamagedEntryKeepsTheOthersAndIsCopiedAsideWhenReplaced) {
    const std::string original =
        R"({"TRAVOLK": 41.5, "ghost": 0, "camera.fov": "wide", "camera.uptilt": 25, "sky.index": 4})";
    write(file(), original);
    Log log;
    SettingsModel model(store(), log);
    EXPECT_FLOAT_EQ(model.value("camera.fov"), 70);
    EXPECT_FLOAT_EQ(model.value("camera.uptilt"), 25);
    EXPECT_FLOAT_EQ(model.value("sky.index"), 4);

    // The first save is the moment the damaged text would be lost, so the copy must match the
    // original exactly.
    model.set("camera.fov", 90);
    EXPECT_EQ(read(fs::path(file().string() + ".corrupt")), original);
    SettingsStore reread(file(), log);
    EXPECT_FLOAT_EQ(reread.getFloat("camera.fov"), 90);
    EXPECT_FLOAT_EQ(reread.getFloat("camera.uptilt"), 25);
    EXPECT_FLOAT_EQ(reread.getFloat("TRAVOLK"), 41.5f);
    // The fallback of 7 differs from the stored 0, so reading 0 proves that the entry survived.
    EXPECT_EQ(reread.getInt("ghost", 7), 0);
}

TEST_F(SettingsFile, SetKeepsTheRangeAndTheTypeAndSavesAtOnce) {
    Log log;
    SettingsModel model(store(), log);
    // set returns the value it settled on: 500 is cut to 130, -3 is raised to 0, and 143.6 is
    // rounded to 144.
    EXPECT_FLOAT_EQ(model.set("camera.fov", 500), 130);
    EXPECT_FLOAT_EQ(model.set("camera.uptilt", -3), 0);
    EXPECT_FLOAT_EQ(model.set("video.fps_cap", 143.6f), 144);
    // Nothing was saved explicitly, so the values found here were written by set itself.
    SettingsStore reread(file(), log);
    EXPECT_FLOAT_EQ(reread.getFloat("camera.fov"), 130);
    // Whole-number settings are JSON integers, so the file reads as written.
    EXPECT_EQ(reread.getInt("video.fps_cap"), 144);

    model.reset("camera.fov");
    EXPECT_FLOAT_EQ(model.value("camera.fov"), 70);
    EXPECT_FALSE(model.isStored("camera.fov"));
    // Reset removes the entry instead of storing 70, so the file no longer mentions the key.
    SettingsStore afterReset(file(), log);
    EXPECT_FALSE(afterReset.hasKey("camera.fov"));
}

TEST_F(SettingsFile, UnknownKeyAndNotANumberChangeNothing) {
    Log log;
    auto capture = std::make_shared<LogCapture>();
    log.addSink(capture);
    SettingsModel model(store(), log);
    model.set("camera.zoom", 3);
    // NaN compares false with both ends of the range, so a plain range check would let it through.
    model.set("camera.fov", std::nanf(""));
    EXPECT_FLOAT_EQ(model.value("camera.fov"), 70);
    // Refused calls must not even create the file; each leaves one warning instead.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(capture->texts(LogLevel::Warning).size(), 2u);
}

}  // namespace
