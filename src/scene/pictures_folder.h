#pragma once
#include <filesystem>

// The user's pictures folder, where the developer keys put screenshots. In
// this order of preference: DRONESIM_PICTURES_DIR (tests point it at a
// temporary folder), XDG_PICTURES_DIR, the XDG_PICTURES_DIR line of
// user-dirs.dirs (in XDG_CONFIG_HOME, else ~/.config), else ~/Pictures.
// Empty variables count as unset; relative XDG paths are ignored, as the
// XDG rules require. Nothing is created here. Reads the environment: main
// thread only.
std::filesystem::path picturesFolder();
