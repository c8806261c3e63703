/*
 * Turns a raw reading into a scaled value, a marker position on one or both axes and a number.
 * setValue() does all of it in that order, and enabling the component runs it again with the
 * stored value. The computed positions are kept in currentX and currentY even when there is no
 * arrow to move.
 */
#include "hud/arrow_indicator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

const ComponentType& ArrowIndicator::type() {
    using T = ArrowIndicator;
    static const ComponentType t = ComponentType::define<T, Component>("ArrowIndicator")
                                       .field("isActive", &T::isActive)
                                       .field("arrow", &T::arrow)
                                       .field("value", &T::value)
                                       .field("valueFactor", &T::valueFactor)
                                       .field("valueOffSet", &T::valueOffSet)
                                       .field("maxValue", &T::maxValue)
                                       .field("minValue", &T::minValue)
                                       .field("moveX", &T::moveX)
                                       .field("currentX", &T::currentX)
                                       .field("factorX", &T::factorX)
                                       .field("offSetX", &T::offSetX)
                                       .field("maxX", &T::maxX)
                                       .field("minX", &T::minX)
                                       .field("clampX", &T::clampX)
                                       .field("moveY", &T::moveY)
                                       .field("currentY", &T::currentY)
                                       .field("factorY", &T::factorY)
                                       .field("offSetY", &T::offSetY)
                                       .field("maxY", &T::maxY)
                                       .field("minY", &T::minY)
                                       .field("clampY", &T::clampY)
                                       .field("valueTxt", &T::valueTxt)
                                       .method("setValue", &T::setValue);
    return t;
}

void ArrowIndicator::setValue(float v) {
    if (!isActive) return;
    // With valueFactor 2 and valueOffSet 10, an input of 5 is stored as 20; the positions and the
    // number below both use the 20.
    value = valueOffSet + valueFactor * v;
    // The range is checked only when an axis moves, so a gauge that shows just a number may have
    // equal limits without a warning.
    const bool hasGain = !(moveX || moveY) || m_range.accepts(*this, maxValue - minValue, "maxValue equals minValue");
    if (moveX && hasGain) {
        // With the defaults, 50 gives 50 * 230 / 200 = 57.5, and 150 gives 172.5, which the clamp
        // cuts to 115.
        currentX = offSetX + value * factorX * (maxX - minX) / (maxValue - minValue);
        if (clampX) currentX = clampGauge(currentX, minX, maxX);
        if (RectTransform* r = arrow.get(); r && !std::isnan(currentX)) {
            // Only x is replaced. The y step below reads the position afresh, so with both axes on
            // it keeps the x set here.
            Vector3 p = r->localPosition();
            r->setLocalPosition({currentX, p.y, p.z});
        }
    }
    if (moveY && hasGain) {
        currentY = offSetY + factorY * value * (maxY - minY) / (maxValue - minValue);
        if (clampY) currentY = clampGauge(currentY, minY, maxY);
        if (RectTransform* r = arrow.get(); r && !std::isnan(currentY)) {
            Vector3 p = r->localPosition();
            r->setLocalPosition({p.x, currentY, p.z});
        }
    }
    // Gets the scaled value, not the clamped position: at 150 the arrow stops at 115 but the
    // number is still given 150. It runs even when the range was refused.
    showGaugeNumber(valueTxt.get(), value);
}

void ArrowIndicator::onEnable() {
    if (isActive && gameObject()->activeInHierarchy()) setValue(value);
}
