/*
 * Registers the scene-wide look's fields by name and finds the settings that count for a scene.
 */
#include "platform/render/render_settings.h"

#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/render/material.h"
#include "platform/render/material_codec.h"

const ComponentType& RenderSettings::type() {
    // Built once, on the first call. A new member can be set from a scene only after it is given a
    // field line here.
    static const ComponentType t = ComponentType::define<RenderSettings, Component>("RenderSettings")
                                       .field("skybox", &RenderSettings::skybox)
                                       .field("ambientSkyColor", &RenderSettings::ambientSkyColor)
                                       .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
                                       .field("fog", &RenderSettings::fog)
                                       .field("fogColor", &RenderSettings::fogColor)
                                       .field("fogDensity", &RenderSettings::fogDensity);
    return t;
}

RenderSettings* RenderSettings::find(const Scene& scene) {
    // Skips disabled settings, so a scene can hold spare ones and switch between them by enabling
    // another.
    for (RenderSettings* s : scene.findObjectsOfType<RenderSettings>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}
