#pragma once
#include "hud/gauge_support.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class RectTransform;
class Text;

// Turns a pointer from minAngle (value 0) by APV degrees per value unit;
// with the defaults one clockwise turn (0 to -360) as the value goes 0 to 1.
// Pointers may chain: each value (mapped, or raw with sendRaw) goes on to
// `toPointer`.
class PointerIndicator : public Component {
public:
    DRONESIM_COMPONENT(PointerIndicator)

    // ---- scene fields, in declared order
    bool isActive = true;
    Ref<RectTransform> pointer;
    Ref<Text> valueTxt;
    float rawValue = 0;
    float value = 0;
    float currentAngle = 0;
    float factorValue = 1;
    float valueOffSet = 0;
    float factorAngle = -1;
    float angleOffSet = 0;
    float maxValue = 1;
    float minValue = 0;
    float maxAngle = -360;
    float minAngle = 0;
    bool clampAngle = true;   // between the smaller and the larger of the two angles
    float APV = 1;            // recomputed by every setValue
    bool sendValueTo = false;
    bool sendRaw = false;
    Ref<PointerIndicator> toPointer;

    // Does nothing while !isActive. With maxValue equal to minValue the
    // pointer stays where it is (one warning); the value still goes on.
    void setValue(float v);

    // A chain that comes back on itself is refused here, as the scene
    // loads: one error names the objects of the loop, and the link that
    // closes it is dropped, so a value never runs round for ever.
    void awake() override;
    void onEnable() override;

private:
    GaugeRangeGuard m_range;
    // A loop wired by code after loading ends at the pointer it came back to.
    bool m_isSetting = false;
};
