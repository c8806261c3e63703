#pragma once
#include <string>
#include <utility>

#include "hud/gauge_components.h"
#include "platform/core/log.h"
#include "platform/platform_components.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/headless_world.h"
#include "support/scene_text.h"

// A headless world for the gauge widgets: UI elements built in code (no
// canvas, so an element's local position is what a widget wrote), or a
// scene loaded from a text, as scene files are.
class GaugeWorld : public HeadlessWorld {
public:
    RectTransform* element(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = create(name, parent);
        return o->addComponent<RectTransform>();
    }
    Text* label(const std::string& name) { return element(name)->gameObject()->addComponent<Text>(); }
    RawImage* strip(const std::string& name, Rect uv = {0, 0, 1, 1}) {
        auto* image = element(name)->gameObject()->addComponent<RawImage>();
        image->uvRect = uv;
        return image;
    }
    // A widget on an object of its own, with `setup` run before it wakes.
    template <class Widget, class Setup>
    Widget* widget(const std::string& name, Setup setup) {
        return create(name)->addComponent<Widget>(setup);
    }

    Status loadScene(const std::string& text) {
        engine().setSceneCatalog(std::make_unique<SceneText>(text, std::initializer_list<SceneText::Registration>{
                                                                       registerPlatformComponents,
                                                                       registerGaugeComponents}));
        return engine().loadSceneNow("gauges");
    }

    std::size_t count(LogLevel level, const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : const_cast<GaugeWorld*>(this)->logged().texts(level))
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};
