#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

class Text;

// Frame-rate read-out, from a routine started with the component: once, an
// optional frame-rate lock (vertical sync off, target _wantedFpsCount); then
// every second of game time the rate of the single frame before, 1 ÷ its
// duration, as "60 FPS". Not an average: one slow frame shows.
class FPSManager : public Component {
public:
    DRONESIM_COMPONENT(FPSManager)

    // ---- scene fields, in declared order

    bool _lockFps = false;
    int _wantedFpsCount = 60;
    // Without one the routine still runs (and locks), showing nothing.
    Ref<Text> _fpsText;

    void start() override;

private:
    Routine showFrameRate();
};
