#pragma once
#include "platform/core/object_ref.h"
#include "platform/ui/graphic.h"

class CameraScript;

// The first-person view's marks, drawn over the whole element (a full-screen
// one): a small crosshair at the centre and a short horizon line where the
// world's horizon crosses the view, tilted as it is. Drawn only while the
// follow camera is in first-person view; nothing in the chase view.
class FirstPersonMarks : public Graphic {
public:
    DRONESIM_COMPONENT(FirstPersonMarks)

    // The follow camera; the first one in the scene when not set.
    Ref<CameraScript> followCamera;
    // In element units (the canvas's reference pixels).
    float crosshairSize = 28;
    float horizonLength = 260;
    float lineWidth = 3;

    void start() override;
    void populate(UiDrawContext& context) const override;
};
