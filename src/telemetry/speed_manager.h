#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/ui/shown_value.h"

class Rigidbody;
class Text;

// Speed read-out, after all frame updates: the body's speed in km/h with
// two decimals ("36.00" at 10 m/s).
class SpeedManager : public Component {
public:
    DRONESIM_COMPONENT(SpeedManager)

    // ---- scene fields, in declared order; nothing is shown without both

    Ref<Rigidbody> trackingObject;
    Ref<Text> droneVelocity;

    void lateUpdate() override;

private:
    // Not a ShownNumber: at flying speeds the hundredths change nearly every
    // frame, so a range of the text shown would rarely be of use.
    ShownValue<float> m_shown;
};
