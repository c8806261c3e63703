/*
 * Works out where the player's documents, pictures and data go, from environment variables, the
 * user-dirs.dirs file and the home folder. A lookup tries its sources in turn and the first usable
 * answer ends it; the helpers return an empty optional to pass the question on. Nothing is cached,
 * so a call sees the environment and the file as they are at that moment.
 */
#include "platform/core/user_folders.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/file_system.h"

namespace fs = std::filesystem;

namespace {

// Unset and empty both give nullopt. The value is copied because a later change to the environment
// may invalidate the pointer from getenv.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// XDG base folders count only when absolute; a relative one is to be ignored.
std::optional<fs::path> absoluteEnvironment(const char* name) {
    auto value = environment(name);
    if (!value || !fs::path(*value).is_absolute()) return std::nullopt;
    return fs::path(*value);
}

// Tries HOME, then the current folder, then "."; the error_code overload keeps an unreadable
// current folder from throwing.
fs::path homeFolder() {
    if (auto home = environment("HOME")) return *home;
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? fs::path(".") : current;
}

// "$HOME/x" and "${HOME}/x" start at the home folder; anything else is taken as is.
fs::path expandHome(std::string_view value, const fs::path& home) {
    for (std::string_view prefix : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
        if (value.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = value.substr(prefix.size());
        if (!rest.empty() && rest.front() != '/') continue;   // "$HOMEWORK" is not "$HOME"
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        // The slashes had to go first, because joining an absolute right side would discard home:
        // "$HOME/Music" with home /home/me leaves "Music" and gives /home/me/Music.
        return rest.empty() ? home : home / fs::path(rest);
    }
    return fs::path(value);
}

// One line of user-dirs.dirs, written by xdg-user-dirs-update as
// XDG_DOCUMENTS_DIR="$HOME/Documents" (or an absolute path). A missing or
// unreadable file simply means no answer.
std::optional<fs::path> fromUserDirs(const fs::path& home, std::string_view variable) {
    const fs::path configHome = absoluteEnvironment("XDG_CONFIG_HOME").value_or(home / ".config");
    Result<std::vector<std::string>> lines = readAllLines(configHome / "user-dirs.dirs", FileSizeLimit::kUserDirs);
    if (!lines) return std::nullopt;

    // The "=" keeps a longer variable name with the same beginning from matching.
    const std::string key = std::string(variable) + "=";
    std::optional<fs::path> found;
    for (std::string_view line : lines.value()) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.substr(0, key.size()) != key) continue;
        std::string_view value = line.substr(key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.empty()) continue;
        fs::path path = expandHome(value, home);
        if (path.is_absolute()) found = path;   // the last line wins, as in a shell
    }
    return found;
}

}  // namespace

fs::path xdgUserFolder(const char* overrideVariable, const char* xdgVariable, const char* fallbackName) {
    const fs::path home = homeFolder();
    if (auto own = environment(overrideVariable)) return *own;
    // Unlike the override, which is returned as written, this value may start with $HOME; if it is
    // still relative after that, the search goes on to the file.
    if (auto xdg = environment(xdgVariable)) {
        fs::path path = expandHome(*xdg, home);
        if (path.is_absolute()) return path;
    }
    if (auto fromFile = fromUserDirs(home, xdgVariable)) return *fromFile;
    return home / fallbackName;
}

UserFolders UserFolders::fromEnvironment() {
    const fs::path home = homeFolder();
    UserFolders folders;
    folders.documents = xdgUserFolder("DRONESIM_DOCUMENTS_DIR", "XDG_DOCUMENTS_DIR", "Documents");
    folders.pictures = xdgUserFolder("DRONESIM_PICTURES_DIR", "XDG_PICTURES_DIR", "Pictures");

    // The override names the folder itself, while the XDG and home locations are shared between
    // programs and so get a subfolder.
    if (auto data = environment("DRONESIM_DATA_DIR"))
        folders.data = *data;
    else if (auto xdgData = absoluteEnvironment("XDG_DATA_HOME"))
        folders.data = *xdgData / "dronesim";
    else
        folders.data = home / ".local" / "share" / "dronesim";
    return folders;
}

UserFolders UserFolders::at(fs::path documents, fs::path data, fs::path pictures) {
    // Must come before documents is moved from: /tmp/run/docs gives /tmp/run/pictures.
    if (pictures.empty()) pictures = documents.parent_path() / "pictures";
    return UserFolders{std::move(documents), std::move(data), std::move(pictures)};
}
