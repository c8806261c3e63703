#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class RectTransform;

// Zooms an element in steps of `scaleStep` between `scaleMin` and
// `scaleMax`. A scale is snapped towards zero onto the grid of steps, then
// limited, then applied uniformly to `rectTransform`, or to `objTransform`
// when there is no rectangle. A `scaleStep` not above 0 has no grid: the
// component warns once and leaves the element as it is.
class ScaleTransform : public Component {
public:
    DRONESIM_COMPONENT(ScaleTransform)

    // scene-settable fields, in declared order
    bool isActive = true;
    Ref<RectTransform> rectTransform;
    Ref<GameObject> objTransform;
    bool updateOnEnable = false;
    // Replaced by the element's scale when the component wakes.
    float currentScale = 1;
    float scaleStep = 0.25f;
    float scaleMin = 0.25f;
    float scaleMax = 1;
    // The scale the element had when the component woke; scaleReset's target.
    float initialScale = 1;

    void setScale(float setScale);
    // Grow or shrink by `value`; 0 means by scaleStep.
    void scaleIn(float value);
    void scaleOut(float value);
    void scaleReset() { setScale(initialScale); }

    void awake() override;
    void onEnable() override;

private:
    bool m_hasWarnedStep = false;
};
