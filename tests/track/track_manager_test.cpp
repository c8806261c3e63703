/*
 * Flies a drone through a track in a running engine and checks the race from outside: gate colours
 * and arming, the lap clock, the stored best lap and the steps of a completed lap. A test builds
 * the track, lets raceOn run the frame that starts it, then moves the drone with flyInto or
 * flyLap. Frames last 0.02 s by default, so lap times are frame counts. A restart replaces the
 * engine and empties `track` but keeps the settings file, so the track must be built again.
 * Completion listeners belong to the class, not to one track, and must be removed before a test
 * ends.
 */
#include <functional>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "track_world.h"

namespace {

// Must match the logged text to the letter: countLines compares whole lines, so a change of
// wording brings the count to 0.
constexpr const char* kAdvertLine = "Interstitial advert requested; no advert provider, nothing shown";

// Adds each comparison as 0 or 1, so a line that merely contains the text does not count. Tests
// use the number to tell "logged once" from "logged again".
int countLines(const LogCapture& log, LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& line : log.texts(level)) n += line == text;
    return n;
}

class TrackManagerTest : public TrackWorld {
protected:
    // Pipes and pole (both colour properties) and every light in `colour`, and
    // the detector switched as `isArmedNow`.
    void expectGate(int index, Color colour, bool isArmedNow) {
        // The helper runs several times in a test; the trace tells which gate a failed check below
        // belongs to.
        SCOPED_TRACE("gate " + std::to_string(index));
        GameObject* gate = track.gates[static_cast<std::size_t>(index)];
        for (const char* partName : {"NeonPipes", "NeonPole"}) {
            EXPECT_EQ(colourOf(gate, partName, "_Color"), colour) << partName;
            EXPECT_EQ(colourOf(gate, partName, "_EmissionColor"), colour) << partName;
        }
        EXPECT_EQ(lightOf(gate, 0).color, colour);
        EXPECT_EQ(lightOf(gate, 1).color, colour);
        // Armed means that the gate's Detector object is active, so a colour change without the
        // switch fails here.
        EXPECT_EQ(isArmed(gate), isArmedNow);
    }
    // Holds for gates the race has not painted yet. The lights are left out because fillGate gives
    // them a range but no colour to compare with.
    void expectAsAuthored(int index) {
        GameObject* gate = track.gates[static_cast<std::size_t>(index)];
        EXPECT_EQ(colourOf(gate, "NeonPipes"), kAsAuthored) << "gate " << index;
        EXPECT_FALSE(isArmed(gate)) << "gate " << index;
    }
    // What the stored-settings file holds now, read as the next start would.
    std::optional<float> bestOnDisk() {
        // A second store on the same file sees what was saved, not what the engine's own store
        // still holds in memory.
        SettingsStore disk(settings().file(), engine().log());
        // Absence is settled here, so the -1 below is never taken for "no best lap".
        if (!disk.hasKey(TrackManager::kBestLapKey)) return std::nullopt;
        return disk.getFloat(TrackManager::kBestLapKey, -1);
    }
    // Needs a built track. The drone starts at z = -20, well short of gate 0, so the starting
    // frame passes no gate.
    void raceOn() {
        makePlayerDrone();
        stepFrames(1);   // the track starts
    }
};

// Follows the moving window of the race: the passed gate turns grey and is disarmed, the one after
// it is armed, and the one after that gets the next colour.
TEST_F(TrackManagerTest, GatesArmColourAndGreyInRaceOrder) {
    buildTrack();
    raceOn();
    expectGate(0, kActive, true);
    expectGate(1, kNext, false);
    expectAsAuthored(2);
    expectAsAuthored(3);
    // Each gate is recoloured through its own material instance.
    EXPECT_EQ(track.gateMaterial->getColor("_Color"), kAsAuthored);

    // The indices wrap around: after gate 2, gate 3 is active and gate 0 is next; after gate 3,
    // gate 0 is active and gate 1 is next.
    for (int passed = 0; passed < 4; ++passed) {
        SCOPED_TRACE("after passing gate " + std::to_string(passed));
        flyInto(passed);
        expectGate(passed, kInactive, false);
        expectGate((passed + 1) % 4, kActive, true);
        expectGate((passed + 2) % 4, kNext, false);
        // Gate 3 is untouched only this long. Passing gate 1 makes it the next gate, since (1 + 2)
        // % 4 = 3.
        if (passed == 0) expectAsAuthored(3);
    }
}

