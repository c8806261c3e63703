#include "scene/pictures_folder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/file_system.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

fs::path homeFolder() {
    if (auto home = environment("HOME")) return *home;
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? fs::path(".") : current;
}

// "$HOME/x" and "${HOME}/x" start at the home folder; anything else is as given.
fs::path expandHome(std::string_view value, const fs::path& home) {
    for (std::string_view prefix : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
        if (value.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = value.substr(prefix.size());
        if (!rest.empty() && rest.front() != '/') continue;   // "$HOMER" is not "$HOME"
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        return rest.empty() ? home : home / fs::path(rest);
    }
    return fs::path(value);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// user-dirs.dirs as xdg-user-dirs-update writes it: XDG_PICTURES_DIR="$HOME/Pictures".
// A missing or unreadable file is no answer; the last valid line wins, as in a shell.
std::optional<fs::path> picturesFromUserDirs(const fs::path& home) {
    fs::path configHome = home / ".config";
    if (auto xdg = environment("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) configHome = *xdg;
    Result<std::vector<std::string>> lines = readAllLines(configHome / "user-dirs.dirs");
    if (!lines) return std::nullopt;

    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::optional<fs::path> found;
    for (std::string_view line : lines.value()) {
        line = trimmed(line);
        if (line.substr(0, kKey.size()) != kKey) continue;
        std::string_view value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.empty()) continue;
        fs::path path = expandHome(value, home);
        if (path.is_absolute()) found = path;
    }
    return found;
}

}  // namespace

fs::path picturesFolder() {
    if (auto own = environment("DRONESIM_PICTURES_DIR")) return *own;
    const fs::path home = homeFolder();
    if (auto xdg = environment("XDG_PICTURES_DIR")) {
        fs::path path = expandHome(*xdg, home);
        if (path.is_absolute()) return path;
    }
    if (auto fromFile = picturesFromUserDirs(home)) return *fromFile;
    return home / "Pictures";
}
