#pragma once
// The game as the benchmarks run it: the shipped race scene (DRONESIM_BENCH_SCENE
// picks another; quad_test while the scene list has no race) on an engine
// with the headless runner's services and every game component type. The
// player's drone is flown by the demo pilot, as `--demo-pilot` does; in a
// scene without a player drone the sticks are held off centre instead, so
// every term of the flight model still works. The assisted drone (the
// assisted scene's player) reads sticks from a controller only, so one is
// connected for it: it climbs through the warm-up and then circles at a
// height on the held sticks, carried slowly downwind, off the scenery in
// the end (about 900 m in 40 game minutes).
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/input_settings.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/null_renderer.h"
#include "platform/scenes/asset_folder.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/services/advertising.h"
#include "platform/ui/ui_system.h"
#include "registry/game_registry.h"
#if __has_include("game/demo_pilot.h")
#include "game/demo_pilot.h"
#define DRONESIM_BENCH_HAS_GAME 1
#endif
#if __has_include("assisted/drone_main_script.h")
#include "assisted/drone_main_script.h"
#define DRONESIM_BENCH_HAS_ASSISTED 1
#endif

namespace bench {

[[noreturn]] inline void giveUp(const std::string& why) {
    std::cerr << "bench: " << why << "\n";
    std::exit(1);
}

struct GameWorldOptions {
    WorkerMode workerMode = WorkerMode::Lockstep;
    double frameSeconds = 1.0 / 60.0;
    // A scene folder of the benchmark's own (with its index.json) and the
    // scene to load from it; empty: the shipped scenes and pickScene.
    std::filesystem::path sceneFolder;
    std::string scene;
};

// Seconds on the steady clock since `since`.
inline double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class GameWorld {
public:
    explicit GameWorld(GameWorldOptions options = {}) {
        const std::filesystem::path assets = findAssetsFolder("");
        EngineOptions engineOptions;
        engineOptions.clock = std::make_unique<FixedClock>(options.frameSeconds);
        const auto folder = std::filesystem::temp_directory_path() / "dronesim-bench";
        engineOptions.folders = UserFolders::at(folder / "documents", folder / "data");
        engineOptions.workerMode = options.workerMode;
        engineOptions.isHeadless = true;
        engineOptions.logToConsole = false;
        engine = std::make_unique<Engine>(std::move(engineOptions));

        auto settings = loadInputSettings(assets / "input.json");
        if (!settings) giveUp(settings.error());
        // The headless runner's services, in its order.
        Input* input = engine->addService(std::make_unique<Input>(engine->log(), std::move(settings).value()));
        sticks = input->addDevice(std::make_unique<ScriptedInput>());
        sticks->setAxis("Horizontal_UpDown", -0.5f, 0);
        sticks->setAxis("Vertical", 0.3f, 0);
        sticks->setAxis("Horizontal", -0.2f, 0);
        sticks->setAxis("Horizontal_Right", 0.4f, 0);
        physics = engine->addService(std::make_unique<PhysicsWorld>());
        engine->addService(std::make_unique<NullAudio>());
        engine->addService(std::make_unique<NullRenderer>());
        engine->addService(std::make_unique<UiSystem>(*engine));
        engine->addService(std::make_unique<AdvertisingService>(*engine, makeAdProvider("none")));

        auto catalog = SceneFileCatalog::open(
            options.sceneFolder.empty() ? assets / "scenes" : options.sceneFolder, gameComponentRegistry());
        if (!catalog) giveUp(catalog.error());
        sceneName = options.scene.empty() ? pickScene(*catalog.value()) : options.scene;
        engine->setSceneCatalog(std::move(catalog).value());
        if (Status loaded = engine->loadSceneNow(sceneName); !loaded) giveUp(loaded.error());
#ifdef DRONESIM_BENCH_HAS_GAME
        isPiloted = handPlayerDroneToDemoPilot(engine->scene()) != nullptr;
#endif
#ifdef DRONESIM_BENCH_HAS_ASSISTED
        if (!isPiloted) isAssistedFlying = flyAssistedDrone(*input, options.frameSeconds);
#endif
    }

    // The drone that flies: the active one tagged "Player", else the first
    // active body.
    Rigidbody* playerBody() const {
        Rigidbody* first = nullptr;
        for (GameObject* object : engine->scene().allObjects()) {
            if (!object->activeInHierarchy()) continue;
            Rigidbody* body = object->getComponent<Rigidbody>();
            if (!body) continue;
            if (object->compareTag("Player")) return body;
            if (!first) first = body;
        }
        return first;
    }

    // The race scene when the list has it; DRONESIM_BENCH_SCENE overrides.
    static std::string pickScene(const SceneFileCatalog& catalog) {
        if (const char* chosen = std::getenv("DRONESIM_BENCH_SCENE"); chosen && *chosen) return chosen;
        return catalog.fileOf("race") ? "race" : "quad_test";
    }

    // What flies the player's drone, for a benchmark's label.
    std::string pilotLabel() const {
        if (isPiloted) return " + DemoPilot";
        return isAssistedFlying ? " + controller sticks" : " + held sticks";
    }

    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    ScriptedInput* sticks = nullptr;
    std::string sceneName;
    bool isPiloted = false;
    bool isAssistedFlying = false;

private:
#ifdef DRONESIM_BENCH_HAS_ASSISTED
    // Game seconds of full climb before the throttle goes to mid-stick, where
    // Arcade holds the height: about 25 m up, above the scenery's tops.
    static constexpr double kAssistedClimbSeconds = 2;

    bool flyAssistedDrone(Input& input, double frameSeconds) {
        DroneMainScript* drone = nullptr;
        for (GameObject* object : engine->scene().allObjects())
            if (object->activeInHierarchy() && object->compareTag("Player"))
                if ((drone = object->getComponent<DroneMainScript>())) break;
        if (!drone) return false;
        // Found at the drone's first frame: it looks for a controller again
        // then, because input had not polled when the scene enabled it.
        auto pad = ScriptedInput::fromJson(R"({"events": [], "controllers": ["Bench Controller"]})", "bench");
        if (!pad) giveUp(pad.error());
        input.addDevice(std::move(pad).value());
        // Pushed away is full throttle; centred, the hover band.
        sticks->setAxis("Right_Y", -0.6f, 0);
        sticks->setAxis("Right_Y", 0.0f, std::llround(kAssistedClimbSeconds / frameSeconds));
        sticks->setAxis("Right_X", 0.3f, 0);
        // Eight game minutes would empty the battery, and an empty battery
        // grounds the drone for the rest of a run; the drain is still computed.
        drone->batteryMaxTime = 1e6f;
        drone->batteryMinTime = 1e6f;
        return true;
    }
#endif
};

}  // namespace bench
