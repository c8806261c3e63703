#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "registry/game_registry.h"
#include "track/track_world.h"

// The scene files the game tests fly: the tuned quadcopter of
// assets/scenes/quad_test.json (on its pad, with the ground, crates and
// pillars) together with the test track tests/track/race_track.json (four
// gates in a ring at 10 m), whose own stand-in body is switched off so the
// quadcopter is the one "Player".
class GameSceneFiles : public SceneCatalog {
public:
    GameSceneFiles() : m_registry(gameComponentRegistry()) {}
    std::optional<std::string> nameAt(int) const override { return std::nullopt; }
    Status build(Engine&, Scene& scene, const std::string&) override {
        const auto tests = std::filesystem::path(DRONESIM_TESTS_DIR);
        // The drone's file first: its camera reference names the first "Main Camera".
        for (const auto& file : {tests.parent_path() / "assets/scenes/quad_test.json", tests / "track/race_track.json"})
            if (Result<LoadedScene> loaded = loadSceneFile(file, scene, m_registry); !loaded)
                return Status::failure(loaded.error());
        if (GameObject* standIn = scene.findByPath("Racer")) standIn->setActive(false);
        return Status::success();
    }

private:
    ComponentRegistry m_registry;
};

// A TrackWorld (physics, scripted input, null audio, advertising) running the
// scene above; `restart` keeps the data folder, as quitting the game does.
class GameWorld : public TrackWorld {
protected:
    void SetUp() override { loadRace(); }

    void loadRace(double frameSeconds = 0.02) {
        restart(frameSeconds);
        engine().setSceneCatalog(std::make_unique<GameSceneFiles>());
        const Status status = engine().loadSceneNow("race");
        ASSERT_TRUE(status) << status.error();
        track.root = scene().find("TrackManager");
        track.manager = track.root->getComponent<TrackManager>();
        track.gates = track.root->children();
        player = scene().findWithTag("Player");
        drone = player->getComponent<DroneMovement>();
        body = player->getComponent<Rigidbody>();
    }

    // Runs frames until `done()` or `frames` have run; the frames run.
    template <class Done>
    int runUntil(int frames, Done&& done) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return i;
            stepFrames(1);
        }
        return frames;
    }

    GameObject* player = nullptr;
};
