/*
 * Describes Light's fields to the scene loader, once, on the first call. The scene's "type" entry
 * sets lightType, by the names listed here.
 */
#include "platform/render/light.h"

#include "platform/fields/field_codec.h"

const ComponentType& Light::type() {
    static const ComponentType t =
        ComponentType::define<Light, Component>("Light")
            .enumField("type", &Light::lightType, {{"Directional", LightType::Directional}, {"Point", LightType::Point}})
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range);
    return t;
}