TEST_F(TrackManagerTest, LapClockRunsFromGateZeroAndTheLastGateCompletesTheLap) {
    buildTrack();
    raceOn();
    // Ten frames of racing before gate 0 must not start the clock.
    stepFrames(10);
    EXPECT_EQ(track.lapLabel->text, "") << "no clock before gate 0";

    flyInto(0);
    EXPECT_EQ(track.lapLabel->text, "0.02 sec") << "the frame of the pass counts in full";
    // With the frame that passed gate 0 this makes 50 frames, and 50 × 0.02 s = 1.00 s.
    stepFrames(49);
    EXPECT_EQ(track.lapLabel->text, "1.00 sec");
    flyInto(1);
    flyInto(2);
    EXPECT_FALSE(track.gameOver->activeSelf());
    EXPECT_EQ(ads->requestCount(), 0);

    flyInto(3);
    EXPECT_TRUE(track.gameOver->activeSelf());
    EXPECT_EQ(ads->requestCount(), 1);
    EXPECT_EQ(countLines(logged(), LogLevel::Info, kAdvertLine), 1);
    // The 50 frames so far and the passes of gates 1 and 2 make 52 × 0.02 = 1.04 s. The frame that
    // passes gate 3 adds nothing.
    EXPECT_EQ(track.bestLabel->text, "1.04 sec");
    // The stored value is compared with the lap time itself, because the label shows just two
    // decimals.
    EXPECT_FLOAT_EQ(settings().getFloat(TrackManager::kBestLapKey), track.manager->lapTime);
    stepFrames(10);
    EXPECT_EQ(track.lapLabel->text, "1.04 sec") << "the clock stopped at the last gate";
    // Gate 0 is armed again, so another lap can be flown without building the track anew.
    EXPECT_TRUE(isArmed(track.gates[0]));

    // The next lap starts from zero and, faster, becomes the best.
    flyLap();
    // Three steps between four gates at one frame each: 3 × 0.02 = 0.06 s. A clock that ran on
    // from the first lap would show more than 1.04.
    EXPECT_EQ(track.lapLabel->text, "0.06 sec");
    EXPECT_EQ(track.bestLabel->text, "0.06 sec");
    EXPECT_EQ(ads->requestCount(), 2);
    EXPECT_EQ(countLines(logged(), LogLevel::Info, kAdvertLine), 2);
    EXPECT_TRUE(track.gameOver->activeSelf());
}

// ---------------------------------------------------------------- best lap

struct BestLapCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Null means no earlier session: the test then skips the save and the restart.
    std::function<void(SettingsStore&)> storeBefore;   // what an earlier session left
    // When false, `track.bestLabel` stays null, so both label fields below must be null too or the
    // test would read through a null pointer.
    bool hasLabels;
    int framesBetween;                  // lap of 3 × (framesBetween + 1) frames of 0.02 s
    // An empty string demands an empty label, while null skips the check.
    const char* labelBefore;            // best-lap label once the track woke
    float storedAfter;
    const char* labelAfter;
    // Also predicts whether a ".corrupt" copy lies beside the settings file after the lap.
    bool isWarned;                      // the stored value was not a lap time
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. A failure then prints the case's name.
void PrintTo(const BestLapCase& c, std::ostream* os) { *os << c.name; }

// With four gates, framesBetween 0 gives 0.06 s, 9 gives 3 × 10 × 0.02 = 0.6 s and 16 gives 3 × 17
// × 0.02 = 1.02 s, just slower than the stored 1. The key is written out here and must equal
// TrackManager::kBestLapKey.
const BestLapCase kBestLapCases[] = {
    {"FirstLapIsStored", nullptr, true, 0, "", 0.06f, "0.06 sec", false},
    {"FasterLapReplacesTheStoredBest", [](SettingsStore& s) { s.setFloat("TRAVOLK", 0.5f); }, true, 0, "0.50 sec",
     0.06f, "0.06 sec", false},
    {"SlowerLapKeepsTheStoredBest", [](SettingsStore& s) { s.setFloat("TRAVOLK", 0.5f); }, true, 9, "0.50 sec", 0.5f,
     "0.50 sec", false},
    {"WithoutLabelsTheLapIsStillStored", nullptr, false, 9, nullptr, 0.6f, nullptr, false},
    {"StoredZeroIsNoLapTimeAndGetsReplaced", [](SettingsStore& s) { s.setFloat("TRAVOLK", 0); }, true, 9, "", 0.6f,
     "0.60 sec", true},
    {"StoredTextIsNoLapTimeAndGetsReplaced", [](SettingsStore& s) { s.setString("TRAVOLK", "fast"); }, true, 9, "",
     0.6f, "0.60 sec", true},
    // A hand-edited whole number is a lap time like any other.
    {"StoredWholeNumberKeepsAgainstASlowerLap", [](SettingsStore& s) { s.setInt("TRAVOLK", 1); }, true, 16,
     "1.00 sec", 1.0f, "1.00 sec", false},
};

