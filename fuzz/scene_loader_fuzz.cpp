// libFuzzer target for scene files: arbitrary bytes as the scene of a
// one-frame headless run, through the same entry point as
// `dronesim run --headless --scene FILE --frames 1`, with the game's
// components. A scene either runs, and the report is JSON, or is refused
// with exit status 1 and one line that names the file; never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"

namespace {

struct ScratchFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("scene-loader-fuzz-" + std::to_string(::getpid()) + ".json");
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path& scratchFile() {
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    HeadlessRunOptions options;
    options.scene = scratchFile().string();
    options.frames = 1;
    // No asset folder: the built-in input bindings, and no scene list to read.
    options.assetsFolder = scratchFile().parent_path() / "scene-loader-fuzz-no-assets";
    options.logToConsole = false;
    std::ostringstream report, problem;
    const int status = runHeadless(options, report, problem);
    if (status == kExitSuccess) {
        if (!nlohmann::json::accept(report.str())) std::abort();
    } else if (status == kExitBadData) {
        if (problem.str().find(scratchFile().string()) == std::string::npos) std::abort();
    } else {
        std::abort();
    }
    return 0;
}
