/*
 * Scrolls a digit strip to show one decimal place of a number and passes the number and a
 * roll-over amount to the next digit. A call to setValue() on the lowest digit drives the whole
 * chain; each digit writes rollOverFactor into the next before calling it. The strip's starting UV
 * is captured before the first move, since every position is an offset from it.
 */
#include "hud/roll_digit_indicator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/raw_image.h"

const ComponentType& RollDigitIndicator::type() {
    using T = RollDigitIndicator;
    static const ComponentType t = ComponentType::define<T, Component>("RollDigitIndicator")
                                       .field("isActive", &T::isActive)
                                       .field("rawImg", &T::rawImg)
                                       .field("rawValue", &T::rawValue)
                                       .field("value", &T::value)
                                       .field("factor", &T::factor)
                                       .field("valueOffSet", &T::valueOffSet)
                                       .field("continuousMode", &T::continuousMode)
                                       .field("moveX", &T::moveX)
                                       .field("moveY", &T::moveY)
                                       .field("autoStartXY", &T::autoStartXY)
                                       .field("startX", &T::startX)
                                       .field("startY", &T::startY)
                                       .field("sendValueToNext", &T::sendValueToNext)
                                       .field("sendRaw", &T::sendRaw)
                                       .field("nextDigit", &T::nextDigit)
                                       .field("maxValue", &T::maxValue)
                                       .field("fraction", &T::fraction)
                                       .field("rollOverFactor", &T::rollOverFactor)
                                       .field("debugUpdate", &T::debugUpdate)
                                       .method("setValue", &T::setValue);
    return t;
}

void RollDigitIndicator::setValue(float v) {
    if (!isActive || m_isSetting) return;
    rawValue = v;
    if (!m_range.accepts(*this, maxValue, "maxValue is 0")) return;
    // Set only after the range check, whose early return would otherwise leave the digit locked
    // against later calls.
    m_isSetting = true;
    // fmod keeps the dividend's sign, and so does a digit: -3.7 shows 3.
    value = std::fmod(factor * (valueOffSet + v), maxValue);
    if (!continuousMode) value = std::trunc(value);
    // Turns the digit into a place on the strip: 7 gives 0.7.
    fraction = std::fabs(std::fmod(value / 10.0f, 1.0f));
    if (sendValueToNext)
        if (RollDigitIndicator* next = nextDigit.get()) {
            float rollOver = 0;
            if (continuousMode) {
                // Only the last tenth of the turn rolls the next digit: value 9.4 has fraction
                // 0.94 and hands on 0.4.
                if (value > 9) rollOver = (fraction - 0.9f) * 10.0f;
            } else if (value >= 9) {
                // A stepped digit at 9 passes on the roll-over it received, so in 99.4 the
                // hundreds digit also gets 0.4. Below 9 it hands on 0, which holds the next digit
                // still.
                rollOver = rollOverFactor;
            }
            // Must precede the call, because the next digit reads it while placing its strip.
            next->rollOverFactor = rollOver;
            next->setValue(sendRaw ? rawValue : value);
        }
    if (RawImage* strip = rawImg.get()) {
        // A continuous digit has its partial turn in fraction already. A stepped one adds the
        // roll-over as part of a tenth: digit 3 with 0.4 sits at 0.34.
        const float along = continuousMode ? fraction : fraction + rollOverFactor / 10.0f;
        if (moveX) strip->uvRect.x = startX + along;
        if (moveY) strip->uvRect.y = startY + along;
    }
    m_isSetting = false;
}

void RollDigitIndicator::awake() {
    auto loop =
        findChainLoop<RollDigitIndicator>(this, [](const RollDigitIndicator& d) { return d.nextDigit.get(); });
    if (loop.empty()) return;
    std::vector<const GameObject*> objects;
    for (const RollDigitIndicator* d : loop) objects.push_back(d->gameObject());
    RollDigitIndicator* closing = const_cast<RollDigitIndicator*>(loop.back());
    log().error("RollDigitIndicator chain (nextDigit) loops back on itself: " + describeChainLoop(objects) +
                    "; the link from '" + closing->gameObject()->path() + "' is dropped",
                closing->gameObject());
    // Only the link back to the loop's first digit goes, so the rest of the chain keeps working.
    closing->nextDigit = nullptr;
}

void RollDigitIndicator::onEnable() {
    captureStart();
    if (isActive && gameObject()->activeInHierarchy()) setValue(rawValue);
}

void RollDigitIndicator::start() { captureStart(); }

void RollDigitIndicator::captureStart() {
    // Captured once: after a move uvRect includes the shown digit, and taking it again would shift
    // the strip's zero.
    if (!autoStartXY || m_hasCapturedStart) return;
    if (const RawImage* strip = rawImg.get()) {
        // Set only when there is an image, so start() can still capture if the first enable found
        // none.
        m_hasCapturedStart = true;
        startX = strip->uvRect.x;
        startY = strip->uvRect.y;
    }
}

void RollDigitIndicator::update() {
    // Reapplies rawValue each frame, so changes to the fields show without a new setValue() call.
    if (debugUpdate) setValue(rawValue);
}
