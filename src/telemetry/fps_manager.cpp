/*
 * Runs a routine that can set the frame-rate limit and then refreshes a label once a second. The
 * lock fields are read only as the routine begins, so changing them later has no effect on it.
 */
#include "telemetry/fps_manager.h"

#include "platform/core/engine.h"
#include "platform/core/number_format.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/text.h"

const ComponentType& FPSManager::type() {
    using T = FPSManager;
    static const ComponentType t = ComponentType::define<T, Component>("FPSManager")
                                       .field("_lockFps", &T::_lockFps)
                                       .field("_wantedFpsCount", &T::_wantedFpsCount)
                                       .field("_fpsText", &T::_fpsText);
    return t;
}

void FPSManager::start() { startRoutine("FPS", showFrameRate()); }

Routine FPSManager::showFrameRate() {
    if (_lockFps) {
        engine().time().setVSyncCount(0);
        engine().time().setTargetFrameRate(_wantedFpsCount);
    }
    for (;;) {
        co_await Wait::seconds(1);
        // The label is fetched anew each time, so it may be set later. A frame of 0.02 s reads "50
        // FPS".
        if (Text* label = _fpsText.get()) label->text = formatNumber(1.0f / time().unscaledDeltaTime(), "F0") + " FPS";
    }
}
