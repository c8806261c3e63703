#pragma once
#include <filesystem>

// Where the game keeps the player's files: flight records under `documents`,
// stored settings under `data`, screenshots under `pictures`. Nothing here
// creates the folders; whoever writes first creates what is missing.
struct UserFolders {
    std::filesystem::path documents;
    std::filesystem::path data;
    std::filesystem::path pictures;

    // From the environment, in this order of preference:
    //   documents: DRONESIM_DOCUMENTS_DIR, XDG_DOCUMENTS_DIR, the
    //     XDG_DOCUMENTS_DIR line of user-dirs.dirs (in XDG_CONFIG_HOME, else
    //     ~/.config), else ~/Documents;
    //   data: DRONESIM_DATA_DIR, XDG_DATA_HOME/dronesim, else
    //     ~/.local/share/dronesim;
    //   pictures: DRONESIM_PICTURES_DIR, then as documents with
    //     XDG_PICTURES_DIR, else ~/Pictures.
    // Empty variables count as unset, and relative XDG paths are ignored as
    // the XDG rules require. Without HOME, "~" is the current folder. Reads
    // the environment, so call it from the main thread before workers start.
    static UserFolders fromEnvironment();
    // Fixed folders, for runs, tests and tools. Without `pictures`, a
    // "pictures" folder beside `documents`, so that a test or tool that names
    // its two folders keeps its screenshots with them too.
    static UserFolders at(std::filesystem::path documents, std::filesystem::path data,
                          std::filesystem::path pictures = {});
};

// One of the user's XDG folders: `overrideVariable` (ours; tests point it at
// a temporary folder), the XDG variable, its line of user-dirs.dirs, else
// ~/`fallbackName`. Empty variables count as unset; relative XDG paths are
// ignored. Reads the environment: main thread only.
std::filesystem::path xdgUserFolder(const char* overrideVariable, const char* xdgVariable, const char* fallbackName);
