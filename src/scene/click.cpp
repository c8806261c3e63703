/*
 * Puts a chosen sky material into the scene's render settings and tints the button images. start()
 * collects the images from the children by position, so a child's order decides which index it
 * answers to. The tint calls have no effect until it has run, while SetSky does not depend on it.
 */
#include "scene/click.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/render/material.h"
#include "platform/render/material_codec.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui_image.h"

namespace {
constexpr int kButtonCount = 10;
}  // namespace

const ComponentType& Click::type() {
    static const ComponentType t = ComponentType::define<Click, Component>("Click")
                                       .field("skies", &Click::skies)
                                       .method("SetSky", &Click::SetSky)
                                       .method("LightUp", &Click::LightUp)
                                       .method("LightOff", &Click::LightOff);
    return t;
}

void Click::start() {
    // Ten empty entries come first, so a gap never shifts the rest: with no image on child 3,
    // entry 3 stays empty and entry 4 is still child 4.
    images.assign(kButtonCount, Ref<UiImage>());
    for (int k = 0; k < kButtonCount; ++k)
        if (GameObject* child = gameObject()->child(static_cast<std::size_t>(k)))
            images[static_cast<std::size_t>(k)] = child->getComponent<UiImage>();
}

void Click::SetSky(int i) {
    // Indices no button has are dropped silently; a button without a sky is logged. With 6 skies,
    // 12 just returns and 7 warns.
    if (i < 0 || i >= kButtonCount) return;
    if (static_cast<std::size_t>(i) >= skies.size()) {
        log().warning("Click: no sky at index " + std::to_string(i) + " (the list has " +
                          std::to_string(skies.size()) + ")",
                      gameObject());
        return;
    }
    // A scene without sky settings shows their defaults; adding them here
    // keeps everything else as it looked.
    RenderSettings* settings = RenderSettings::find(scene());
    if (!settings) settings = gameObject()->addComponent<RenderSettings>();
    settings->skybox = skies[static_cast<std::size_t>(i)];
}

void Click::LightUp(int i) { tint(i, 1); }
void Click::LightOff(int i) { tint(i, 0.5f); }

void Click::tint(int i, float alpha) {
    if (i < 0 || i >= kButtonCount || static_cast<std::size_t>(i) >= images.size()) return;
    // Replaces the whole colour, so a tint set in the scene is lost.
    if (UiImage* image = images[static_cast<std::size_t>(i)].get()) image->color = Color(1, 1, 1, alpha);
}
