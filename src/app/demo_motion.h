#pragma once
#include "platform/core/component.h"

// The demo scene's motion: turns its object about the world up axis and
// throws a new burst from its spark emitter now and then, so a short run
// always shows sparks in the air.
class DemoMotion : public Component {
public:
    DRONESIM_COMPONENT(DemoMotion)

    // scene-settable fields
    float degreesPerSecond = 0;
    // Seconds between two bursts of the object's SparkEmitter; 0 = none.
    float burstSeconds = 0;

    void update() override;

private:
    float m_sinceBurst = 0;
};
