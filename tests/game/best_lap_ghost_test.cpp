#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "game/best_lap_ghost.h"
#include "game/ghost_lap.h"
#include "game/ghost_lap_writer.h"
#include "platform/core/file_system.h"
#include "platform/core/settings_store.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "recorder/flight_record_format.h"
#include "track/track_world.h"

namespace {

// Four gates 10 m apart along +z at 10 m up, the hovering test drone, and the
// ghost on the track object, as a race scene carries it.
class GhostWorld : public TrackWorld {
protected:
    void SetUp() override { race(); }
    void TearDown() override { setAtomicWriteFaultForTesting({}); }

    // A fresh engine over the same data folder, as after quitting the game.
    void race(double frameSeconds = 0.02) {
        restart(frameSeconds);
        buildTrack();
        makePlayerDrone();
        ghost = track.root->addComponent<BestLapGhost>();
        stepFrames(1);
    }

    std::filesystem::path ghostFile() const { return dataDir() / BestLapGhost::kFileName; }
    std::string ghostBytes() const {
        std::ifstream in(ghostFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    GameObject* shown() const { return ghost->ghostObject(); }
    // The warnings of the ghost: the fixture has no follow camera, which the
    // drone reports once.
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const std::string& text : logged().texts(LogLevel::Warning))
            if (text.find("MainCamera") == std::string::npos) out.push_back(text);
        return out;
    }

    // Puts the drone into gate 0 and runs frames until the track has counted
    // it (a frame of under 0.02 s may run no fixed step).
    void startLap() {
        body->setPosition(track.gates[0]->transform().position());
        body->setVelocity({});
        while (track.manager->waypointCounter() != 1) stepFrames(1);
    }

    // Passes the remaining gates of a running lap, `framesBetween` frames
    // apart, and runs the frame after: a new best lap's ghost is written
    // beside the game and stored by then.
    void finishLap(int framesBetween) {
        for (std::size_t i = 1; i < track.gates.size(); ++i) {
            stepFrames(framesBetween);
            flyInto(static_cast<int>(i));
        }
        stepFrames(1);
    }
    // A whole lap (TrackWorld's), and the frame after, as finishLap.
    void flyLap(int framesBetween) {
        TrackWorld::flyLap(framesBetween);
        stepFrames(1);
    }

    // A ghost file of a lap of `seconds` along +x at 2 m/s from (0, 20, 0)
    // (or a file of `fileText`), stored as the best lap, settings saved as
    // the game leaves them.
    void storeStraightGhost(float seconds, const std::optional<std::string>& fileText = std::nullopt,
                            float periodSeconds = GhostLap::kSampleSeconds) {
        std::vector<DataReadingStructure> samples;
        for (int i = 0; static_cast<float>(i) * periodSeconds <= seconds + 1e-4f; ++i) {
            DataReadingStructure s;
            s.Position = {2 * static_cast<float>(i) * periodSeconds, 20, 0};
            samples.push_back(s);
        }
        if (!fileText) {
            ASSERT_TRUE(writeGhostLap(ghostFile(), GhostLap(samples)));
        } else {
            std::filesystem::create_directories(dataDir());
            std::ofstream(ghostFile(), std::ios::binary) << *fileText;
        }
        settings().setFloat(TrackManager::kBestLapKey, seconds);
        settings().setFloat(BestLapGhost::kLapKey, seconds);
        ASSERT_TRUE(settings().save());
    }

