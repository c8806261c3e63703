#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result.h"
#include "platform/core/user_folders.h"
#include "platform/input/input_settings.h"

class AdProvider;
class ComponentRegistry;
class Engine;
class Input;
class InputDevice;
class SceneFileCatalog;
class ScriptedInput;

// What `dronesim play` and `dronesim run --headless` are both told.
struct SceneRunOptions {
    // A name from the scene list; "demo", the scene of everything the renderer
    // draws (assets/scenes/demo.json, loadable whether listed or not); or the
    // path of a scene file (anything with a '/' in it or ending in ".json"; the
    // scene is then named after the file). Empty: the first scene of the list,
    // or the demo when the list names none (only `play` allows it).
    std::string scene;
    // Scripted input (see ScriptedInput); empty = none. In the window it plays
    // on top of the real devices.
    std::filesystem::path inputScript;
    // Holds scenes/ and input.json; empty = findAssetsFolder("").
    std::filesystem::path assetsFolder;
    // Stored settings, documents (flight records) and pictures (screenshots).
    // Each empty one is the runner's own choice: fresh temporary folders for
    // a headless run, the user's folders in the window.
    std::filesystem::path dataFolder;
    std::filesystem::path documentsFolder;
    std::filesystem::path picturesFolder;
    // The component types scene files may name; null = appComponentRegistry().
    const ComponentRegistry* registry = nullptr;
    // Advert provider: "none" (log the request only) or "demo" (a placeholder card).
    std::string ads = "none";
    // The player's drone of each scene is flown by a DemoPilot (--demo-pilot).
    bool demoPilot = false;
    // Run as on a handheld touch device (--handheld): scenes show their touch
    // controls. The window also counts as handheld on a touch screen.
    bool handheld = false;
};

inline constexpr int kExitSuccess = 0;
// The scene, the scene list, the input settings or script is bad, or the
// report or the trace cannot be written.
inline constexpr int kExitBadData = 1;
// The command line is wrong (missing or impossible option values).
inline constexpr int kExitUsage = 2;

// What a run reads before its engine exists; handed over to the engine by
// addInput and startScene.
struct RunSetUp {
    std::unique_ptr<SceneFileCatalog> catalog;
    // The name the scene loads under (a file's stem for a scene path).
    std::string sceneName;
    InputSettings inputSettings;
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<AdProvider> adProvider;

    RunSetUp();
    RunSetUp(RunSetUp&&) noexcept;
    RunSetUp& operator=(RunSetUp&&) noexcept;
    ~RunSetUp();
};

// Whether `scene` names a file rather than a scene of the list.
bool isScenePath(const std::string& scene);

// Every component type the game's scenes and the demo scene may name.
ComponentRegistry appComponentRegistry();

// A usage problem of the options that every run shares (an unknown --ads
// value), as one line without the command's name; empty when there is none.
std::optional<std::string> sceneRunUsageProblem(const SceneRunOptions& options);

// Opens the scene list (when there is one or the scene is named by it) with
// the scene loadable, the input settings (the built-in ones without
// assets/input.json) and the input script. A failure is bad data
// (kExitBadData): one line naming the file, without the command's name; an
// unknown scene name's line lists the names there are.
Result<RunSetUp> prepareRun(const SceneRunOptions& options);

// The folders the options name, each missing one taken from `defaults`.
UserFolders chosenFolders(const SceneRunOptions& options, const UserFolders& defaults);

// Adds the input service with the set-up's settings: first `device` (the
// real devices in the window; may be null), then the input script, so that
// scripted events land on top.
Input* addInput(Engine& engine, RunSetUp& setUp, std::unique_ptr<InputDevice> device = nullptr);

// Hands the scene list to the engine, loads the scene and, for a demo-pilot
// run, hands the player's drone to the demo pilot. The catalog stays the
// engine's; the pointer is for reading what the scene marks.
Result<SceneFileCatalog*> startScene(Engine& engine, RunSetUp& setUp, bool demoPilot);
