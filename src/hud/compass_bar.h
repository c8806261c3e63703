#pragma once
#include "hud/gauge_support.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class RawImage;
class Text;

// Scrolls a heading tape: one texture width is maxValue degrees. The UV x
// is not wrapped into 0..1 (a heading below 0 or past maxValue gives an
// offset outside it), so the tape's picture must repeat.
class CompassBar : public Component {
public:
    DRONESIM_COMPONENT(CompassBar)

    // ---- scene fields, in declared order
    Ref<RawImage> rawImg;   // required while moveX
    Ref<Text> headingTxt;
    float heading = 0;
    float headingOffSet = 0;
    float factor = 1;
    float maxValue = 360;
    bool isActive = true;
    bool moveX = true;
    bool autoStart = true;
    float startX = 0;
    float startY = 0;
    float startWidth = 0;
    float startHeight = 0;

    // Does nothing while !isActive. The label reads 0..360 ("350" for -10).
    // With maxValue 0 the tape stays where it is (one warning).
    void setValue(float value);

    // The first enable comes before start and already moves the tape, so
    // the starting rectangle (autoStart) is taken there, before the move:
    // taken at start it would be the moved one, and the scene's UV x lost.
    void onEnable() override;
    void start() override;

private:
    void captureStart();

    GaugeRangeGuard m_range;
    bool m_hasCapturedStart = false;
};
