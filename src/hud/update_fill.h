#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Slider;
class UiImage;

// Mirrors a slider's value or an image's fill amount onto other sliders and
// fills. With both sources set the fill amount is copied last, so it wins.
class UpdateFill : public Component {
public:
    DRONESIM_COMPONENT(UpdateFill)

    // scene-settable fields, in declared order
    bool isActive = true;
    // Scene field "onEnable" (the engine handler has that name): copy once when enabled.
    bool copyOnEnable = false;
    // Scene field "update": copy every rendered frame.
    bool copyEveryFrame = true;
    Ref<Slider> fromSlider;
    Ref<UiImage> fromFill;
    // Missing entries are skipped.
    std::vector<Ref<Slider>> toSliders;
    std::vector<Ref<UiImage>> toFills;

    void updateFill();

    void onEnable() override;
    void update() override;
};
