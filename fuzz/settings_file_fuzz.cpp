// libFuzzer target for the stored settings file: arbitrary bytes as
// settings.json. Whatever the file holds, the store keeps what it can, and
// its first save leaves a file that reads back whole with the same values,
// and (if the original was damaged) the original bytes aside, untouched.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"

namespace {

namespace fs = std::filesystem;

struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("settings-file-fuzz-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    fs::remove_all(scratchFolder(), ignored);
    fs::create_directories(scratchFolder(), ignored);
    const fs::path file = scratchFolder() / "settings.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    Log log;
    log.setConsoleEnabled(false);
    auto capture = std::make_shared<LogCapture>();
    log.addSink(capture);

    std::vector<std::pair<std::string, SettingValue>> kept;
    {
        SettingsStore store(file, log);
        kept = store.entries();
        for (const auto& [key, value] : kept) {
            if (!store.hasKey(key)) std::abort();
            (void)store.getFloat(key);
            (void)store.getInt(key);
            (void)store.getString(key);
        }
        // A damaged file stays as it is until a setting changes.
        if (contentsOf(file) != bytes) std::abort();
        store.setInt("fuzz probe", 1);
        if (!store.save()) std::abort();
    }
    const bool wasDamaged = !capture->texts(LogLevel::Warning).empty();
    if (wasDamaged != fs::exists(fs::path(file).concat(".corrupt"))) std::abort();
    if (wasDamaged && contentsOf(fs::path(file).concat(".corrupt")) != bytes) std::abort();

    capture->clear();
    SettingsStore again(file, log);
    if (!capture->entries().empty()) std::abort();   // what the store writes it reads without complaint
    auto expected = kept;
    std::erase_if(expected, [](const auto& entry) { return entry.first == "fuzz probe"; });
    expected.emplace_back("fuzz probe", 1);
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (again.entries() != expected) std::abort();
    return 0;
}
