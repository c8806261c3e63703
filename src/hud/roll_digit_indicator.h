#pragma once
#include "hud/gauge_support.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class RawImage;

// One digit of an odometer: scrolls a strip of the ten digits 0 to 9 (a
// tenth of the texture each) to this digit's place in the number. Digits
// chain upwards through `nextDigit`; the lowest one usually rolls
// continuously, and each higher one stays on its whole value until every
// digit below it shows 9, then rolls along with the lowest digit's last
// tenth (the roll-over each digit hands to the next). The strip's UV is
// not wrapped, so its picture must repeat.
class RollDigitIndicator : public Component {
public:
    DRONESIM_COMPONENT(RollDigitIndicator)

    // ---- scene fields, in declared order
    bool isActive = true;
    Ref<RawImage> rawImg;   // required
    float rawValue = 0;
    float value = 0;        // 0 up to (not including) 10, signed like the input
    float factor = 1;       // this digit's weight: 0.1 for tens, 0.01 for hundreds
    float valueOffSet = 0;
    bool continuousMode = false;
    bool moveX = false;
    bool moveY = true;
    bool autoStartXY = true;
    float startX = 0;
    float startY = 0;
    bool sendValueToNext = false;
    bool sendRaw = false;
    Ref<RollDigitIndicator> nextDigit;
    float maxValue = 10;        // internal: digits per turn of the strip
    float fraction = 0;         // internal: place on the strip, 0..1
    float rollOverFactor = 0;   // internal: written only by the digit below
    bool debugUpdate = false;

    // Does nothing while !isActive. The digits above are set before this one
    // moves its own strip. With maxValue 0 the strip stays where it is (one
    // warning).
    void setValue(float v);

    // A chain that comes back on itself is refused here, as the scene
    // loads: one error names the objects of the loop, and the link that
    // closes it is dropped.
    void awake() override;
    // The first enable comes before start and already moves the strip, so
    // the starting place (autoStartXY) is taken there, before the move.
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void captureStart();

    GaugeRangeGuard m_range;
    bool m_isSetting = false;
    bool m_hasCapturedStart = false;
};
