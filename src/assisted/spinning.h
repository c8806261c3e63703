#pragma once
#include "platform/core/component.h"
#include "platform/math/vector3.h"

// Turns its object about the object's own axes every rendered frame: a
// propeller whose speed the assisted drone sets through `factor`.
class Spinning : public Component {
public:
    DRONESIM_COMPONENT(Spinning)

    // scene-settable fields, in declared order
    bool isActive = true;
    // Speed multiplier; the drone writes it every frame from its engine
    // level, negative for a reversed throttle.
    float factor = 1;
    // Degrees per second about the own x, y and z axes at factor 1.
    Vector3 angularSpeed{0, 0, 0};

    void update() override;
};
