/*
 * Maps scene names to files and builds scenes from them. open() reads index.json and accepts it
 * only if every entry is a non-empty, unique name without slashes. fileOf() turns a name into a
 * path, and build() loads that file into the scene with the registry's types, keeping the reported
 * objects of the latest load.
 */
#include "platform/scenes/scene_file_catalog.h"

#include <algorithm>

#include "platform/core/file_system.h"
#include "platform/fields/field_codec.h"
#include "platform/scenes/json_text.h"
#include "platform/scenes/scene_loader.h"

SceneFileCatalog::SceneFileCatalog(std::filesystem::path folder, ComponentRegistry registry)
    : m_folder(std::move(folder)), m_registry(std::move(registry)) {}

Result<std::unique_ptr<SceneFileCatalog>> SceneFileCatalog::open(const std::filesystem::path& folder,
                                                                 ComponentRegistry registry) {
    using Opened = Result<std::unique_ptr<SceneFileCatalog>>;
    const std::filesystem::path file = folder / "index.json";
    Result<SceneJson> document = readJsonFile(file);
    if (!document) return Opened::failure("Cannot read the scene list: " + document.error());
    const SceneJson& index = document.value();
    const std::string label = file.string() + ": ";
    // The order of the tests matters: [] on a const JSON object needs the key to exist.
    if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
        return Opened::failure(label + "needs {\"scenes\": [\"name\", ...]}");
    for (const auto& [key, value] : index.items())
        if (key != "scenes") return Opened::failure(label + "unknown key '" + key + "' (the list has \"scenes\")");

    auto catalog = std::make_unique<SceneFileCatalog>(folder, std::move(registry));
    const SceneJson& scenes = index["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string at = label + "scenes[" + std::to_string(i) + "]: ";
        if (!scenes[i].is_string() || scenes[i].get<std::string>().empty())
            return Opened::failure(at + "needs a scene name, got " + describeJson(scenes[i]));
        std::string name = scenes[i].get<std::string>();
        // fileOf() joins the folder, the name and ".json", so "race" means race.json directly in
        // the folder.
        if (name.find_first_of("/\\") != std::string::npos)
            return Opened::failure(at + "a scene name is a file name without \".json\", not a path: '" + name + "'");
        if (std::find(catalog->m_names.begin(), catalog->m_names.end(), name) != catalog->m_names.end())
            return Opened::failure(at + "'" + name + "' is listed twice");
        catalog->m_names.push_back(std::move(name));
    }
    return Opened(std::move(catalog));
}

void SceneFileCatalog::addScene(std::string name, std::filesystem::path file) {
    // Drops an earlier entry of the same name, so the latest file wins. This has to run before the
    // name is moved from.
    std::erase_if(m_added, [&](const auto& entry) { return entry.first == name; });
    m_added.emplace_back(std::move(name), std::move(file));
}

std::optional<std::string> SceneFileCatalog::nameAt(int index) const {
    // Covers only the list from index.json; scenes from addScene() have no index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_names.size()) return std::nullopt;
    return m_names[static_cast<std::size_t>(index)];
}

std::optional<std::filesystem::path> SceneFileCatalog::fileOf(const std::string& name) const {
    // Added scenes are searched first, so one can replace a listed scene of the same name. Whether
    // the file exists is not checked here.
    for (const auto& [added, file] : m_added)
        if (added == name) return file;
    if (std::find(m_names.begin(), m_names.end(), name) != m_names.end()) return m_folder / (name + ".json");
    return std::nullopt;
}

Status SceneFileCatalog::build(Engine&, Scene& scene, const std::string& name) {
    // Cleared first, so a failed build does not leave the objects of the previous one behind.
    m_reported.clear();
    std::optional<std::filesystem::path> file = fileOf(name);
    if (!file)
        return Status::failure("No scene '" + name + "' in the scene list " + (m_folder / "index.json").string());
    Result<LoadedScene> loaded = loadSceneFile(*file, scene, m_registry);
    if (!loaded) return Status::failure(loaded.error());
    m_reported = std::move(loaded.value().reportedObjects);
    return Status::success();
}
