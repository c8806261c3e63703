/*
 * Turns a pointer position or a number from code into one stored value, and shows it by moving the
 * anchors of two rectangles. A press or drag becomes a fraction across the track, then a number in
 * the range, and so joins the path that code uses: limit, store, lay out, and notify last. The
 * layout reads the value back as a fraction, so direction matters just where pointer positions
 * come in and where anchors go out.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_codec.h"

const ComponentType& Slider::type() {
    static const ComponentType t = ComponentType::define<Slider, Selectable>("Slider")
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .enumField("direction", &Slider::direction,
                   {{"LeftToRight", Direction::LeftToRight}, {"RightToLeft", Direction::RightToLeft},
                    {"BottomToTop", Direction::BottomToTop}, {"TopToBottom", Direction::TopToBottom}})
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::m_value)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue);
    return t;
}

float Slider::limited(float v) const {
    // The ends may come in either order: with minValue 10 and maxValue 0 the clamp still runs over
    // 0..10.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = Mathf::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// Limited again on reading, since the public range fields can change after m_value was stored.
float Slider::value() const { return limited(m_value); }
void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::inverseLerp(minValue, maxValue, value());
}

void Slider::setNormalizedValue(float fraction) {
    setValue(Mathf::lerpUnclamped(minValue, maxValue, Mathf::clamp01(fraction)));
}

void Slider::set(float v, bool notify) {
    // Already limited, so setting 3.4 on a whole-number slider resting at 3 rounds to 3 and raises
    // nothing. The layout is done before the event, so listeners find the anchors in place.
    const float before = value();
    m_value = limited(v);
    updateVisuals();
    if (notify && m_value != before) onValueChanged.invoke(*this, m_value);
}

void Slider::awake() {
    Selectable::awake();
    // The "value" field is bound to m_value and not to setValue, so a loaded value is limited
    // here, without raising onValueChanged.
    m_value = limited(m_value);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool isHorizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool isReversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Replaces the coordinate along the slide axis; the other keeps its 0 or 1, so the part spans
    // its parent crosswise.
    auto along = [&](Vector2 v, float value) {
        if (isHorizontal) v.x = value; else v.y = value;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        // With n = 0.3 the fill covers 0..0.3, or 0.7..1 when reversed.
        Vector2 lo = along({0, 0}, isReversed ? 1 - n : 0);
        Vector2 hi = along({1, 1}, isReversed ? 1 : n);
        if (fill->anchorMin() != lo) fill->setAnchorMin(lo);
        if (fill->anchorMax() != hi) fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = isReversed ? 1 - n : n;
        Vector2 lo = along({0, 0}, at);
        Vector2 hi = along({1, 1}, at);
        if (handle->anchorMin() != lo) handle->setAnchorMin(lo);
        if (handle->anchorMax() != hi) handle->setAnchorMax(hi);
    }
}

void Slider::setFromPointer(const PointerEvent& event) {
    if (!isInteractable()) return;
    RectTransform* area = nullptr;
    // A part whose parent has no RectTransform leaves area null, and the next candidate is tried.
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->gameObject()->parent())
            if ((area = part->gameObject()->parent()->getComponent<RectTransform>())) break;
    if (!area) area = gameObject()->getComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->rect();
    const Vector2 local = area->worldToLocal(event.position);
    const bool isHorizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool isReversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The rectangle need not start at 0: with x = -100 and width 200, a local x of 50 gives 150 /
    // 200 = 0.75. A zero size gives 0 instead of a division by zero.
    float fraction = isHorizontal ? (r.width != 0 ? (local.x - r.x) / r.width : 0)
                                  : (r.height != 0 ? (local.y - r.y) / r.height : 0);
    fraction = Mathf::clamp01(fraction);
    // Mirrors what updateVisuals does: 0.75 is stored as 0.25 and drawn at 1 - 0.25 = 0.75, under
    // the pointer.
    setNormalizedValue(isReversed ? 1 - fraction : fraction);
}

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    setFromPointer(event);
}

void Slider::onDrag(const PointerEvent& event) { setFromPointer(event); }
