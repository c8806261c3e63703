// How the headless frame grows with drones and gates: the race scene's
// world with its track replaced by a ring of gates 20 m apart (heights
// between 3 and 9 m) and the player's drone joined by copies of itself, each
// flown by a demo pilot. Every drone is tagged "Player", so all of them fly
// for the one track: a pack chasing the gate the leader has to pass next.
// The scene is written from the shipped race.json at set-up, into a folder
// of its own.
//
// BM_ScalingFrame/drones:D/gates:G is one frame as BM_GameFrameHeadless
// times it (lockstep workers, 60 frames a game second), after 10 game
// seconds of flight so the pack has left the pad. BM_RaceFrame is the
// shipped race with one drone, the reference of the ratios scripts/bench
// prints: per added drone (8 against 1 at 100 gates) and per added 10 gates
// (100 against 50 with one drone). Run with
// --benchmark_enable_random_interleaving so all rows share the machine's
// moods; the figures use the thread's CPU time.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench_world.h"
#include "platform/math/mathf.h"

namespace {

constexpr int kFlightFrames = 600;
constexpr float kGateSpacingMetres = 20;
constexpr float kDroneSpacingMetres = 1.5f;
// Far enough ahead of the pad for the climb to the first gate.
constexpr float kFirstGateMetres = 25;

using Json = nlohmann::json;

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) bench::giveUp("cannot read " + file.string());
    return Json::parse(in);
}

// The race scene with `gates` gates on a ring that starts 25 m ahead of the
// pad, and `drones` drones side by side on it.
Json scalingScene(int drones, int gates) {
    Json scene = readJson(findAssetsFolder("") / "scenes" / "race.json");
    const float radius = kGateSpacingMetres * static_cast<float>(gates) / (2 * Mathf::kPi);
    for (Json& object : scene["objects"]) {
        if (object["name"] != "TrackManager") continue;
        Json ring = Json::array();
        for (int i = 0; i < gates; ++i) {
            const float angle = 2 * Mathf::kPi * static_cast<float>(i) / static_cast<float>(gates);
            const float x = radius * std::sin(angle);
            const float z = radius + kFirstGateMetres - radius * std::cos(angle);
            const float y = 6 + 3 * std::sin(4 * angle);
            Json gate = {{"template", "Gate"},
                         {"name", "Gate" + std::to_string(i)},
                         {"position", {x, y, z}},
                         {"euler", {0, 90 - angle * Mathf::kRad2Deg, 0}}};
            gate["children"] = Json::array({Json{{"name", "p0"}, {"position", {0, 0, -5}}},
                                            Json{{"name", "pm0"}, {"position", {0, 0, -0.5}}},
                                            Json{{"name", "p1"}, {"position", {0, 0, 4}}}});
            ring.push_back(gate);
        }
        object["children"] = ring;
    }
    Json copies = Json::array();
    for (const Json& object : scene["objects"]) {
        if (object["name"] != "Quadcopter") continue;
        for (int d = 1; d < drones; ++d) {
            Json copy = object;
            copy["name"] = "Racer " + std::to_string(d + 1);
            copy.erase("report");
            const float side = kDroneSpacingMetres * static_cast<float>((d + 1) / 2) * (d % 2 ? 1.0f : -1.0f);
            copy["position"] = {side, 0.02, 0};
            copy["components"].push_back({{"type", "DemoPilot"}});
            copies.push_back(copy);
        }
    }
    for (Json& copy : copies) scene["objects"].push_back(copy);
    return scene;
}

// Writes the scene into a folder of its own and loads it.
std::filesystem::path writeScene(int drones, int gates, std::string& name) {
    name = "scaling_" + std::to_string(drones) + "_" + std::to_string(gates);
    const auto folder = std::filesystem::temp_directory_path() / "dronesim-bench" / "scaling" / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".json")) << scalingScene(drones, gates).dump();
    std::ofstream(folder / "index.json") << Json{{"scenes", {name}}}.dump();
    return folder;
}

// Counters: `airborne`, the drones more than 1 m above the ground at the
// end, and `gates_passed` by all pilots, so a pack stuck on the pad or in
// a wall would show.
void runFrames(benchmark::State& state, bench::GameWorld& world) {
    world.engine->runFrames(kFlightFrames);
    for (auto _ : state) world.engine->runFrame();
#ifdef DRONESIM_BENCH_HAS_GAME
    int airborne = 0;
    int passed = 0;
    for (GameObject* object : world.engine->scene().allObjects()) {
        const auto* pilot = object->getComponent<DemoPilot>();
        if (!pilot || !pilot->isActiveAndEnabled()) continue;
        airborne += object->transform().position().y > 1;
        passed += pilot->gatesPassed;
    }
    state.counters["airborne"] = airborne;
    state.counters["gates_passed"] = passed;
#endif
}

void BM_ScalingFrame(benchmark::State& state) {
    const int drones = static_cast<int>(state.range(0));
    const int gates = static_cast<int>(state.range(1));
    bench::GameWorldOptions options;
    options.sceneFolder = writeScene(drones, gates, options.scene);
    bench::GameWorld world(options);
    runFrames(state, world);
    state.SetLabel(world.sceneName);
}
BENCHMARK(BM_ScalingFrame)
    ->ArgNames({"drones", "gates"})
    ->Args({1, 50})
    ->Args({1, 100})
    ->Args({8, 100})
    ->Repetitions(7)
    ->Unit(benchmark::kMicrosecond);

void BM_RaceFrame(benchmark::State& state) {
    bench::GameWorld world;
    runFrames(state, world);
    state.SetLabel(world.sceneName);
}
BENCHMARK(BM_RaceFrame)->Repetitions(7)->Unit(benchmark::kMicrosecond);

}  // namespace
