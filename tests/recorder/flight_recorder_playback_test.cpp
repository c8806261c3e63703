/*
 * These tests drive FlightRecorderPlayback, reached through capture, frame by frame in a small
 * test scene. Outside playback mode it turns the drone's axes into sticks; in playback mode it
 * passes its own sticks to the drone's custom feed. LoadFlight fills dataFromSaveFile from a
 * record, and StartPlayback then moves the drone's body through those samples and calls back at
 * the end. The mode has to be on before the drone's first frame for the body to become a puppet,
 * which is why two fixtures exist. The last tests check a recorded flight against its playback,
 * and the playing time at several frame rates.
 */
#include <sys/stat.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "recorder/flight_record_format.h"
#include "recorder/playback.h"
#include "recorder_world.h"

namespace {

// Derives all four sticks from one number so that mixed-up sticks are noticed: 0.2 gives roll 0.2,
// pitch 0.1, yaw -0.2 and throttle 0.05. With a stick of 0 they are all equal and prove nothing
// about the mapping. The velocities and drags are the same in every sample.
DataReadingStructure sampleAt(Vector3 position, float stick, float yawDegrees = 0, std::string leftHanded = "False") {
    return {stick, stick / 2, -stick, stick / 4, position, {0, yawDegrees, 0}, {1, 2, 3}, {0.1f, 0.2f, 0.3f},
            0.7f, 0.3f, std::move(leftHanded)};
}

// The check yields a plain bool, so both vectors are printed by hand to make a failure readable.
void expectVector(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_TRUE(Vector3::approximately(actual, expected, eps))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Compares exactly, which holds when the record clock stands right on a sample, as it does with
// frames of 1/60 s. Between two samples the sticks are blended, and the frame rate test below uses
// a tolerance instead.
void expectSticks(const FlightRecorderPlayback& p, const DataReadingStructure& s) {
    EXPECT_EQ(p.Roll, s.Roll);
    EXPECT_EQ(p.Pitch, s.Pitch);
    EXPECT_EQ(p.Yaw, s.Yaw);
    EXPECT_EQ(p.Throttle, s.Throttle);
}

// Scenes built in the test itself.
using PlaybackScene = RecorderWorld;

class PlaybackTest : public RecorderWorld {
protected:
    // A drone that starts in playback mode, so it is a puppet from its first frame.
    void SetUp() override {
        RecorderWorld::SetUp();
        makeCapturedDrone();
        // Must be set before the first frame is stepped. Turning the mode on later does not make
        // the body kinematic, as LoadingAFlightDoesNotPrepareTheDrone shows.
        capture->Playbacking = true;
        makeRecorder();
        stepFrames(1);
        // Drops whatever the setup logged, so the tests can count messages from zero.
        logged().clear();
    }

    // Writes the samples through appendRecordLine into the records folder and returns the full
    // path, in the form LoadFlight takes.
    std::string writeRecord(const std::string& name, const std::vector<DataReadingStructure>& samples) {
        std::string text;
        for (const auto& s : samples) appendRecordLine(text, s);
        const auto path = documentsDir() / "FlightRecorder" / name;
        writeFile(path, text);
        return path.string();
    }

    std::vector<std::string> infos() { return logged().texts(LogLevel::Info); }
};

}  // namespace

// ------------------------------------------------------------------ capture

struct CaptureCase {
    // One axis moved to one value, and the four sticks expected from it after a frame.
    const char* name;
    bool isLeftHanded;
    const char* axis;
    float value;
    float roll, pitch, yaw, throttle;
};

// Uses WithParamInterface because RecorderWorld already brings the gtest fixture base;
// TestWithParam would add a second one.
class CaptureMapping : public RecorderWorld, public ::testing::WithParamInterface<CaptureCase> {};

// All four sticks are checked in each case, so an axis that also leaks into another stick fails.
// The same axis changes its meaning with the layout: "Horizontal_UpDown" at 1 gives pitch -1 when
// right-handed and throttle -1 when left-handed.
TEST_P(CaptureMapping, SticksFollowTheDronesAxesAndHandedness) {
    const CaptureCase& c = GetParam();
    // The layout is set in the callback given to makeCapturedDrone, before the frame that reads
    // the axes.
    makeCapturedDrone([&](DroneMovement& d) { d.leftHanded = c.isLeftHanded; });
    setAxis(c.axis, c.value);
    stepFrames(1);
    EXPECT_EQ(capture->LeftHanded, c.isLeftHanded);
    EXPECT_FLOAT_EQ(capture->Roll, c.roll);
    EXPECT_FLOAT_EQ(capture->Pitch, c.pitch);
    EXPECT_FLOAT_EQ(capture->Yaw, c.yaw);
    EXPECT_FLOAT_EQ(capture->Throttle, c.throttle);
}

// Axis names are the drone's defaults: left x "Horizontal", left y "Vertical",
// right x "Horizontal_Right", right y "Horizontal_UpDown".
INSTANTIATE_TEST_SUITE_P(
    Layouts, CaptureMapping,
    ::testing::Values(CaptureCase{"RightHandedRightYIsMinusPitch", false, "Horizontal_UpDown", 1, 0, -1, 0, 0},
                      CaptureCase{"RightHandedRightXIsRoll", false, "Horizontal_Right", 0.5f, 0.5f, 0, 0, 0},
                      CaptureCase{"RightHandedLeftXIsYaw", false, "Horizontal", 0.5f, 0, 0, 0.5f, 0},
                      CaptureCase{"RightHandedLeftYIsThrottle", false, "Vertical", 0.5f, 0, 0, 0, 0.5f},
                      CaptureCase{"LeftHandedRightYIsMinusThrottle", true, "Horizontal_UpDown", 1, 0, 0, 0, -1},
                      CaptureCase{"LeftHandedRightXIsYaw", true, "Horizontal_Right", 0.5f, 0, 0, 0.5f, 0},
                      CaptureCase{"LeftHandedLeftXIsRoll", true, "Horizontal", 0.5f, 0.5f, 0, 0, 0},
                      CaptureCase{"LeftHandedLeftYIsPitch", true, "Vertical", 0.5f, 0, 0.5f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, PlaybackModeFeedsTheSticksToTheDroneAndStartingInItMakesAPuppet) {
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(drone->customFeed);
    EXPECT_EQ(drone->inputEditorSelection, 0);
    EXPECT_TRUE(drone->FlightRecorderOverride());

    // Four different values, so that a feed wired to the wrong stick is seen.
    capture->Roll = 0.1f;
    capture->Pitch = 0.2f;
    capture->Yaw = 0.3f;
    capture->Throttle = 0.4f;
    setAxis("Horizontal_UpDown", 1);   // ignored in playback mode
    stepFrames(1);
    EXPECT_EQ(drone->CustomFeed_roll, 0.1f);
    EXPECT_EQ(drone->CustomFeed_pitch, 0.2f);
    EXPECT_EQ(drone->CustomFeed_yaw, 0.3f);
    EXPECT_EQ(drone->CustomFeed_throttle, 0.4f);
    // The pushed axis would have made this -1 outside playback mode.
    EXPECT_EQ(capture->Pitch, 0.2f);
}

// The drone's first frame runs outside playback mode here. LoadFlight then turns the mode on, even
// for a missing file, but the body stays under physics and the override stays off.
TEST_F(PlaybackScene, LoadingAFlightDoesNotPrepareTheDrone) {
    makeCapturedDrone();
    makeRecorder();
    stepFrames(1);
    capture->LoadFlight((documentsDir() / "missing.txt").string());
    stepFrames(1);
    EXPECT_TRUE(capture->Playbacking);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(drone->FlightRecorderOverride());
}

TEST_F(PlaybackScene, WithoutARecorderLoadFlightLogsAndStillEntersPlaybackModeWithNoSamples) {
    makeCapturedDrone();
    stepFrames(1);
    capture->dataFromSaveFile = {DataReadingStructure{}};   // an earlier record's
    const std::string path = (documentsDir() / "FlightRecorder" / "any.txt").string();
    // The file exists and holds a valid line, so the missing recorder is the sole reason left for
    // the load to fail.
    writeFile(path, formatRecordLine(DataReadingStructure{}) + "\n");
    EXPECT_FALSE(capture->LoadFlight(path));
    EXPECT_TRUE(capture->Playbacking);
    EXPECT_EQ(capture->SaveFileName, "any.txt");
    // The samples of the earlier record are dropped, so a later playback cannot show the wrong
    // flight under the new name.
    EXPECT_TRUE(capture->dataFromSaveFile.empty());
    EXPECT_TRUE(logged().contains(LogLevel::Error, "•No flight recorder in the scene to load '" + path + "' with."));
}

// ------------------------------------------------------------------ loading

TEST_F(PlaybackTest, LoadFlightNamesTheFileExactlyAndReadsItsSamples) {
    const std::string name = "Test FlightRecord 05 03 2021 02 07 09.txt";
    const std::string path = writeRecord(name, {sampleAt({1, 2, 3}, 0.5f), sampleAt({4, 5, 6}, -0.5f)});
    // Unloading switches playback mode off, so the check further down proves that LoadFlight
    // switched it on again.
    capture->UnloadFlight();
    EXPECT_TRUE(capture->LoadFlight(path));
    EXPECT_EQ(capture->SaveFileName, name);
    EXPECT_TRUE(capture->Playbacking);
    ASSERT_EQ(capture->dataFromSaveFile.size(), 2u);
    expectVector(capture->dataFromSaveFile[1].Position, {4, 5, 6});

    capture->UnloadFlight();
    EXPECT_EQ(capture->SaveFileName, "");
    EXPECT_TRUE(capture->dataFromSaveFile.empty());
    EXPECT_FALSE(capture->Playbacking);
}

TEST_F(PlaybackTest, AMissingFileLoadsNothingButStillEntersPlaybackMode) {
    capture->dataFromSaveFile = {sampleAt({1, 2, 3}, 0)};
    // Switched off first, to show that a failed load of a missing file turns it on.
    capture->Playbacking = false;
    EXPECT_FALSE(capture->LoadFlight((documentsDir() / "FlightRecorder" / "gone.txt").string()));
    ASSERT_EQ(logged().entries().size(), 1u);
    EXPECT_EQ(logged().entries()[0].level, LogLevel::Error);
    EXPECT_EQ(logged().entries()[0].text, "•The file you're trying to load does not exstis.");
    // This message is logged against the recorder's object, while "Playback data not loaded."
    // below belongs to the drone's.
    EXPECT_EQ(logged().entries()[0].context, recorderObject->path());
    EXPECT_EQ(capture->SaveFileName, "gone.txt");
    EXPECT_TRUE(capture->Playbacking);
    EXPECT_TRUE(capture->dataFromSaveFile.empty());

    logged().clear();
    // With no samples StartPlayback logs one error and never calls back, so a caller that waits
    // for the callback would wait forever.
    capture->StartPlayback([] { FAIL() << "nothing to play"; });
    ASSERT_EQ(logged().entries().size(), 1u);
    EXPECT_EQ(logged().entries()[0].text, "•Playback data not loaded.");
    EXPECT_EQ(logged().entries()[0].context, drone->gameObject()->path());
}

// Unlike a missing file, a malformed one leaves the samples and the playback mode as they were;
// SaveFileName changes in both cases. Code that relies on the name alone could take the old
// samples for the new file's.
TEST_F(PlaybackTest, AMalformedFileKeepsThePreviousSamplesAndLogsTheBadLine) {
    const std::string good = writeRecord("good.txt", {sampleAt({1, 2, 3}, 0.5f), sampleAt({4, 5, 6}, 0)});
    capture->LoadFlight(good);
    capture->UnloadFlight();
    capture->LoadFlight(good);
    const std::string bad = (documentsDir() / "FlightRecorder" / "bad.txt").string();
    // Two good lines come before the short one. Neither may reach dataFromSaveFile, which still
    // starts at {1, 2, 3} afterwards.
    writeFile(bad, formatRecordLine(sampleAt({0, 0, 0}, 0)) + "\n" + formatRecordLine(sampleAt({0, 0, 0}, 0)) +
                       "\n0#0#0\n");
    capture->Playbacking = false;
    logged().clear();
    EXPECT_FALSE(capture->LoadFlight(bad));
    EXPECT_EQ(capture->SaveFileName, "bad.txt");
    EXPECT_FALSE(capture->Playbacking);
    ASSERT_EQ(capture->dataFromSaveFile.size(), 2u);
    expectVector(capture->dataFromSaveFile[0].Position, {1, 2, 3});
    const auto errors = logged().texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "•The flight record '" + bad + "' was not loaded: line 3 has 3 fields, needs 11");
}

TEST_F(PlaybackTest, ADeviceOrPipeNamedAsARecordIsRefusedWithoutReadingIt) {
    capture->dataFromSaveFile = {sampleAt({1, 2, 3}, 0)};
    const std::filesystem::path pipe = documentsDir() / "FlightRecorder" / "pipe.txt";
    std::filesystem::create_directories(pipe.parent_path());
    // Opening a pipe for reading waits until someone writes to it, and /dev/zero never ends. A
    // loader that tried to read either would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), pipe.string()}) {
        logged().clear();
        EXPECT_FALSE(capture->LoadFlight(path));
        // The refusal keeps the samples that were there, as with a malformed file.
        ASSERT_EQ(capture->dataFromSaveFile.size(), 1u) << path;
        const auto errors = logged().texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "•The flight record '" + path + "' was not loaded: Cannot read '" + path +
                                 "': it is not a regular file");
    }
}

