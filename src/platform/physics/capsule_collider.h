#pragma once
#include "platform/physics/collider.h"

// A capsule centred on `center` along one of the object's own axes. The scale
// along that axis stretches the height; the larger of the other two scales the
// radius. A height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    DRONESIM_COMPONENT(CapsuleCollider)
    float radius = 0.5f;   // metres
    float height = 2;      // end to end, caps included, metres
    int direction = 1;     // 0 = x, 1 = y, 2 = z; others are reported and read as y

    ColliderShape shape() const override;
};
