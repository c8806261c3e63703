#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/scenes/component_registry.h"

// The scene files of an asset folder. `index.json` there lists the scenes of
// the build in order, {"scenes": ["race", "free_flight"]}, and each name is
// the file NAME.json beside it. A scene's file is read afresh at every load,
// so a reload sees the file as it is now.
class SceneFileCatalog : public SceneCatalog {
public:
    // Reads the scene list; fails, naming the file, when it is missing or malformed.
    [[nodiscard]] static Result<std::unique_ptr<SceneFileCatalog>> open(const std::filesystem::path& folder,
                                                                         ComponentRegistry registry);
    // No list: only scenes added with addScene load.
    SceneFileCatalog(std::filesystem::path folder, ComponentRegistry registry);

    // Makes a file outside the list loadable by `name` (a scene named on the
    // command line by its path). It has no index. Takes the place of a listed
    // scene of the same name.
    void addScene(std::string name, std::filesystem::path file);

    std::optional<std::string> nameAt(int index) const override;
    Status build(Engine& engine, Scene& scene, const std::string& name) override;

    // The listed names, in list order.
    const std::vector<std::string>& sceneNames() const { return m_names; }
    // The file a name loads from; empty when the name is unknown.
    std::optional<std::filesystem::path> fileOf(const std::string& name) const;
    const ComponentRegistry& registry() const { return m_registry; }
    // Objects the scene built last marks "report": true.
    const std::vector<Ref<GameObject>>& reportedObjects() const { return m_reported; }

private:
    std::filesystem::path m_folder;
    ComponentRegistry m_registry;
    std::vector<std::string> m_names;
    std::vector<std::pair<std::string, std::filesystem::path>> m_added;
    std::vector<Ref<GameObject>> m_reported;
};
