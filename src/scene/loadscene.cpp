/*
 * Gives UI buttons two calls, one to change scene and one to request an advert. A scene name is
 * looked up in the engine's catalogue first, and only a listed one reaches the engine.
 */
#include "scene/loadscene.h"

#include <optional>

#include "platform/core/engine.h"
#include "platform/fields/field_codec.h"
#include "platform/services/advertising.h"

const ComponentType& loadscene::type() {
    static const ComponentType t = ComponentType::define<loadscene, Component>("loadscene")
                                       .method("LoadScene", &loadscene::LoadScene)
                                       .method("Showadss", &loadscene::Showadss);
    return t;
}

namespace {

bool isListed(const SceneCatalog& catalog, const std::string& name) {
    // The end of the list is the first index without a name, so the loop relies on the catalogue
    // numbering its scenes from 0 without gaps. The match is exact, letter case included.
    for (int i = 0;; ++i) {
        std::optional<std::string> at = catalog.nameAt(i);
        if (!at) return false;
        if (*at == name) return true;
    }
}

}  // namespace

void loadscene::LoadScene(const std::string& sceneName) {
    // The engine would tear the running scene down before finding out that
    // the name is unknown, leaving the player in an empty scene.
    const SceneCatalog* catalog = engine().sceneCatalog();
    // A missing catalogue is treated like an unknown name.
    if (!catalog || !isListed(*catalog, sceneName)) {
        log().error("loadscene: no scene '" + sceneName + "' in the scene list; staying in this scene", gameObject());
        return;
    }
    engine().loadScene(sceneName);
}

void loadscene::Showadss() {
    if (AdvertisingService* ads = engine().service<AdvertisingService>()) ads->requestInterstitial();
}
