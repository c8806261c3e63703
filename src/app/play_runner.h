#pragma once
#include <iosfwd>
#include <string>

#include "app/run_setup.h"

// One `dronesim play` invocation. The folders it leaves empty are the
// user's (see UserFolders::fromEnvironment).
struct PlayOptions : SceneRunOptions {
    // Frames to play, then quit; -1 = until the window is closed.
    int frames = -1;
    // A PNG of the last frame (the frame in which the run quits), at
    // screenshotScale times the window's drawable size.
    std::string screenshotPath;
    int screenshotScale = 1;
    bool isFullscreen = false;
    int width = 1280;    // window size in points
    int height = 720;
    // A text file of one line per frame, "frame ui-hash render-hash", of the
    // UI draw list and the render list drawn; such a run uses a fixed 1/60 s
    // frame and lockstep workers, so two runs of one build repeat exactly.
    std::string drawHashPath;
    // A JSON file of every visible UI element of the last frame with its
    // screen rectangle (see ui_layout_report.h), for checks of the layout.
    std::string uiLayoutPath;
};

// Exit statuses besides those of run_setup.h (0, 1 bad data, 2 usage).
// No window: no display, or no OpenGL 3.3 there.
inline constexpr int kExitNoWindow = 3;

// Opens the window and plays the scene on the real clock, devices and
// threads until it is closed, the game quits or `frames` have been shown.
// A problem is one line on `err`.
int runPlay(const PlayOptions& options, std::ostream& err);
int runPlay(const PlayOptions& options);
