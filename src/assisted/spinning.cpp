#include "assisted/spinning.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"

const ComponentType& Spinning::type() {
    using T = Spinning;
    static const ComponentType t = ComponentType::define<T, Component>("Spinning")
                                       .field("isActive", &T::isActive)
                                       .field("factor", &T::factor)
                                       .field("angularSpeed", &T::angularSpeed);
    return t;
}

void Spinning::update() {
    if (!isActive) return;
    const Vector3 turn = angularSpeed * (factor * time().deltaTime());
    // One NaN turn would leave the rotation NaN for good, and the propeller
    // (with everything below it) would vanish from the view.
    if (!std::isfinite(turn.x) || !std::isfinite(turn.y) || !std::isfinite(turn.z)) return;
    transform().rotate(turn, Space::Self);
}
