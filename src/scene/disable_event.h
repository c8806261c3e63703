#pragma once
#include "platform/core/component.h"
#include "scene/actions.h"

// Runs its actions when this component is disabled (also when its object or
// an ancestor goes off, and before the object goes away). The own object
// listed in disableObjs is skipped: it is already on its way off.
class DisableEvent : public Component {
public:
    DRONESIM_COMPONENT(DisableEvent)

    // scene-settable fields
    bool isActive = true;
    Actions actions;

    void onDisable() override;

private:
    bool m_isRunning = false;
    bool m_hasReportedLoop = false;
};
