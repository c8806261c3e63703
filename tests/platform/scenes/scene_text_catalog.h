#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"

// Serves one scene text under the name "test", so a test loads it the way
// the game loads a file: inside SceneCatalog::build, before anything wakes.
class SceneTextCatalog : public SceneCatalog {
public:
    SceneTextCatalog(std::string text, std::string label, ComponentRegistry registry)
        : m_text(std::move(text)), m_label(std::move(label)), m_registry(std::move(registry)) {}
    std::optional<std::string> nameAt(int index) const override {
        return index == 0 ? std::optional<std::string>("test") : std::nullopt;
    }
    Status build(Engine&, Scene& scene, const std::string&) override {
        auto loaded = loadSceneText(m_text, m_label, scene, m_registry);
        if (!loaded) return Status::failure(loaded.error());
        reported = loaded.value().reportedObjects;
        return Status::success();
    }
    std::vector<Ref<GameObject>> reported;

private:
    std::string m_text;
    std::string m_label;
    ComponentRegistry m_registry;
};
