// dronesim: the game and its command-line tools.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

struct RunOptions {
    bool isHeadless = false;
    int frames = 600;
    double dt = 1.0 / 60.0;
    std::string reportPath;
    std::uint64_t seed = 1;
};

// Runs the engine loop without a window for a fixed number of frames and
// writes what happened as JSON.
int runHeadless(const RunOptions& options) {
    if (!options.isHeadless) {
        std::cerr << "dronesim run: only --headless runs exist so far\n";
        return 2;
    }
    if (options.frames < 0 || !(options.dt > 0)) {
        std::cerr << "dronesim run: --frames must be 0 or more and --dt above 0\n";
        return 2;
    }
    EngineOptions engineOptions;
    engineOptions.clock = std::make_unique<FixedClock>(options.dt);
    engineOptions.seed = options.seed;
    engineOptions.isHeadless = true;
    Engine engine(std::move(engineOptions));
    auto capture = std::make_shared<LogCapture>();
    engine.log().addSink(capture);

    int frames = 0;
    for (; frames < options.frames && !engine.isQuitRequested(); ++frames) engine.runFrame();

    nlohmann::json report;
    report["frames"] = frames;
    report["time"] = engine.time().timeAsDouble();
    report["scene"] = engine.scene().name();
    report["log"] = nlohmann::json::array();
    for (const auto& e : capture->entries())
        report["log"].push_back({{"frame", e.frame}, {"level", logLevelName(e.level)}, {"text", e.text}});
    std::string text = report.dump(2) + "\n";
    if (options.reportPath.empty() || options.reportPath == "-") {
        std::cout << text;
    } else {
        std::ofstream out(options.reportPath, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::cerr << "dronesim run: cannot write the report to " << options.reportPath << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"dronesim - a quadcopter flight simulator: fly, race the gates, record and replay flights."};
    app.require_subcommand(0, 1);

    auto* play = app.add_subcommand("play", "Open the game window (the default).");
    RunOptions run;
    auto* runCommand = app.add_subcommand("run", "Run the simulation without a window and report what happened.");
    runCommand->add_flag("--headless", run.isHeadless, "Run without window, sound or GPU (required for now)");
    runCommand->add_option("--frames", run.frames, "Frames to run")->capture_default_str();
    runCommand->add_option("--dt", run.dt, "Duration of one frame in seconds")->capture_default_str();
    runCommand->add_option("--report", run.reportPath, "Write the JSON report to this file (default: standard output)");
    runCommand->add_option("--seed", run.seed, "Seed of the random generator")->capture_default_str();
    app.add_subcommand("version", "Print the version.")->callback([] { std::puts("dronesim 0.1.0"); });

    CLI11_PARSE(app, argc, argv);

    if (*runCommand) return runHeadless(run);
    if (*play || app.get_subcommands().empty()) {
        std::cerr << "dronesim: the game window is not part of this build yet; try 'dronesim run --headless'\n";
        return 1;
    }
    return 0;
}
