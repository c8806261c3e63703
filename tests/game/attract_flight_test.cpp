/*
 * Plays a small flight record through AttractFlight and counts how often a flight begins.
 * writeRecord makes the file and fly builds the objects around its path, so the file is written
 * first; the tests then step time and read flightsStarted and the log. One test follows several
 * rounds, the other gives a path where no file exists.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/attract_flight.h"
#include "recorder/flight_recorder.h"
#include "recorder/flight_recorder_playback.h"
#include "support/headless_world.h"

namespace {

// The menu's set-up: a recorder (playbacks run on it) and a drone with its
// playback and the attract flight, which is started on a record at `path`.
class AttractFlightTest : public HeadlessWorld {
protected:
    void fly(const std::filesystem::path& path) {
        create("Recorder")->addComponent<FlightRecorder>();
        GameObject* drone = create("Display Drone");
        playback = drone->addComponent<FlightRecorderPlayback>();
        attract = drone->addComponent<AttractFlight>([&](AttractFlight& a) {
            a.record = path.string();
            a.pauseSeconds = 0.5f;
        });
    }

    // Writes one line per sample, with x rising by 1 each time and the other values fixed. The
    // stream closes on return, so the file is complete before fly is given its path.
    std::filesystem::path writeRecord(int samples) {
        std::filesystem::create_directories(documentsDir());
        const std::filesystem::path path = documentsDir() / "attract.txt";
        std::ofstream out(path);
        for (int i = 0; i < samples; ++i)
            out << "0.00000#0.00000#0.00000#0.00000#(" << i
                << ",1,0)#(0.0, 0.0, 0.0)#(0.0, 0.0, 0.0)#(0.0, 0.0, 0.0)#0.5#2#False\n";
        return path;
    }

    FlightRecorderPlayback* playback = nullptr;
    AttractFlight* attract = nullptr;
};

// With rounds of about 0.7 s, flights start near 0, 0.7, 1.4 and 2.1 s. The steps add up to a
// little over 2.7 s, just short of a fifth start.
TEST_F(AttractFlightTest, FliesTheRecordAgainAfterEachPause) {
    fly(writeRecord(12));   // 11 frames of flight: under 0.2 s
    stepFrames(2);
    EXPECT_EQ(attract->flightsStarted, 1);
    stepFor(0.4);            // landed, still pausing
    EXPECT_EQ(attract->flightsStarted, 1);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "•Finished playing playback"));
    stepFor(0.3);
    EXPECT_EQ(attract->flightsStarted, 2);
    stepFor(2.0);            // about 0.7 s a round
    EXPECT_EQ(attract->flightsStarted, 4);
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

TEST_F(AttractFlightTest, AMissingRecordLeavesTheDroneGroundedWithOneWarning) {
    fly(documentsDir() / "no such record.txt");
    // Three seconds would cover several rounds, so a warning repeated on every attempt would show
    // up in the count.
    stepFor(3.0);
    EXPECT_EQ(attract->flightsStarted, 0);
    EXPECT_FALSE(attract->enabled());
    EXPECT_EQ(logged().texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

}  // namespace
