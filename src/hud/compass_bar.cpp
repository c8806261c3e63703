/*
 * Turns a heading into a scroll offset on a tape and a number on a label. setValue computes the
 * offset from startX each time, not from the tape's present place, so repeated calls do not add
 * up. captureStart, called from both onEnable and start, fills startX at most once.
 */
#include "hud/compass_bar.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

const ComponentType& CompassBar::type() {
    using T = CompassBar;
    static const ComponentType t = ComponentType::define<T, Component>("CompassBar")
                                       .field("rawImg", &T::rawImg)
                                       .field("headingTxt", &T::headingTxt)
                                       .field("heading", &T::heading)
                                       .field("headingOffSet", &T::headingOffSet)
                                       .field("factor", &T::factor)
                                       .field("maxValue", &T::maxValue)
                                       .field("isActive", &T::isActive)
                                       .field("moveX", &T::moveX)
                                       .field("autoStart", &T::autoStart)
                                       .field("startX", &T::startX)
                                       .field("startY", &T::startY)
                                       .field("startWidth", &T::startWidth)
                                       .field("startHeight", &T::startHeight)
                                       .method("setValue", &T::setValue);
    return t;
}

void CompassBar::setValue(float value) {
    if (!isActive) return;
    heading = value;
    if (moveX && m_range.accepts(*this, maxValue, "maxValue is 0")) {
        // With startX 0, factor 1, no offset and maxValue 360, a value of 90 gives 0.25, a quarter
        // of the texture.
        if (RawImage* tape = rawImg.get()) tape->uvRect.x = startX + factor * (headingOffSet + value) / maxValue;
    }
    // Only the label is shifted by a turn: for -90 it shows 270, while heading stays -90.
    showGaugeNumber(headingTxt.get(), heading < 0 ? heading + 360 : heading);
}

void CompassBar::onEnable() {
    captureStart();
    if (isActive && gameObject()->activeInHierarchy()) setValue(heading);
}

void CompassBar::start() { captureStart(); }

void CompassBar::captureStart() {
    if (!autoStart || m_hasCapturedStart) return;
    if (const RawImage* tape = rawImg.get()) {
        // Set only once there was a tape to read, so an enable without one leaves the capture to
        // start or a later enable.
        m_hasCapturedStart = true;
        startX = tape->uvRect.x;
        startY = tape->uvRect.y;
        startWidth = tape->uvRect.width;
        startHeight = tape->uvRect.height;
    }
}