class BestLap : public TrackManagerTest, public ::testing::WithParamInterface<BestLapCase> {};

// Covers three sessions at most: one that leaves a value, one that flies the lap, and one that
// reads the result back.
TEST_P(BestLap, IsKeptInTheStoredSettingsAcrossRestarts) {
    const BestLapCase& c = GetParam();
    if (c.storeBefore) {
        c.storeBefore(settings());
        // Saved before the restart, since the new engine knows the old session through the file
        // alone.
        ASSERT_TRUE(settings().save());
        restart();
    }
    // The options left out keep their defaults. The lap times in the table count on the default of
    // four gates.
    buildTrack({.hasLabels = c.hasLabels});
    raceOn();
    if (c.labelBefore) {
        EXPECT_EQ(track.bestLabel->text, c.labelBefore);
    }
    // Compared with the flag in both directions, so a proper lap time that raises the warning
    // fails as well.
    EXPECT_EQ(logged().contains(LogLevel::Warning, "Stored best lap \"TRAVOLK\" is not a lap time in seconds; it is "
                                                   "ignored until a lap replaces it"),
              c.isWarned);

    flyLap(c.framesBetween);
    if (c.labelAfter) {
        EXPECT_EQ(track.bestLabel->text, c.labelAfter);
    }
    // A value that was not a lap time is kept aside before the lap replaces it.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path(settings().file()).concat(".corrupt")), c.isWarned);
    // Written at once: a crash right after the lap keeps it.
    ASSERT_TRUE(bestOnDisk().has_value());
    // 0.02 has no exact binary form, so lap times are compared with a small tolerance.
    EXPECT_NEAR(*bestOnDisk(), c.storedAfter, 1e-5f);

    // This session is built with labels in every case, so a lap flown without labels can be read
    // from one here.
    restart();
    buildTrack();
    raceOn();
    EXPECT_EQ(track.bestLabel->text, TrackManager::lapTimeText(c.storedAfter));
    EXPECT_NEAR(track.manager->bestLapTime, c.storedAfter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BestLap, ::testing::ValuesIn(kBestLapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackManagerTest, DeletedBestLapIsGoneFromStorageButStillBindsThisScene) {
    // Leaves a best of 0.5 s as an earlier session would, so that the track wakes with it.
    settings().setFloat(TrackManager::kBestLapKey, 0.5f);
    ASSERT_TRUE(settings().save());
    restart();
    buildTrack();
    raceOn();

    // As the scene's button calls it.
    ASSERT_TRUE(track.manager->callMethod("DeleteBestLapTime", {}));
    // The key is gone from the file at once, while the label and the best in memory stay as they
    // were.
    EXPECT_FALSE(bestOnDisk().has_value());
    EXPECT_EQ(track.bestLabel->text, "0.50 sec");

    flyLap(9);   // 0.6 s: slower than the best still in memory
    // 0.6 s does not beat the remembered 0.5 s, so nothing is written and the deleted key does not
    // come back.
    EXPECT_FALSE(bestOnDisk().has_value());
    EXPECT_FALSE(settings().hasKey(TrackManager::kBestLapKey));
    EXPECT_EQ(track.bestLabel->text, "0.50 sec");

    restart();
    buildTrack();
    raceOn();
    EXPECT_EQ(track.bestLabel->text, "");
    // With nothing stored, bestLapTime holds 999, and the label stays empty instead of showing
    // that number.
    EXPECT_FLOAT_EQ(track.manager->bestLapTime, 999);
}

// ---------------------------------------------------------------- completion

TEST_F(TrackManagerTest, CompletionNotificationComesFirstAndSurvivesAFailingListener) {
    buildTrack();
    raceOn();
    // What a listener finds at the moment it is called, which shows the order of the completion
    // steps.
    struct Seen {
        bool wasGameOverShown;
        int advertsBefore;
    };
    // Declared before the listeners, so it is destroyed after them and no subscribed listener can
    // refer to a dead vector.
    std::vector<Seen> seen;
    // Subscribed first, so its exception comes before the recording listener's turn and would
    // silence it if it stopped the round.
    FinishedListener failing([] { throw std::runtime_error("scene script broke"); });
    FinishedListener recording([&] { seen.push_back({track.gameOver->activeSelf(), ads->requestCount()}); });

    flyLap();
    // Must stop the test on failure, because seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].wasGameOverShown);
    EXPECT_EQ(seen[0].advertsBefore, 0);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "TrackManager.onTrackManagerFinished failed: scene script broke"));
    // The rest of the completion went on.
    EXPECT_TRUE(track.gameOver->activeSelf());
    // One request now against none seen by the listener: the notification came before the advert.
    EXPECT_EQ(ads->requestCount(), 1);
    EXPECT_EQ(track.bestLabel->text, "0.06 sec");

    flyLap();
    EXPECT_EQ(seen.size(), 2u);
}

