#pragma once
#include <filesystem>

// The folder holding the game's data files (scenes/, input.json), in this
// order: DRONESIM_ASSETS_DIR when set and not empty; the source tree's
// assets/ when this build can still see it (development builds, tests);
// else assets/ beside the executable (a copied or installed game). The
// result may not exist; whoever opens a file there reports that.
std::filesystem::path findAssetsFolder(const std::filesystem::path& executableFolder);
