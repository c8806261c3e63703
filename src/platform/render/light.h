#pragma once
#include "platform/core/component.h"
#include "platform/math/color.h"

enum class LightType {
    Directional,   // from infinitely far, along the object's forward axis
    Point,         // from the object's position, fading to nothing at `range`
};

// A light source. The renderer uses the brightest directional light of the
// scene and up to eight point lights (the nearest to the camera).
class Light : public Component {
public:
    DRONESIM_COMPONENT(Light)

    // scene-settable fields
    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;   // metres; point lights only

    // Colour times intensity, as the shaders use it.
    Color radiance() const { return color * intensity; }
};
