#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector2.h"

class CircleIndicator;

// Lets two single-number controls (two sliders) drive a widget that takes
// a 2-vector: each sets one coordinate and hands the pair on.
class Vector2Feed : public Component {
public:
    DRONESIM_COMPONENT(Vector2Feed)

    // ---- scene fields
    Ref<CircleIndicator> target;
    Vector2 value{0, 0};

    void setX(float x);
    void setY(float y);
};
