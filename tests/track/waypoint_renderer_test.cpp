/*
 * Checks the guide line drawn through a track's gates, the builder that keeps it and the gates up
 * to date, the camera position given to the line's material, and the anchor spheres of the
 * authoring view. Most tests build a track, add the renderer with addGuideLine, change something
 * and compare the line with one worked out afresh from the anchors. Several tests first write
 * values by hand: if these survive a frame, nothing was redrawn or searched again. Expected lines
 * follow `track.gates`, so a test that adds, swaps or reorders gates must keep that list in step.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/render/gizmo_drawer.h"
#include "platform/render/line_renderer.h"
#include "track/line_renderer_shader.h"
#include "track/waypoint_renderer.h"
#include "track/waypointe_renderer_builder.h"
#include "track_world.h"

namespace {

// Allows for float rounding, as the line and the expected points may be calculated in a different
// order.
void expectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class GuideLineWorld : public TrackWorld {
protected:
    // The renderer (and, when asked, the builder) on the track's root object.
    LineRenderer* addGuideLine(int pointsInAPath = 5, bool withBuilder = false) {
        // The point count is set in the initialiser, so the renderer has it from the start.
        track.root->addComponent<WaypointRenderer>([&](WaypointRenderer& r) { r.pointsInAPath = pointsInAPath; });
        if (withBuilder) track.root->addComponent<WaypointeRendererBuilder>();
        // The line is looked up after a frame, and the result is null if the renderer did not add
        // one.
        stepFrames(1);
        return track.root->getComponent<LineRenderer>();
    }
    // World position, as the line's points are compared in world space. The anchor must exist,
    // because the lookup is not checked for null.
    Vector3 anchor(int gate, const char* name) const {
        return track.gates[static_cast<std::size_t>(gate)]->findChild(name)->transform().position();
    }
    // Where the line's points must be: segment i runs from the previous gate's
    // "p1" (the first gate's own "p0") through "pm0" to "p1", sampled at the
    // middles of n steps.
    std::vector<Vector3> expectedLine(int gates, int n) const {
        // Reads the anchors as they stand now, so call it after a change to get the new line and
        // before it to keep the old one.
        std::vector<Vector3> out;
        for (int i = 0; i < gates; ++i) {
            // Joining at the previous "p1" leaves no gap between segments. The fixtures set "p0"
            // off that point, so a line using a later gate's own "p0" fails.
            const Vector3 a = i == 0 ? anchor(0, "p0") : anchor(i - 1, "p1");
            const Vector3 b = anchor(i, "pm0");
            const Vector3 c = anchor(i, "p1");
            for (int j = 0; j < n; ++j) {
                // For n = 5 this gives t = 0.1, 0.3, 0.5, 0.7 and 0.9, so no sample falls on an
                // anchor at either end. For n = 0 the loop does not run and nothing is divided by
                // zero.
                const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(n);
                // Quadratic Bézier weights, which add up to 1: at t = 0.1 they are 0.81, 0.18 and
                // 0.01.
                out.push_back(a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t));
            }
        }
        return out;
    }
    void expectLine(const LineRenderer& line, const std::vector<Vector3>& expected) {
        // Ends the helper on a wrong count, so the loop does not ask for points the line does not
        // have.
        ASSERT_EQ(line.positionCount(), static_cast<int>(expected.size()));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expectNear(line.getPosition(static_cast<int>(k)), expected[k], "point " + std::to_string(k));
    }
};

struct LineCase {
    const char* name;
    int gates;
    int pointsInAPath;
    // Gates times points per gate, written out so that the count is also checked apart from
    // expectedLine.
    int pointCount;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

const LineCase kLineCases[] = {
    {"OneGateFivePoints", 1, 5, 5},
    {"ThreeGatesFifteenPoints", 3, 5, 15},
    {"OnePointPerGate", 3, 1, 3},
    {"NoPointsPerGate", 3, 0, 0},
};

class GuideLine : public GuideLineWorld, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GuideLine, SamplesEachGatesSegmentJoinedAtThePreviousEnd) {
    const LineCase& c = GetParam();
    buildTrack({.gates = c.gates});
    LineRenderer* line = addGuideLine(c.pointsInAPath);
    // Stops here on null, because the line is dereferenced below.
    ASSERT_NE(line, nullptr) << "the renderer adds its line";
    EXPECT_EQ(line->positionCount(), c.pointCount);
    expectLine(*line, expectedLine(c.gates, c.pointsInAPath));
    // Start anchors after the first gate play no part and are switched off.
    EXPECT_TRUE(track.gates[0]->findChild("p0")->activeSelf());
    for (int i = 1; i < c.gates; ++i)
        EXPECT_FALSE(track.gates[static_cast<std::size_t>(i)]->findChild("p0")->activeSelf()) << "gate " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideLineWorld, SingleSampleSitsHalfwayAlongTheCurve) {
    buildTrack({.gates = 1});
    // One sample gives t = 0.5. The expected point below is worked out by hand, for example y =
    // 10.5 / 4 + 11 / 2 + 10 / 4 = 10.625, and so checks the curve without expectedLine.
    LineRenderer* line = addGuideLine(1);
    // t = 0.5: a quarter of p0, half of pm0, a quarter of p1 (track at y = 10).
    expectNear(line->getPosition(0), {0.75f, 10.625f, 0}, "the one point");
}

TEST_F(GuideLineWorld, MovingAControlAnchorBendsTheLineOnTheNextFrame) {
    buildTrack({.gates = 3});
    // No builder here: the renderer has to notice the moved anchor by itself.
    LineRenderer* line = addGuideLine();
    track.gates[1]->findChild("pm0")->transform().setLocalPosition({-4, 3, 1});
    stepFrames(1);
    expectLine(*line, expectedLine(3, 5));
    // Point 7 is sample 2 of gate 1's segment, as 7 = 5 + 2. Both end anchors have x = 0, so half
    // of -4 is left.
    EXPECT_NEAR(line->getPosition(7).x, -2, 1e-4f) << "t = 0.5 of the bent segment: half of pm0's x";
}

TEST_F(GuideLineWorld, IncompleteAnchorsDrawNoLineAndSayOnce) {
    buildTrack({.gates = 3});
    LineRenderer* line = addGuideLine(5, true);
    track.gates[1]->findChild("pm0")->destroy();
    // Several frames, so a warning repeated in each would be counted more than once.
    stepFrames(3);
    EXPECT_EQ(line->positionCount(), 0);
    int warnings = 0;
    for (const auto& text : logged().texts(LogLevel::Warning)) warnings += text.starts_with("WaypointRenderer: the gates");
    EXPECT_EQ(warnings, 1);

    // A new object with the old name and offset is enough to bring the line back.
    create("pm0", track.gates[1])->transform().setLocalPosition(kPm0);
    stepFrames(2);
    expectLine(*line, expectedLine(3, 5));
}

TEST_F(GuideLineWorld, GatesWithoutAnchorsGiveAnEmptyLine) {
    buildTrack({.gates = 3, .hasAnchors = false});
    LineRenderer* line = addGuideLine();
    stepFrames(2);
    EXPECT_EQ(line->positionCount(), 0);
    // Gates with no anchors at all are a track without a guide line, not a fault, so nothing is
    // reported. One missing anchor among others is.
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());
}

// ---------------------------------------------------------------- builder

TEST_F(GuideLineWorld, BuilderKeepsTheLineAndTheGatesInStepEveryFrame) {
    buildTrack();
    LineRenderer* line = addGuideLine(5, true);
    // Captures by reference and walks `track.gates` at the time of the call, so a gate added later
    // is checked too.
    auto expectGates = [&](float range, float volume) {
        for (GameObject* gate : track.gates) {
            EXPECT_FLOAT_EQ(lightOf(gate, 0).range, range) << gate->name();
            EXPECT_FLOAT_EQ(lightOf(gate, 1).range, range) << gate->name();
            EXPECT_FLOAT_EQ(part(gate, "sound")->getComponent<AudioSource>()->volume(), volume) << gate->name();
        }
    };
    stepFrames(3);
    // Four gates with five points each.
    EXPECT_EQ(line->positionCount(), 20);
    expectGates(3, 1);   // no object named "TrackManager" yet: the gates keep their scene values

    // The builder finds the track by this name. From then on the gates take the manager's own
    // values, 10 and 0.2, which buildTrack leaves alone.
    track.root->setName("TrackManager");
    stepFrames(2);
    expectGates(10, 0.2f);
    track.manager->lightRange = 25;
    track.manager->waypointSound = 0.7f;
    stepFrames(1);
    expectGates(25, 0.7f);

    // A gate added while running joins the line and the track at once.
    GameObject* added = create("Gate4", track.root);
    // The fifth place in a row with 10 m spacing.
    added->transform().setLocalPosition({0, 0, 40});
    fillGate(scene(), added, track.gateMaterial, true, true);
    // Both expectGates and expectedLine go by this list, so the new gate is covered from here on.
    track.gates.push_back(added);
    stepFrames(1);
    EXPECT_EQ(line->positionCount(), 25);
    expectLine(*line, expectedLine(5, 5));
    EXPECT_EQ(track.manager->waypointArray.size(), 5u);
    expectGates(25, 0.7f);

    // Switching it off does not stop it.
    auto* builder = track.root->getComponent<WaypointeRendererBuilder>();
    builder->setEnabled(false);
    EXPECT_TRUE(builder->isActiveAndEnabled());
    track.manager->lightRange = 4;
    stepFrames(1);
    expectGates(4, 0.7f);

    // Values are pushed when they change, not rewritten every frame; the
    // track's own operations still write them at once.
    Light& byHand = *part(track.gates[2], "lights")->child(1)->getComponent<Light>();
    // Differs from the track's 4 on purpose: it stays, because the track's own value did not
    // change.
    byHand.range = 1;
    stepFrames(1);
    EXPECT_FLOAT_EQ(byHand.range, 1);
    track.manager->LightRangeUpdate();
    expectGates(4, 0.7f);
    byHand.range = 1;
    part(track.gates[0], "sound")->getComponent<AudioSource>()->setVolume(0.05f);
    // Changing the sound alone writes both values again: the range of 1 set by hand above is back
    // at 4 in the check below.
    track.manager->waypointSound = 0.6f;
    stepFrames(1);
    expectGates(4, 0.6f);
}

// The builder hands the line new points only when the track changed: points
// written over the line by hand survive a frame in which nothing moved.
struct RedrawCase {
    const char* name;
    // Runs after the line has been overwritten by hand and before the one frame in which the
    // builder may react.
    std::function<void(Scene&, TestTrack&)> change;
    bool isRedrawn;
    // This and the next field are used only when a redraw is expected. pointsAfter is per gate,
    // and its default matches the 5 given to addGuideLine.
    int gatesAfter;
    int pointsAfter = 5;
};

void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

// The first two cases must leave the line alone, the second even though the scene has changed.
// Each of the others alters the gates, their order, their place or the sampling.
const RedrawCase kRedrawCases[] = {
    {"NothingChanged", [](Scene&, TestTrack&) {}, false, 4},
    {"OtherObjectAdded", [](Scene& scene, TestTrack&) { scene.createObject("Elsewhere"); }, false, 4},
    {"GateMoved", [](Scene&, TestTrack& t) { t.gates[2]->transform().setLocalPosition({3, 1, 7}); }, true, 4},
    {"TrackMoved", [](Scene&, TestTrack& t) { t.root->transform().setPosition({0, 12, 0}); }, true, 4},
    {"TrackTurned", [](Scene&, TestTrack& t) { t.root->transform().setLocalEulerAngles({0, 90, 0}); }, true, 4},
    {"AnchorMoved",
     [](Scene&, TestTrack& t) { t.gates[1]->findChild("p1")->transform().setLocalPosition({2, -1, 3}); }, true, 4},
    {"PointsPerGateChanged",
     [](Scene&, TestTrack& t) { t.root->getComponent<WaypointRenderer>()->pointsInAPath = 3; }, true, 4, 3},
    {"GateTakenOutAndPutBackLast",
     [](Scene&, TestTrack& t) {
         // The same objects in a new order: only the walk can tell.
         t.gates[1]->setParent(nullptr);
         // Putting the gate back makes it the last child, so the line has to visit the gates as 0,
         // 2, 3, 1.
         t.gates[1]->setParent(t.root);
         // Brings the test's own list into the same order: { 0, 1, 2, 3 } becomes { 0, 2, 3, 1 }.
         std::rotate(t.gates.begin() + 1, t.gates.begin() + 2, t.gates.end());
     },
     true, 4},
    {"GateAdded",
     [](Scene& scene, TestTrack& t) {
         GameObject* added = scene.createObject("Gate4", t.root);
         added->transform().setLocalPosition({0, 0, 40});
         fillGate(scene, added, t.gateMaterial, true, true);
         t.gates.push_back(added);
     },
     true, 5},
};

class GuideLineRedraw : public GuideLineWorld, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(GuideLineRedraw, BuilderRedrawsOnlyWhenTheGatesChange) {
    const RedrawCase& c = GetParam();
    buildTrack();
    LineRenderer* line = addGuideLine(5, true);
    stepFrames(1);
    // As many points as the real line has, 4 × 5, so the count cannot give the change away. All
    // lie on one spot, which no curve through these gates matches.
    const std::vector<Vector3> byHand(20, Vector3{9, 9, 9});
    line->setPositions(byHand);

    c.change(scene(), track);
    stepFrames(1);
    if (c.isRedrawn) {
        // Worked out after the change, from the anchors where they are now.
        expectLine(*line, expectedLine(c.gatesAfter, c.pointsAfter));
    } else {
        expectLine(*line, byHand);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideLineRedraw, ::testing::ValuesIn(kRedrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refresh right after a write must see it, whatever was written and
// however the anchor is followed: no frame runs in between.
struct AtOnceCase {
    const char* name;
    // An anchor whose transform a physics body follows is read, not listened to.
    bool hasColliderOnAnchor;
    // Applied twice by the test, so it must still work on a track it has already changed.
    std::function<void(Scene&, TestTrack&)> change;
};

void PrintTo(const AtOnceCase& c, std::ostream* os) { *os << c.name; }

const AtOnceCase kAtOnceCases[] = {
    {"AnchorMoved", false,
     [](Scene&, TestTrack& t) { t.gates[2]->findChild("pm0")->transform().setLocalPosition({5, 2, 1}); }},
    {"GateTurned", false, [](Scene&, TestTrack& t) { t.gates[1]->transform().setLocalEulerAngles({0, 45, 0}); }},
    {"TrackScaled", false, [](Scene&, TestTrack& t) { t.root->transform().setLocalScale({2, 1, 2}); }},
    {"TrackPutUnderAnotherObject", false,
     [](Scene& scene, TestTrack& t) {
         GameObject* stand = scene.createObject("Stand");
         stand->transform().setPosition({4, -2, 6});
         // The false keeps the local position, so the track moves with its new parent, from (0,
         // 10, 0) to (4, 8, 6).
         t.root->setParent(stand, false);
     }},
    {"FollowedByPhysicsAnchorMoved", true,
     [](Scene&, TestTrack& t) { t.gates[1]->findChild("p1")->transform().setLocalPosition({-2, 4, 2}); }},
    {"FollowedByPhysicsGateMoved", true,
     [](Scene&, TestTrack& t) { t.gates[1]->transform().setLocalPosition({3, 0, 12}); }},
};

class GuideLineAtOnce : public GuideLineWorld, public ::testing::WithParamInterface<AtOnceCase> {};

TEST_P(GuideLineAtOnce, RefreshAfterAWriteRedrawsInTheSameFrame) {
    const AtOnceCase& c = GetParam();
    buildTrack();
    if (c.hasColliderOnAnchor)
        track.gates[1]->findChild("p1")->addComponent<BoxCollider>([](BoxCollider& b) { b.isTrigger = true; });
    LineRenderer* line = addGuideLine(5, true);
    stepFrames(2);
    auto* renderer = track.root->getComponent<WaypointRenderer>();

    c.change(scene(), track);
    // Called directly, with no frame since the write, so the renderer cannot count on a per-frame
    // check to learn of it.
    renderer->refreshLine();
    expectLine(*line, expectedLine(4, 5));
    // Written again after the refresh: the next refresh sees that as well.
    c.change(scene(), track);
    // The change above may write the same values as before. This anchor gets a new position, so
    // the second refresh has something to find.
    track.gates[3]->findChild("pm0")->transform().setLocalPosition({-6, 0, 1});
    renderer->refreshLine();
    expectLine(*line, expectedLine(4, 5));
    // In the physics cases a body and the line both depend on one anchor's transform, and that
    // must not log an error.
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideLineAtOnce, ::testing::ValuesIn(kAtOnceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The builder looks at the gates again (the renderer's set-up, which switches
// the later "p0" anchors off, and the track's search for its lights and
// sounds, which pushes the range onto them) exactly when the tree under the
// track changed. A pack of drones changes the rest of the scene in most
// frames; none of that may cost a search.
struct LookAgainCase {
    const char* name;
    // `world` is an object outside the track whose first child, "Spark", carries a Light, so cases
    // may use child(0) and its Light.
    std::function<void(Scene&, TestTrack&, GameObject* world)> change;
    bool isUnderTrack;
};

void PrintTo(const LookAgainCase& c, std::ostream* os) { *os << c.name; }

// The first group changes the scene around the track and must cost no search; the second changes
// something below the track's root, or on it. Putting the track under another parent belongs to
// the first, as the tree beneath its root stays the same.
const LookAgainCase kLookAgainCases[] = {
    {"NothingChanged", [](Scene&, TestTrack&, GameObject*) {}, false},
    {"RootCreated", [](Scene& scene, TestTrack&, GameObject*) { scene.createObject("Spark"); }, false},
    {"ChildCreatedElsewhere", [](Scene& scene, TestTrack&, GameObject* world) { scene.createObject("Spark", world); },
     false},
    {"SparkCopiedElsewhere",
     [](Scene& scene, TestTrack&, GameObject* world) { scene.instantiate(*world->child(0), world); }, false},
    {"ObjectDestroyedElsewhere", [](Scene&, TestTrack&, GameObject* world) { world->child(0)->destroy(); }, false},
    {"ComponentAddedElsewhere", [](Scene&, TestTrack&, GameObject* world) { world->addComponent<Light>(); }, false},
    {"ComponentRemovedElsewhere",
     [](Scene&, TestTrack&, GameObject* world) { world->child(0)->getComponent<Light>()->destroy(); }, false},
    {"RenamedElsewhere", [](Scene&, TestTrack&, GameObject* world) { world->child(0)->setName("Ember"); }, false},
    {"MovedElsewhere", [](Scene&, TestTrack&, GameObject* world) { world->child(0)->setParent(nullptr); }, false},
    {"TrackPutUnderAnotherObject", [](Scene&, TestTrack& t, GameObject* world) { t.root->setParent(world); }, false},

    {"GateAdded",
     [](Scene& scene, TestTrack& t, GameObject*) {
         GameObject* added = scene.createObject("Gate4", t.root);
         added->transform().setLocalPosition({0, 0, 40});
         fillGate(scene, added, t.gateMaterial, true, true);
     },
     true},
    {"GateDestroyed", [](Scene&, TestTrack& t, GameObject*) { t.gates[3]->destroy(); }, true},
    {"GateRenamed", [](Scene&, TestTrack& t, GameObject*) { t.gates[3]->setName("Gate9"); }, true},
    {"GateMovedOut", [](Scene&, TestTrack& t, GameObject* world) { t.gates[3]->setParent(world); }, true},
    {"ObjectMovedIntoAGate",
     [](Scene&, TestTrack& t, GameObject* world) { world->child(0)->setParent(t.gates[0]); }, true},
    {"LightAddedUnderAGate",
     [](Scene& scene, TestTrack& t, GameObject*) {
         // Two levels below the gate, so watching the track's direct children would not be enough.
         scene.createObject("Top", t.gates[3]->findChild("lights"))->addComponent<Light>();
     },
     true},
    {"SoundAddedToAGatePart",
     [](Scene&, TestTrack& t, GameObject*) {
         auto quiet = [](AudioSource& s) { s.setPlayOnAwake(false); };
         t.gates[3]->findChild("NeonPole")->addComponent<AudioSource>(quiet);
     },
     true},
    {"GatePartComponentRemoved",
     [](Scene&, TestTrack& t, GameObject*) {
         t.gates[3]->findChild("NeonPole")->getComponent<MeshRenderer>()->destroy();
     },
     true},
    {"AnchorRenamed", [](Scene&, TestTrack& t, GameObject*) { t.gates[3]->findChild("pm0")->setName("pm0-old"); },
     true},
    {"ComponentAddedToTheTrack", [](Scene&, TestTrack& t, GameObject*) { t.root->addComponent<Light>(); }, true},
};

class BuilderLooksAgain : public GuideLineWorld, public ::testing::WithParamInterface<LookAgainCase> {};

TEST_P(BuilderLooksAgain, OnlyWhenTheTreeUnderTheTrackChanged) {
    const LookAgainCase& c = GetParam();
    buildTrack();
    // Without this name the builder would not find the track, and no range would be pushed to the
    // gates.
    track.root->setName("TrackManager");
    GameObject* world = create("World");
    create("Spark", world)->addComponent<Light>();
    addGuideLine(5, true);
    stepFrames(2);   // the builder binds the renderer and the track, then sets both up
    // The two marks sit in gates 2 and 1, while the cases alter gates 0 and 3, so no case destroys
    // or moves what is checked at the end.
    GameObject* spare = track.gates[2]->findChild("p0");
    // Shows that the set-up has already run once; otherwise switching the anchor on below would
    // prove nothing.
    ASSERT_FALSE(spare->activeSelf());
    spare->setActive(true);
    Light& byHand = *track.gates[1]->findChild("lights")->child(0)->getComponent<Light>();
    // The second mark. The track's range is unchanged, so the value stays at 1 unless the track
    // looks for its lights again.
    byHand.range = 1;

    c.change(scene(), track, world);
    stepFrames(2);   // a destroy lands at the end of the first
    // The set-up switches later "p0" anchors off, so the one switched on by hand stays on exactly
    // when no set-up ran.
    EXPECT_EQ(spare->activeSelf(), !c.isUnderTrack) << "the renderer's set-up ran again";
    EXPECT_FLOAT_EQ(byHand.range, c.isUnderTrack ? 10.0f : 1.0f) << "the track found its gates' parts again";
}

INSTANTIATE_TEST_SUITE_P(Cases, BuilderLooksAgain, ::testing::ValuesIn(kLookAgainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideLineWorld, PartsAddedUnderAGateGetTheTracksValues) {
    // Gate 2 starts without a sound, so that one can be added while the track is running.
    buildTrack({.withoutSound = {2}});
    track.root->setName("TrackManager");
    addGuideLine(5, true);
    stepFrames(2);
    Light* added = create("Top", track.gates[1]->findChild("lights"))->addComponent<Light>();
    auto* sound = create("sound", track.gates[2])->addComponent<AudioSource>([](AudioSource& s) {
        s.setPlayOnAwake(false);
        // Differs from the track's 0.2, so the check below passes only if the value was pushed.
        s.setVolume(1);
    });
    stepFrames(1);
    EXPECT_FLOAT_EQ(added->range, 10);
    EXPECT_FLOAT_EQ(sound->volume(), 0.2f);
    // Changed afterwards as well: the new parts must have joined the lists, not just received a
    // value once.
    track.manager->lightRange = 30;
    track.manager->waypointSound = 0.5f;
    stepFrames(1);
    EXPECT_FLOAT_EQ(added->range, 30);
    EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
}

// Without the builder the lists keep an anchor that left the track: the
// line must still notice when it is gone, though nothing under the track
// changes then.
TEST_F(GuideLineWorld, AnchorThatLeftTheTrackIsDroppedWhenDestroyed) {
    buildTrack();
    LineRenderer* line = addGuideLine(5);
    GameObject* anchor = track.gates[1]->findChild("p1");
    // Taken before the anchor leaves, because expectedLine looks for "p1" under its gate and would
    // not find it afterwards.
    const std::vector<Vector3> before = expectedLine(4, 5);
    anchor->setParent(nullptr);
    stepFrames(1);
    // The anchor keeps its place in the world when it leaves, so the line does not change yet.
    expectLine(*line, before);
    anchor->destroy();
    stepFrames(2);
    // One lost anchor empties the whole line, not just the segment it belonged to.
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(GuideLineWorld, CopiedTrackFollowsItsOwnAnchors) {
    buildTrack();
    addGuideLine(5, true);
    stepFrames(1);
    GameObject* copy = scene().instantiate(*track.root);
    // Original and copy run side by side for a frame, so the copy starts while the original's
    // anchors and line still exist.
    stepFrames(1);
    // Gone with the original: the anchors the copy was made following, and the
    // line it was drawing into (the copy then finds its own).
    track.root->destroy();
    stepFrames(2);
    // The helpers now have to read the copy, since the old root and its gates are destroyed.
    track.root = copy;
    // Relies on the gates being the first children of the root, in race order, as buildTrack
    // creates them.
    for (std::size_t i = 0; i < track.gates.size(); ++i) track.gates[i] = copy->child(i);

    track.gates[2]->findChild("pm0")->transform().setLocalPosition({1, 6, 0});
    stepFrames(1);
    expectLine(*copy->getComponent<LineRenderer>(), expectedLine(4, 5));
    // First one anchor was moved, now the whole copy: it must follow its own root as well as its
    // own anchors.
    copy->transform().setPosition({40, 10, 0});
    stepFrames(1);
    expectLine(*copy->getComponent<LineRenderer>(), expectedLine(4, 5));
}

TEST_F(GuideLineWorld, RemovedRendererHandsTheAnchorsTransformsBack) {
    buildTrack();
    addGuideLine(5, true);
    // The builder goes too, so nothing is left that could take hold of the anchors again.
    track.root->getComponent<WaypointeRendererBuilder>()->destroy();
    track.root->getComponent<WaypointRenderer>()->destroy();
    // The frame carries out both removals before a body is put on the anchor.
    stepFrames(1);
    // A body on an anchor needs the transform's one listener for itself.
    GameObject* anchor = track.gates[1]->findChild("pm0");
    anchor->addComponent<BoxCollider>([](BoxCollider& b) { b.isTrigger = true; });
    stepFrames(1);
    // A renderer that kept hold of the anchor would clash with the new body, and that would show
    // up as an error.
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

TEST_F(GuideLineWorld, MovingAnObjectAboveTheTrackRedrawsTheLine) {
    buildTrack();
    GameObject* stand = create("Stand");
    // The stand is at the origin and the local position is kept, so this does not move the track.
    track.root->setParent(stand, false);
    LineRenderer* line = addGuideLine(5, true);
    stepFrames(1);
    // Marks the line, so the final check cannot be met by points left over from before the move.
    line->setPositions(std::vector<Vector3>(20, Vector3{9, 9, 9}));
    // Nothing in the track itself is written here; its world position changes through its parent
    // alone.
    stand->transform().setPosition({5, 0, -2});
    stepFrames(1);
    expectLine(*line, expectedLine(4, 5));
}

TEST_F(GuideLineWorld, RenamedAnchorIsDroppedFromTheLineAtOnce) {
    buildTrack({.gates = 3});
    LineRenderer* line = addGuideLine(5, true);
    stepFrames(1);
    // The anchor stays where it is and changes only its name, so watching positions would not
    // reveal it. Anchors are found by name, and the track now lacks one.
    track.gates[2]->findChild("p1")->setName("p1-old");
    stepFrames(1);
    EXPECT_EQ(line->positionCount(), 0);
}

// ---------------------------------------------------------------- line material

TEST_F(GuideLineWorld, LineMaterialGetsTheMainCameraPositionForEveryUser) {
    auto material = std::make_shared<Material>(ShaderKind::Line, "Guide");
    GameObject* camera = create("Camera");
    // The tag marks this object as the main camera; it needs no other component for this test.
    camera->setTag("MainCamera");
    camera->transform().setPosition({1, 2, 3});
    GameObject* lineObject = create("Line");
    lineObject->addComponent<LineRenderer>([&](LineRenderer& l) { l.setSharedMaterial(material); });
    lineObject->addComponent<LineRendererShader>();
    // Shares the material but has no LineRendererShader, so it can get the position only through
    // the shared asset.
    GameObject* other = create("OtherLine");
    other->addComponent<LineRenderer>([&](LineRenderer& l) { l.setSharedMaterial(material); });

    stepFrames(1);
    // The position fills x, y and z, and w is 0.
    EXPECT_EQ(material->getVector("_PlayerPosition"), (Vector4{1, 2, 3, 0}));
    camera->transform().setPosition({-5, 0.5f, 9});
    stepFrames(1);
    // Read through the other line: had the first one been given a material of its own, this would
    // not show the new position.
    EXPECT_EQ(other->getComponent<LineRenderer>()->sharedMaterial()->getVector("_PlayerPosition"),
              (Vector4{-5, 0.5f, 9, 0}));
}

// ---------------------------------------------------------------- authoring view

TEST_F(GuideLineWorld, AnchorsAreDrawnAsRedSpheresUpToTheFirstMissingOne) {
    buildTrack({.gates = 3});
    addGuideLine();   // switches the later "p0" anchors off
    GizmoDrawer draw;
    draw.collect(scene());
    // Three anchors for the first gate and two for each later one, whose "p0" is switched off: 3 +
    // 2 + 2 = 7, in race order.
    std::vector<Vector3> expected = {anchor(0, "p0"), anchor(0, "pm0"), anchor(0, "p1"), anchor(1, "pm0"),
                                     anchor(1, "p1"), anchor(2, "pm0"), anchor(2, "p1")};
    ASSERT_EQ(draw.spheres().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        expectNear(draw.spheres()[k].center, expected[k], "sphere " + std::to_string(k));
        EXPECT_FLOAT_EQ(draw.spheres()[k].radius, 0.5f);
        EXPECT_EQ(draw.spheres()[k].color, (Color{1, 0, 0, 0.6f}));
    }

    track.gates[1]->findChild("pm0")->destroy();
    stepFrames(1);
    // Collected twice to show that the note is logged once, and cleared before each pass so that
    // the spheres of one pass are counted.
    for (int pass = 0; pass < 2; ++pass) {
        draw.clear();
        draw.collect(scene());
    }
    // Gate 0 gives 3, gate 1 none because its "p0" is off and "pm0" is missing, and gate 2 gives
    // 2. A gap ends its own gate but not the gates after it.
    EXPECT_EQ(draw.spheres().size(), 5u) << "gate 1 stops at its missing pm0, before its p1";
    const std::string note = "Gate 'Track/Gate1' has no anchor \"pm0\"; its anchors from there on are not drawn";
    int notes = 0;
    for (const auto& text : logged().texts(LogLevel::Info)) notes += text == note;
    EXPECT_EQ(notes, 1);
}

}  // namespace
