/*
 * Checks that LastFlightLoader picks the most recently written record in its folder, hands it to
 * the playback on the same object, and reports the outcome in the scene's message text. The
 * fixture builds that scene, and writeRecord puts files with chosen ages on disk. The tests then
 * load directly or by scene message, and compare the samples, the log and the text shown,
 * including for missing, empty and malformed records.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/last_flight_loader.h"
#include "platform/ui/text.h"
#include "scene/display_msg.h"
#include "recorder/flight_recorder.h"
#include "recorder/flight_recorder_playback.h"
#include "support/headless_world.h"

namespace {

// A recorder (playback reads files through it) and a replay drone with the
// loader, as the race scene's "Load last" button uses them.
class LastFlightLoaderTest : public HeadlessWorld {
protected:
    void SetUp() override {
        create("Recorder")->addComponent<FlightRecorder>();
        GameObject* replay = create("Replay Drone");
        playback = replay->addComponent<FlightRecorderPlayback>();
        loader = replay->addComponent<LastFlightLoader>();
        GameObject* messages = create("Message");
        message = messages->addComponent<Text>();
        messages->addComponent<DisplayMsg>([&](DisplayMsg& d) { d.msgTxt = message; });
        stepFrames(1);
    }

    std::filesystem::path folder() const { return documentsDir() / LastFlightLoader::kRecordsFolderName; }

    // A record of `samples` lines, written `age` ago.
    std::filesystem::path writeRecord(const std::string& name, int samples, std::chrono::seconds age) {
        std::filesystem::create_directories(folder());
        const std::filesystem::path path = folder() / name;
        std::ofstream out(path);
        // The sample's index becomes the x of its position, so a test can tell which line ended up
        // where: sample 4 reads (4,1,0).
        for (int i = 0; i < samples; ++i)
            out << "0.00000#0.00000#0.00000#0.00000#(" << i
                << ",1,0)#(0.0, 0.0, 0.0)#(0.0, 0.0, 0.0)#(0.0, 0.0, 0.0)#0.5#2#False\n";
        // Closed before the time is set, because flushing buffered lines afterwards would stamp
        // the file with the current time again.
        out.close();
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
        return path;
    }

    FlightRecorderPlayback* playback = nullptr;
    LastFlightLoader* loader = nullptr;
    Text* message = nullptr;
};

TEST_F(LastFlightLoaderTest, LoadsTheRecordWrittenLastWhateverItsName) {
    writeRecord("FlightRecord 05 03 2021 02 07 09.txt", 3, std::chrono::seconds(60));
    // Neither name nor date in the name may decide: this file is 1 second old, while the one named
    // for 2030 is an hour old. The .md file is newer still but must be passed over. The sample
    // counts differ, so 5 samples can only come from this file.
    const auto newest = writeRecord("Alpha.txt", 5, std::chrono::seconds(1));
    writeRecord("FlightRecord 31 12 2030 11 59 59.txt", 4, std::chrono::seconds(3600));
    writeRecord("notes.md", 1, std::chrono::seconds(0));   // not a record

    EXPECT_EQ(LastFlightLoader::newestRecord(folder()), newest);
    ASSERT_TRUE(loader->LoadLastFlight());
    EXPECT_TRUE(playback->Playbacking);
    EXPECT_EQ(playback->SaveFileName, "Alpha.txt");
    ASSERT_EQ(playback->dataFromSaveFile.size(), 5u);
    EXPECT_FLOAT_EQ(playback->dataFromSaveFile[4].Position.x, 4);
}

TEST_F(LastFlightLoaderTest, TheSceneMessageLoadsItToo) {
    writeRecord("FlightRecord 05 03 2021 02 07 09.txt", 2, std::chrono::seconds(5));
    EXPECT_GT(loader->gameObject()->sendMessage("LoadLastFlight", {}), 0);
    EXPECT_EQ(playback->dataFromSaveFile.size(), 2u);
}

TEST_F(LastFlightLoaderTest, WithoutRecordsSaysSoAndLoadsNothing) {
    EXPECT_FALSE(loader->LoadLastFlight());   // no folder yet
    std::filesystem::create_directories(folder());
    EXPECT_FALSE(loader->LoadLastFlight());   // an empty folder
    EXPECT_FALSE(playback->Playbacking);
    EXPECT_TRUE(playback->dataFromSaveFile.empty());
    const std::vector<std::string> warnings = logged().texts(LogLevel::Warning);
    // One warning for each of the two failed loads; a missing folder is treated like an empty one
    // and logs no error.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "No flight record in '" + folder().string() + "' to load; record a flight first");
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
    EXPECT_EQ(message->text, LastFlightLoader::kNoRecordMessage);
}

struct LoadMessageCase {
    const char* name;
    const char* contents;   // of the newest record
    bool isLoaded;
    const char* message;
};

class LastFlightMessages : public LastFlightLoaderTest, public ::testing::WithParamInterface<LoadMessageCase> {};

// The panel says what the load did, not what it was hoped to do.
TEST_P(LastFlightMessages, ThePanelSaysWhatTheLoadDid) {
    // An older, readable record lies beside the newest one. Falling back to it when the newest
    // fails would return true and break the failing cases.
    writeRecord("FlightRecord 05 03 2021 02 07 09.txt", 2, std::chrono::seconds(60));
    std::filesystem::create_directories(folder());
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // the load. Its write time is now, 60 seconds after the other record's.
    std::ofstream(folder() / "Newest.txt", std::ios::binary) << GetParam().contents;
    EXPECT_EQ(loader->LoadLastFlight(), GetParam().isLoaded);
    EXPECT_EQ(message->text, GetParam().message);
}

// A readable line has eleven fields separated by #, and BadLine has three. 1e400 is well formed
// but far above the largest float, about 3.4e38, so it must fail the load too. An empty file also
// counts as not loaded.
const LoadMessageCase kLoadMessageCases[] = {
    {"Readable", "0#0#0#0#(1,2,3)#(0,0,0)#(0,0,0)#(0,0,0)#0#0#False\n", true, LastFlightLoader::kLoadedMessage},
    {"BadLine", "0#0#0\n", false, LastFlightLoader::kNotLoadedMessage},
    {"PastTheFloatRange", "0#0#0#0#(1,2,3)#(0,0,0)#(0,0,0)#(0,0,0)#1e400#0#False\n", false,
     LastFlightLoader::kNotLoadedMessage},
    {"NoSamples", "", false, LastFlightLoader::kNotLoadedMessage},
};
INSTANTIATE_TEST_SUITE_P(LastFlightLoader, LastFlightMessages, ::testing::ValuesIn(kLoadMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
