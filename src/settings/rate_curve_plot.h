#pragma once
#include "platform/core/object_ref.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"

class PlayerSettings;

// The live plot of a settings page: one profile's rate curve over stick
// deflection 0..1 (left to right), drawn in `color` as the player's rates
// make it, over the shipped curve in `shippedColor`. The height of the
// element is `maxRate` times the curve's full output, so a factor above 1
// still fits up to maxRate. Redrawn every frame, so it follows the sliders.
class RateCurvePlot : public Graphic {
public:
    DRONESIM_COMPONENT(RateCurvePlot)

    // 0 advanced, 1 intermediate, 2 beginner.
    int profile = 1;
    float maxRate = 3;
    float lineWidth = 4;
    Color shippedColor{1, 1, 1, 0.3f};

    void start() override;
    void populate(UiDrawContext& context) const override;

private:
    Ref<PlayerSettings> m_settings;
};
