/*
 * Reads what a scene run needs before its engine exists, then hands it to the engine in stages.
 * prepareRun fills a RunSetUp from the options and the assets folder and stops at the first
 * failure. addInput then moves the input settings and the script out of it, and startScene the
 * catalog, so one RunSetUp serves one engine.
 */
#include "app/run_setup.h"

#include "app/demo_motion.h"
#include "controls/controller_settings_service.h"
#include "game/demo_pilot_handover.h"
#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scenes/asset_folder.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/services/advertising.h"
#include "registry/game_registry.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDemoScene = "demo";

std::string unknownSceneText(const std::string& name, const SceneFileCatalog& catalog, const fs::path& listFile) {
    std::string names;
    for (const std::string& listed : catalog.sceneNames()) names += (names.empty() ? "" : ", ") + listed;
    if (catalog.fileOf(kDemoScene)) names += (names.empty() ? "" : ", ") + std::string(kDemoScene);
    return "no scene '" + name + "' in the scene list " + listFile.string() + " (the scenes: " +
           (names.empty() ? "none" : names) + ")";
}

}  // namespace

// Defaulted here and not in the header, because the unique_ptr members point to types the header
// only forward-declares, and destroying them needs the complete types included above.
RunSetUp::RunSetUp() = default;
RunSetUp::RunSetUp(RunSetUp&&) noexcept = default;
RunSetUp& RunSetUp::operator=(RunSetUp&&) noexcept = default;
RunSetUp::~RunSetUp() = default;

bool isScenePath(const std::string& scene) {
    // "maps/canyon" and "canyon.json" are paths; plain "canyon" is a name to look up.
    return scene.find('/') != std::string::npos || scene.find('\\') != std::string::npos || scene.ends_with(".json");
}

ComponentRegistry appComponentRegistry() {
    ComponentRegistry registry = gameComponentRegistry();
    registry.add<DemoMotion>();
    return registry;
}

std::optional<std::string> sceneRunUsageProblem(const SceneRunOptions& options) {
    // The provider built here is dropped at once; only whether the name yields one matters.
    if (!makeAdProvider(options.ads)) return "unknown --ads value '" + options.ads + "' (none or demo)";
    return std::nullopt;
}

Result<RunSetUp> prepareRun(const SceneRunOptions& options) {
    using R = Result<RunSetUp>;
    const fs::path assets = options.assetsFolder.empty() ? findAssetsFolder("") : options.assetsFolder;
    const fs::path sceneFolder = assets / "scenes";
    const fs::path listFile = sceneFolder / "index.json";
    // A copy even when the caller gives a registry, since it is moved into the catalog below and
    // the caller's must stay as it was.
    ComponentRegistry registry = options.registry ? *options.registry : appComponentRegistry();

    RunSetUp setUp;
    // A scene named by its file, or the demo, needs no list; the list is still
    // read when there is one, so that the scene can load the others by name.
    const bool isNamedByList = !isScenePath(options.scene) && options.scene != kDemoScene;
    // A scene named by the list cannot do without it, so a missing list is opened anyway to get
    // its error. An empty name without a list goes on to the demo instead.
    if (fileExists(listFile) || (isNamedByList && !options.scene.empty())) {
        auto opened = SceneFileCatalog::open(sceneFolder, std::move(registry));
        if (!opened) return R::failure(opened.error());
        setUp.catalog = std::move(opened).value();
    } else {
        setUp.catalog = std::make_unique<SceneFileCatalog>(sceneFolder, std::move(registry));
    }
    SceneFileCatalog& catalog = *setUp.catalog;
    // A demo the list already names keeps its listed file. Added before the scene is chosen, so
    // that the lookup below can find it.
    if (!catalog.fileOf(kDemoScene) && fileExists(sceneFolder / "demo.json"))
        catalog.addScene(kDemoScene, sceneFolder / "demo.json");

    setUp.sceneName = options.scene;
    if (isScenePath(options.scene)) {
        // "maps/canyon.json" loads under the name "canyon".
        setUp.sceneName = fs::path(options.scene).stem().string();
        catalog.addScene(setUp.sceneName, options.scene);
    } else if (options.scene.empty()) {
        setUp.sceneName = catalog.nameAt(0).value_or(kDemoScene);
    }
    // Also catches the demo when there is no demo.json, whether it was asked for or fallen back
    // to.
    if (!catalog.fileOf(setUp.sceneName)) return R::failure(unknownSceneText(setUp.sceneName, catalog, listFile));

    setUp.inputSettings = defaultInputSettings();
    // Without the file the built-in settings stand, but a file that cannot be loaded ends the run
    // instead of being passed over.
    if (fileExists(assets / "input.json")) {
        auto loaded = loadInputSettings(assets / "input.json");
        if (!loaded) return R::failure(loaded.error());
        setUp.inputSettings = std::move(loaded).value();
    }
    if (!options.inputScript.empty()) {
        auto loaded = ScriptedInput::fromFile(options.inputScript);
        if (!loaded) return R::failure(loaded.error());
        setUp.script = std::move(loaded).value();
    }
    setUp.adProvider = makeAdProvider(options.ads);
    return R(std::move(setUp));
}

UserFolders chosenFolders(const SceneRunOptions& options, const UserFolders& defaults) {
    // Each folder is decided by itself: options that give only a data folder still take documents
    // and pictures from the defaults.
    auto either = [](const fs::path& given, const fs::path& fallback) { return given.empty() ? fallback : given; };
    return UserFolders::at(either(options.documentsFolder, defaults.documents),
                           either(options.dataFolder, defaults.data),
                           either(options.picturesFolder, defaults.pictures));
}

Input* addInput(Engine& engine, RunSetUp& setUp, std::unique_ptr<InputDevice> device) {
    // Moves the settings out of the set-up, so a second call would not find them there.
    Input* input = engine.addService(std::make_unique<Input>(engine.log(), std::move(setUp.inputSettings)));
    if (device) input->addDevice(std::move(device));
    if (setUp.script) input->addDevice(std::move(setUp.script));
    // Takes a reference to the input service, which therefore has to be made first.
    engine.addService(std::make_unique<ControllerSettingsService>(engine, *input));
    return input;
}

Result<SceneFileCatalog*> startScene(Engine& engine, RunSetUp& setUp, bool demoPilot) {
    // Taken before the move below, which leaves the set-up's own pointer null.
    SceneFileCatalog* scenes = setUp.catalog.get();
    engine.setSceneCatalog(std::move(setUp.catalog));
    // Needs the catalog in place, as the scene is loaded by name. On failure the engine already
    // holds the catalog and no demo pilot is added.
    if (Status loaded = engine.loadSceneNow(setUp.sceneName); !loaded)
        return Result<SceneFileCatalog*>::failure(loaded.error());
    if (demoPilot) engine.addService(std::make_unique<DemoPilotHandover>());
    return scenes;
}
