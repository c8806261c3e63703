/*
 * Scales an incoming value, turns a pointer by it and can hand the result on to another pointer.
 * setValue() runs down the chain by direct calls, each pointer moving itself before the next.
 * awake() cuts a looping chain, and m_isSetting stops a loop wired later. onEnable() replays the
 * last raw value.
 */
#include "hud/pointer_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

const ComponentType& PointerIndicator::type() {
    using T = PointerIndicator;
    static const ComponentType t = ComponentType::define<T, Component>("PointerIndicator")
                                       .field("isActive", &T::isActive)
                                       .field("pointer", &T::pointer)
                                       .field("valueTxt", &T::valueTxt)
                                       .field("rawValue", &T::rawValue)
                                       .field("value", &T::value)
                                       .field("currentAngle", &T::currentAngle)
                                       .field("factorValue", &T::factorValue)
                                       .field("valueOffSet", &T::valueOffSet)
                                       .field("factorAngle", &T::factorAngle)
                                       .field("angleOffSet", &T::angleOffSet)
                                       .field("maxValue", &T::maxValue)
                                       .field("minValue", &T::minValue)
                                       .field("maxAngle", &T::maxAngle)
                                       .field("minAngle", &T::minAngle)
                                       .field("clampAngle", &T::clampAngle)
                                       .field("APV", &T::APV)
                                       .field("sendValueTo", &T::sendValueTo)
                                       .field("sendRaw", &T::sendRaw)
                                       .field("toPointer", &T::toPointer)
                                       .method("setValue", &T::setValue);
    return t;
}

void PointerIndicator::setValue(float v) {
    // An inactive pointer returns before the hand-over, so the pointers after it in the chain get
    // nothing either.
    if (!isActive || m_isSetting) return;
    m_isSetting = true;
    rawValue = v;
    value = valueOffSet + factorValue * v;
    if (m_range.accepts(*this, maxValue - minValue, "maxValue equals minValue")) {
        // The absolute value drops the direction of the angle range; the sign of factorAngle
        // supplies it. With the defaults APV is 360, and value 0.25 gives 0 + 360 * -1 * 0.25 =
        // -90 degrees.
        APV = std::fabs((maxAngle - minAngle) / (maxValue - minValue));
        currentAngle = minAngle + angleOffSet + APV * factorAngle * value;
        if (clampAngle)
            currentAngle = clampGauge(currentAngle, std::min(minAngle, maxAngle), std::max(minAngle, maxAngle));
        if (RectTransform* r = pointer.get()) r->setLocalEulerZ(currentAngle);
    }
    showGaugeNumber(valueTxt.get(), value);
    if (sendValueTo)
        if (PointerIndicator* next = toPointer.get()) next->setValue(sendRaw ? rawValue : value);
    m_isSetting = false;
}

void PointerIndicator::awake() {
    auto loop = findChainLoop<PointerIndicator>(this, [](const PointerIndicator& p) { return p.toPointer.get(); });
    if (loop.empty()) return;
    std::vector<const GameObject*> objects;
    for (const PointerIndicator* p : loop) objects.push_back(p->gameObject());
    // The last entry is the one whose link leads back to the first. For A -> B -> C -> B the loop
    // is B, C, so C loses its link and A still reaches both.
    PointerIndicator* closing = const_cast<PointerIndicator*>(loop.back());
    log().error("PointerIndicator chain (toPointer) loops back on itself: " + describeChainLoop(objects) +
                    "; the link from '" + closing->gameObject()->path() + "' is dropped",
                closing->gameObject());
    closing->toPointer = nullptr;
}

void PointerIndicator::onEnable() {
    // Replays rawValue rather than value, which already carries factorValue and valueOffSet and
    // would be scaled twice.
    if (isActive && gameObject()->activeInHierarchy()) setValue(rawValue);
}
