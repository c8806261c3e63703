#pragma once
// An engine with nothing but the fixed clock, for benchmarks that build
// their own small world in code and add only the services they measure.
#include <filesystem>
#include <memory>

#include "platform/core/engine.h"

namespace bench {

// Frames and physics steps both `stepSeconds` long, so each frame runs one
// step; no console log; stored settings and documents in a scratch folder.
inline std::unique_ptr<Engine> bareEngine(float stepSeconds, bool isHeadless = true) {
    EngineOptions options;
    options.clock = std::make_unique<FixedClock>(stepSeconds);
    const auto folder = std::filesystem::temp_directory_path() / "dronesim-bench";
    options.folders = UserFolders::at(folder / "documents", folder / "data");
    options.logToConsole = false;
    options.isHeadless = isHeadless;
    auto engine = std::make_unique<Engine>(std::move(options));
    engine->time().setFixedDeltaTime(stepSeconds);
    return engine;
}

}  // namespace bench
