#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector2.h"

class RectTransform;

// Places a ball inside a circle (or a square) of radius maxDistance: an
// input of length 1 reaches the edge. `value` is stored after scaling, so
// the re-apply on enable scales it once more.
class CircleIndicator : public Component {
public:
    DRONESIM_COMPONENT(CircleIndicator)

    // ---- scene fields, in declared order
    bool isActive = true;
    Ref<RectTransform> ball;   // required: without it setValue does nothing
    Vector2 value{0, 0};
    float factor = 1;
    bool clampCircle = true;
    bool clampSquare = false;   // only while !clampCircle
    float maxDistance = 80;

    // Named operation "setValue": takes a two-number argument.
    void setValue(Vector2 v);

    void onEnable() override;
};
