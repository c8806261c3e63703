#pragma once
#include "hud/gauge_support.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class RectTransform;
class Text;

// Turns a needle about the screen normal: the angle is the value times the
// angle span over the value span, plus both offsets (degrees). `value` is
// stored unscaled, and the label shows it so.
class NeedleIndicator : public Component {
public:
    DRONESIM_COMPONENT(NeedleIndicator)

    // ---- scene fields, in declared order
    bool isActive = true;
    Ref<RectTransform> needle;
    float value = 0;
    float valueOffSet = 0;
    float factor = 1;
    float maxValue = 1;
    float minValue = -1;
    float currentAngle = 0;
    float angleOffSet = 0;
    bool clampAngle = true;
    float maxAngle = 90;
    float minAngle = -90;
    Ref<Text> valueTxt;

    // Does nothing while !isActive; keeps the needle's x and y angles. With
    // maxValue equal to minValue the needle stays where it is (one warning).
    void setValue(float v);

    void onEnable() override;

private:
    GaugeRangeGuard m_range;
};
