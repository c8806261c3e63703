#pragma once
#include <iosfwd>
#include <string>

// One `dronesim play` invocation.
struct PlayOptions {
    // A name from the scene list, or the path of a scene file (anything with a
    // '/' in it or ending in ".json"). Empty: the first scene of the list, or
    // the built-in demo scene when there is no list; "demo" is always the
    // built-in one (ground, shapes, lights, a line, sparks).
    std::string scene;
    // Frames to play, then quit; -1 = until the window is closed.
    int frames = -1;
    // A PNG of the last frame (the frame in which the run quits), at
    // screenshotScale times the window's drawable size.
    std::string screenshotPath;
    int screenshotScale = 1;
    // Scripted input on top of keyboard, mouse, controllers and touch.
    std::string inputScript;
    bool isFullscreen = false;
    // Advert provider: "none" (log the request only) or "demo" (a placeholder card).
    std::string ads = "none";
    int width = 1280;    // window size in points
    int height = 720;
    // The player's drone of each scene is flown by a DemoPilot (--demo-pilot).
    bool demoPilot = false;
    // A text file of one line per frame, "frame ui-hash render-hash", of the
    // UI draw list and the render list drawn; such a run uses a fixed 1/60 s
    // frame and lockstep workers, so two runs of one build repeat exactly.
    std::string drawHashPath;
};

// Exit statuses besides those of the headless runner (0, 1 bad data, 2 usage).
// No window: no display, or no OpenGL 3.3 there.
inline constexpr int kExitNoWindow = 3;

// Opens the window and plays the scene on the real clock, devices and
// threads until it is closed, the game quits or `frames` have been shown.
// A problem is one line on `err`.
int runPlay(const PlayOptions& options, std::ostream& err);
int runPlay(const PlayOptions& options);
