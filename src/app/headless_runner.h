#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

class ComponentRegistry;

// One `dronesim run --headless` invocation.
struct HeadlessRunOptions {
    // A name from the scene list, or the path of a scene file (anything with
    // a '/' in it or ending in ".json"; the scene is then named after the file).
    std::string scene;
    int frames = 0;
    // Every frame lasts exactly this long (game seconds).
    double frameSeconds = 1.0 / 60.0;
    // Scripted input (see ScriptedInput); empty = no input at all.
    std::filesystem::path inputScript;
    // Where the report goes; empty or "-" = the `out` stream.
    std::string reportPath;
    std::uint64_t seed = 1;
    // Holds scenes/ and input.json; empty = findAssetsFolder("").
    std::filesystem::path assetsFolder;
    // Stored settings and documents. Empty = a fresh temporary folder,
    // removed afterwards: a run neither depends on nor changes the player's
    // files, so two runs of the same arguments report the same.
    std::filesystem::path dataFolder;
    std::filesystem::path documentsFolder;
    // The component types scene files may name; null = the game's.
    const ComponentRegistry* registry = nullptr;
    // Log lines also go to standard error as they happen.
    bool logToConsole = true;
    // Advert provider: "none" (log the request only) or "demo" (a placeholder card).
    std::string ads = "none";
    // The player's drone of each scene is flown by a DemoPilot (--demo-pilot).
    bool demoPilot = false;
};

inline constexpr int kExitSuccess = 0;
// The scene, the scene list, the input settings or script is bad, or the
// report cannot be written.
inline constexpr int kExitBadData = 1;
// The command line is wrong (missing or impossible option values).
inline constexpr int kExitUsage = 2;

// Loads the scene, runs it for `frames` frames on the scripted input, real
// physics and the null audio and render back ends, and writes the JSON
// report. A problem is one line on `err`, and the exit status says which
// kind (above).
//
// The report (keys stay; new ones may be added):
//   {"frames": N, "time": seconds, "scene": name,
//    "log": [{"frame": f, "level": "info"|"warning"|"error", "text": ..., "object": path?}],
//    "objects": {path: {"active": own flag, "active_in_hierarchy": ...,
//                       "position": world [x, y, z], "euler": world degrees,
//                       "velocity": m/s, "angular_velocity": rad/s (zero without a body),
//                       "components": {type: {"enabled": ..., field: value, ...}}}},
//    "texts": {path: label text}, "settings": {key: value}, "ads_requested": n}
// `objects` holds every object with a Rigidbody and every object the scene
// marks "report": true, in tree order; `texts` every running Text label.
// Two objects (or components, or labels) under one name are told apart as
// "name#2", "name#3", ...
int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);
