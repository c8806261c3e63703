/*
 * Loads a complete race track from its JSON file and flies one lap on it, to check that the
 * scene's parts are wired together. The catalog registers the component types and builds the
 * scene, the fixture loads it and collects the objects the helpers of TrackWorld work on, and the
 * test then checks the start, the lap's results and the adding of a gate.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "flight/flight_components.h"
#include "platform/platform_components.h"
#include "platform/render/line_renderer.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "track/track_components.h"
#include "track_world.h"

namespace {

// tests/track/race_track.json: four gates in a ring, made from a gate
// template, with the guide line, the labels and a player body.
class RaceTrackFile : public SceneCatalog {
public:
    // The loader creates components through this registry, so the types the file uses must be
    // registered before a build.
    RaceTrackFile() {
        registerPlatformComponents(m_registry);
        registerFlightComponents(m_registry);
        registerTrackComponents(m_registry);
    }
    std::optional<std::string> nameAt(int) const override { return std::nullopt; }
    // Ignores the scene name: whatever name is loaded, the same file is read.
    Status build(Engine&, Scene& scene, const std::string&) override {
        const auto file = std::filesystem::path(DRONESIM_TESTS_DIR) / "track" / "race_track.json";
        Result<LoadedScene> loaded = loadSceneFile(file, scene, m_registry);
        if (!loaded) return Status::failure(loaded.error());
        return Status::success();
    }

private:
    ComponentRegistry m_registry;
};

class RaceTrackScene : public TrackWorld {
protected:
    // The base set-up comes first, and the catalog must be in place before the load that asks it
    // for the scene. If the load fails, the assertion ends the set-up and the test body doesn't
    // run.
    void SetUp() override {
        TrackWorld::SetUp();
        engine().setSceneCatalog(std::make_unique<RaceTrackFile>());
        const Status status = engine().loadSceneNow("race_track");
        ASSERT_TRUE(status) << status.error();
        stepFrames(2);   // the builder binds the renderer and the track on its first frame
        track.root = scene().find("TrackManager");
        track.manager = track.root->getComponent<TrackManager>();
        // Takes every child of the track's root as a gate, in child order, so the file must keep
        // other objects out from under it.
        for (GameObject* gate : track.root->children()) track.gates.push_back(gate);
        track.gameOver = scene().findByPath("GameOver");
        body = scene().find("Racer")->getComponent<Rigidbody>();
    }
    Text* label(const std::string& name) { return scene().find("HUD/" + name)->getComponent<Text>(); }
};

TEST_F(RaceTrackScene, LoadsAndRacesALap) {
    // Checked before the lap, so these cover the load and the first two frames.
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
    EXPECT_TRUE(logged().texts(LogLevel::Warning).empty());
    ASSERT_EQ(track.gates.size(), 4u);
    EXPECT_TRUE(isArmed(track.gates[0]));
    EXPECT_EQ(colourOf(track.gates[1], "NeonPole"), kNext);
    // The builder pushed the scene's light range and volume onto the gates.
    EXPECT_FLOAT_EQ(lightOf(track.gates[3], 1).range, 12);
    EXPECT_FLOAT_EQ(part(track.gates[3], "sound")->getComponent<AudioSource>()->volume(), 0.5f);

    LineRenderer* line = track.root->getComponent<LineRenderer>();
    // Eight points for each of the four gates.
    EXPECT_EQ(line->positionCount(), 4 * 8);
    EXPECT_EQ(line->sharedMaterial()->getVector("_PlayerPosition"), (Vector4{0, 12, -15, 0}));

    flyLap(4);
    EXPECT_TRUE(track.gameOver->activeSelf());
    EXPECT_EQ(label("LapTime")->text, "0.30 sec");
    EXPECT_EQ(label("BestLap")->text, "0.30 sec");
    EXPECT_EQ(ads->requestCount(), 1);
    EXPECT_EQ(audio->started().size(), 4u);
    // The stored time is a number, not the rounded text of the label, hence the tolerance.
    EXPECT_NEAR(settings().getFloat(TrackManager::kBestLapKey), 0.3f, 1e-5f);

    // The gate template serves CreateWaypoint, as a scene's tool calls it.
    ASSERT_TRUE(track.manager->callMethod("CreateWaypoint", {}));
    stepFrames(1);
    // The four gates from the file plus the one just made.
    EXPECT_EQ(track.manager->waypointArray.size(), 5u);
}

}  // namespace
