#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/math/color.h"

class Material;
class Scene;

// The scene-wide look: sky, ambient light and fog. A scene carries at most
// one (on any object; the first active one counts); a scene without one
// looks as a RenderSettings with these defaults. Changes show from the next
// drawn frame on, so the sky can be swapped at run time.
class RenderSettings : public Component {
public:
    DRONESIM_COMPONENT(RenderSettings)

    // scene-settable fields
    // Drawn by cameras that clear to the sky; null = the built-in gradient
    // sky (a SkyGradient material with its defaults).
    std::shared_ptr<Material> skybox;
    // Light from every side: the upper colour reaches faces pointing up, the
    // lower one faces pointing down, blended between.
    Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1};
    Color ambientGroundColor{0.30f, 0.28f, 0.25f, 1};
    // Exponential-squared fog: the share of a surface still seen at
    // distance d is exp(-(fogDensity * d)^2).
    bool fog = true;
    Color fogColor{0.72f, 0.83f, 0.95f, 1};
    float fogDensity = 0.004f;

    // The first active one in scene order; null if none.
    static RenderSettings* find(const Scene& scene);
};