    BestLapGhost* ghost = nullptr;
};

TEST_F(GhostWorld, AFasterLapReplacesTheGhostFileAndASlowerOneLeavesIt) {
    flyLap(10);   // 3 × 11 frames: 0.66 s
    Result<GhostLap> first = readGhostLap(ghostFile());
    ASSERT_TRUE(first) << first.error();
    // A sample every 1/60 s from 0, the last where the lap ended.
    ASSERT_EQ(first.value().samples().size(), 41u);
    EXPECT_LT(Vector3::distance(first.value().samples().front().Position, track.gates[0]->transform().position()), 0.1f);
    EXPECT_LT(Vector3::distance(first.value().samples().back().Position, track.gates[3]->transform().position()), 0.1f);
    EXPECT_NEAR(settings().getFloat(BestLapGhost::kLapKey), 0.66f, 1e-4f);
    const std::string firstBytes = ghostBytes();

    flyLap(20);   // 1.26 s
    EXPECT_EQ(ghostBytes(), firstBytes);
    EXPECT_NEAR(settings().getFloat(BestLapGhost::kLapKey), 0.66f, 1e-4f);

    flyLap(4);   // 0.3 s
    Result<GhostLap> faster = readGhostLap(ghostFile());
    ASSERT_TRUE(faster) << faster.error();
    EXPECT_EQ(faster.value().samples().size(), 19u);
    EXPECT_NEAR(settings().getFloat(BestLapGhost::kLapKey), 0.3f, 1e-4f);
    EXPECT_TRUE(warnings().empty());
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

TEST_F(GhostWorld, TheGhostOfALapFliesTheLaterLapsAfterARestart) {
    flyLap(10);
    race();
    ASSERT_TRUE(ghost->hasGhost());
    ASSERT_NE(shown(), nullptr);
    EXPECT_FALSE(shown()->activeSelf());   // no lap runs yet

    startLap();
    stepFrames(1);
    ASSERT_TRUE(shown()->activeSelf());
    // A see-through quadcopter, and nothing a gate or another body could touch.
    const MeshRenderer* look = shown()->getComponentInChildren<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mesh, PrimitiveMesh::Quadcopter);
    EXPECT_TRUE(look->sharedMaterial()->isTransparent());
    EXPECT_EQ(shown()->getComponentInChildren<Collider>(true), nullptr);
    EXPECT_FALSE(shown()->compareTag("Player"));
}

struct ClockCase {
    std::string name;
    double frameSeconds;
    float filePeriodSeconds = GhostLap::kSampleSeconds;
};

class GhostClock : public GhostWorld, public ::testing::WithParamInterface<ClockCase> {};

// Whatever the frame rate, the ghost is where the best lap was at the time
// the lap clock shows in that frame, and goes when the best lap ended.
TEST_P(GhostClock, TheGhostFollowsTheSamplesInStepWithTheLapClock) {
    storeStraightGhost(2.0f, std::nullopt, GetParam().filePeriodSeconds);
    race(GetParam().frameSeconds);
    startLap();
    int framesShown = 0;
    while (track.manager->lapTime < 2.3f) {
        const float shownTime = track.manager->lapTime;   // what the label shows this frame
        stepFrames(1);
        if (shownTime <= 2.0f) {
            ASSERT_TRUE(shown()->activeSelf()) << "lap time " << shownTime;
            EXPECT_NEAR(shown()->transform().position().x, 2 * shownTime, 1e-3f) << "lap time " << shownTime;
            EXPECT_NEAR(shown()->transform().position().y, 20, 1e-4f);
            ++framesShown;
        } else {
            EXPECT_FALSE(shown()->activeSelf()) << "lap time " << shownTime;
        }
    }
    EXPECT_GE(framesShown, static_cast<int>(2.0 / GetParam().frameSeconds));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GhostClock,
                         ::testing::Values(ClockCase{"OneStepPerFrame", 0.02}, ClockCase{"SixtyPerSecond", 1.0 / 60},
                                           ClockCase{"SlowFrames", 0.05},
                                           // A ghost file of an earlier version of the game.
                                           ClockCase{"FileAtTheEarlierPeriod", 1.0 / 60, GhostLap::kEarlierSampleSeconds}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GhostWorld, TheStoredSettingTurnsTheGhostOffButTheBestLapIsStillKept) {
    storeStraightGhost(2.0f);
    settings().setInt(BestLapGhost::kShowKey, 0);
    ASSERT_TRUE(settings().save());
    race();
    startLap();
    for (int i = 0; i < 20; ++i) {
        stepFrames(1);
        ASSERT_FALSE(shown()->activeSelf());
    }
    finishLap(4);   // a new best lap, under 2 s
    EXPECT_LT(settings().getFloat(BestLapGhost::kLapKey), 2.0f);
    EXPECT_EQ(settings().getFloat(BestLapGhost::kLapKey), settings().getFloat(TrackManager::kBestLapKey));

    ghost->ShowGhost(true);
    startLap();
    stepFrames(1);
    EXPECT_TRUE(shown()->activeSelf());
    SettingsStore disk(settings().file(), engine().log());
    EXPECT_EQ(disk.getInt(BestLapGhost::kShowKey, -1), 1);

    // The ghost key flips the stored setting both ways.
    ghost->ToggleGhost();
    stepFrames(1);
    EXPECT_FALSE(shown()->activeSelf());
    EXPECT_EQ(SettingsStore(settings().file(), engine().log()).getInt(BestLapGhost::kShowKey, -1), 0);
    ghost->ToggleGhost();
    stepFrames(1);
    EXPECT_TRUE(shown()->activeSelf());
}

// The show setting as a hand-edited file may hold it: a zero of either
// number type hides the ghost, any other number or a text shows it.
TEST_F(GhostWorld, AZeroShowSettingOfEitherNumberTypeHidesTheGhost) {
    struct ShowCase {
        const char* name;
        std::optional<SettingValue> stored;
        bool isShown;
    };
    const ShowCase cases[] = {
        {"Absent", std::nullopt, true},   {"IntZero", SettingValue{0}, false},
        {"IntTwo", SettingValue{2}, true}, {"FloatZero", SettingValue{0.0f}, false},
        {"FloatHalf", SettingValue{0.5f}, true}, {"NegativeZero", SettingValue{-0.0f}, false},
        {"Text", SettingValue{std::string("0")}, true},
    };
    storeStraightGhost(2.0f);
    race();
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings().deleteKey(BestLapGhost::kShowKey);
        if (c.stored) {
            if (const int* whole = std::get_if<int>(&*c.stored)) settings().setInt(BestLapGhost::kShowKey, *whole);
            if (const float* number = std::get_if<float>(&*c.stored))
                settings().setFloat(BestLapGhost::kShowKey, *number);
            if (const std::string* text = std::get_if<std::string>(&*c.stored))
                settings().setString(BestLapGhost::kShowKey, *text);
        }
        startLap();
        stepFrames(1);
        EXPECT_EQ(shown()->activeSelf(), c.isShown);
        // Back before the first gate, so the next case starts a lap afresh.
        race();
    }
}

struct LoadCase {
    std::string name;
    std::optional<std::string> fileText;   // none: a good ghost file of the stored best lap
    bool isBestKept = true;  // false: the best lap was cleared after the ghost was saved
    float ghostLapShift = 0; // the ghost's lap time off the best lap's
    bool isShown;
    int warnings;
};

class GhostFile : public GhostWorld, public ::testing::WithParamInterface<LoadCase> {};

// A ghost that is not the stored best lap is never shown; one that cannot be
// read is also reported, once. Either way the next best lap replaces it.
TEST_P(GhostFile, OnlyAReadableGhostOfTheStoredBestLapIsShown) {
    const LoadCase& c = GetParam();
    storeStraightGhost(2.0f, c.fileText);
    settings().setFloat(BestLapGhost::kLapKey, 2.0f + c.ghostLapShift);
    if (!c.isBestKept) settings().deleteKey(TrackManager::kBestLapKey);
    ASSERT_TRUE(settings().save());
    race();
    startLap();
    stepFrames(2);
    EXPECT_EQ(ghost->hasGhost(), c.isShown);
    EXPECT_EQ(shown()->activeSelf(), c.isShown);
    const std::vector<std::string> reported = warnings();
    ASSERT_EQ(static_cast<int>(reported.size()), c.warnings);
    if (c.warnings > 0) {
        EXPECT_NE(reported.front().find(ghostFile().string()), std::string::npos) << reported.front();
    }

    finishLap(4);   // a new best lap, under 2 s
    Result<GhostLap> replaced = readGhostLap(ghostFile());
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_LT(replaced.value().durationSeconds(), 2.0f);
    EXPECT_TRUE(ghost->hasGhost());
    EXPECT_EQ(static_cast<int>(warnings().size()), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GhostFile,
    ::testing::Values(LoadCase{"OfTheStoredBestLap", std::nullopt, true, 0, true, 0},
                      LoadCase{"WithABadLine", "not a flight record line\n", true, 0, false, 1},
                      LoadCase{"WithoutSamples", "", true, 0, false, 1},
                      LoadCase{"OfAnotherLap", std::nullopt, true, 0.5f, false, 0},
                      LoadCase{"WhenTheBestLapWasCleared", std::nullopt, false, 0, false, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(GhostWorld, ACrashWhileSavingANewGhostLeavesTheOldFileWhole) {
    flyLap(10);
    const std::string oldGhost = ghostBytes();
    // The lap's first atomic write is the track's best lap, the second the ghost.
    int writes = 0;
    setAtomicWriteFaultForTesting([&writes](std::string_view stage) {
        if (stage != "after-temp-written") return AtomicWriteFault::None;
        return ++writes == 2 ? AtomicWriteFault::Crash : AtomicWriteFault::None;
    });
    flyLap(4);
    setAtomicWriteFaultForTesting({});
    ASSERT_EQ(writes, 2);
    EXPECT_EQ(ghostBytes(), oldGhost);
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 1u);

    // The old ghost is of a slower lap than the best now stored: not shown.
    race();
    EXPECT_NEAR(settings().getFloat(TrackManager::kBestLapKey), 0.3f, 1e-4f);
    EXPECT_FALSE(ghost->hasGhost());
    EXPECT_TRUE(warnings().empty());
}

TEST(GhostLapTest, ResamplesAtTheFixedPeriodAndBlendsBetweenSamples) {
    // Taken at uneven frame times along x = 4 t, turning from yaw 0 to 90.
    std::vector<TimedSample> taken;
    for (float t : {0.0f, 0.03f, 0.07f, 0.08f, 0.16f, 0.21f}) {
        TimedSample s;
        s.lapSeconds = t;
        s.sample.Position = {4 * t, 1, 0};
        s.sample.Rotation = {0, 90 * t / 0.21f, 0};
        taken.push_back(s);
    }
    const GhostLap lap = GhostLap::resample(taken, 0.21f);
    constexpr float kPeriod = GhostLap::kSampleSeconds;
    ASSERT_EQ(lap.samples().size(), 14u);   // 0, 1/60, ..., 12/60, then the end at 0.21
    for (std::size_t i = 0; i + 1 < lap.samples().size(); ++i)
        EXPECT_NEAR(lap.samples()[i].Position.x, 4 * kPeriod * static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR(lap.samples().back().Position.x, 4 * 0.21f, 1e-4f);
    EXPECT_NEAR(lap.durationSeconds(), 13 * kPeriod, 1e-6f);

    const GhostPose middle = lap.poseAt(0.125f);
    EXPECT_NEAR(middle.position.x, 0.5f, 1e-4f);
    EXPECT_NEAR(middle.rotation.eulerAngles().y, 90 * 0.125f / 0.21f, 0.1f);
    EXPECT_NEAR(lap.poseAt(-1).position.x, 0, 1e-6f);
    EXPECT_NEAR(lap.poseAt(9).position.x, 4 * 0.21f, 1e-4f);
    EXPECT_TRUE(GhostLap::resample({}, 1).empty());

    // A steady attitude stays exactly that in every period, the first included.
    for (TimedSample& s : taken) s.sample.Rotation = {10, 20, 30};
    const GhostLap steady = GhostLap::resample(taken, 0.21f);
    for (const DataReadingStructure& s : steady.samples())
        EXPECT_LT(Vector3::distance(s.Rotation, {10, 20, 30}), 1e-3f) << s.Rotation.x << " " << s.Rotation.y;
}

// Each write's outcome comes back once, with its own lap time, and a
// second write waits for the first instead of cutting it short.
TEST(GhostLapWriterTest, ReportsEachWriteOnceInTheOrderStarted) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dronesim-ghost-writer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto lapOf = [](int samples) { return GhostLap(std::vector<DataReadingStructure>(static_cast<std::size_t>(samples))); };
    GhostLapWriter writer;
    EXPECT_FALSE(writer.collect(true));

    EXPECT_FALSE(writer.start(folder / "a.txt", lapOf(30), 0.5f));
    const std::optional<GhostLapWriter::Outcome> first = writer.start(folder / "b.txt", lapOf(60), 1.0f);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->status) << first->status.error();
    EXPECT_EQ(first->lapSeconds, 0.5f);
    const std::optional<GhostLapWriter::Outcome> second = writer.collect(true);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->status) << second->status.error();
    EXPECT_EQ(second->lapSeconds, 1.0f);
    EXPECT_FALSE(writer.isPending());
    EXPECT_FALSE(writer.collect(true));
    EXPECT_EQ(readGhostLap(folder / "a.txt").value().samples().size(), 30u);
    EXPECT_EQ(readGhostLap(folder / "b.txt").value().samples().size(), 60u);

    // A folder that cannot be made (a file is in the way) fails with the reason.
    std::ofstream(folder / "blocker") << "x";
    EXPECT_FALSE(writer.start(folder / "blocker" / "c.txt", lapOf(3), 2.0f));
    const std::optional<GhostLapWriter::Outcome> failed = writer.collect(true);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->status);
    EXPECT_FALSE(failed->status.error().empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
