/*
 * Checks what happens when something enters a gate's trigger: who counts as the player, that one
 * pass advances the track and chimes once, and what a detector does when its sound or its track is
 * missing. Results are read from the waypoint counter, the started chimes, the detector's active
 * state and the error log. The `body` pointer decides what flyInto moves, so a test sets it,
 * directly or through makePlayerDrone, before flying.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "track_world.h"

namespace {

// Beginnings of error lines; details about the object follow them in the log.
constexpr const char* kNoTrack = "Did not found TrackManager by name, try checking your track manager name. ->";
constexpr const char* kNoSound = "Did not found sound gameobject. -> ";

// Compares beginnings because the rest of the line depends on the object concerned.
bool loggedErrorStartingWith(const LogCapture& log, const std::string& prefix) {
    for (const auto& line : log.texts(LogLevel::Error))
        if (line.starts_with(prefix)) return true;
    return false;
}

using WaypointDetectorTest = TrackWorld;

// Who counts as the player: the tag of the topmost ancestor of the entering
// collider's object, whatever the collider's own object is tagged.
struct PasserCase {
    const char* name;
    const char* rootTag;
    bool isColliderOnChild;
    const char* childTag;
    // The third case is the telling one: a collider tagged "Player" under an untagged root must
    // not pass.
    bool passes;
};

void PrintTo(const PasserCase& c, std::ostream* os) { *os << c.name; }

const PasserCase kPasserCases[] = {
    {"PlayerBody", "Player", false, "", true},
    {"UntaggedPartOfThePlayer", "Player", true, "Untagged", true},
    {"PlayerTaggedPartOfSomethingElse", "Untagged", true, "Player", false},
    {"SomethingElse", "Untagged", false, "", false},
};

class WhoPassesAGate : public TrackWorld, public ::testing::WithParamInterface<PasserCase> {};

TEST_P(WhoPassesAGate, IsDecidedByTheTopmostAncestorsTag) {
    const PasserCase& c = GetParam();
    buildTrack();
    GameObject* visitor = create("Visitor");
    visitor->setTag(c.rootTag);
    visitor->transform().setPosition({0, 10, -20});
    // flyInto moves `body`, so the visitor takes the drone's place. Without gravity it stays where
    // it is put.
    body = visitor->addComponent<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
    GameObject* holder = visitor;
    if (c.isColliderOnChild) {
        holder = create("Part", visitor);
        holder->setTag(c.childTag);
    }
    holder->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 0.5f, 0.5f}; });
    stepFrames(1);
    // The detector made its box a trigger: the visitor is not stopped by it.
    EXPECT_TRUE(part(track.gates[0], "Detector")->getComponent<BoxCollider>()->isTrigger);

    flyInto(0);
    EXPECT_EQ(track.manager->waypointCounter(), c.passes ? 1 : 0);
    EXPECT_EQ(chimesOf(track.gates[0]), c.passes ? 1 : 0);
    // A pass disarms gate 0; a visitor who does not count leaves it armed.
    EXPECT_EQ(isArmed(track.gates[0]), !c.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhoPassesAGate, ::testing::ValuesIn(kPasserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaypointDetectorTest, GateWithoutSoundLogsItAndStillAdvances) {
    buildTrack({.withoutSound = {1}});
    EXPECT_TRUE(logged().contains(LogLevel::Error,
                                  std::string(kNoSound) + "'Track/Gate1' has no child named \"sound\""));
    // A single error: the three gates that have a sound must not complain.
    EXPECT_EQ(logged().texts(LogLevel::Error).size(), 1u);
    makePlayerDrone();
    stepFrames(1);

    flyInto(0);
    flyInto(1);
    flyInto(2);
    // Gate 1 has no chime to count, so the counter is what proves its pass.
    EXPECT_EQ(track.manager->waypointCounter(), 3);
    EXPECT_EQ(chimesOf(track.gates[0]), 1);
    EXPECT_EQ(chimesOf(track.gates[2]), 1);
    EXPECT_TRUE(isArmed(track.gates[3]));
}

TEST_F(WaypointDetectorTest, DetectorOutsideATrackLogsAndOnlyPlaysItsSound) {
    GameObject* gate = create("LoneGate");
    // Kept off while it is filled: fillGate adds the detector before the sound, and a detector
    // that woke at once could not find it.
    gate->setActive(false);
    fillGate(scene(), gate, std::make_shared<Material>(), true, false);
    gate->setActive(true);
    EXPECT_TRUE(loggedErrorStartingWith(logged(), kNoTrack));
    EXPECT_FALSE(loggedErrorStartingWith(logged(), kNoSound));

    GameObject* bare = create("BareDetector");
    // Without a parent there is no gate in which to look for a sound.
    bare->addComponent<BoxCollider>();
    bare->addComponent<WaypointDetector>();
    EXPECT_TRUE(loggedErrorStartingWith(logged(), std::string(kNoSound) + "'BareDetector' has no parent gate"));

    makePlayerDrone();
    stepFrames(1);
    body->setPosition(gate->transform().position());
    stepFrames(1);
    EXPECT_EQ(chimesOf(gate), 1);
    EXPECT_TRUE(part(gate, "Detector")->activeSelf()) << "no track switched it off";
}

TEST_F(WaypointDetectorTest, DroneWithSeveralCollidersPassesOnce) {
    buildTrack();
    makePlayerDrone();
    // Two more boxes, at x = -0.3 and 0.3, well inside the 4-wide trigger. They enter in the same
    // step, and counting each collider would advance the track more than once.
    for (float x : {-0.3f, 0.3f}) {
        GameObject* arm = create("Arm", body->gameObject());
        arm->transform().setLocalPosition({x, 0, 0});
        arm->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.2f, 0.2f, 0.2f}; });
    }
    stepFrames(1);
    flyInto(0);
    EXPECT_EQ(track.manager->waypointCounter(), 1);
    EXPECT_EQ(chimesOf(track.gates[0]), 1);
}

}  // namespace