// Raising walks the list as it stood when the raise began.
TEST_F(TrackManagerTest, ListenersAddedOrRemovedDuringACompletionCountFromTheNext) {
    buildTrack();
    raceOn();
    std::vector<std::string> heard;
    TrackManagerStatus& status = TrackManager::onTrackManagerFinished;
    int late = 0;
    int second = 0;
    // Changes the list from inside a raise: it adds one listener and removes another that is still
    // waiting for its turn.
    const int first = status.add([&] {
        heard.push_back("first");
        // 0 stands for "not added yet". Without this check every lap would add one more listener.
        if (!late) late = status.add([&] { heard.push_back("late"); });
        status.remove(second);
    });
    second = status.add([&] { heard.push_back("second"); });
    // Holds references because `late` gets its id during the first lap. Being declared last it is
    // destroyed first, so the listeners go before the locals they capture.
    struct Unsubscribe {
        TrackManagerStatus& status;
        const int& a;
        const int& b;
        ~Unsubscribe() { status.remove(a), status.remove(b); }
    } unsubscribe{status, first, late};

    flyLap();
    // "second" is still heard though removed before its turn, and "late" is not heard though
    // already added.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    flyLap();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "late"}));
}

TEST_F(TrackManagerTest, LapsCompleteWithoutAnAdvertisingService) {
    // Leaves `ads` null, so this test must not ask it for a request count.
    restart(0.02, false);
    buildTrack();
    raceOn();
    flyLap();
    EXPECT_TRUE(track.gameOver->activeSelf());
    EXPECT_EQ(track.bestLabel->text, "0.06 sec");
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

TEST_F(TrackManagerTest, LapWithinOneFrameIsNoTimeAndIsNotStored) {
    // Two gates in one place and frames of two fixed steps: gate 0 is passed in
    // the first step, gate 1 in the second, before the clock ever ticked.
    restart(0.04);
    // Zero spacing puts both gates at the track's origin, so one flyInto enters both boxes.
    buildTrack({.gates = 2, .spacing = 0});
    raceOn();
    flyInto(0);
    ASSERT_TRUE(track.gameOver->activeSelf()) << "both gates passed in one frame";
    EXPECT_FLOAT_EQ(track.manager->lapTime, 0);
    // A lap of 0 s must not be stored: the next start would reject a stored zero as no lap time.
    EXPECT_FALSE(settings().hasKey(TrackManager::kBestLapKey));
    EXPECT_EQ(track.bestLabel->text, "");
}

// ---------------------------------------------------------------- small tracks

TEST_F(TrackManagerTest, TrackWithoutGatesSwitchesItselfOff) {
    buildTrack({.gates = 0});
    raceOn();
    stepFrames(20);
    EXPECT_FALSE(track.root->activeSelf());
    EXPECT_TRUE(track.manager->waypointArray.empty());
    EXPECT_EQ(track.lapLabel->text, "");
}

TEST_F(TrackManagerTest, SingleGateIsOnlyEverTheNextGate) {
    buildTrack({.gates = 1});
    raceOn();
    // The only gate is both current and next, and it ends up as the next one, unarmed. Flying into
    // it therefore plays no chime and starts no clock.
    expectGate(0, kNext, false);
    flyInto(0);
    stepFrames(5);
    EXPECT_EQ(chimesOf(track.gates[0]), 0);
    EXPECT_EQ(track.lapLabel->text, "");
}

TEST_F(TrackManagerTest, TwoGatesAlternateAndMakeALap) {
    buildTrack({.gates = 2});
    raceOn();
    flyInto(0);
    expectGate(1, kActive, true);
    // With two gates the passed one is also the one after the next, (0 + 2) % 2 = 0, so it gets
    // the next colour instead of grey.
    expectGate(0, kNext, false);
    EXPECT_EQ(track.lapLabel->text, "0.02 sec");
    flyInto(1);
    expectGate(0, kActive, true);
    expectGate(1, kNext, false);
    EXPECT_TRUE(track.gameOver->activeSelf());
    EXPECT_EQ(track.bestLabel->text, "0.02 sec");
}

// ---------------------------------------------------------------- scene faults

TEST_F(TrackManagerTest, GateWithMissingPartsIsPaintedWhereItCanAndReportedOnce) {
    buildTrack();
    raceOn();
    GameObject* gate = track.gates[2];
    part(gate, "NeonPole")->destroy();
    // Destroys the component but leaves the "Right" object, so the warning names a missing Light
    // and not a missing child.
    part(gate, "lights")->child(1)->getComponent<Light>()->destroy();
    // Lets the destroyed parts disappear before the gate is painted.
    stepFrames(1);

    flyInto(0);   // gate 2 becomes the next gate
    // The parts are checked one by one because expectGate would look for the missing pole.
    EXPECT_EQ(colourOf(gate, "NeonPipes"), kNext);
    EXPECT_EQ(lightOf(gate, 0).color, kNext);
    flyInto(1);   // and then the current one
    EXPECT_EQ(colourOf(gate, "NeonPipes"), kActive);
    EXPECT_TRUE(isArmed(gate));
    flyInto(2);
    EXPECT_EQ(track.manager->waypointCounter(), 3);

    const std::string pole = "Gate 'Track/Gate2' has no child \"NeonPole\"; that part of the gate is skipped";
    const std::string light = "Gate 'Track/Gate2' has no Light on \"lights/Right\"; that part of the gate is skipped";
    // One warning, although the gate was painted as the next gate and again as the current one.
    EXPECT_EQ(countLines(logged(), LogLevel::Warning, pole), 1);
    EXPECT_EQ(countLines(logged(), LogLevel::Warning, light), 1);
}

// ---------------------------------------------------------------- authoring

TEST_F(TrackManagerTest, CreateWaypointAddsAWorkingLastGateFromTheTemplate) {
    GameObject* gateTemplate = scene().createTemplate("Gate");
    fillGate(scene(), gateTemplate, std::make_shared<Material>(), true, false);
    // An offset the new gate must not inherit, just as it must not inherit the track's turn below.
    gateTemplate->transform().setLocalPosition({5, 5, 5});
    buildTrack();
    track.root->transform().setRotation(Quaternion::euler(0, 90, 0));
    track.manager->waypointPrefab = gateTemplate;
    raceOn();

    GameObject* made = track.manager->CreateWaypoint();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(track.root->child(track.root->childCount() - 1), made);
    EXPECT_EQ(made->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(Quaternion::approximately(made->transform().rotation(), Quaternion::identity()));

    // Once the gate list is rebuilt it is the last gate of the race, and it
    // works: its detector found the track.
    track.manager->FindWayPoints();
    // flyLap goes by this list, so the new gate has to be in it to be flown as the fifth.
    track.gates.push_back(made);
    stepFrames(1);
    flyLap();
    EXPECT_TRUE(track.gameOver->activeSelf());
    // The new gate lies on the same spot as gate 0, yet it chimes once: the pass of gate 0 did not
    // set it off.
    EXPECT_EQ(chimesOf(made), 1);

    // Without a template the call returns null and logs an error.
    track.manager->waypointPrefab = {};
    EXPECT_EQ(track.manager->CreateWaypoint(), nullptr);
    EXPECT_TRUE(logged().contains(LogLevel::Error, "TrackManager: CreateWaypoint needs a waypointPrefab (gate template)"));
}

// A gate may be listed from anywhere (waypointArray is a scene field); one
// outside the track is looked at again when anything in the scene changes.
TEST_F(TrackManagerTest, GateListedFromOutsideTheTrackHasItsNewLightsFound) {
    buildTrack({.gates = 2});
    stepFrames(1);
    GameObject* loose = create("Loose");
    fillGate(scene(), loose, track.gateMaterial, true, false);
    // Written straight into the list, without a search that would have looked through the gate's
    // parts.
    track.manager->waypointArray.push_back(loose);
    track.manager->lightRange = 7;
    track.manager->LightRangeUpdate();
    EXPECT_FLOAT_EQ(lightOf(loose, 1).range, 7);

    // Added after the first update had gone through the gate's lights, so a list kept from then
    // would miss it.
    Light* added = create("Top", loose->findChild("lights"))->addComponent<Light>();
    track.manager->LightRangeUpdate();
    EXPECT_FLOAT_EQ(added->range, 7);
    EXPECT_FLOAT_EQ(lightOf(track.gates[0], 0).range, 7);
}

}  // namespace
