#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"

// Builds the scene from a text, the way scene files are loaded: a load of
// scene NAME reads the text as "NAME.json", with the components the given
// registration functions add. The catalog lists no scenes by number.
class SceneText : public SceneCatalog {
public:
    using Registration = void (*)(ComponentRegistry&);

    SceneText(std::string text, std::initializer_list<Registration> registrations) : m_text(std::move(text)) {
        for (Registration add : registrations) add(m_registry);
    }
    std::optional<std::string> nameAt(int) const override { return std::nullopt; }
    Status build(Engine&, Scene& scene, const std::string& name) override {
        Result<LoadedScene> loaded = loadSceneText(m_text, name + ".json", scene, m_registry);
        if (!loaded) return Status::failure(loaded.error());
        return Status::success();
    }

private:
    std::string m_text;
    ComponentRegistry m_registry;
};
