#pragma once
#include "platform/core/component.h"

// Developer keys: F1 quits, F7 (or five touches, when enabled) restarts at
// the first scene of the list, Tab locks and frees the cursor, and with
// Delete held M steps the target frame rate, N shows the current frame rate
// and Return takes a screenshot into the engine's pictures folder (the
// user's, unless the run names another). Quitting
// and loading go through the engine, so a headless run reports them.
class DebugTools : public Component {
public:
    DRONESIM_COMPONENT(DebugTools)

    // scene-settable fields, in declared order
    // Off: the component disables itself at its next frame.
    bool isActive = true;
    bool useTabCursor = false;
    // Restart when more than four fingers touch the screen.
    bool restart5Touchs = false;
    // Target frame rate set when the component wakes (-1 = platform default).
    int awakeFrameRate = 60;
    // Screenshot scale over the screen resolution; values below 1 count as 1,
    // values above what the renderer can make are lowered with a warning.
    int superSize = 2;

    // The frame rate after `fps` in the cycle 60 → 120 → -1 → 15 → 30 → 60;
    // a value outside the cycle stays.
    static int nextFrameRate(int fps);

    void awake() override;
    void update() override;
    // Quitting, screenshots and the frame rate also serve over the pause panel.
    bool runsWhilePaused() const override { return true; }

private:
    void takeScreenshot();
};
