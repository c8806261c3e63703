/*
 * Joins two single-number inputs into one 2-vector, keeping the last value of each coordinate so
 * that either can change alone.
 */
#include "hud/vector2_feed.h"

#include "hud/circle_indicator.h"
#include "platform/fields/field_codec.h"

const ComponentType& Vector2Feed::type() {
    using T = Vector2Feed;
    static const ComponentType t = ComponentType::define<T, Component>("Vector2Feed")
                                       .field("target", &T::target)
                                       .field("value", &T::value)
                                       .method("setX", &T::setX)
                                       .method("setY", &T::setY);
    return t;
}

// From (0, 0), setX(0.5) sends (0.5, 0) and a following setY(-1) sends (0.5, -1). Without a target
// the coordinate is still stored and goes out with a later call.
void Vector2Feed::setX(float x) {
    value.x = x;
    if (CircleIndicator* c = target.get()) c->setValue(value);
}

void Vector2Feed::setY(float y) {
    value.y = y;
    if (CircleIndicator* c = target.get()) c->setValue(value);
}