// ------------------------------------------------------------------ playing

TEST_F(PlaybackTest, ThreeSamplesPlaceTheFirstBlendTowardsTwoAndNeverApplyTheLast) {
    // The first layout text has spaces and small letters, " true ", and must still count as
    // left-handed. The third sample lies far away at {99, 99, 99}, so applying it by mistake could
    // not be overlooked.
    const std::vector<DataReadingStructure> s = {sampleAt({0, 10, 0}, 0.2f, 0, " true "),
                                                 sampleAt({10, 10, 0}, 0.6f, 90), sampleAt({99, 99, 99}, -1, 180)};
    capture->dataFromSaveFile = s;
    int callbacks = 0;
    capture->StartPlayback([&] { ++callbacks; });

    EXPECT_EQ(infos(), std::vector<std::string>{"•Started playing playback"});
    // The first sample is applied inside StartPlayback, before a frame has passed: the body takes
    // its position, rotation, speeds and drags at once, without blending.
    expectVector(body->position(), {0, 10, 0});
    EXPECT_TRUE(Quaternion::approximately(body->rotation(), Quaternion::identity()));
    expectVector(body->velocity(), {1, 2, 3});
    expectVector(body->angularVelocity(), {0.1f, 0.2f, 0.3f});
    EXPECT_FLOAT_EQ(body->drag, 0.7f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.3f);
    expectSticks(*capture, s[0]);
    EXPECT_TRUE(capture->LeftHanded);

    stepFrames(1);   // blends towards S[0], where the body already is
    expectVector(body->position(), {0, 10, 0});
    EXPECT_EQ(callbacks, 0);

    stepFrames(1);   // k = 1/60 s x 15 of the way towards S[1]; then done
    // 15/60 = 0.25, so x goes from 0 to 2.5 of the 10 metres and the rotation a quarter of the
    // blend towards 90 degrees. The sticks jump to the second sample in full.
    const float k = 0.25f;
    expectVector(body->position(), {10 * k, 10, 0});
    EXPECT_TRUE(Quaternion::approximately(body->rotation(),
                                          Quaternion::lerp(Quaternion::identity(), Quaternion::euler(0, 90, 0), k)));
    expectSticks(*capture, s[1]);
    EXPECT_TRUE(capture->LeftHanded);   // stays at S[0]'s
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(infos(), (std::vector<std::string>{"•Started playing playback", "•Finished playing playback"}));

    // Extra frames show that the end is final: no second callback and no further move.
    stepFrames(5);
    EXPECT_EQ(callbacks, 1);
    expectVector(body->position(), {10 * k, 10, 0});   // S[2] never applied
    EXPECT_EQ(drone->CustomFeed_roll, s[1].Roll);      // the feed follows one frame behind
}

