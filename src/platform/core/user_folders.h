#pragma once
#include <filesystem>

// Where the game keeps the player's files: flight records under `documents`,
// stored settings under `data`. Nothing here creates the folders; whoever
// writes first creates what is missing.
struct UserFolders {
    std::filesystem::path documents;
    std::filesystem::path data;

    // From the environment, in this order of preference:
    //   documents: DRONESIM_DOCUMENTS_DIR, XDG_DOCUMENTS_DIR, the
    //     XDG_DOCUMENTS_DIR line of user-dirs.dirs (in XDG_CONFIG_HOME, else
    //     ~/.config), else ~/Documents;
    //   data: DRONESIM_DATA_DIR, XDG_DATA_HOME/dronesim, else
    //     ~/.local/share/dronesim.
    // Empty variables count as unset, and relative XDG paths are ignored as
    // the XDG rules require. Without HOME, "~" is the current folder. Reads
    // the environment, so call it from the main thread before workers start.
    static UserFolders fromEnvironment();
    // Fixed folders, for tests and tools.
    static UserFolders at(std::filesystem::path documents, std::filesystem::path data);
};

// One of the user's XDG folders: `overrideVariable` (ours; tests point it at
// a temporary folder), the XDG variable, its line of user-dirs.dirs, else
// ~/`fallbackName`. Empty variables count as unset; relative XDG paths are
// ignored. Reads the environment: main thread only.
std::filesystem::path xdgUserFolder(const char* overrideVariable, const char* xdgVariable, const char* fallbackName);
