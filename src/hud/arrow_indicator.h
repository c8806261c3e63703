#pragma once
#include "hud/gauge_support.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class RectTransform;
class Text;

// Slides a marker along a scale, in proportion to the value: value 0 sits at
// offSetX / offSetY, and the value range only sets the gain (the travel span
// over the value span), so it is not a range-to-range mapping. `value` is
// stored after scaling, so the re-apply on enable scales it once more.
class ArrowIndicator : public Component {
public:
    DRONESIM_COMPONENT(ArrowIndicator)

    // ---- scene fields, in declared order
    bool isActive = true;
    Ref<RectTransform> arrow;
    float value = 0;
    float valueFactor = 1;
    float valueOffSet = 0;
    float maxValue = 100;
    float minValue = -100;
    bool moveX = true;
    float currentX = 0;
    float factorX = 1;
    float offSetX = 0;
    float maxX = 115;
    float minX = -115;
    bool clampX = true;
    bool moveY = false;
    float currentY = 0;
    float factorY = 1;
    float offSetY = 0;
    float maxY = 115;
    float minY = -115;
    bool clampY = true;
    Ref<Text> valueTxt;

    // Does nothing while !isActive. A NaN position is not applied; with
    // maxValue equal to minValue nothing moves (one warning).
    void setValue(float v);

    void onEnable() override;

private:
    GaugeRangeGuard m_range;
};