// There is no second sample to move towards, so the callback runs inside StartPlayback itself.
// Callers must be ready for that before the call returns.
TEST_F(PlaybackTest, OneSampleFinishesInTheFrameItStarts) {
    capture->dataFromSaveFile = {sampleAt({5, 6, 7}, 0.5f)};
    int callbacks = 0;
    capture->StartPlayback([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    expectVector(body->position(), {5, 6, 7});
}

// The line reader accepts any layout text, so a bad one is first noticed here. By then the body
// and the sticks already have the first sample's values; the playback ends with an error and
// without its callback or the "Finished" message.
TEST_F(PlaybackTest, ABadStickLayoutEndsThePlaybackAfterTheFirstSampleIsApplied) {
    capture->dataFromSaveFile = {sampleAt({5, 6, 7}, 0.5f, 0, "maybe"), sampleAt({1, 1, 1}, 0)};
    int callbacks = 0;
    capture->StartPlayback([&] { ++callbacks; });
    stepFrames(3);
    EXPECT_EQ(callbacks, 0);
    expectVector(body->position(), {5, 6, 7});
    expectSticks(*capture, capture->dataFromSaveFile[0]);
    EXPECT_EQ(infos(), std::vector<std::string>{"•Started playing playback"});
    EXPECT_EQ(logged().texts(LogLevel::Error),
              std::vector<std::string>{"•Playback stopped: the stick layout \"maybe\" is neither True nor False"});
}

// UnloadFlight empties dataFromSaveFile, but the running playback does not depend on that list any
// more. It ends after two frames at x = 0.25 x 10 = 2.5, just as if nothing had been unloaded.
TEST_F(PlaybackTest, UnloadingDuringAPlaybackLetsItFinishWithItsOwnSamples) {
    capture->dataFromSaveFile = {sampleAt({0, 10, 0}, 0), sampleAt({10, 10, 0}, 0), sampleAt({0, 0, 0}, 0)};
    int callbacks = 0;
    capture->StartPlayback([&] { ++callbacks; });
    capture->UnloadFlight();
    stepFrames(2);
    EXPECT_EQ(callbacks, 1);
    expectVector(body->position(), {2.5f, 10, 0});
}

// The callback is not run when the drone goes away, so it cannot be used as a sure sign that a
// playback is over. A warning is logged in its place.
TEST_F(PlaybackTest, APlaybackWhoseDroneIsDestroyedEndsQuietly) {
    capture->dataFromSaveFile = {sampleAt({0, 10, 0}, 0), sampleAt({10, 10, 0}, 0), sampleAt({0, 0, 0}, 0)};
    int callbacks = 0;
    capture->StartPlayback([&] { ++callbacks; });
    drone->gameObject()->destroy();
    stepFrames(3);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(logged().texts(LogLevel::Warning), std::vector<std::string>{"•Playback ended early: its drone is gone"});
}

TEST_F(PlaybackScene, PlaybackComponentPlaysItsSceneSamplesWhenItStarts) {
    makeDrone();
    // The samples and the mode are set in the addComponent callback, so they are in place when the
    // component starts. With two samples the first frame places the body and the second one ends
    // the playback.
    drone->gameObject()->addComponent<Playback>([](Playback& p) {
        p.Playbacking = true;
        p.dataFromSaveFile = {sampleAt({1, 2, 3}, 0), sampleAt({4, 5, 6}, 0)};
    });
    makeRecorder();
    stepFrames(1);
    expectVector(body->position(), {1, 2, 3});
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(logged().contains(LogLevel::Info, "I am done!"));
    stepFrames(1);
    EXPECT_TRUE(logged().contains(LogLevel::Info, "I am done!"));
}

// ------------------------------------------------------------------ round trip

TEST_F(PlaybackScene, ARecordedFlightPlaysBackAlongTheSamePath) {
    // Record a drone climbing on its custom feed...
    makeCapturedDrone([](DroneMovement& d) {
        d.customFeed = true;
        d.CustomFeed_throttle = 0.8f;
    });
    makeRecorder();
    stepFrames(1);
    record(60);
    const auto files = recordFiles();
    ASSERT_EQ(files.size(), 1u);
    auto recorded = readFlightRecordFile(recordsFolder() / files[0]);
    ASSERT_TRUE(recorded.ok());
    ASSERT_EQ(recorded.value().size(), 60u);
    const std::vector<DataReadingStructure>& path = recorded.value();
    // Makes sure the flight really climbed more than a metre; a drone that stood still would pass
    // the comparison below without proving anything.
    ASSERT_GT(path.back().Position.y, path.front().Position.y + 1);

    // ...and play it back on a second drone that starts as a puppet.
    GameObject* puppetObject = makeTestDrone(scene(), {50, 0, 50}, [](DroneMovement&) {})->gameObject();
    // The mode is set while the component is being added, so this drone is a puppet from its first
    // frame, 50 m away from the start of the recorded path in x and z.
    auto* puppet = puppetObject->addComponent<FlightRecorderPlayback>([](FlightRecorderPlayback& p) { p.Playbacking = true; });
    stepFrames(1);
    puppet->LoadFlight((recordsFolder() / files[0]).string());
    int finished = 0;
    puppet->StartPlayback([&] { ++finished; });
    Rigidbody* puppetBody = puppetObject->getComponent<Rigidbody>();
    // Frame i moves towards sample i - 1, so 60 samples need 59 frames and the loop bound is just
    // enough. Stopping at the last but one sample is what lets it finish in time.
    for (std::size_t i = 1; i < path.size() && finished == 0; ++i) {
        stepFrames(1);
        // It trails the recorded positions by the blend, never far behind.
        EXPECT_LT(Vector3::distance(puppetBody->position(), path[i - 1].Position), 0.5f) << "frame " << i;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_GT(puppetBody->position().y, path.front().Position.y + 1);
}

// ------------------------------------------------------------ record clock

struct PlaybackRateCase {
    const char* name;
    double frameSeconds;
};

class PlaybackFrameRates : public RecorderWorld, public ::testing::WithParamInterface<PlaybackRateCase> {
protected:
    void SetUp() override {
        RecorderWorld::SetUp();
        // Set before the drone exists and before the first frame, so the whole test runs at one
        // frame length.
        useFrameSeconds(GetParam().frameSeconds);
        makeCapturedDrone();
        capture->Playbacking = true;
        makeRecorder();
        stepFrames(1);
    }
};

// A second of flight (61 samples, the roll stick rising 0.01 a sample)
// plays for a second of game time at any frame rate, its sticks those of
// the recording's moment one period behind the clock.
TEST_P(PlaybackFrameRates, PlayASecondOfFlightInASecondOfGameTime) {
    std::vector<DataReadingStructure> samples;
    // Sample k has roll 0.01 x k, so the roll read back tells which moment of the recording is
    // being played.
    for (int k = 0; k <= 60; ++k) samples.push_back(sampleAt({static_cast<float>(k), 10, 0}, 0.01f * k));
    capture->dataFromSaveFile = samples;
    int finished = 0;
    capture->StartPlayback([&] { ++finished; });

    // The frame length is rounded to float while the sum is kept in double, so the sum adds almost
    // no rounding of its own.
    const float frame = static_cast<float>(GetParam().frameSeconds);
    double seconds = 0;
    int frames = 0;
    // The frame limit ends the test if the callback never comes; even the fastest rate needs only
    // about 144 frames.
    while (finished == 0 && frames < 1000) {
        stepFrames(1);
        ++frames;
        seconds += frame;
        // At 30 frames a second the first frame stands at 2 periods, minus one gives sample 1 and
        // roll 0.01. At 144 the first frame gives 0.42 - 1, below zero, and is held at the first
        // sample. The upper limit is 59, the last but one of the 61 samples.
        const float expectedRoll = std::clamp(static_cast<float>(seconds * 60 - 1), 0.0f, 59.0f) * 0.01f;
        EXPECT_NEAR(capture->Roll, expectedRoll, 1e-4f) << "frame " << frames;
    }
    EXPECT_EQ(finished, 1);
    // It ends in the first frame that reaches the last but one sample's moment.
    EXPECT_GE(seconds, 1.0 - 1e-6);
    // The small margin is needed because frame lengths are rounded: fifty frames of 0.02 as a
    // float add up to slightly less than one second.
    EXPECT_LT(seconds - frame, 1.0 - 1e-6);
}

// The rates cover frames longer than a sample (two samples at 30, 1.2 at 50), equal to one, and
// shorter, where several frames fall between two samples.
INSTANTIATE_TEST_SUITE_P(Rates, PlaybackFrameRates,
                         ::testing::Values(PlaybackRateCase{"At30", 1.0 / 30}, PlaybackRateCase{"At50", 0.02},
                                           PlaybackRateCase{"At60", 1.0 / 60}, PlaybackRateCase{"At144", 1.0 / 144}),
                         [](const auto& info) { return std::string(info.param.name); });

