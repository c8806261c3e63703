/*
 * Maps a value linearly to a needle's rotation and shows the unscaled value on an optional label.
 * setValue() does all the work, and onEnable() replays the stored value through it, so a value set
 * in the scene shows without a caller.
 */
#include "hud/needle_indicator.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

const ComponentType& NeedleIndicator::type() {
    using T = NeedleIndicator;
    static const ComponentType t = ComponentType::define<T, Component>("NeedleIndicator")
                                       .field("isActive", &T::isActive)
                                       .field("needle", &T::needle)
                                       .field("value", &T::value)
                                       .field("valueOffSet", &T::valueOffSet)
                                       .field("factor", &T::factor)
                                       .field("maxValue", &T::maxValue)
                                       .field("minValue", &T::minValue)
                                       .field("currentAngle", &T::currentAngle)
                                       .field("angleOffSet", &T::angleOffSet)
                                       .field("clampAngle", &T::clampAngle)
                                       .field("maxAngle", &T::maxAngle)
                                       .field("minAngle", &T::minAngle)
                                       .field("valueTxt", &T::valueTxt)
                                       .method("setValue", &T::setValue);
    return t;
}

void NeedleIndicator::setValue(float v) {
    if (!isActive) return;
    value = v;
    if (m_range.accepts(*this, maxValue - minValue, "maxValue equals minValue")) {
        // minValue enters only through the span and is not subtracted, so value 0 rests at the two
        // offsets. With the defaults, 0.5 gives 0.5 * 180 / 2 = 45 degrees.
        float angle = valueOffSet + angleOffSet + factor * v * (maxAngle - minAngle) / (maxValue - minValue);
        // The angles are passed unsorted, so minAngle has to be the smaller one.
        if (clampAngle) angle = clampGauge(angle, minAngle, maxAngle);
        currentAngle = angle;
        if (RectTransform* r = needle.get()) r->setLocalEulerZ(currentAngle);
    }
    // Outside the range check, so the label follows the value even when the needle cannot.
    showGaugeNumber(valueTxt.get(), value);
}

void NeedleIndicator::onEnable() {
    if (isActive && gameObject()->activeInHierarchy()) setValue(value);
}
