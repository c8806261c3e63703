#pragma once
#include "platform/core/object_ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along
// the slider (or by code). Its fill rectangle stretches from the start to the
// value and its handle sits at the value; both are laid out through their
// anchors inside their parents. Pointer positions are measured across the
// handle's parent (else the fill's parent, else the slider's own rectangle).
class Slider : public Selectable {
public:
    DRONESIM_COMPONENT(Slider)

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Raised with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    // Within the range (and whole with wholeNumbers).
    float value() const;
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    void awake() override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float limited(float value) const;
    void set(float value, bool notify);
    void updateVisuals();
    void setFromPointer(const PointerEvent& event);

    float m_value = 0;
};
