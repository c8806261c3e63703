/*
 * Places a ball on a two-axis pad from a vector, held within a circle, a square or not at all.
 * setValue() scales the input, stores it and moves the ball; enabling applies the stored value
 * again.
 */
#include "hud/circle_indicator.h"

#include "hud/gauge_support.h"
#include "hud/vector2_argument.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"

const ComponentType& CircleIndicator::type() {
    using T = CircleIndicator;
    // Built in a lambda called once, because the Vector2 method is pushed onto the table after the
    // chain and the static is const.
    static const ComponentType t = [] {
        ComponentType table = ComponentType::define<T, Component>("CircleIndicator")
                                  .field("isActive", &T::isActive)
                                  .field("ball", &T::ball)
                                  .field("value", &T::value)
                                  .field("factor", &T::factor)
                                  .field("clampCircle", &T::clampCircle)
                                  .field("clampSquare", &T::clampSquare)
                                  .field("maxDistance", &T::maxDistance);
        table.methods.push_back(vector2Method<T>("setValue", &T::setValue));
        return table;
    }();
    return t;
}

void CircleIndicator::setValue(Vector2 v) {
    if (!isActive) return;
    RectTransform* r = ball.get();
    if (!r) return;
    value = v * factor;
    Vector2 at = value * maxDistance;
    // The circle wins if both flags are set. With maxDistance 50, a value of (1, 1) gives (50,
    // 50), length 70.7, pulled in to about (35.4, 35.4); the square would leave it at (50, 50).
    if (clampCircle) {
        const float length = at.length();
        if (length > maxDistance && length > 0) at = at * (maxDistance / length);
    } else if (clampSquare) {
        at = {clampGauge(at.x, -maxDistance, maxDistance), clampGauge(at.y, -maxDistance, maxDistance)};
    }
    r->setLocalPosition({at.x, at.y, 0});
}

void CircleIndicator::onEnable() {
    if (isActive && gameObject()->activeInHierarchy()) setValue(value);
}
